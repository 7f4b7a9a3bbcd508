/*
 * Gathers what a copy of the executable needs and hands it to support::CopiarSistema. The
 * constructor stores the four strings it receives in request_, and upx() adds the kind, client and
 * note from the fields each time it runs. The window closes as accepted only when that call
 * returns true. CopiarUpx opens it modally on the running program's own path; settings are held by
 * reference and must outlive the window.
 */
#include "support/windows/copiar_sistema_window.h"

#include "ui/abrir_form.h"
#include "ui/button_keys.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFCopiarSistema::TFCopiarSistema(const platform::InstallationSettings& settings, QString vUF,
                                 QString vSistema, QString vVersion, QString vAtualizacao,
                                 QString exeName, QWidget* parent)
    : QDialog(parent), settings_(settings), exeName_(std::move(exeName)) {
    request_.vUF = std::move(vUF);
    request_.vSistema = std::move(vSistema);
    request_.vVersion = std::move(vVersion);
    request_.vAtualizacao = std::move(vAtualizacao);
    setObjectName(QStringLiteral("FCopiarSistema"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    // The title strip in the scheme's bar colours, since the window has no frame of its own.
    lbTitulo = new QLabel(QStringLiteral("Copiar Sistema"), this);
    lbTitulo->setStyleSheet(QStringLiteral("background-color: #0b3d91; color: #ffffff; "
                                           "font-weight: bold; padding: 6px;"));
    rbSOS = new QRadioButton(QStringLiteral("SOS"), this);
    rbTeste = new QRadioButton(QStringLiteral("Teste"), this);
    // Checked before toggled is connected further down, so escolherTipo does not run here; both
    // fields start enabled, which already matches this choice.
    rbSOS->setChecked(true);
    edCliente = new QLineEdit(this);
    edCliente->setObjectName(QStringLiteral("edCliente"));
    mmMensagem = new QPlainTextEdit(this);
    mmMensagem->setObjectName(QStringLiteral("mmMensagem"));
    mmMensagem->installEventFilter(this);
    btUpx = new QPushButton(QStringLiteral("Upx!"), this);
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    for (auto* button : {btUpx, btCancelar})
        ui::formButton(*button);

    auto* kinds = new QHBoxLayout;
    kinds->addWidget(rbSOS);
    kinds->addWidget(rbTeste);
    kinds->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btUpx);
    buttons->addWidget(btCancelar);
    auto* body = new QVBoxLayout;
    body->addLayout(kinds);
    body->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    body->addWidget(edCliente);
    body->addWidget(new QLabel(QStringLiteral("Mensagem"), this));
    body->addWidget(mmMensagem);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lbTitulo);
    layout->addLayout(body);
    // The outer layout has no margins, so the title strip reaches the window's edges; only the
    // body is inset.
    body->setContentsMargins(9, 9, 9, 9);
    resize(380, 300);

    // textEdited fires for typing but not for setText, so this handler does not call itself.
    // setText moves the cursor to the end, hence the restore: an x typed after AB in ABC leaves
    // the cursor at 3, setText moves it to 4, and it goes back to 3.
    connect(edCliente, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int cursor = edCliente->cursorPosition();
        edCliente->setText(text.toUpper());
        edCliente->setCursorPosition(cursor);
    });
    connect(edCliente, &QLineEdit::returnPressed, mmMensagem, qOverload<>(&QWidget::setFocus));
    // The two radio buttons exclude each other, so rbSOS toggles on a change in either direction
    // and one connection covers both.
    connect(rbSOS, &QRadioButton::toggled, this, &TFCopiarSistema::escolherTipo);
    connect(btUpx, &QPushButton::clicked, this, &TFCopiarSistema::upx);
    connect(btCancelar, &QPushButton::clicked, this, &TFCopiarSistema::reject);
}

void TFCopiarSistema::escolherTipo() {
    const bool sos = rbSOS->isChecked();
    edCliente->setEnabled(sos);
    mmMensagem->setEnabled(sos);
    if (sos)
        edCliente->setFocus();
}

bool TFCopiarSistema::eventFilter(QObject* watched, QEvent* event) {
    // Insert in the note acts as a click on btUpx, and returning true keeps the key from the
    // editor. With "Teste" chosen the note is disabled and receives no keys, so the shortcut works
    // for "SOS" only.
    if (watched == mmMensagem && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert) {
        btUpx->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFCopiarSistema::upx() {
    request_.tipo = rbSOS->isChecked() ? support::CopyKind::Sos : support::CopyKind::Teste;
    request_.cliente = edCliente->text();
    request_.mensagem = mmMensagem->toPlainText();
    // On false the window stays open with the typed text in place, ready for another try.
    if (support::CopiarSistema(request_, exeName_, settings_))
        accept();
}

void CopiarUpx(const platform::InstallationSettings& settings, const QString& pUF,
               const QString& pSistema, const QString& pVersao, const QString& pAtualizacao) {
    ui::TGeral::AbrirForm<TFCopiarSistema>(settings, pUF, pSistema, pVersao, pAtualizacao,
                                           QCoreApplication::applicationFilePath());
}
