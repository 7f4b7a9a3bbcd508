#pragma once
// The dialog helpers every routine uses; they go through the installed interaction.

#include "platform/interaction.h"

namespace platform::TGeral {

platform::DialogButton MensagemDlg(const QString& text, platform::DialogKind kind,
                                   const QList<platform::DialogButton>& buttons);
// Warning box with OK: every error, success and information message goes through it.
void Aviso(const QString& text);
// Yes/No question; "?" is appended unless the text already ends with it. True only for "Sim".
bool Pergunta(const QString& text);
bool EntradaTexto(const QString& caption, const QString& prompt, int maxLength, QString& value);
QString EntradaSenha(const QString& caption, const QString& prompt);
void Processando(bool show, const QString& message = {});
// Lets pending window messages run once (long loops call it per record).
void ProcessarMensagens();

} // namespace platform::TGeral
