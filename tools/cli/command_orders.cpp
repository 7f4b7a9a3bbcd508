// list and import: the order listing's "Consultar" and "Importar".
#include "commands.h"
#include "output.h"

#include "app/data_module.h"
#include "app/order_actions.h"
#include "requests/listing.h"

#include <QJsonArray>
#include <QJsonObject>

namespace cli {

using namespace Qt::StringLiterals;

namespace {

const QList<Column> kListingColumns =
    orderColumns({u"ID_CERP"_s, u"DS_PD_TIPO_ATO_EXT"_s, u"DT_PEDIDO"_s, u"HR_PEDIDO"_s,
                  u"NU_REQUISICAO"_s, u"DS_PD_DS_TIPO_PEDIDO_EXT"_s, u"DS_PD_STATUS_PEDIDO_EXT"_s,
                  u"DS_REQUERENTE"_s, u"NU_VALOR_TOTAL"_s});

// The listing into mPedidos, on the listing's own component; nullopt after a failure, which has
// been shown.
std::optional<int> listar(Tdm& dm, central::SoapComponent& HTTPRIO, const Command& command,
                          db::Dataset& mPedidos) {
    // The component is prepared before it goes into the access object that the listing uses. With
    // no CERP given, value(0) yields an empty string instead of failing, and the query then
    // carries just the dates.
    requests::prepararComponenteListagem(HTTPRIO);
    const requests::ListingQuery query{dm.office().code, command.cerps.value(0), command.from,
                                       command.to};
    return requests::ListarPedidos(centralAccess(dm, HTTPRIO), query, mPedidos);
}

// The positions must be row numbers of this same dataset; the order given is kept.
QStringList cerpsOf(const db::Dataset& rows, const QList<int>& positions) {
    QStringList cerps;
    for (int row : positions)
        cerps << rows.value(row, u"ID_CERP"_s).toString();
    return cerps;
}

} // namespace

int runList(Tdm& dm, const Command& command) {
    central::SoapComponent HTTPRIO;
    db::Dataset mPedidos;
    if (!listar(dm, HTTPRIO, command, mPedidos))
        return kFailed;
    if (command.json)
        printJson(jsonRows(mPedidos));
    else
        printOut(table(mPedidos, kListingColumns) + u"Quantidade: %1\n"_s.arg(mPedidos.rowCount()));
    return kDone;
}

int runImport(Tdm& dm, const Command& command) {
    central::SoapComponent HTTPRIO;
    db::Dataset mPedidos;
    if (!listar(dm, HTTPRIO, command, mPedidos))
        return kFailed;
    const db::Dataset listed = mPedidos; // the import empties the list when it succeeds
    // Row numbers reported by the import's callback, counted in the listing as it was read. They
    // matter when the import fails; after a success every listed row counts as done.
    QList<int> handled;
    QList<int> all;
    for (int row = 0; row < listed.rowCount(); ++row)
        all << row;
    // An empty listing still completes the orders of interrupted runs.
    const bool imported = ImportarListados(dm, mPedidos, HTTPRIO,
                                           [&handled](int listedRow) { handled << listedRow; });
    const QList<int>& done = imported ? all : handled;
    // With five orders listed and a failure after rows 0 and 1 were reported, handled has two
    // entries and the code is kPartlyDone; with none reported it is kFailed. A successful import
    // of an empty listing is kDone.
    const int code = imported ? kDone : (handled.isEmpty() ? kFailed : kPartlyDone);
    // Taken from the copy, since mPedidos may no longer hold the rows that these numbers point to.
    const db::Dataset doneRows = rowsAt(listed, done);
    if (command.json) {
        printJson(QJsonObject{{u"concluido"_s, imported},
                              {u"listados"_s, listed.rowCount()},
                              {u"tratados"_s, QJsonArray::fromStringList(cerpsOf(listed, done))},
                              {u"pedidos"_s, jsonRows(doneRows)}});
    } else {
        // Shows just the first two columns, ID_CERP and DS_PD_TIPO_ATO_EXT, so the order of
        // kListingColumns matters here.
        printOut(table(doneRows, kListingColumns.mid(0, 2)) +
                 u"Listados: %1  Tratados: %2\n"_s.arg(listed.rowCount()).arg(done.size()));
    }
    if (code == kPartlyDone)
        printMessage(
            u"A IMPORTAÇÃO PAROU NO MEIO: %1 DE %2 PEDIDOS JÁ TIVERAM O ATO GRAVADO E O STATUS "
            u"ENVIADO À CENTRAL (LISTADOS NA SAÍDA)."_s.arg(handled.size())
                .arg(listed.rowCount()));
    return code;
}

} // namespace cli
