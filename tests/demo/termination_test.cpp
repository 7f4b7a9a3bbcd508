// The program on the demo environment, ended by the session (SIGTERM) or by Ctrl+C (SIGINT) while
// it shows the login window: it ends by itself with status 0 and leaves its databases detached.

#include "db/firebird.h"
#include "demo/demo_environment.h"
#include "testkit/firebird.h"
#include "testkit/temp_dir.h"
#include "ui/case_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

struct SignalCase {
    const char* name;
    int signal;
};

class Termination : public ::testing::TestWithParam<SignalCase> {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<testkit::TempDir>();
        env_ = demo::buildDemoEnvironment(folder_->filePath(u"demo"_s));
        // The program reads its settings and Config.ini from its own folder.
        const QString program = env_.folder + u"/sondrelia"_s;
        ASSERT_TRUE(QFile::copy(QStringLiteral(SONDRELIA_PROGRAM), program));
        QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
    }
    static void TearDownTestSuite() { folder_.reset(); }

    static QString database(const char* name) {
        return env_.folder + u'/' + QString::fromLatin1(name);
    }

    // Whether the process holds the database file open (it attached it).
    static bool holds(qint64 pid, const QString& file) {
        const QDir fds(u"/proc/%1/fd"_s.arg(pid));
        for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System))
            if (fd.symLinkTarget() == file)
                return true;
        return false;
    }

    // Attachments to the database other than the one asking.
    static int otherAttachments(const QString& file) {
        db::Connection connection(testkit::embeddedParams(file));
        connection.connect();
        db::Transaction read(connection);
        return db::scalar(read, u"SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                                u"AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"_s)
            ->toInt();
    }

    static inline std::unique_ptr<testkit::TempDir> folder_;
    static inline demo::DemoEnvironment env_;
};

TEST_P(Termination, EndsWithStatusZeroAndDetachesItsDatabases) {
    QProcess program;
    program.setWorkingDirectory(env_.folder);
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    program.setProcessEnvironment(environment);
    program.start(env_.folder + u"/sondrelia"_s, {});
    ASSERT_TRUE(program.waitForStarted());
    // The management database is attached last before the login window opens.
    const bool attached = QTest::qWaitFor(
        [&] {
            return program.state() == QProcess::Running &&
                   holds(program.processId(), database("GERENCIAL.FDB"));
        },
        30000);
    if (!attached) {
        program.kill();
        program.waitForFinished();
        FAIL() << "the program did not reach the login window: "
               << program.readAllStandardError().toStdString();
    }

    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), GetParam().signal), 0);
    const bool ended = program.waitForFinished(20000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the program went on after the signal";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    for (const char* name : {"SONDRELIA.FDB", "GERENCIAL.FDB"})
        EXPECT_EQ(otherAttachments(database(name)), 0) << name;
}

INSTANTIATE_TEST_SUITE_P(Signals, Termination,
                         ::testing::Values(SignalCase{"Sigterm", SIGTERM},
                                           SignalCase{"Sigint", SIGINT}),
                         CaseName{});

} // namespace
