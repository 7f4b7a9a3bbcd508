#pragma once
// The delivery date of a protest certificate: a number of business days after the order, where
// Saturdays, Sundays and the protest system's yearly holidays (FERIADOS, by day and month) do
// not count.

#include "db/firebird.h"

#include <QDateTime>

namespace registers {

// pData moved forward by pDias business days, its time of day kept. A holiday counts whatever
// its ATIVO says; with pDias of 0 or less (or no date) pData comes back unchanged.
QDateTime DataFinalFeriadosProtesto(db::Connection& protesto, const QDateTime& pData, int pDias);

} // namespace registers
