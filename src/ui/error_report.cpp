#include "ui/error_report.h"

#include "db/error.h"
#include "platform/dialogs.h"
#include "platform/installation_settings.h"
#include "platform/text_error.h"

namespace ui {

QString errorText(const std::exception& error) {
    if (const auto* e = dynamic_cast<const db::Error*>(&error))
        return e->text();
    if (const auto* e = dynamic_cast<const platform::TextError*>(&error))
        return e->text();
    if (const auto* e = dynamic_cast<const platform::SettingsError*>(&error))
        return e->text();
    return QString::fromUtf8(error.what());
}

void avisarErro(const QString& heading, const std::exception& error) {
    const QString erro = QStringLiteral("ERRO: ") + errorText(error);
    TGeral::Aviso(heading.isEmpty() ? erro : heading + QStringLiteral("\r\r") + erro);
}

} // namespace ui
