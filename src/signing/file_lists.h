#pragma once
// The three lists of the signing window, one row per file: the work folder's XML files (mXml) and
// PDF files (mPdf), and the PDF files waiting in the MAS outbox (mAto). Columns: NAME (the file
// name up to the first "."), FILE (the name with extension), DATA (the date that characters 6 to 13
// of NAME give as yyyymmdd), and in mXml the mark PDF, in mPdf the mark XML: "S" when the other
// file of the pair is shown, "N" when not.

#include "db/dataset.h"

#include <QDate>
#include <QSet>
#include <QString>

namespace signing {

struct ListasAssinatura {
    db::Dataset mXml;
    db::Dataset mPdf;
    db::Dataset mAto;
};

// The file's date from its base name; throws platform::Error naming the file when it carries none.
QDate dataDoArquivo(const QString& name);

// The folder's files matching the pattern (no subfolders, in name order), with the columns above
// and, when `mark` is given, that mark column. Throws platform::Error for a missing folder or a
// name without a date.
db::Dataset listarArquivos(const QString& folder, const QString& pattern, const QString& mark = {});

// Shows only the rows dated from `first` to `last`, both included.
void filtrarPorData(db::Dataset& list, const QDate& first, const QDate& last);

// The NAME of every shown row.
QSet<QString> nomesMostrados(const db::Dataset& list);

// Sets the pairing marks of the shown rows; each list stays on its current row.
void marcarPares(ListasAssinatura& listas);

// Moves `list` to the row with the same NAME as the current row of `from`, if it has one.
void seguir(const db::Dataset& from, db::Dataset& list);

} // namespace signing
