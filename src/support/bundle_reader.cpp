/*
 * Unpacks a compressed bundle into a folder, all of it or nothing. The inflated stream holds a
 * file count, then for each file a name length, the name, a content size and the content, and last
 * a zero byte. unpackBundle pulls these in order through Inflater, has plainName and FolderNames
 * vet each name, and writes the contents to temporary files. Only when the stream has ended
 * properly does place give the files their real names; an earlier exception lets the temporaries
 * delete themselves.
 */
#include "support/bundle_reader.h"

#include "platform/error.h"
#include "platform/file_rename.h"
#include "support/bundle_format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QtEndian>

#include <memory>
#include <vector>

#include <zlib.h>

namespace support {

namespace {

// A name longer than any file system takes is a corrupt bundle, not a name.
constexpr quint32 kMaxNameBytes = 1024;

// For damage in the bundle itself. Trouble with the folder, disk or permissions goes through fail,
// without the "invalid bundle" prefix.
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
    // Not copyable: zlib's state is tied to this one z_stream, and two destructors would end it
    // twice.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Returns only when `size` bytes have been delivered, stepping as often as needed. A stream
    // that ends sooner is an error, so callers need not check for short reads.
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
        // The bundle's numbers are little-endian on every machine: 2C 01 00 00 is 300.
        return qFromLittleEndian<quint32>(bytes);
    }
    // After the end mark the stream must end, with nothing behind it.
    void expectEnd() {
        // Room for one byte lets inflate go on to its end and check the closing checksum. If that
        // byte gets filled, there was content after the mark.
        char extra = 0;
        stream_.next_out = reinterpret_cast<Bytef*>(&extra);
        stream_.avail_out = 1;
        while (!ended_) {
            step();
            if (stream_.avail_out == 0)
                corrupt(QStringLiteral("há dados depois da marca de fim."));
        }
        // Catches bytes behind the compressed stream, whether already in the input buffer or still
        // in the file.
        if (stream_.avail_in > 0 || !in_.atEnd())
            corrupt(QStringLiteral("há bytes depois do fim do fluxo comprimido."));
    }

private:
    // Refills the input only when it is used up, then inflates once. Callers step only while there
    // is output room, so inflate can make progress and any result besides Z_OK and the end is a
    // failure.
    void step() {
        if (stream_.avail_in == 0) {
            const qint64 got = in_.read(input_.data(), input_.size());
            if (got < 0)
                throw platform::Error(
                    platform::ErrorKind::Files,
                    QStringLiteral("NÃO FOI POSSÍVEL LER O PACOTE \"%1\".").arg(in_.fileName()));
            // The compressed stream closes with a checksum, so a file that runs out before ended_
            // is set has been cut short.
            if (got == 0)
                corrupt(QStringLiteral("o pacote está truncado."));
            stream_.next_in = reinterpret_cast<Bytef*>(input_.data());
            stream_.avail_in = static_cast<uInt>(got);
        }
        const int result = inflate(&stream_, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            ended_ = true;
        else if (result == Z_MEM_ERROR)
            throw platform::Error(platform::ErrorKind::Files,
                                  QStringLiteral("MEMÓRIA INSUFICIENTE PARA DESCOMPACTAR."));
        else if (result != Z_OK)
            // zlib's own text is English; what it says is always that the data is damaged.
            corrupt(QStringLiteral("os dados comprimidos estão danificados."));
    }

    QFile& in_;
    QByteArray input_;
    z_stream stream_{};
    bool ended_ = false;
};

// Accepts a bare file name only. Both separators are refused on every system, so "sub/a.xml" and
// "..\a.xml" fail alike and a bundle cannot carry subfolders.
QString plainName(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = utf8.decode(bytes);
    const bool plain = !utf8.hasError() && !name.isEmpty() && name != u"." && name != u".." &&
                       !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
    if (!plain)
        corrupt(QStringLiteral("nome de arquivo inválido."));
    return name;
}

[[noreturn]] void fail(const QString& text) {
    throw platform::Error(platform::ErrorKind::Files, text);
}

// The folder's entries by their names folded to one case: a name of the bundle must not meet one
// of them (nor another of the bundle) where file names ignore case, as on Windows.
class FolderNames {
public:
    explicit FolderNames(const QDir& folder) : folder_(folder) {
        // Links count as they are, broken ones too: nothing is written through them.
        for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                    QDir::NoDotAndDotDot))
            existing_.insert(name.toCaseFolded(), name);
    }

    // Compares under case folding on every system: "Ata.pdf" and "ATA.PDF" both become "ata.pdf"
    // and clash. A clash within the bundle is tested first and reported as corruption, one with
    // the folder as a plain failure.
    void claim(const QString& name) {
        const QString folded = name.toCaseFolded();
        if (const auto twin = bundle_.constFind(folded); twin != bundle_.constEnd())
            corrupt(twin.value() == name
                        ? QStringLiteral("o arquivo \"%1\" aparece duas vezes.").arg(name)
                        : QStringLiteral("os nomes \"%1\" e \"%2\" diferem só em maiúsculas e "
                                         "minúsculas.")
                              .arg(twin.value(), name));
        if (const auto there = existing_.constFind(folded); there != existing_.constEnd())
            fail(QStringLiteral("JÁ EXISTE \"%1\" NA PASTA \"%2\": NADA FOI DESCOMPACTADO, NADA "
                                "FOI SUBSTITUÍDO.\r\rDESCOMPACTE O PACOTE EM UMA PASTA NOVA.")
                     .arg(there.value(), QDir::toNativeSeparators(folder_.path())));
        bundle_.insert(folded, name);
    }

private:
    const QDir& folder_;
    QHash<QString, QString> existing_;
    QHash<QString, QString> bundle_;
};

// One file of the bundle, written under a temporary name of its own in the folder (created new,
// never through a link) and given its name only once the whole bundle proved sound.
struct Unpacked {
    QString name;
    std::unique_ptr<QTemporaryFile> file;
};

Unpacked createUnpacked(const QDir& folder, const QString& name) {
    // Created in the destination folder itself, so giving the final name later is a rename and not
    // a copy to another file system.
    Unpacked unpacked{name, std::make_unique<QTemporaryFile>(
                                folder.filePath(QStringLiteral(".sondrelia-bundle-XXXXXX")))};
    if (!unpacked.file->open())
        fail(QStringLiteral("NÃO FOI POSSÍVEL CRIAR ARQUIVOS NA PASTA \"%1\": VERIFIQUE AS "
                            "PERMISSÕES DA PASTA.")
                 .arg(QDir::toNativeSeparators(folder.path())));
    return unpacked;
}

// Gives each file its name, never over an existing one; when one cannot be placed, those
// already placed go again, so the folder ends as it began.
void place(const QDir& folder, std::vector<Unpacked>& files) {
    std::vector<QString> placed;
    for (Unpacked& unpacked : files) {
        const QString target = folder.filePath(unpacked.name);
        // Closing writes out what is still buffered, so a full disk may show only now, in error().
        // It also has to precede the rename, as Windows may refuse to rename an open file.
        unpacked.file->close();
        if (unpacked.file->error() != QFileDevice::NoError ||
            !platform::renameNoReplace(unpacked.file->fileName(), target, nullptr)) {
            // Only names this call has placed are removed. The files not yet placed are deleted by
            // their QTemporaryFile.
            for (const QString& done : placed)
                QFile::remove(done);
            // isSymLink is asked as well because exists() follows links and is false for a broken
            // one.
            fail(QFileInfo(target).exists() || QFileInfo(target).isSymLink()
                     ? QStringLiteral("JÁ EXISTE \"%1\" NA PASTA \"%2\": NADA FOI DESCOMPACTADO, "
                                      "NADA FOI SUBSTITUÍDO.")
                           .arg(unpacked.name, QDir::toNativeSeparators(folder.path()))
                     : QStringLiteral("NÃO FOI POSSÍVEL GRAVAR \"%1\".")
                           .arg(QDir::toNativeSeparators(target)));
        }
        // The file now belongs to the user under its final name, so its object must no longer
        // delete anything.
        unpacked.file->setAutoRemove(false);
        placed.push_back(target);
    }
}

} // namespace

QStringList unpackBundle(const QString& bundle, const QString& folder) {
    QFile in(bundle);
    if (!in.open(QIODevice::ReadOnly))
        fail(QFileInfo::exists(bundle)
                 ? QStringLiteral("NÃO FOI POSSÍVEL ABRIR O PACOTE \"%1\": VERIFIQUE AS "
                                  "PERMISSÕES DO ARQUIVO.")
                       .arg(QDir::toNativeSeparators(bundle))
                 : QStringLiteral("O PACOTE \"%1\" NÃO EXISTE.")
                       .arg(QDir::toNativeSeparators(bundle)));
    const QDir target(folder);
    // The folder has to exist before FolderNames lists it, and the listing is taken before the
    // first temporary file appears in it.
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("NÃO FOI POSSÍVEL CRIAR A PASTA \"%1\".")
                 .arg(QDir::toNativeSeparators(folder)));
    FolderNames names(target);
    Inflater inflater(in);
    // Read as signed: FF FF FF FF is -1 and is refused. Zero is valid and leaves just the end mark
    // to read.
    const auto count = static_cast<qint32>(inflater.readNumber());
    if (count < 0)
        corrupt(QStringLiteral("quantidade de arquivos negativa."));
    // Removed with their temporary names unless the whole bundle proves sound.
    std::vector<Unpacked> files;
    QByteArray piece(kBundlePiece, Qt::Uninitialized);
    for (qint32 i = 0; i < count; ++i) {
        const quint32 nameBytes = inflater.readNumber();
        // Checked before the allocation, so a damaged length cannot ask for gigabytes.
        if (nameBytes > kMaxNameBytes)
            corrupt(QStringLiteral("nome de arquivo longo demais."));
        QByteArray name(static_cast<qsizetype>(nameBytes), Qt::Uninitialized);
        inflater.read(name.data(), name.size());
        const QString plain = plainName(name);
        // The name is claimed before its file is created, so a clash stops the work without
        // unpacking that content.
        names.claim(plain);
        Unpacked& out = files.emplace_back(createUnpacked(target, plain));
        // Held in 64 bits, since the unsigned 4-byte size may exceed a signed 32-bit value.
        // 600,000 bytes pass as pieces of 262,144, 262,144 and 75,712; an empty file skips the
        // loop and still gets created.
        qint64 left = inflater.readNumber();
        while (left > 0) {
            const qsizetype size = static_cast<qsizetype>(std::min<qint64>(left, piece.size()));
            inflater.read(piece.data(), size);
            if (out.file->write(piece.constData(), size) != size)
                fail(QStringLiteral("NÃO FOI POSSÍVEL GRAVAR \"%1\": VERIFIQUE O ESPAÇO LIVRE NO "
                                    "DISCO.")
                         .arg(QDir::toNativeSeparators(target.filePath(plain))));
            left -= size;
        }
    }
    // Starts non-zero so that only a byte really read as 0 passes as the mark.
    char endMark = 1;
    inflater.read(&endMark, 1);
    if (endMark != 0)
        corrupt(QStringLiteral("marca de fim ausente."));
    inflater.expectEnd();
    // Nothing carries its final name before this point; both the mark and the end of the stream
    // have been verified.
    place(target, files);
    QStringList unpacked;
    for (const Unpacked& file : files)
        unpacked << file.name;
    return unpacked;
}

} // namespace support
