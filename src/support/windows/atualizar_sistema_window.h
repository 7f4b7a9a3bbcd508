#pragma once
// The update window: created by the update button, it compares the versions and asks; once the
// clerk accepts it waits about five seconds, downloads the new executable with a progress bar
// and, when it arrived and was checked, asks the program to end (the swap runs then).

#include "support/update_flow.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

class TFAtualizarSistema : public QDialog {
    Q_OBJECT

public:
    // Runs the window's creation steps; shown() tells whether the window is to be shown.
    TFAtualizarSistema(support::EstadoAtualizacao& estado, const platform::UpdateServer& servidor,
                       const support::Versao& emUso, const QString& pasta,
                       QWidget* parent = nullptr);

    bool aceita() const { return aceita_; }

    QLabel* lbAguarde;
    QProgressBar* PB;
    QTimer* T1; // the wait, then the download
    QTimer* T2; // the label's dots

public slots:
    void reject() override; // only once the download has failed

protected:
    void showEvent(QShowEvent* event) override;

private:
    void T1Timer();
    void T2Timer();

    support::Atualizacao atualizacao_;
    bool aceita_ = false;
    bool falhou_ = false;
    int contador_ = 0;
};

namespace support {

// The update button: the checks, the update window shown modally, and whether the program must
// now end so that the new executable takes over.
bool AtualizarSistema(EstadoAtualizacao& estado, const platform::UpdateServer& servidor,
                      const Versao& emUso);

} // namespace support
