/*
 * Keeps copies of work files under numbered names, so that a file with new content never
 * overwrites an earlier copy. Both public functions rest on procurar, which walks the numbers
 * until it meets the same bytes or a free name; one reports the match, the other writes when there
 * is none.
 */
#include "signing/originals.h"

#include "platform/durable_files.h"
#include "platform/error.h"

#include <QFile>
#include <QFileInfo>

namespace signing {

namespace {

using namespace Qt::StringLiterals;

// "NAME.pdf", then "NAME (2).pdf", "NAME (3).pdf"...
QString numberedName(const QString& file, int number) {
    if (number == 1)
        return file;
    // Only the last extension is set apart, with its dot: "a.b.pdf" as number 2 becomes "a.b
    // (2).pdf".
    const QString suffix = QFileInfo(file).suffix();
    if (suffix.isEmpty())
        return u"%1 (%2)"_s.arg(file).arg(number);
    return u"%1 (%2).%3"_s.arg(file.chopped(suffix.size() + 1)).arg(number).arg(suffix);
}

bool holds(const QString& path, const QByteArray& bytes) {
    QFile copy(path);
    // The sizes are compared first, which spares reading a copy that cannot match.
    return copy.size() == bytes.size() && copy.open(QIODevice::ReadOnly) && copy.readAll() == bytes;
}

struct Lugar {
    QString nome;
    bool guardado; // `nome` holds the bytes; else it is the first free name
};

// The search ends at the first free number, so the copies of a name must stay numbered without
// gaps: one beyond a gap is not found.
Lugar procurar(const QString& origem, const QString& file, const QByteArray& bytes) {
    for (int number = 1;; ++number) {
        const QString name = numberedName(file, number);
        if (!QFileInfo::exists(origem + name))
            return {name, false};
        if (holds(origem + name, bytes))
            return {name, true};
    }
}

} // namespace

QString copiaGuardada(const QString& origem, const QString& file, const QByteArray& bytes) {
    const Lugar lugar = procurar(origem, file, bytes);
    return lugar.guardado ? lugar.nome : QString();
}

void guardarOriginal(const PastasAssinatura& pastas, const QString& file) {
    QFile source(pastas.trabalho + file);
    QString reason;
    if (!source.open(QIODevice::ReadOnly)) {
        reason = source.errorString();
    } else {
        const QByteArray bytes = source.readAll();
        const Lugar lugar = procurar(pastas.origem, file, bytes);
        // Bytes already kept are not written again, so repeating the call adds no second copy.
        if (!lugar.guardado)
            reason = platform::replaceFile(pastas.origem + lugar.nome, bytes);
    }
    if (!reason.isEmpty())
        throw platform::Error(
            platform::ErrorKind::Files,
            u"NÃO FOI POSSÍVEL COPIAR O ARQUIVO \"%1\" PARA A PASTA DE ORIGINAIS: %2"_s.arg(
                file, reason));
}

} // namespace signing
