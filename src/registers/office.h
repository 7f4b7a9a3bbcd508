#pragma once
// The office as the management system records it: its SERVENTIA row, read once at start-up and
// again when its code changes, and handed as a value to what needs it.

#include "db/firebird.h"

#include <QString>
#include <QVariant>

namespace registers {

struct Office {
    QVariant key;        // CODIGO as stored, to find the row again; null without a row
    QString code;        // CODIGO: the office's code at the central; empty without a row
    QString name;        // DESCRICAO
    QString responsible; // RESPONSAVEL
    QString city;        // CIDADE, written into the acts of the real-estate registry

    bool recorded() const { return !key.isNull(); }
};

// The office: the first SERVENTIA row in CODIGO order (empty when the table has none).
Office readOffice(db::Connection& gerencial);
// The office's row found by its code, after the code changed.
Office readOffice(db::Connection& gerencial, const QVariant& code);

} // namespace registers
