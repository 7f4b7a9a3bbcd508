/*
 * Writes names and texts into SQL that is built as a string. The checked functions pass a name
 * through or throw, while sqlIdentifier and sqlLiteral take whatever comes and escape it by
 * doubling the delimiter.
 */
#include "db/sql_names.h"

#include "db/error.h"

#include <QStringList>

namespace db {

namespace {

constexpr qsizetype kMaxIdentifierLength = 63;

bool isIdentifierStart(QChar c) {
    // Compares plain ASCII ranges, so an accented capital such as "Ç" is refused.
    return c >= u'A' && c <= u'Z';
}

bool isIdentifierPart(QChar c) {
    return isIdentifierStart(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
}

} // namespace

bool isPlainIdentifier(const QString& name) {
    if (name.isEmpty() || name.size() > kMaxIdentifierLength || !isIdentifierStart(name.front()))
        return false;
    for (QChar c : name) {
        if (!isIdentifierPart(c))
            return false;
    }
    return true;
}

// The result refers to the caller's own string, so it must not be kept past a temporary argument.
const QString& checkedIdentifier(const QString& name) {
    if (!isPlainIdentifier(name))
        throw Error(QStringLiteral("Nome inválido para o banco de dados: \"%1\" (use letras "
                                   "maiúsculas, dígitos, _ e $, começando por letra)")
                        .arg(name));
    return name;
}

// An empty list or a stray comma, as in "A,,B", yields an empty part and therefore throws.
QString checkedIdentifierList(const QString& names) {
    QStringList checked;
    for (const QString& part : names.split(u',')) {
        checked << checkedIdentifier(part.trimmed());
    }
    return checked.join(u',');
}

QString sqlIdentifier(const QString& storedName) {
    if (isPlainIdentifier(storedName))
        return storedName;
    QString quoted = storedName;
    // The stored name a"b comes out as "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString sqlLiteral(const QString& text) {
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

} // namespace db
