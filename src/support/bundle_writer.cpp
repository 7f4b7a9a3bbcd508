/*
 * Packs a list of files into one compressed stream and puts it under the target name in a single
 * step at the end. EmpacotarArquivos first refuses a target that is one of its sources, then
 * writes the count, lets packFile add the files in list order, and closes with the end mark,
 * finish and commit. All bytes go through one Deflater, so the files share a single zlib stream.
 * Failures throw through fail before the commit, and an uncommitted QSaveFile discards what it
 * wrote.
 */
#include "support/bundle_writer.h"

#include "platform/error.h"
#include "support/bundle_format.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <zlib.h>

namespace support::TGeral {

namespace {

[[noreturn]] void fail(const QString& text) {
    throw platform::Error(platform::ErrorKind::Files, text);
}

// Feeds bytes through deflate into the bundle file, one piece of output at a time.
class Deflater {
public:
    explicit Deflater(QSaveFile& out)
        : out_(out), buffer_(support::kBundlePiece, Qt::Uninitialized) {
        if (deflateInit(&stream_, Z_BEST_COMPRESSION) != Z_OK)
            fail(QStringLiteral("NÃO FOI POSSÍVEL INICIAR A COMPRESSÃO."));
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void write(const char* data, qsizetype size) {
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        // zlib counts input in 32 bits, so one call must stay below 4 GiB; file contents come here
        // in pieces.
        stream_.avail_in = static_cast<uInt>(size);
        pump(Z_NO_FLUSH);
    }
    void writeNumber(quint32 value) {
        char bytes[4];
        // The byte order is fixed whatever the machine: 258 goes out as 02 01 00 00.
        qToLittleEndian(value, bytes);
        write(bytes, sizeof bytes);
    }
    void finish() { pump(Z_FINISH); }

private:
    void pump(int flush) {
        int result = Z_OK;
        // A full output buffer means deflate may hold more, so the loop goes round again; room
        // left over means the input was used up. Z_FINISH must also reach Z_STREAM_END, or the
        // stream would lack its tail. Z_BUF_ERROR is harmless here: it comes when the last round
        // filled the buffer exactly and nothing remained.
        do {
            stream_.next_out = reinterpret_cast<Bytef*>(buffer_.data());
            stream_.avail_out = static_cast<uInt>(buffer_.size());
            result = deflate(&stream_, flush);
            if (result == Z_STREAM_ERROR)
                fail(QStringLiteral("ERRO INTERNO DA COMPRESSÃO."));
            const qsizetype produced = buffer_.size() - static_cast<qsizetype>(stream_.avail_out);
            if (produced > 0 && out_.write(buffer_.constData(), produced) != produced)
                fail(QStringLiteral("NÃO FOI POSSÍVEL GRAVAR O PACOTE \"%1\": %2")
                         .arg(out_.fileName(), out_.errorString()));
        } while (stream_.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    }

    QSaveFile& out_;
    QByteArray buffer_;
    // The zeroed fields matter: deflateInit reads the allocator pointers, and null ones select
    // zlib's own.
    z_stream stream_{};
};

void packFile(Deflater& deflater, const QString& path, QByteArray& piece) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("NÃO FOI POSSÍVEL LER O ARQUIVO \"%1\": %2")
                 .arg(path, in.errorString()));
    // The size goes into the stream ahead of the bytes and cannot be corrected later, so exactly
    // this many must follow. A file that shrinks runs out inside the loop; one that grows is
    // caught by the extra read after it.
    const qint64 size = in.size();
    if (size > support::kBundleMaxFileSize)
        fail(QStringLiteral("O ARQUIVO \"%1\" TEM 4 GB OU MAIS E NÃO CABE NO PACOTE.").arg(path));
    const QByteArray name = QFileInfo(path).fileName().toUtf8();
    deflater.writeNumber(static_cast<quint32>(name.size()));
    deflater.write(name.constData(), name.size());
    deflater.writeNumber(static_cast<quint32>(size));
    qint64 left = size;
    while (left > 0) {
        const qint64 read = in.read(piece.data(), std::min<qint64>(left, piece.size()));
        if (read <= 0)
            fail(QStringLiteral("O ARQUIVO \"%1\" MUDOU DE TAMANHO DURANTE A LEITURA.").arg(path));
        deflater.write(piece.constData(), read);
        left -= read;
    }
    char extra = 0;
    if (in.read(&extra, 1) != 0)
        fail(QStringLiteral("O ARQUIVO \"%1\" MUDOU DE TAMANHO DURANTE A LEITURA.").arg(path));
}

} // namespace

void EmpacotarArquivos(const QStringList& arquivos, const QString& pacote) {
    // The path comparison works even when no bundle exists yet. The canonical one also sees
    // through links, but it gives an empty text for a missing file, so it counts only when the
    // target exists; otherwise a missing source would equal a missing target.
    const QString target = QFileInfo(pacote).absoluteFilePath();
    for (const QString& arquivo : arquivos) {
        // Writing the bundle over one of its own files would destroy that file.
        if (QFileInfo(arquivo).absoluteFilePath() == target ||
            (QFileInfo::exists(pacote) &&
             QFileInfo(arquivo).canonicalFilePath() == QFileInfo(pacote).canonicalFilePath()))
            fail(QStringLiteral("O PACOTE \"%1\" NÃO PODE SUBSTITUIR UM DOS ARQUIVOS EMPACOTADOS.")
                     .arg(pacote));
    }
    QSaveFile out(pacote);
    if (!out.open(QIODevice::WriteOnly))
        fail(QStringLiteral("NÃO FOI POSSÍVEL CRIAR O PACOTE \"%1\": %2")
                 .arg(pacote, out.errorString()));
    QByteArray piece(support::kBundlePiece, Qt::Uninitialized);
    {
        // The inner block ends the compressor before the commit, once finish has pushed its last
        // bytes into the file.
        Deflater deflater(out);
        deflater.writeNumber(static_cast<quint32>(arquivos.size()));
        for (const QString& arquivo : arquivos)
            packFile(deflater, arquivo, piece);
        const char endMark = 0;
        deflater.write(&endMark, 1);
        deflater.finish();
    }
    if (!out.commit())
        fail(QStringLiteral("NÃO FOI POSSÍVEL GRAVAR O PACOTE \"%1\": %2")
                 .arg(pacote, out.errorString()));
}

} // namespace support::TGeral
