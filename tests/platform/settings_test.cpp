/*
 * Checks the reading of ini files in two layers: IniFile gives raw values by section and key, and
 * InstallationSettings turns them into typed settings after checking the file's permissions and
 * contents. Every test writes small files into a temporary folder through the fixture and loads
 * them back. Refusals are expected as errors of kind Settings whose text tells the reader what to
 * correct.
 */
#include "platform/ini_file.h"
#include "platform/installation_settings.h"
#include "testkit/raised.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SettingsFiles : public testing::Test {
protected:
    QTemporaryDir dir;

    // Creates or overwrites a file and returns its full path. By default only the owner may read
    // and write it, which the settings loader accepts, so a test about contents is not refused for
    // its permissions.
    QString write(const QString& name, const QByteArray& content,
                  QFileDevice::Permissions permissions = QFileDevice::ReadOwner |
                                                         QFileDevice::WriteOwner) {
        const QString path = dir.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // Set after the content is written and the file closed, so even read-only permissions can
        // be asked for.
        QFile::setPermissions(path, permissions);
        return path;
    }
};

TEST_F(SettingsFiles, IniNamesIgnoreCaseAndMissingKeysAreEmpty) {
    const auto path = write(QStringLiteral("Config.ini"),
                            "; comment\r\n[Database]\r\nsondrelia=SERVIDOR:C:\\X.FDB\r\n"
                            "Hash = S \r\nhash=N\r\n[OUTRA]\r\nGERENCIAL=nao\r\n");
    const auto ini = platform::IniFile::load(path);
    EXPECT_TRUE(ini.exists());
    EXPECT_EQ(ini.value(QStringLiteral("DATABASE"), QStringLiteral("SONDRELIA")),
              QStringLiteral("SERVIDOR:C:\\X.FDB"));
    // HASH appears twice in the section, as "Hash = S " and "hash=N": the first one wins, and the
    // blanks around its value are dropped.
    EXPECT_EQ(ini.value(QStringLiteral("DATABASE"), QStringLiteral("HASH")), QStringLiteral("S"));
    // GERENCIAL exists only under [OUTRA]; a key of another section does not count.
    EXPECT_EQ(ini.value(QStringLiteral("DATABASE"), QStringLiteral("GERENCIAL")), QString());
    // A missing file is no error at this layer: it loads as an object that says it does not exist.
    // InstallationSettings refuses it instead.
    EXPECT_FALSE(platform::IniFile::load(dir.filePath(QStringLiteral("none.ini"))).exists());
}

TEST_F(SettingsFiles, IniValuesInMatchingQuotesLoseTheQuotes) {
    // Blanks outside the quotes are trimmed before the quotes are looked at, and those inside are
    // kept: K = " a b " with a trailing blank gives a b with one blank on either side.
    struct Case {
        const char* line;
        const char* value;
    } cases[] = {
        {"K=\"SERVIDOR:C:\\X.FDB\"", "SERVIDOR:C:\\X.FDB"},
        {"K = \" a b \" ", " a b "},
        {"K='S'", "S"},
        {"K=\"\"", ""},
        {"K=\"", "\""},           // a lone quote is the value
        {"K=\"a'", "\"a'"},       // quotes that do not match stay
        {"K=a \"b\"", "a \"b\""}, // only a value wholly in quotes loses them
    };
    for (const auto& c : cases) {
        // The same name serves every case; opening for writing truncates the file, so nothing of
        // the previous line remains.
        const auto path = write(QStringLiteral("q.ini"), QByteArray("[D]\n") + c.line + "\n");
        EXPECT_EQ(platform::IniFile::load(path).value(QStringLiteral("D"), QStringLiteral("K")),
                  QString::fromUtf8(c.value))
            << c.line;
    }
}

TEST_F(SettingsFiles, InstallationSettingsOnlyTheOwnerMayReadOrChange) {
    // Qt keeps owner, group and others in separate nibbles of its permission flags.
    auto fromOctal = [](int mode) {
        // For 0640 the owner's 6 becomes 0x6000, the group's 4 becomes 0x0040 and the others' 0
        // adds nothing: 0x6040, which is ReadOwner, WriteOwner and ReadGroup.
        return QFile::Permissions::fromInt(((mode >> 6) & 7) << 12 | ((mode >> 3) & 7) << 4 |
                                           (mode & 7));
    };
    // Any read or write bit tried for the group or others is enough for a refusal, while the owner
    // may lack the write bit, as in 0400.
    struct Case {
        int mode;
        bool accepted;
    } cases[] = {
        {0600, true},  {0400, true},  {0640, false}, {0604, false},
        {0620, false}, {0602, false}, {0622, false},
    };
    for (const auto& c : cases) {
        const auto path = write(QStringLiteral("mode.ini"), "[DATABASE]\nADMIN_USER=SYSDBA\n");
        QFile::setPermissions(path, fromOctal(c.mode));
        const QString name = QString::number(c.mode, 8);
        if (c.accepted) {
            EXPECT_NO_THROW(platform::InstallationSettings::load(path)) << name.toStdString();
        } else {
            EXPECT_EQ(testkit::raisedKind([&] { platform::InstallationSettings::load(path); }),
                      platform::ErrorKind::Settings)
                << name.toStdString();
        }
        // The 0400 case leaves the file read-only; without its write permission back, the next
        // case could not open it for writing.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST_F(SettingsFiles, LoadsEverySetting) {
    const auto path = write(QStringLiteral("s.ini"), "[DATABASE]\nADMIN_USER=SYSDBA\n"
                                                     "DEFAULT_PASSWORD=a\nHARDENED_PASSWORD=b\n"
                                                     "[RGI]\nUSER=R\nPASSWORD=r\n"
                                                     "[CENTRAL]\nUSER=c\nPASSWORD=p\n"
                                                     "HOMOLOGATION_HOST=h.example\n"
                                                     "[GERENCIAL]\nPASSWORD_OFFSET=7\n"
                                                     "[SUPPORT]\nCODE_SECRET=xyz\nPHONE=(21) 1\n");
    const auto s = platform::InstallationSettings::load(path);
    EXPECT_EQ(s.adminUser, QStringLiteral("SYSDBA"));
    EXPECT_EQ(s.hardenedPassword, QStringLiteral("b"));
    EXPECT_EQ(s.rgi.user, QStringLiteral("R"));
    EXPECT_EQ(s.central.password, QStringLiteral("p"));
    EXPECT_EQ(s.centralHomologationHost, QStringLiteral("h.example"));
    // Arrives as text and is converted to a number; the texts it refuses are in
    // RefusesMissingOpenOrInvalidFiles.
    EXPECT_EQ(s.passwordOffset, 7);
    EXPECT_EQ(s.supportSecret, QByteArray("xyz"));
    EXPECT_EQ(s.supportPhone, QStringLiteral("(21) 1"));
}

TEST_F(SettingsFiles, SupportToolSettingsAndTheirDefaults) {
    const auto given = platform::InstallationSettings::load(write(
        QStringLiteral("smtp.ini"), "[SMTP]\nHOST=smtp.example\nPORT=2525\nUSER=u\nPASSWORD=p\n"
                                    "FROM=de@x.example\nTO=para@x.example\nCA_FILE=/ca.pem\n"
                                    "[SUPPORT]\nBUNDLE_FOLDER=/b/\nSHARE_ROOT=//s/suporte/\n"
                                    "TEST_FOLDER=/t/\nPACKER=upx --best\n"));
    EXPECT_EQ(given.smtpHost, QStringLiteral("smtp.example"));
    EXPECT_EQ(given.smtpPort, 2525);
    EXPECT_EQ(given.smtp.password, QStringLiteral("p"));
    EXPECT_EQ(given.smtpFrom, QStringLiteral("de@x.example"));
    EXPECT_EQ(given.smtpTo, QStringLiteral("para@x.example"));
    EXPECT_EQ(given.smtpCaFile, QStringLiteral("/ca.pem"));
    EXPECT_EQ(given.bundleFolder, QStringLiteral("/b/"));
    EXPECT_EQ(given.supportShareRoot, QStringLiteral("//s/suporte/"));
    EXPECT_EQ(given.copyTestFolder, QStringLiteral("/t/"));
    EXPECT_EQ(given.packerCommand, QStringLiteral("upx --best"));

    // A file with an empty section is still valid: absent keys take their defaults instead of
    // failing the load.
    const auto defaults =
        platform::InstallationSettings::load(write(QStringLiteral("empty.ini"), "[SMTP]\n"));
    EXPECT_EQ(defaults.smtpPort, 587);
    // Only checked for being set, so these defaults can change without touching the test.
    EXPECT_FALSE(defaults.bundleFolder.isEmpty());
    EXPECT_FALSE(defaults.copyTestFolder.isEmpty());
    EXPECT_FALSE(defaults.packerCommand.isEmpty());
    EXPECT_TRUE(defaults.supportShareRoot.isEmpty()); // no share is guessed
}

TEST_F(SettingsFiles, RefusesMissingOpenOrInvalidFiles) {
    using P = QFileDevice;
    // The fragment is a piece of the message that names the cause: OUTROS for permissions, the key
    // for a bad value. It shows that the file was refused for the intended reason. An offset of
    // 300 and a port of 0 are numbers, yet out of range.
    struct Case {
        const char* name;
        QByteArray content;
        P::Permissions permissions;
        const char* fragment;
    } cases[] = {
        {"group.ini", "[DATABASE]\n", P::ReadOwner | P::WriteOwner | P::ReadGroup, "OUTROS"},
        {"world.ini", "[DATABASE]\n", P::ReadOwner | P::WriteOwner | P::ReadOther, "OUTROS"},
        {"offset.ini", "[GERENCIAL]\nPASSWORD_OFFSET=abc\n", P::ReadOwner, "PASSWORD_OFFSET"},
        {"big.ini", "[GERENCIAL]\nPASSWORD_OFFSET=300\n", P::ReadOwner, "PASSWORD_OFFSET"},
        {"port.ini", "[SMTP]\nPORT=porta\n", P::ReadOwner, "PORT"},
        {"port0.ini", "[SMTP]\nPORT=0\n", P::ReadOwner, "PORT"},
    };
    for (const auto& c : cases) {
        // Each case has its own file name, so the read-only files left by earlier cases are never
        // reopened for writing. The cases with bad values are readable by the owner alone, which
        // gets them past the permission check.
        const auto path = write(QString::fromLatin1(c.name), c.content, c.permissions);
        try {
            platform::InstallationSettings::load(path);
            // Reached only when load does not throw. It records the failure without leaving the
            // loop, so the other cases still run.
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.kind(), platform::ErrorKind::Settings) << c.name;
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(c.fragment))) << c.name;
            // The whole path, so that IT sees which folder was read.
            EXPECT_TRUE(e.text().contains(path)) << c.name;
        }
    }
    // Only a name in the temporary folder; no file is created under it.
    const QString missing = dir.filePath(QStringLiteral("x.ini"));
    try {
        platform::InstallationSettings::load(missing);
        ADD_FAILURE() << "a missing file was accepted";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.kind(), platform::ErrorKind::Settings);
        EXPECT_TRUE(e.text().contains(u'"' + missing + QStringLiteral("\" NÃO FOI ENCONTRADO")))
            << e.text().toStdString();
    }
}

} // namespace
