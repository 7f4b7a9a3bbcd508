/*
 * Exercises bundles of files from both ends: packing through EmpacotarArquivos or the command line
 * tool, and unpacking through the tool. The helpers build and open bundles with zlib directly, so
 * a test can compare the exact bytes or hand the tool a stream the packer would not write. Inside
 * the zlib stream lies a little-endian 32-bit file count, then for each file its name length,
 * name, size and content, and last a single zero byte. The refusal tests compare the target folder
 * with its state before the run, because an error message alone does not prove that nothing was
 * written.
 */
#include "db/local_schema.h"
#include "support/bundle_writer.h"
#include "testkit/firebird.h"
#include "testkit/raised.h"
#include "testkit/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <functional>
#include <map>

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// A failed open is recorded but does not end the test, since ASSERT macros cannot be used in a
// function that returns a value. The caller then gets an empty array.
QByteArray readAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Replaces whatever the path held. A failed ASSERT leaves this helper but not the calling test,
// which runs on with the failure recorded. The destructor of the QFile closes it, so the bytes are
// on disk when the helper returns.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The capacity must be at least the inflated size, or uncompress returns an error instead of Z_OK.
// zlib overwrites it with the length really produced, and the buffer is cut to that.
QByteArray inflated(const QByteArray& compressed, uLongf capacity) {
    QByteArray out(static_cast<qsizetype>(capacity), '\0');
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &capacity,
                         reinterpret_cast<const Bytef*>(compressed.constData()),
                         static_cast<uLong>(compressed.size())),
              Z_OK);
    out.resize(static_cast<qsizetype>(capacity));
    return out;
}

QByteArray deflated(const QByteArray& content) {
    // compressBound gives the worst case for this input size, so compress2 has enough room. It
    // then stores the real length in size, and the resize below drops the unused tail.
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(content.constData()),
              static_cast<uLong>(content.size()), Z_BEST_COMPRESSION);
    out.resize(static_cast<qsizetype>(size));
    return out;
}

// Encodes one count or length field in the bundle's byte order whatever the host's own: 10 becomes
// 0A 00 00 00.
QByteArray number(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// An exitCode of -1 stands for a tool that did not end normally, which keeps a crash apart from
// the tool's own refusals with 1.
struct ToolRun {
    int exitCode;
    QString errors;
};

// Blocks until the tool ends, for at most two minutes. Standard error is decoded as UTF-8, so the
// accented messages can be compared with literals.
ToolRun bundleTool(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral(SONDRELIA_BUNDLE_TOOL), args);
    EXPECT_TRUE(tool.waitForFinished(120000));
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardError())};
}

// GoogleTest builds a new fixture object for each test, so the file names reused from test to test
// do not meet in one folder.
class Bundle : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    testkit::TempDir dir;
};

TEST_F(Bundle, TenByteFileGivesTheThirtyFiveBytesAtLevelNine) {
    const QByteArray data("0123456789");
    writeFile(path(QStringLiteral("SONDRELIA.FB")), data);
    support::TGeral::EmpacotarArquivos({path(QStringLiteral("SONDRELIA.FB"))},
                                       path(QStringLiteral("SONDRELIA.ZIP")));

    const QByteArray bundle = readAll(path(QStringLiteral("SONDRELIA.ZIP")));
    ASSERT_GE(bundle.size(), 2);
    EXPECT_EQ(static_cast<quint8>(bundle.at(0)), 0x78);         // deflate, 32 KiB window
    // The top two bits of the second zlib header byte hold the compression level class, 0 to 3. A
    // byte of 0xDA, for example, shifted right by 6 gives 3.
    EXPECT_EQ((static_cast<quint8>(bundle.at(1)) >> 6) & 3, 3); // maximum compression
    // The sum is 4 for the count, 4 for the name length, 12 for the name, 4 for the size, 10 for
    // the data and 1 for the end mark: 35. The name stored is the bare file name, without the
    // folder it was packed from.
    const QByteArray expected = number(1) + number(12) + QByteArray("SONDRELIA.FB") + number(10) +
                                data + QByteArray(1, '\0');
    ASSERT_EQ(expected.size(), 35);
    EXPECT_EQ(inflated(bundle, 1000), expected);
}

TEST_F(Bundle, NamesAreCountedInUtf8Bytes) {
    // Accented letters take two bytes in UTF-8, so character counts would give other numbers:
    // "CERTIDÃO.FB" has 11 characters but 12 bytes, and the six letters of the last name also make
    // 12.
    struct Case {
        const char* name;
        quint32 bytes;
    } cases[] = {{"a.fb", 4}, {"CERTIDÃO.FB", 12}, {"ÇÃÉÍÕÚ", 12}};
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        writeFile(path(name), "x");
        // The same bundle path serves all three cases, so packing has to replace the bundle of the
        // previous pass for the checks below to hold.
        support::TGeral::EmpacotarArquivos({path(name)}, path(QStringLiteral("b.zip")));
        const QByteArray content = inflated(readAll(path(QStringLiteral("b.zip"))), 1000);
        // Bytes 0 to 3 are the file count, so the first name's length is at offset 4 and the name
        // itself starts at 8.
        EXPECT_EQ(content.mid(4, 4), number(c.bytes)) << c.name;
        EXPECT_EQ(content.mid(8, static_cast<qsizetype>(c.bytes)), QByteArray(c.name)) << c.name;
    }
}

TEST_F(Bundle, RealDatabaseThroughTheToolIsEqualByteForByte) {
    const QString database = path(QStringLiteral("SONDRELIA.FDB"));
    db::createLocalDatabase(testkit::embeddedParams(database));
    // A second, small file after the database shows that the reader finds the next entry exactly
    // where the database's content ends.
    writeFile(path(QStringLiteral("nota.txt")), "segundo arquivo");
    const QString bundle = path(QStringLiteral("SONDRELIA.ZIP"));
    ASSERT_EQ(
        bundleTool({QStringLiteral("pack"), bundle, database, path(QStringLiteral("nota.txt"))})
            .exitCode,
        0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out")));
    ASSERT_EQ(bundleTool({QStringLiteral("unpack"), bundle, path(QStringLiteral("out"))}).exitCode,
              0);
    // The paths packed were absolute, yet the files come out directly under the target folder,
    // because the bundle carries bare names.
    EXPECT_EQ(readAll(path(QStringLiteral("out/SONDRELIA.FDB"))), readAll(database));
    EXPECT_EQ(readAll(path(QStringLiteral("out/nota.txt"))), QByteArray("segundo arquivo"));
}

TEST_F(Bundle, ToolRefusesTruncatedOrCorruptBundlesAndWritesNothing) {
    const QByteArray data(100000, 'd');
    writeFile(path(QStringLiteral("dados.bin")), data);
    support::TGeral::EmpacotarArquivos({path(QStringLiteral("dados.bin"))},
                                       path(QStringLiteral("ok.zip")));
    const QByteArray good = readAll(path(QStringLiteral("ok.zip")));
    QByteArray flipped = good;
    // XOR with a non-zero value is certain to change the byte. Writing to flipped detaches it from
    // good, which the other cases still need intact.
    flipped[flipped.size() / 2] = static_cast<char>(flipped.at(flipped.size() / 2) ^ 0x55);
    // One well-formed entry, a file "a.fb" with the content "x". The cases below put a count
    // before it and vary what follows, so the entry itself is not what gets refused.
    const QByteArray file = number(4) + QByteArray("a.fb") + number(1) + QByteArray("x");

    // The first five cases spoil the zlib stream itself; dropping 7 bytes, for instance, removes
    // its 4-byte checksum and 3 bytes before that. The other five are sound streams with wrong
    // content: an end mark missing or followed by another byte, a size of 9 with one byte left, a
    // name that climbs out of the folder, and a count that reads as -1 when taken as signed.
    struct Case {
        const char* what;
        QByteArray bundle;
    } cases[] = {
        {"truncated stream", good.left(good.size() - 7)},
        {"cut in half", good.left(good.size() / 2)},
        {"damaged byte", flipped},
        {"bytes after the stream", good + QByteArray("lixo")},
        {"not zlib at all", QByteArray("PK\3\4 isto não é um pacote")},
        {"no end mark", deflated(number(1) + file)},
        {"content after the end mark", deflated(number(1) + file + QByteArray(2, '\0'))},
        {"size beyond the content", deflated(number(1) + number(4) + "a.fb" + number(9) + "x")},
        {"name leaving the folder",
         deflated(number(1) + number(7) + "../a.fb" + number(1) + "x" + QByteArray(1, '\0'))},
        {"negative count", deflated(number(0xFFFFFFFF) + QByteArray(1, '\0'))},
    };
    for (const auto& c : cases) {
        const QString bundle = path(QStringLiteral("bad.zip"));
        writeFile(bundle, c.bundle);
        // A new target for each case, so a file left behind by one bundle cannot be blamed on the
        // next.
        testkit::TempDir out;
        const ToolRun run = bundleTool({QStringLiteral("unpack"), bundle, out.path()});
        EXPECT_NE(run.exitCode, 0) << c.what;
        // zlib's own English texts never reach the support staff.
        EXPECT_TRUE(run.errors.startsWith(QStringLiteral("PACOTE INVÁLIDO: ")))
            << c.what << ": " << run.errors.toStdString();
        EXPECT_TRUE(QDir(out.path()).isEmpty()) << c.what;
    }
}

// What the target folder holds, name -> content (a link as "-> target").
std::map<QString, QByteArray> folderContent(const QString& folder) {
    // The map sorts by name, so two snapshots compare equal whatever order the folder is listed
    // in.
    std::map<QString, QByteArray> content;
    const QDir dir(folder);
    // Without QDir::System a broken link would be left out of the listing. Links are recorded by
    // their target and not read, so a broken one causes no failure. The folder should hold no
    // subfolders, since readAll cannot open one.
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        content[entry.fileName()] = entry.isSymLink()
                                        ? QByteArray("-> ") + entry.symLinkTarget().toUtf8()
                                        : readAll(entry.filePath());
    return content;
}

// Bundles that would replace, or write through, what the target folder already holds: each is
// refused with a Portuguese message, and the folder and everything outside it stay as they were.
TEST_F(Bundle, UnpackNeverReplacesNorFollowsLinksNorTakesCaseTwins) {
    const QByteArray database("outro cartório");
    writeFile(path(QStringLiteral("SONDRELIA.FDB")), database);
    writeFile(path(QStringLiteral("nota.txt")), "nota");
    const QString two = path(QStringLiteral("dois.zip"));
    // The note goes in first and the database second. In the database cases the clash is thus on
    // the second entry, and a tool that checked while writing would already have left nota.txt in
    // the folder.
    support::TGeral::EmpacotarArquivos(
        {path(QStringLiteral("nota.txt")), path(QStringLiteral("SONDRELIA.FDB"))}, two);
    const QString outside = path(QStringLiteral("fora.txt"));
    writeFile(outside, "fora da pasta");
    const QByteArray x = number(1) + QByteArray("x");
    const QString twins = path(QStringLiteral("gemeos.zip"));
    // Built by hand, so no file system has to hold both "D" and "d". The content is 25 bytes: the
    // count, two entries of 10 bytes and the end mark.
    writeFile(twins, deflated(number(2) + number(1) + "D" + x + number(1) + "d" + x +
                              QByteArray(1, '\0')));

    struct Case {
        const char* what;
        QString bundle;
        std::function<void(const QDir& out)> arrange;
        const char* message;
    } cases[] = {
        {"a second office's database over the first", two,
         [&](const QDir& out) {
             writeFile(out.filePath(QStringLiteral("SONDRELIA.FDB")), "primeiro");
         },
         "JÁ EXISTE \"SONDRELIA.FDB\" NA PASTA"},
        {"the same name in another case", two,
         [&](const QDir& out) {
             // The expected message quotes the name already in the folder, not the spelling in the
             // bundle.
             writeFile(out.filePath(QStringLiteral("sondrelia.fdb")), "primeiro");
         },
         "JÁ EXISTE \"sondrelia.fdb\" NA PASTA"},
        {"a link out of the folder", two,
         [&](const QDir& out) {
             ASSERT_TRUE(QFile::link(outside, out.filePath(QStringLiteral("SONDRELIA.FDB"))));
         },
         "JÁ EXISTE \"SONDRELIA.FDB\" NA PASTA"},
        {"a broken link", two,
         [&](const QDir& out) {
             // The target does not exist. Writing through this link would create nada.txt outside
             // the folder, which the last check in the loop looks for.
             ASSERT_TRUE(QFile::link(path(QStringLiteral("nada.txt")),
                                     out.filePath(QStringLiteral("nota.txt"))));
         },
         "JÁ EXISTE \"nota.txt\" NA PASTA"},
        {"names equal but for case",
         twins,
         {},
         "PACOTE INVÁLIDO: os nomes \"D\" e \"d\" diferem só em maiúsculas e minúsculas."},
    };
    for (const auto& c : cases) {
        testkit::TempDir out;
        // The twins case has no preparation, and calling an empty std::function would throw.
        if (c.arrange)
            c.arrange(QDir(out.path()));
        // Taken after the preparation, so the file or link put there counts as part of what must
        // survive.
        const auto before = folderContent(out.path());
        const ToolRun run = bundleTool({QStringLiteral("unpack"), c.bundle, out.path()});
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_TRUE(run.errors.startsWith(QString::fromUtf8(c.message)))
            << c.what << ": " << run.errors.toStdString();
        EXPECT_EQ(folderContent(out.path()), before) << c.what;
        EXPECT_EQ(readAll(outside), QByteArray("fora da pasta")) << c.what;
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("nada.txt")))) << c.what;
    }
    EXPECT_EQ(readAll(path(QStringLiteral("SONDRELIA.FDB"))), database);
}

TEST_F(Bundle, UnpackCreatesAMissingFolderAndNamesAMissingBundle) {
    writeFile(path(QStringLiteral("SONDRELIA.FDB")), "banco");
    const QString bundle = path(QStringLiteral("SONDRELIA.FB"));
    support::TGeral::EmpacotarArquivos({path(QStringLiteral("SONDRELIA.FDB"))}, bundle);
    // Neither "out" nor "recebidos" exists yet, so the tool has to create both levels.
    const QString out = path(QStringLiteral("out/recebidos"));
    const ToolRun run = bundleTool({QStringLiteral("unpack"), bundle, out});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(folderContent(out), (std::map<QString, QByteArray>{
                                      {QStringLiteral("SONDRELIA.FDB"), QByteArray("banco")}}));

    const ToolRun missing =
        bundleTool({QStringLiteral("unpack"), path(QStringLiteral("sumiu.fb")), out});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.errors.startsWith(
        QStringLiteral("O PACOTE \"%1\" NÃO EXISTE.").arg(path(QStringLiteral("sumiu.fb")))))
        << missing.errors.toStdString();
}

TEST_F(Bundle, FailureLeavesNoBundleUnderItsName) {
    writeFile(path(QStringLiteral("a.fb")), "x");
    // A sparse file of 4 GiB: too large for the size field.
    QFile large(path(QStringLiteral("grande.fdb")));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // 0x100000000 is 4,294,967,296, one more than the largest value an unsigned 32-bit size can
    // hold.
    ASSERT_TRUE(large.resize(Q_INT64_C(0x100000000)));
    large.close();
    struct Case {
        const char* what;
        QStringList files;
        QString bundle;
    } cases[] = {
        {"missing file",
         {path(QStringLiteral("a.fb")), path(QStringLiteral("sumiu.fb"))},
         path(QStringLiteral("p.zip"))},
        {"missing folder", {path(QStringLiteral("a.fb"))}, path(QStringLiteral("nada/p.zip"))},
        {"bundle over its own file", {path(QStringLiteral("a.fb"))}, path(QStringLiteral("a.fb"))},
        {"file of 4 GiB", {path(QStringLiteral("grande.fdb"))}, path(QStringLiteral("g.zip"))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            testkit::raisedKind([&] { support::TGeral::EmpacotarArquivos(c.files, c.bundle); }),
            platform::ErrorKind::Files)
            << c.what;
        // Only the case that names a.fb as its own bundle may find a file there, and that file is
        // the source. In the others the bundle path must stay empty.
        EXPECT_EQ(QFileInfo::exists(c.bundle), c.bundle == path(QStringLiteral("a.fb"))) << c.what;
    }
    // Existence alone would not show whether the source was overwritten by its own bundle, so its
    // content is compared too.
    EXPECT_EQ(readAll(path(QStringLiteral("a.fb"))), QByteArray("x"));
}

} // namespace
