/*
 * Joins heading and error text into one string, so a failed action takes a single call to Aviso.
 */
#include "ui/error_report.h"

#include "platform/dialogs.h"
#include "platform/error.h"

namespace ui {

void avisarErro(const QString& heading, const std::exception& error) {
    const QString erro = QStringLiteral("ERRO: ") + platform::errorText(error);
    TGeral::Aviso(heading.isEmpty() ? erro : heading + QStringLiteral("\r\r") + erro);
}

} // namespace ui
