/*
 * Forwards each dialog request to the object that interaction() returns, so nothing is drawn here.
 * Aviso and Pergunta share a fixed order before their box: pending events, then hiding the
 * processing window, then the message.
 */
#include "platform/dialogs.h"

namespace platform::TGeral {

using platform::DialogButton;
using platform::DialogKind;
using platform::interaction;

DialogButton MensagemDlg(const QString& text, DialogKind kind, const QList<DialogButton>& buttons) {
    return interaction().messageDialog(text, kind, buttons);
}

void Aviso(const QString& text) {
    // Queued clicks run first, and the processing window must not cover the box.
    interaction().processEvents();
    interaction().processing(false, {});
    MensagemDlg(text, DialogKind::Warning, {DialogButton::Ok});
}

bool Pergunta(const QString& text) {
    interaction().processEvents();
    interaction().processing(false, {});
    // "Confirma" is shown as "Confirma?", while "Confirma?" stays as it is.
    const QString question = text.endsWith(u'?') ? text : text + u'?';
    // Whatever answer is not Yes counts as a refusal.
    return MensagemDlg(question, DialogKind::Confirmation, {DialogButton::Yes, DialogButton::No}) ==
           DialogButton::Yes;
}

bool EntradaTexto(const QString& caption, const QString& prompt, int maxLength, QString& value) {
    return interaction().textInput(caption, prompt, maxLength, value);
}

QString EntradaSenha(const QString& caption, const QString& prompt) {
    return interaction().passwordInput(caption, prompt);
}

void Processando(bool show, const QString& message) {
    interaction().processing(show, message);
    // Pending events get a turn before the caller goes on with its work; hiding does not trigger
    // one.
    if (show)
        interaction().processEvents();
}

void ProcessarMensagens() {
    interaction().processEvents();
}

} // namespace platform::TGeral
