/*
 * Counts business days forward from a date, one calendar day at a time, against a set of holidays
 * read once beforehand.
 */
#include "registers/protest_delivery.h"

#include <QPair>
#include <QSet>

namespace registers {

namespace {

using DiaMes = QPair<int, int>;

// The pairs hold day and month without a year, so one row applies in every year.
QSet<DiaMes> feriados(db::Connection& protesto) {
    QSet<DiaMes> days;
    db::Transaction read(protesto, db::Transaction::Access::ReadOnly);
    db::Statement statement(read, QStringLiteral("SELECT DIA, MES FROM FERIADOS"));
    statement.execute();
    while (statement.next())
        days.insert({statement.value(0).toInt(), statement.value(1).toInt()});
    statement.close();
    read.commit();
    return days;
}

} // namespace

QDateTime DataFinalFeriadosProtesto(db::Connection& protesto, const QDateTime& pData, int pDias) {
    if (pDias <= 0 || !pData.isValid())
        return pData;
    const QSet<DiaMes> holidays = feriados(protesto);
    QDate date = pData.date();
    // The counter moves only on a business day. From a Friday with 2 days and a holiday on Monday,
    // Saturday, Sunday and Monday are passed over, Tuesday counts as 1 and Wednesday is the
    // result.
    for (int i = 1; i <= pDias;) {
        date = date.addDays(1);
        if (date.dayOfWeek() <= Qt::Friday && !holidays.contains({date.day(), date.month()}))
            ++i;
    }
    QDateTime result = pData;
    result.setDate(date);
    return result;
}

} // namespace registers
