#pragma once
// "Conferir com a central": the orders of the office that the central shows taken up already
// ("EM EXECUÇÃO CARTÓRIO" and the requirement statuses after it) over a period of order dates but
// that PEDIDOS does not hold, whatever the cause (a run that failed before the import journal
// existed, a restored backup, the database reset). They are shown, then imported on the clerk's
// word, each once, as registers::ImportarPedidos does with its conferencia flag.

#include "central/iservice.h"
#include "central/security.h"
#include "db/dataset.h"
#include "db/firebird.h"

#include <QDate>
#include <QString>

namespace requests {

// The period's orders taken up at the central and missing from PEDIDOS, in a list with the
// columns of PEDIDOS. Raises on any failure.
db::Dataset PedidosSemRegistro(central::IService& client, const central::CentralAccount& account,
                               const QString& office, const QDate& from, const QDate& to,
                               db::Connection& local);

// The question that shows them to the clerk (one line per order: CERP, number, kind, status),
// closed by this paragraph.
inline const QString kImportarConferidos = QStringLiteral("IMPORTAR ESSES PEDIDOS AGORA");
QString perguntaConferencia(const db::Dataset& faltantes);

} // namespace requests
