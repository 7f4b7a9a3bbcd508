/*
 * Runs the login dialog and turns its outcome into the data module's login state. The constructor
 * builds the widgets and fills the name list, and showEvent then restores what the workstation
 * remembers. Ok leads to entrar, which checks the password, stores the memory, records the login
 * and closes the dialog; leaving through reject records a refusal. Steps that reach a database
 * from here run inside platform::guarded, and a false result from it is treated as a failure.
 */
#include "app/login_window.h"

#include "app/data_module.h"
#include "app/login.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "ui/button_keys.h"
#include "ui/icon.h"
#include "ui/status_icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFLogin::TFLogin(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName(QStringLiteral("FLogin"));
    // The window has no frame of its own, so the style sheet below draws the border.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("TFLogin { background: white; border: 1px solid #1f4e8c; }"));

    auto* picture = new QLabel(this);
    picture->setPixmap(
        ui::icon(QStringLiteral("dialog-password"), QStyle::SP_DialogApplyButton).pixmap(96, 96));
    picture->setAlignment(Qt::AlignCenter);
    lbVersao = new QLabel(dm.vVersao(), this);
    lbAtualizacao = new QLabel(dm.vAtualizacao(), this);
    for (auto* label : {lbVersao, lbAtualizacao})
        label->setAlignment(Qt::AlignCenter);
    ImInternalHash = new QLabel(this);
    ImInternalHash->setObjectName(QStringLiteral("ImInternalHash"));
    // Without vHash the icon is drawn in its disabled look, and the label is disabled to match.
    ImInternalHash->setPixmap(
        ui::securityIcon().pixmap(16, 16, dm.vHash() ? QIcon::Normal : QIcon::Disabled));
    ImInternalHash->setEnabled(dm.vHash());

    auto* title = new QLabel(QStringLiteral("LOGIN"), this);
    title->setObjectName(QStringLiteral("lbTitulo"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px; color: #1f4e8c;"));
    auto* hint =
        new QLabel(QStringLiteral("Utilize seu cadastro existente no Kelvo Gerencial"), this);
    cbLogin = new QComboBox(this);
    cbLogin->setEditable(false);
    // An older management database may lack what the user list needs: the support login then
    // remains.
    if (!platform::guarded(QStringLiteral("NÃO FOI POSSÍVEL LER OS USUÁRIOS DO KELVO GERENCIAL!"),
                           [&] { cbLogin->addItems(loginNames(dm)); }))
        cbLogin->addItem(QString::fromLatin1(kSupportLogin));
    // A combo box selects its first item when it is filled, which here would be the support login;
    // clearing the index makes the clerk choose.
    cbLogin->setCurrentIndex(-1);
    edSenha = new QLineEdit(this);
    edSenha->setEchoMode(QLineEdit::Password);
    ckSalvar = new QCheckBox(QStringLiteral("Salvar Informações"), this);
    btLogin = new QPushButton(QStringLiteral("Ok"), this);
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // Enter moves between fields instead of pressing a button; on a button it presses it.
    for (auto* button : {btLogin, btCancelar})
        ui::formButton(*button);

    auto* layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, 4, 1);
    layout->addWidget(lbVersao, 4, 0);
    layout->addWidget(lbAtualizacao, 5, 0);
    layout->addWidget(ImInternalHash, 6, 0, Qt::AlignLeft | Qt::AlignBottom);
    layout->addWidget(title, 0, 1, 1, 2);
    layout->addWidget(hint, 1, 1, 1, 2);
    layout->addWidget(cbLogin, 2, 1, 1, 2);
    layout->addWidget(edSenha, 3, 1, 1, 2);
    layout->addWidget(ckSalvar, 4, 1, 1, 2);
    layout->addWidget(btLogin, 6, 1);
    layout->addWidget(btCancelar, 6, 2);
    layout->setContentsMargins(16, 16, 16, 16);

    // The check box is left out: Enter goes from the password straight to Ok, and "Salvar
    // Informações" is reached by other means.
    for (QWidget* watched : {static_cast<QWidget*>(cbLogin), static_cast<QWidget*>(edSenha),
                             static_cast<QWidget*>(btLogin)})
        watched->installEventFilter(this);
    connect(btLogin, &QPushButton::clicked, this, &TFLogin::entrar);
    connect(btCancelar, &QPushButton::clicked, this, &TFLogin::reject);
}

void TFLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const auto& maquina = dm_.eMaquinas();
    // The row is tested before its fields are read; with no row, the window opens as if nothing
    // were remembered.
    if (!maquina.eof() &&
        maquina.field(QStringLiteral("SALVAR")).toString() == QStringLiteral("S")) {
        ckSalvar->setChecked(true);
        // findText gives -1 when the remembered login is no longer in the list, for example
        // because the user was disabled. Nothing is then selected, although the box stays ticked
        // and the focus still goes to the password.
        cbLogin->setCurrentIndex(
            cbLogin->findText(maquina.field(QStringLiteral("LOGIN")).toString(),
                              Qt::MatchExactly | Qt::MatchCaseSensitive));
        edSenha->setFocus();
    } else {
        // Also drops a selection left from an earlier showing of the same window.
        cbLogin->setCurrentIndex(-1);
        cbLogin->setFocus();
    }
}

bool TFLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main keyboard's key and Key_Enter the keypad's; both must be tested.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == cbLogin)
                edSenha->setFocus();
            else if (watched == edSenha)
                btLogin->setFocus();
            else if (watched == btLogin)
                btLogin->click();
            // Consuming the key keeps QDialog from also pressing its default button, which would
            // submit the form while the clerk is still moving between fields.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFLogin::entrar() {
    // With nothing selected the login is empty, and loginAccepted refuses it like a wrong
    // password.
    const QString login = cbLogin->currentIndex() < 0 ? QString() : cbLogin->currentText();
    // A check that could not be completed returns below with the typed password kept for another
    // try; only a completed check that refuses clears the field.
    bool accepted = false;
    if (!platform::guarded(QStringLiteral("NÃO FOI POSSÍVEL VERIFICAR A SENHA!"),
                           [&] { accepted = loginAccepted(dm_, login, edSenha->text()); }))
        return;
    if (!accepted) {
        platform::TGeral::Aviso(QStringLiteral("SENHA INVÁLIDA!"));
        edSenha->clear();
        edSenha->setFocus();
        return;
    }
    // The clerk is who they said; only the workstation's memory of the login may fail to be
    // stored, and that is told without keeping them out.
    platform::guarded(QStringLiteral("NÃO FOI POSSÍVEL SALVAR AS INFORMAÇÕES DESTA ESTAÇÃO DE "
                                     "TRABALHO!"),
                      [&] { rememberLogin(dm_, login, ckSalvar->isChecked()); });
    // Recorded before accept() closes the dialog, so code that continues after it already finds
    // vLogin and vUsuario set.
    acceptLogin(dm_, login);
    accept();
}

void TFLogin::reject() {
    // Only vLogin is cleared; vUsuario keeps whatever it held.
    dm_.loginRefused();
    QDialog::reject();
}
