/*
 * Lists a folder's files as dataset rows dated from their names, narrows the lists by date and
 * relates them to each other by NAME. A list is built by listarArquivos, then filtered, and
 * marcarPares must run again after each change of filter, since a mark tells whether the partner
 * is among the rows shown at that moment.
 */
#include "signing/file_lists.h"

#include "platform/error.h"

#include <QDir>
#include <QFileInfo>

namespace signing {

namespace {

using namespace Qt::StringLiterals;

// The current row is noted before the loop and put back after it, so the caller's position does
// not depend on what the writes do to it.
void mark(db::Dataset& list, const QString& column, const QSet<QString>& partners) {
    const int current = list.current();
    for (int row = 0; row < list.rowCount(); ++row)
        list.setValue(row, column,
                      partners.contains(list.value(row, u"NAME"_s).toString()) ? u"S"_s : u"N"_s);
    list.setCurrent(current);
}

} // namespace

QSet<QString> nomesMostrados(const db::Dataset& list) {
    QSet<QString> names;
    for (int row = 0; row < list.rowCount(); ++row)
        names.insert(list.value(row, u"NAME"_s).toString());
    return names;
}

// The name "ABCDE20240315001.xml" gives the digits "20240315", so 15 March 2024. A shorter name
// fails on the size, and "20240230" passes the digit test but is no valid date, so both throw.
QDate dataDoArquivo(const QString& name) {
    const QString digits = name.section(u'.', 0, 0).mid(5, 8);
    bool numeric = digits.size() == 8;
    for (const QChar c : digits)
        numeric = numeric && c >= u'0' && c <= u'9';
    const QDate date = numeric ? QDate::fromString(digits, u"yyyyMMdd"_s) : QDate();
    if (!date.isValid())
        throw platform::Error(
            platform::ErrorKind::Input,
            u"O NOME DO ARQUIVO \"%1\" NÃO TRAZ UMA DATA VÁLIDA (AAAAMMDD A PARTIR DO "
            "6º CARACTERE)."_s.arg(name));
    return date;
}

db::Dataset listarArquivos(const QString& folder, const QString& pattern, const QString& mark) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        throw platform::Error(platform::ErrorKind::Files,
                              u"A PASTA \"%1\" NÃO FOI ENCONTRADA."_s.arg(folder));
    QStringList columns{u"NAME"_s, u"FILE"_s, u"DATA"_s};
    if (!mark.isEmpty())
        columns << mark;
    db::Dataset list(columns);
    const QStringList files =
        dir.entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        // A single name without a date throws here and ends the whole listing, with no partial
        // list returned.
        db::Dataset::Row row{file.section(u'.', 0, 0), file, dataDoArquivo(file)};
        // Each row starts as unpaired until marcarPares compares the lists.
        if (!mark.isEmpty())
            row << u"N"_s;
        list.append(row);
    }
    list.first();
    return list;
}

void filtrarPorData(db::Dataset& list, const QDate& first, const QDate& last) {
    list.setFilter([first, last](const db::Dataset& data, int row) {
        const QDate date = data.value(row, u"DATA"_s).toDate();
        return date >= first && date <= last;
    });
    list.first();
}

// Only the mark columns are written, never NAME, so the first call does not affect the second.
void marcarPares(ListasAssinatura& listas) {
    mark(listas.mXml, u"PDF"_s, nomesMostrados(listas.mPdf));
    mark(listas.mPdf, u"XML"_s, nomesMostrados(listas.mXml));
}

// With no current row in the first list, the second stays where it is.
void seguir(const db::Dataset& from, db::Dataset& list) {
    if (!from.eof())
        list.locate(u"NAME"_s, from.field(u"NAME"_s));
}

} // namespace signing
