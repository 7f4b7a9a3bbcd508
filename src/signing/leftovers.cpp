/*
 * Deletes work files that are shown without their partner, once their results are known to be
 * stored. A file must pass two tests: a signed XML with its base name exists, and a copy with the
 * same bytes is kept among the originals. The copies are then flushed to disk before anything is
 * deleted, and a failed flush deletes nothing.
 */
#include "signing/leftovers.h"

#include "platform/durable_files.h"
#include "signing/originals.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace signing {

namespace {

using namespace Qt::StringLiterals;

// The shown files of `list` whose partner `partners` does not show.
QStringList sozinhos(const db::Dataset& list, const QSet<QString>& partners) {
    QStringList files;
    for (int row = 0; row < list.rowCount(); ++row)
        if (!partners.contains(list.value(row, u"NAME"_s).toString()))
            files << list.value(row, u"FILE"_s).toString();
    return files;
}

QSet<QString> nomesAssinados(const QString& folder) {
    QSet<QString> names;
    for (const QString& file : QDir(folder).entryList({u"*.xml"_s}, QDir::Files))
        names.insert(file.section(u'.', 0, 0));
    return names;
}

// The bytes are compared, not just the names, so a file generated again with other content stays.
// One that cannot be read counts as not kept and stays too.
bool guardado(const PastasAssinatura& pastas, const QString& file) {
    QFile source(pastas.trabalho + file);
    return source.open(QIODevice::ReadOnly) &&
           !copiaGuardada(pastas.origem, file, source.readAll()).isEmpty();
}

} // namespace

bool removerSobras(const ListasAssinatura& listas, const PastasAssinatura& pastas) {
    const QStringList alone = sozinhos(listas.mXml, nomesMostrados(listas.mPdf)) +
                              sozinhos(listas.mPdf, nomesMostrados(listas.mXml));
    if (alone.isEmpty())
        return false;
    const QSet<QString> signedNames = nomesAssinados(pastas.assinados);
    QStringList leftovers;
    for (const QString& file : alone)
        if (signedNames.contains(file.section(u'.', 0, 0)) && guardado(pastas, file))
            leftovers << file;
    // The kept copies reach the disk before the files they stand for go.
    if (leftovers.isEmpty() || !platform::flushFileSystem(pastas.origem))
        return false;
    bool removed = false;
    // The removal stands on the left of the "or" so that it runs for each file; the other way
    // round, the first success would skip the rest.
    for (const QString& file : leftovers)
        removed = QFile::remove(pastas.trabalho + file) || removed;
    return removed;
}

} // namespace signing
