#pragma once
// Names and texts that have to be written into a statement because Firebird takes no parameter
// there (DDL such as "ALTER TABLE name ...", COMMENT ON). This is the guard against injection:
// a name is accepted only as a plain identifier, a text only as a quoted literal.

#include <QString>

namespace db {

// A plain identifier as Firebird stores it: an upper-case letter, then upper-case letters,
// digits, "_" or "$", at most 63 characters.
bool isPlainIdentifier(const QString& name);
// The name itself when it is a plain identifier; otherwise throws db::Error naming it.
const QString& checkedIdentifier(const QString& name);
// A comma-separated list of plain identifiers ("ID_A, ID_B"), checked name by name and returned
// as "ID_A,ID_B".
QString checkedIdentifierList(const QString& names);
// A name read back from the system tables, written so the statement reaches exactly that object:
// a plain identifier as it is, anything else as a delimited identifier with its quotes doubled.
QString sqlIdentifier(const QString& storedName);
// The text as an SQL string literal, single quotes doubled.
QString sqlLiteral(const QString& text);

} // namespace db
