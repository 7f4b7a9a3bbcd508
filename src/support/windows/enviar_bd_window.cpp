/*
 * Runs the database upload inside a modal window and shows its progress. The first showEvent
 * queues EnviarBanco, which passes the window itself to support::EnviarBanco as the display and
 * accepts the dialog when that returns. The upload occupies the window's own thread meanwhile, so
 * caption and progress changes are each followed by ProcessarMensagens.
 */
#include "support/windows/enviar_bd_window.h"

#include "platform/dialogs.h"
#include "ui/abrir_form.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <limits>

TFEnviarBD::TFEnviarBD(support::UploadValues values, const platform::InstallationSettings& settings,
                       QWidget* parent)
    : QDialog(parent), values_(std::move(values)), settings_(settings) {
    setObjectName(QStringLiteral("FEnviarBD"));
    setWindowTitle(QStringLiteral("AGUARDE..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Gauge = new QProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setRange(0, 100);
    Gauge->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Gauge);
    resize(360, 60);
}

void TFEnviarBD::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can receive more than one show event; the flag keeps a later one from queuing a
    // second upload.
    if (started_)
        return;
    started_ = true;
    // Queued, so the upload starts once the window has painted.
    QMetaObject::invokeMethod(this, &TFEnviarBD::EnviarBanco, Qt::QueuedConnection);
}

void TFEnviarBD::EnviarBanco() {
    support::EnviarBanco(values_, settings_, *this);
    accept();
}

void TFEnviarBD::setCaption(const QString& caption) {
    setWindowTitle(caption);
    platform::TGeral::ProcessarMensagens();
}

void TFEnviarBD::setGaugeMaximum(qint64 maximum) {
    // QProgressBar counts in int, so larger sizes are divided: 3000000000 bytes give scale 2 and a
    // range up to 1500000000. A maximum of 0 becomes 1, since a 0 to 0 range would show Qt's busy
    // indicator.
    scale_ = maximum / std::numeric_limits<int>::max() + 1;
    Gauge->setRange(0, static_cast<int>(std::max<qint64>(maximum, 1) / scale_));
}

void TFEnviarBD::setGaugeProgress(qint64 progress) {
    Gauge->setValue(static_cast<int>(std::min<qint64>(progress / scale_, Gauge->maximum())));
    platform::TGeral::ProcessarMensagens();
}

namespace support::TGeral {

void EnviarBancoDados(const support::UploadValues& values,
                      const platform::InstallationSettings& settings) {
    ui::TGeral::AbrirForm<TFEnviarBD>(values, settings);
}

} // namespace support::TGeral
