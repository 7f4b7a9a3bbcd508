/*
 * Moves each order's cut texts into one run-wide list, then turns that list into log lines and a
 * single dialog.
 */
#include "registers/cut_report.h"

#include "platform/dialogs.h"

#include <QStringList>

namespace registers {

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kLogWidth = 255; // LOG.DESCRICAO

} // namespace

void juntarCortes(const QString& idCerp, std::vector<db::TextCut>& cortes,
                  std::vector<OrderTextCut>& doRun) {
    for (auto& corte : cortes)
        doRun.push_back({idCerp, std::move(corte)});
    // The texts were moved out, so emptying the list keeps the next order from reporting hollow
    // entries under its own CERP.
    cortes.clear();
}

void AvisarCortes(const std::vector<OrderTextCut>& cortes,
                  const std::function<void(const QString& descricao)>& registrarLog) {
    if (cortes.empty())
        return;
    QStringList lines;
    for (const auto& [idCerp, corte] : cortes) {
        // The value is substituted last, so a percent sequence inside it is never taken for a
        // placeholder.
        const QString line = u"PEDIDO %1, CAMPO %2 (%3 CARACTERES): \"%4\""_s.arg(idCerp)
                                 .arg(corte.parameter)
                                 .arg(corte.width)
                                 .arg(corte.value);
        lines << line;
        // Prefix and line together are held to 255 characters; the dialog shows the value whole.
        if (registrarLog)
            registrarLog((u"VALOR CORTADO: "_s + line).left(kLogWidth));
    }
    platform::TGeral::Aviso(
        u"OS VALORES ABAIXO NÃO CABEM NOS SEUS CAMPOS E FORAM GRAVADOS CORTADOS:\r\r"_s +
        lines.join(u"\r"_s));
}

} // namespace registers
