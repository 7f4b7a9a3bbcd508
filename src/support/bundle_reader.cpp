#include "support/bundle_reader.h"

#include "platform/error.h"
#include "support/bundle_format.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>

#include <memory>
#include <vector>

#include <zlib.h>

namespace support {

namespace {

// A name longer than any file system takes is a corrupt bundle, not a name.
constexpr quint32 kMaxNameBytes = 1024;

[[noreturn]] void corrupt(const QString& why) {
    throw platform::Error(platform::ErrorKind::Files,
                          QStringLiteral("PACOTE INVÁLIDO: %1").arg(why));
}

// Inflates the bundle file, handing out exactly the bytes asked for.
class Inflater {
public:
    explicit Inflater(QFile& in) : in_(in), input_(kBundlePiece, Qt::Uninitialized) {
        if (inflateInit(&stream_) != Z_OK)
            throw platform::Error(platform::ErrorKind::Files,
                                  QStringLiteral("NÃO FOI POSSÍVEL INICIAR A DESCOMPRESSÃO."));
    }
    ~Inflater() { inflateEnd(&stream_); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    void read(char* into, qsizetype size) {
        stream_.next_out = reinterpret_cast<Bytef*>(into);
        stream_.avail_out = static_cast<uInt>(size);
        while (stream_.avail_out > 0) {
            if (ended_)
                corrupt(QStringLiteral("o conteúdo termina antes do fim do pacote."));
            step();
        }
    }
    quint32 readNumber() {
        char bytes[4];
        read(bytes, sizeof bytes);
        return qFromLittleEndian<quint32>(bytes);
    }
    // After the end mark the stream must end, with nothing behind it.
    void expectEnd() {
        char extra = 0;
        stream_.next_out = reinterpret_cast<Bytef*>(&extra);
        stream_.avail_out = 1;
        while (!ended_) {
            step();
            if (stream_.avail_out == 0)
                corrupt(QStringLiteral("há dados depois da marca de fim."));
        }
        if (stream_.avail_in > 0 || !in_.atEnd())
            corrupt(QStringLiteral("há bytes depois do fim do fluxo comprimido."));
    }

private:
    void step() {
        if (stream_.avail_in == 0) {
            const qint64 got = in_.read(input_.data(), input_.size());
            if (got < 0)
                throw platform::Error(
                    platform::ErrorKind::Files,
                    QStringLiteral("NÃO FOI POSSÍVEL LER O PACOTE: %1").arg(in_.errorString()));
            if (got == 0)
                corrupt(QStringLiteral("o pacote está truncado."));
            stream_.next_in = reinterpret_cast<Bytef*>(input_.data());
            stream_.avail_in = static_cast<uInt>(got);
        }
        const int result = inflate(&stream_, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            ended_ = true;
        else if (result != Z_OK)
            corrupt(QString::fromLatin1(stream_.msg ? stream_.msg : "fluxo comprimido inválido."));
    }

    QFile& in_;
    QByteArray input_;
    z_stream stream_{};
    bool ended_ = false;
};

QString plainName(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = utf8.decode(bytes);
    const bool plain = !utf8.hasError() && !name.isEmpty() && name != u"." && name != u".." &&
                       !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
    if (!plain)
        corrupt(QStringLiteral("nome de arquivo inválido."));
    return name;
}

} // namespace

QStringList unpackBundle(const QString& bundle, const QString& folder) {
    QFile in(bundle);
    if (!in.open(QIODevice::ReadOnly))
        throw platform::Error(platform::ErrorKind::Files,
                              QStringLiteral("NÃO FOI POSSÍVEL ABRIR O PACOTE \"%1\": %2")
                                  .arg(bundle, in.errorString()));
    Inflater inflater(in);
    const auto count = static_cast<qint32>(inflater.readNumber());
    if (count < 0)
        corrupt(QStringLiteral("quantidade de arquivos negativa."));
    QStringList names;
    // Kept open and uncommitted until the whole bundle has proved sound.
    std::vector<std::unique_ptr<QSaveFile>> files;
    QByteArray piece(kBundlePiece, Qt::Uninitialized);
    for (qint32 i = 0; i < count; ++i) {
        const quint32 nameBytes = inflater.readNumber();
        if (nameBytes > kMaxNameBytes)
            corrupt(QStringLiteral("nome de arquivo longo demais."));
        QByteArray name(static_cast<qsizetype>(nameBytes), Qt::Uninitialized);
        inflater.read(name.data(), name.size());
        names << plainName(name);
        if (names.count(names.last()) > 1)
            corrupt(QStringLiteral("o arquivo \"%1\" aparece duas vezes.").arg(names.last()));
        auto& out =
            files.emplace_back(std::make_unique<QSaveFile>(QDir(folder).filePath(names.last())));
        if (!out->open(QIODevice::WriteOnly))
            throw platform::Error(platform::ErrorKind::Files,
                                  QStringLiteral("NÃO FOI POSSÍVEL CRIAR \"%1\": %2")
                                      .arg(out->fileName(), out->errorString()));
        qint64 left = inflater.readNumber();
        while (left > 0) {
            const qsizetype size = static_cast<qsizetype>(std::min<qint64>(left, piece.size()));
            inflater.read(piece.data(), size);
            if (out->write(piece.constData(), size) != size)
                throw platform::Error(platform::ErrorKind::Files,
                                      QStringLiteral("NÃO FOI POSSÍVEL GRAVAR \"%1\": %2")
                                          .arg(out->fileName(), out->errorString()));
            left -= size;
        }
    }
    char endMark = 1;
    inflater.read(&endMark, 1);
    if (endMark != 0)
        corrupt(QStringLiteral("marca de fim ausente."));
    inflater.expectEnd();
    for (const auto& file : files) {
        if (!file->commit())
            throw platform::Error(platform::ErrorKind::Files,
                                  QStringLiteral("NÃO FOI POSSÍVEL GRAVAR \"%1\": %2")
                                      .arg(file->fileName(), file->errorString()));
    }
    return names;
}

} // namespace support
