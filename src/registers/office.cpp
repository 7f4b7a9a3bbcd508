/*
 * Reads a SERVENTIA row by either of two queries and turns it into an Office value through one
 * shared conversion.
 */
#include "registers/office.h"

#include "db/dataset.h"

namespace registers {

namespace {

// A column the management database lacks reads as empty, as it did on the shared row.
QString text(const db::Dataset& row, const QString& column) {
    return row.columnIndex(column) < 0 ? QString() : row.field(column).toString();
}

Office officeOf(const db::Dataset& rows) {
    // No row gives a default Office, whose null key makes recorded() false.
    if (rows.eof())
        return {};
    // CODIGO is taken twice: as stored, to be bound again in a later query, and as text for use as
    // the office's code.
    return {rows.field(QStringLiteral("CODIGO")), text(rows, QStringLiteral("CODIGO")),
            text(rows, QStringLiteral("DESCRICAO")), text(rows, QStringLiteral("RESPONSAVEL")),
            text(rows, QStringLiteral("CIDADE"))};
}

} // namespace

Office readOffice(db::Connection& gerencial) {
    return officeOf(
        db::query(gerencial, QStringLiteral("SELECT * FROM SERVENTIA ORDER BY CODIGO ROWS 1")));
}

// A code that matches no row gives the same empty Office as an empty table.
Office readOffice(db::Connection& gerencial, const QVariant& code) {
    return officeOf(db::query(gerencial,
                              QStringLiteral("SELECT * FROM SERVENTIA WHERE CODIGO = :CODIGO"),
                              {{QStringLiteral("CODIGO"), code}}));
}

} // namespace registers
