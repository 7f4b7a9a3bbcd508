// reconcile: "Conferir com a central" of the consultation.
#include "commands.h"
#include "output.h"

#include "app/data_module.h"
#include "app/order_actions.h"

#include <QJsonObject>

#include <optional>

namespace cli {

using namespace Qt::StringLiterals;

namespace {

// The status is the central's, which this system does not have yet.
const QList<Column> kFoundColumns =
    orderColumns({u"ID_CERP"_s, u"DS_PD_TIPO_ATO_EXT"_s, u"NU_REQUISICAO"_s, u"DT_PEDIDO"_s}) +
    QList<Column>{{u"DS_PD_STATUS_PEDIDO_EXT"_s, u"Status na central"_s}};

} // namespace

int runReconcile(Tdm& dm, const Command& command) {
    central::SoapComponent HTTPRIO;
    // Stays empty until the callback delivers the comparison, which tells a comparison that never
    // finished from one that found no missing orders.
    std::optional<db::Dataset> found;
    const bool done = ConferirComCentral(dm, HTTPRIO, command.from, command.to,
                                         [&found](const db::Dataset& rows) { found = rows; });
    if (!found)
        return kFailed;
    // True when the import was asked for and there was something to import; an unanswered option
    // counts as no. The JSON adds done, so a failed import is not reported as imported.
    const bool imported = command.importFound.value_or(false) && !found->isEmpty();
    if (command.json) {
        printJson(
            QJsonObject{{u"encontrados"_s, jsonRows(*found)}, {u"importados"_s, imported && done}});
    } else {
        printOut(table(*found, kFoundColumns) +
                 u"Faltando neste sistema: %1\n"_s.arg(found->rowCount()));
    }
    // The orders found are printed even when the work failed after the comparison.
    return done ? kDone : kFailed;
}

} // namespace cli
