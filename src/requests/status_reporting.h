#pragma once
// Reporting an order's status to the central, the one-time adjustment of the stored orders, and
// the text of a row's last synchronisation.

#include "db/dataset.h"
#include "requests/central_access.h"

#include <QString>
#include <QVariant>

namespace requests {

// Tells the central that the order CERP now has the status STATUS and tells the clerk the
// outcome. Changes no local data and never fails towards its caller: every error is shown. True
// when the central took the status.
bool MarcarStatus(const CentralAccess& access, const QString& CERP, const QString& STATUS);

// Marks every stored order still in "PAGAMENTO REALIZADO" as "EM EXECUÇÃO CARTÓRIO", at the
// central and then locally, committing each row as soon as the central took it. Rows with a
// blank ID_CERP stay as they are. The first failure stops it and reaches the caller.
void AjustarStatus(const CentralAccess& access);

// "dd/mm/yyyy - HH:MM:SS" of a synchronisation moment; an empty date gives an empty date text
// and an empty time reads as midnight.
QString Sincronia(const QVariant& date, const QVariant& time);

// Fills the in-memory column Sincronia of every row from DT_SINCRONIA and HR_SINCRONIA.
void eConsultaCalcFields(db::Dataset& eConsulta);

} // namespace requests
