/*
 * Builds a dialog with the user's name and a memo of at most 255 characters, and sends the typed
 * text as the reply to a requirement. Saving goes through salvar, which checks the text, sends it,
 * tells the opener through a callback and closes the dialog as accepted. A refused text or a
 * failed send leaves the dialog open with the text still in it.
 */
#include "requirements/windows/responder_mensagem_window.h"

#include "requirements/actions.h"
#include "ui/button_keys.h"
#include "ui/memo.h"
#include "ui/save_keys.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

// The dataset is held by reference while the other arguments are kept by value, so the opener's
// dataset must outlive the dialog. It is handed over at saving time, with whatever row is current
// then.
TFResponderMensagem::TFResponderMensagem(const requirements::ContextoExigencias& contexto,
                                         QString idCerp, const db::Dataset& eExigencias,
                                         std::function<void()> salvo, QWidget* parent)
    : QDialog(parent), contexto_(contexto), idCerp_(std::move(idCerp)), eExigencias_(eExigencias),
      salvo_(std::move(salvo)) {
    setObjectName(u"FResponderMensagem"_s);
    setWindowTitle(u"RESPONDER MENSAGEM"_s);

    auto* usuario = new QFrame(this);
    usuario->setFrameShape(QFrame::StyledPanel);
    lbUsuario = new QLabel(contexto_.usuario, usuario);
    lbUsuario->setStyleSheet(u"font-weight: bold;"_s);
    auto* line = new QHBoxLayout(usuario);
    line->addWidget(new QLabel(u"Usuário:"_s, usuario));
    line->addWidget(lbUsuario, 1);

    MDescricao = ui::memoLimitado(255, this);
    btSalvar = new QPushButton(u"Salvar"_s, this);
    btCancelar = new QPushButton(u"Cancelar"_s, this);
    for (auto* button : {btSalvar, btCancelar})
        ui::formButton(*button);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btSalvar);
    buttons->addWidget(btCancelar);
    auto* form = new QFormLayout;
    form->addRow(u"Descrição"_s, MDescricao);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(usuario);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(460, 260);

    ui::saveOnCtrlEnter(*this, *btSalvar);
    connect(btSalvar, &QPushButton::clicked, this, &TFResponderMensagem::salvar);
    connect(btCancelar, &QPushButton::clicked, this, &TFResponderMensagem::reject);
}

void TFResponderMensagem::salvar() {
    const QString texto = MDescricao->toPlainText();
    if (!requirements::conferirResposta(texto)) {
        MDescricao->setFocus();
        return;
    }
    if (!requirements::ResponderMensagem(contexto_, idCerp_, eExigencias_, texto))
        return;
    // An empty std::function throws when called, so the callback is optional only through this
    // test.
    if (salvo_)
        salvo_();
    accept();
}
