/*
 * Shows a small modal window while a new executable is downloaded, and tells the caller whether
 * the update is ready to be swapped in. The update is started in the constructor, and the window
 * is shown only if that was accepted. One timer animates the waiting text; the other counts a few
 * seconds, runs the download in the window's own thread and closes the window. The outcome travels
 * in the shared state, not in the dialog's result.
 */
#include "support/windows/atualizar_sistema_window.h"

#include "platform/dialogs.h"
#include "platform/system_info.h"
#include "ui/abrir_form.h"
#include "ui/icon.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace {

const QString kAguarde = QStringLiteral("Aguarde o download terminar.");

} // namespace

TFAtualizarSistema::TFAtualizarSistema(support::EstadoAtualizacao& estado,
                                       const platform::UpdateServer& servidor,
                                       const support::Versao& emUso, const QString& pasta,
                                       QWidget* parent)
    : QDialog(parent), atualizacao_(estado, servidor, emUso, pasta) {
    setObjectName(QStringLiteral("FAtualizarSistema"));
    setWindowTitle(QStringLiteral("ATUALIZAÇÃO DE SISTEMA"));
    // No buttons on the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* picture = new QLabel(this);
    picture->setPixmap(ui::icon(QStringLiteral("system-software-update"), QStyle::SP_BrowserReload)
                           .pixmap(48, 48));
    lbAguarde = new QLabel(kAguarde, this);
    lbAguarde->setObjectName(QStringLiteral("lbAguarde"));
    lbAguarde->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // Reserves room for the added dots, so the layout does not shift as the text grows.
    lbAguarde->setMinimumWidth(
        lbAguarde->fontMetrics().horizontalAdvance(kAguarde + QStringLiteral("....")) + 8);
    PB = new QProgressBar(this);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setValue(0);
    auto* text = new QVBoxLayout;
    text->addWidget(lbAguarde);
    text->addWidget(PB);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture);
    layout->addLayout(text);

    T1 = new QTimer(this);
    T1->setInterval(1000);
    connect(T1, &QTimer::timeout, this, &TFAtualizarSistema::T1Timer);
    T2 = new QTimer(this);
    T2->setInterval(1000);
    connect(T2, &QTimer::timeout, this, &TFAtualizarSistema::T2Timer);
    T2->start();

    aceita_ = atualizacao_.iniciar();
    if (aceita_)
        T1->start();
}

void TFAtualizarSistema::showEvent(QShowEvent* event) {
    lbAguarde->setText(kAguarde);
    QDialog::showEvent(event);
}

// Esc and close requests are ignored while the update runs; only a failed download lets the dialog
// end this way.
void TFAtualizarSistema::reject() {
    if (falhou_)
        QDialog::reject();
}

void TFAtualizarSistema::T2Timer() {
    platform::TGeral::ProcessarMensagens();
    if (lbAguarde->text() == kAguarde)
        lbAguarde->setText(kAguarde + u'.');
    else if (lbAguarde->text() == kAguarde + u'.')
        lbAguarde->setText(kAguarde + QStringLiteral(".."));
    else
        lbAguarde->setText(kAguarde);
}

// Ticks once a second. The first four ticks only count; the fifth downloads, and on success raises
// the counter to 6, so the closing step below runs in the same call.
void TFAtualizarSistema::T1Timer() {
    ++contador_;
    if (contador_ == 5) {
        // Stopped before the download because messages are processed during it, and another tick
        // could otherwise re-enter this method.
        T1->stop();
        // The bar works in int, so larger byte counts are capped at 2,147,483,647.
        auto barra = [this](qint64 bytes) {
            return static_cast<int>(std::min<qint64>(bytes, std::numeric_limits<int>::max()));
        };
        const bool baixado = atualizacao_.baixar(
            [this, &barra](qint64 tamanho) {
                // A maximum of at least 1 keeps the percentage below from dividing by zero when
                // the size is 0.
                PB->setRange(0, std::max(1, barra(tamanho)));
                PB->setValue(0);
            },
            [this, &barra](qint64 recebidos) {
                // The transfer blocks this thread; the bar repaints as it moves.
                const int antes = PB->value();
                PB->setValue(barra(recebidos));
                // Messages are processed only when the whole percentage changes: of 1000, going
                // from 14 to 19 stays at 1%, while 20 makes it 2%.
                if (PB->value() * 100LL / PB->maximum() != antes * 100LL / PB->maximum())
                    platform::TGeral::ProcessarMensagens();
            });
        if (!baixado) {
            // Must be set before reject(), which otherwise does nothing.
            falhou_ = true;
            T2->stop();
            reject();
            return;
        }
        ++contador_;
        T1->start();
    }
    if (contador_ == 6) {
        T1->stop();
        atualizacao_.desconectar();
        accept();
    }
}

namespace support {

bool AtualizarSistema(EstadoAtualizacao& estado, const platform::UpdateServer& servidor,
                      const Versao& emUso) {
    const QString pasta = platform::TGeral::DiretorioExe();
    if (!prepararAtualizacao(estado, pasta, platform::TGeral::NomeExecutavel(), servidor.folder))
        return false;
    TFAtualizarSistema janela(estado, servidor, emUso, pasta);
    if (janela.aceita())
        ui::TGeral::MostrarModal(janela);
    // Both flags are needed, the same condition under which TrocarExecutavel does the swap.
    return estado.vAtualizar && estado.vDownload;
}

} // namespace support
