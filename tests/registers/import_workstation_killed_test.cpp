// A workstation killed in the middle of an import run, at each point of an order: while its act
// is written, with its act written but the central not yet told, with the central told but the
// order not yet committed locally, and between two orders. Whatever the point, the next run by
// dates, on that workstation or on a colleague's, leaves every order once, with its row, its act,
// its fee lines and its central status in agreement, free orders free.
#include "interrupted_import.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

namespace {

using namespace Qt::StringLiterals;
using namespace interrupted_import;

constexpr int kWaitMs = 60000;

enum class Point { WritingItsAct, BeforeTellingTheCentral, AfterTellingTheCentral, BetweenOrders };

struct Case {
    const char* name;
    Point point;
    int order;             // the order at hand, or the last committed one
    const char* nextRunBy; // the workstation of the run after the kill
};
const Case kCases[] = {
    {"WhileTheFirstActIsWritten", Point::WritingItsAct, 0, "ESTACAO-1"},
    {"WhileAProtestActIsWrittenAColleagueGoesOn", Point::WritingItsAct, 2, "ESTACAO-2"},
    {"AfterANotaryActBeforeTheCentralIsTold", Point::BeforeTellingTheCentral, 1, "ESTACAO-1"},
    {"AfterAFreeRgiActBeforeTheCentralIsToldAColleagueGoesOn", Point::BeforeTellingTheCentral, 5,
     "ESTACAO-2"},
    {"AfterTheCentralIsToldOfAnRtdOrderAColleagueGoesOn", Point::AfterTellingTheCentral, 3,
     "ESTACAO-2"},
    {"AfterTheCentralIsToldOfTheLastOrder", Point::AfterTellingTheCentral, 9, "ESTACAO-1"},
    {"BetweenTwoOrdersAColleagueGoesOn", Point::BetweenOrders, 4, "ESTACAO-2"},
};

const char* pointArgument(Point point) {
    switch (point) {
    case Point::WritingItsAct:
        return "none";
    case Point::BeforeTellingTheCentral:
        return "telling";
    case Point::AfterTellingTheCentral:
        return "told";
    case Point::BetweenOrders:
        return "between";
    }
    return "none";
}

class WorkstationKilled : public Office, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        const auto account = testkit::serverAccount();
        if (!account)
            GTEST_SKIP() << testkit::kNoServerReason;
        createOffice(*account);
    }

    // The act's insert into its register waits there until the test opens the gate: the
    // workstation is then caught with its act written and not committed.
    void holdTheActOf(int order) {
        db::Connection& reg = reader(QString::fromLatin1(kindOf(order).file));
        reg.execute(u"CREATE TABLE PORTAO (ABERTO INTEGER)"_s);
        reg.execute(u"CREATE TRIGGER PORTAO_DO_ATO FOR %1 AFTER INSERT AS BEGIN WHILE (NOT "
                    "EXISTS (SELECT 1 FROM PORTAO)) DO BEGIN END END"_s.arg(
                        QLatin1StringView(kindOf(order).table)));
    }

    bool busyIn(const char* file) {
        return rows(file,
                    u"SELECT 1 FROM MON$STATEMENTS WHERE MON$STATE = 1 AND MON$ATTACHMENT_ID <> "
                    "CURRENT_CONNECTION"_s,
                    {})
                   .rowCount() > 0;
    }

    // Once the process is gone the server ends its attachments, rolling back what they left
    // open; the next run starts when nothing of it remains.
    void waitUntilItsAttachmentsAreGone(qint64 pid) {
        const QDeadlineTimer deadline(kWaitMs);
        for (const char* file : {"local.fdb", "gerencial.fdb", "rgi.fdb", "notas.fdb",
                                 "protesto.fdb", "central.fdb"}) {
            while (rows(file, u"SELECT 1 FROM MON$ATTACHMENTS WHERE MON$REMOTE_PID = :P"_s,
                        {{u"P"_s, pid}})
                       .rowCount() > 0) {
                ASSERT_FALSE(deadline.hasExpired()) << file;
                QThread::msleep(20);
            }
        }
    }
};

TEST_P(WorkstationKilled, NoOrderIsLostOrImportedTwice) {
    const Case& c = GetParam();
    if (c.point == Point::WritingItsAct)
        holdTheActOf(c.order);

    QProcess worker;
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.start(QString::fromUtf8(SONDRELIA_IMPORT_WORKER),
                 {folder().path(), u"ESTACAO-1"_s, QString::fromLatin1(pointArgument(c.point)),
                  QString::number(c.order)});
    ASSERT_TRUE(worker.waitForStarted());
    QByteArray orders;
    for (const auto& order : listing(false))
        orders += (order.kind + u'|' + order.idCerp + u'|' + order.status + u'\n').toUtf8();
    worker.write(orders + '\n');
    worker.waitForBytesWritten(kWaitMs);
    const qint64 pid = worker.processId();

    if (c.point == Point::WritingItsAct) {
        const QDeadlineTimer deadline(kWaitMs);
        while (!busyIn(kindOf(c.order).file)) {
            ASSERT_FALSE(deadline.hasExpired());
            QThread::msleep(20);
        }
        worker.kill();
    }
    ASSERT_TRUE(worker.waitForFinished(kWaitMs));
    EXPECT_EQ(worker.exitStatus(), QProcess::CrashExit);
    for (const QByteArray& line : worker.readAllStandardOutput().split('\n'))
        if (line.startsWith("told "))
            told_.insert(QString::fromUtf8(line.mid(5)));
    if (c.point == Point::WritingItsAct)
        reader(QString::fromLatin1(kindOf(c.order).file))
            .execute(u"INSERT INTO PORTAO (ABERTO) VALUES (1)"_s);
    waitUntilItsAttachmentsAreGone(pid);

    const int committed = c.point == Point::BetweenOrders ? c.order + 1 : c.order;
    EXPECT_EQ(told_.contains(cerpOf(committed)), c.point == Point::AfterTellingTheCentral);
    for (int order = 0; order < committed; ++order)
        expectWhole(order);
    for (int order = committed; order < kOrders; ++order)
        expectNothingHalfWritten(order);
    const bool itsActWritten =
        c.point == Point::BeforeTellingTheCentral || c.point == Point::AfterTellingTheCentral;
    expectTheNextRunCompletes(QString::fromLatin1(c.nextRunBy), committed, itsActWritten);
}

INSTANTIATE_TEST_SUITE_P(Import, WorkstationKilled, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
