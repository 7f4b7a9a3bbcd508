#pragma once
// The upload window: a small dialog whose caption shows the current step of the upload, with one
// gauge fed by the mail's progress. The upload starts once the window is on screen and the window
// closes itself when it ends.

#include "support/upload_database.h"

#include <QDialog>

class QProgressBar;

class TFEnviarBD : public QDialog, public support::UploadDisplay {
    Q_OBJECT

public:
    TFEnviarBD(support::UploadValues values, const platform::InstallationSettings& settings,
               QWidget* parent = nullptr);

    void setCaption(const QString& caption) override;
    void setGaugeMaximum(qint64 maximum) override;
    void setGaugeProgress(qint64 progress) override;

    QProgressBar* Gauge;

    // Escape does not close the window while the upload runs: it closes itself at the end.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;

private:
    void EnviarBanco();

    const support::UploadValues values_;
    const platform::InstallationSettings& settings_;
    bool started_ = false;
    // The gauge counts in this many bytes per step, so sizes beyond int fit.
    qint64 scale_ = 1;
};

namespace support::TGeral {

// Creates the upload window with the five values, shows it modally and releases it.
void EnviarBancoDados(const support::UploadValues& values,
                      const platform::InstallationSettings& settings);

} // namespace support::TGeral
