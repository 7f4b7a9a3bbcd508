/*
 * Builds the error text and shows it through Aviso; the exception overloads first reduce the error
 * to its text and then follow the same path.
 */
#include "platform/error_report.h"

#include "platform/dialogs.h"
#include "platform/error.h"

namespace platform {

QString errorMessage(const QString& heading, const QString& text) {
    const QString erro = QStringLiteral("ERRO: ") + text;
    // Heading "Envio" with text "falhou" gives "Envio", two carriage returns, then "ERRO: falhou".
    return heading.isEmpty() ? erro : heading + QStringLiteral("\r\r") + erro;
}

QString errorMessage(const QString& heading, const std::exception& error) {
    return errorMessage(heading, errorText(error));
}

void avisarErro(const QString& heading, const std::exception& error) {
    platform::TGeral::Aviso(errorMessage(heading, error));
}

void avisarErro(const QString& heading, const QString& text) {
    platform::TGeral::Aviso(errorMessage(heading, text));
}

} // namespace platform
