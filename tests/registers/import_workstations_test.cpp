// Several workstations importing the same orders at the same moment, each a process of its own,
// through the Firebird server: every order gets exactly one act and one stored row.
#include "central/order_status.h"
#include "platform/clock.h"
#include "server_office.h"
#include "testkit/firebird.h"
#include "worker/station.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

constexpr int kRounds = 20;
constexpr int kAnswerMs = 60000;

class Workstations : public ::testing::Test {
protected:
    void SetUp() override {
        account_ = testkit::serverAccount();
        if (!account_)
            GTEST_SKIP() << testkit::kNoServerReason;
        server_office::createOffice(*account_, QDir(dir_.path()));
        for (const QString& file : server_office::kFiles) {
            connections_.push_back(std::make_unique<db::Connection>(params(file)));
            connections_.back()->connect();
        }
        for (int i = 0; i < 2; ++i) {
            auto& worker = workers_[static_cast<std::size_t>(i)];
            worker = std::make_unique<QProcess>();
            worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            worker->start(QString::fromUtf8(SONDRELIA_IMPORT_WORKER),
                          {dir_.path(), u"ESTACAO-%1"_s.arg(i + 1)});
            ASSERT_TRUE(worker->waitForStarted());
        }
    }

    void TearDown() override {
        for (auto& worker : workers_) {
            if (!worker)
                continue;
            worker->closeWriteChannel();
            if (!worker->waitForFinished(kAnswerMs))
                worker->kill();
        }
        for (auto& connection : connections_)
            connection->dropDatabase();
    }

    db::ConnectionParams params(const QString& file) const {
        return workstation_test::officeParams(*account_, QDir(dir_.path()), file);
    }

    db::Connection& connection(const QString& file) {
        for (std::size_t i = 0; i < server_office::kFiles.size(); ++i)
            if (server_office::kFiles[i] == file)
                return *connections_[i];
        throw db::Error(file);
    }

    // Written through at once: QProcess otherwise holds the bytes until it next waits on that
    // very process, and the second workstation would start only after the first had finished.
    static void send(QProcess& worker, const QByteArray& bytes) {
        worker.write(bytes);
        while (worker.bytesToWrite() > 0 && worker.waitForBytesWritten(kAnswerMs)) {
        }
    }

    QString answerOf(QProcess& worker) {
        const QDeadlineTimer deadline(kAnswerMs);
        while (!worker.canReadLine() && !deadline.hasExpired())
            worker.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        return QString::fromUtf8(worker.readLine()).trimmed();
    }

    // Both workstations are handed the order and, once both are ready, released together.
    QStringList importTogether(const QString& kind, const QString& idCerp) {
        const QByteArray line = (kind + u'|' + idCerp + u'\n').toUtf8();
        for (auto& worker : workers_)
            send(*worker, line);
        for (auto& worker : workers_)
            EXPECT_EQ(answerOf(*worker), u"ready"_s);
        for (auto& worker : workers_)
            send(*worker, "go\n");
        QStringList answers;
        for (auto& worker : workers_)
            answers << answerOf(*worker);
        return answers;
    }

    int count(const QString& file, const QString& sql, const QString& idCerp) {
        db::Transaction read(connection(file));
        const auto value = db::scalar(read, sql, {{u"C"_s, idCerp}});
        read.commit();
        return value ? value->toInt() : 0;
    }

    std::optional<testkit::ServerAccount> account_;
    testkit::TempDir dir_;
    std::vector<std::unique_ptr<db::Connection>> connections_;
    std::array<std::unique_ptr<QProcess>, 2> workers_;
};

TEST_F(Workstations, TwoImportingTheSameOrderMakeOneActAndOneStoredRow) {
    const struct {
        const char* kind;
        const char* file;
        const char* acts; // the act table of the kind's register, by ID_CERP
    } kinds[] = {
        {"IMÓVEIS", "rgi.fdb", "SELECT COUNT(*) FROM ATO WHERE ID_CERP = :C"},
        {"NOTAS", "notas.fdb", "SELECT COUNT(*) FROM CERTIDAO WHERE ID_CERP = :C"},
        {"PROTESTO", "protesto.fdb", "SELECT COUNT(*) FROM CERTIDOES WHERE ID_CERP = :C"},
        {"TITULOS E DOCUMENTOS", "gerencial.fdb",
         "SELECT COUNT(*) FROM CERTIDAO WHERE ID_CERP = :C"},
        {"PESSOA JURÍDICA", "gerencial.fdb", "SELECT COUNT(*) FROM CERTIDAO WHERE ID_CERP = :C"},
    };
    int left = 0;
    for (int k = 0; k < static_cast<int>(std::size(kinds)); ++k) {
        const auto& c = kinds[k];
        SCOPED_TRACE(c.kind);
        for (int round = 0; round < kRounds; ++round) {
            const QString idCerp =
                u"5b1e0c2d-0000-4000-8000-%1"_s.arg(k * 100 + round, 12, 10, QChar(u'0'));
            const QStringList answers = importTogether(QString::fromUtf8(c.kind), idCerp);
            for (const QString& answer : answers)
                ASSERT_TRUE(answer == u"imported"_s || answer == u"left"_s) << answer.toStdString();
            left += static_cast<int>(answers.count(u"left"_s));
            EXPECT_TRUE(answers.contains(u"imported"_s)) << round;
            EXPECT_EQ(count(QString::fromLatin1(c.file), QString::fromLatin1(c.acts), idCerp), 1)
                << round;
            EXPECT_EQ(
                count(u"local.fdb"_s, u"SELECT COUNT(*) FROM PEDIDOS WHERE ID_CERP = :C"_s, idCerp),
                1)
                << round;
        }
    }
    RecordProperty("orders_left_to_the_other_workstation", left);
}

// The second workstation meets the order while the first holds it, its act already written and
// the central being told: it writes nothing, says so, and the first finishes the order.
TEST_F(Workstations, AnOrderHeldByAnotherWorkstationIsLeftToIt) {
    const QDir folder(dir_.path());
    workstation_test::Station first(*account_, folder, u"ESTACAO-A"_s);
    workstation_test::Station second(*account_, folder, u"ESTACAO-B"_s);
    const QString idCerp = u"5b1e0c2d-0000-4000-8000-999999999999"_s;
    for (const char* kind : {"IMÓVEIS", "PROTESTO"}) {
        SCOPED_TRACE(kind);
        QString meanwhile;
        testkit::RecordingCentral firstCentral;
        testkit::RecordingCentral secondCentral;
        firstCentral.duringCall = [&](const testkit::CentralCall&) {
            meanwhile = second.importar(QString::fromUtf8(kind), idCerp, secondCentral);
        };
        EXPECT_EQ(first.importar(QString::fromUtf8(kind), idCerp, firstCentral), u"imported"_s);
        EXPECT_EQ(meanwhile, u"left"_s);
        EXPECT_TRUE(secondCentral.calls().empty()); // the order left to the first is not told
        // Once the first is done, the second finds the order and its act and adds nothing.
        EXPECT_EQ(second.importar(QString::fromUtf8(kind), idCerp, secondCentral), u"imported"_s);
    }
    EXPECT_EQ(count(u"rgi.fdb"_s, u"SELECT COUNT(*) FROM ATO WHERE ID_CERP = :C"_s, idCerp), 1);
    EXPECT_EQ(
        count(u"protesto.fdb"_s, u"SELECT COUNT(*) FROM CERTIDOES WHERE ID_CERP = :C"_s, idCerp),
        1);
    EXPECT_EQ(count(u"local.fdb"_s, u"SELECT COUNT(*) FROM PEDIDOS WHERE ID_CERP = :C"_s, idCerp),
              1);
}

// B lists two orders; meanwhile A imports one of them and moves it on to "EM EXIGÊNCIA". B's run
// leaves that order as A left it, at the central and locally, imports the other, and counts as
// done.
TEST_F(Workstations, AStaleListingLeavesWhatAnotherWorkstationDidSinceAlone) {
    const QDir folder(dir_.path());
    workstation_test::Station a(*account_, folder, u"ESTACAO-A"_s);
    workstation_test::Station b(*account_, folder, u"ESTACAO-B"_s);
    const QString taken = u"5b1e0c2d-0000-4000-8000-888888888881"_s;
    const QString untouched = u"5b1e0c2d-0000-4000-8000-888888888882"_s;
    const QDateTime listedByB(QDate(2026, 3, 10), QTime(10, 0));
    QDateTime clock = listedByB.addSecs(300);
    platform::setClock([&clock] { return clock; });
    struct ClockBack {
        ~ClockBack() { platform::setClock({}); }
    } clockBack;

    testkit::RecordingCentral centralOfA;
    EXPECT_EQ(a.importar(u"IMÓVEIS"_s, taken, centralOfA), u"imported"_s);
    const QString emExigencia = u"EM EXIGÊNCIA"_s;
    connection(u"local.fdb"_s)
        .execute(u"UPDATE PEDIDOS SET DS_PD_STATUS_PEDIDO_EXT = :S WHERE ID_CERP = :C"_s,
                 {{u"S"_s, emExigencia}, {u"C"_s, taken}});

    clock = clock.addSecs(300);
    testkit::RecordingCentral centralOfB;
    const auto run = b.importarLista(
        {{u"IMÓVEIS"_s, taken, listedByB}, {u"IMÓVEIS"_s, untouched, listedByB}}, centralOfB);
    EXPECT_TRUE(run.imported);
    EXPECT_EQ(run.messages, (QStringList{registers::avisoImportadosEmOutraEstacao({taken}),
                                         u"IMPORTAÇÃO CONCLUÍDA COM SUCESSO!"_s}));
    const auto told = centralOfB.calls(u"marcarStatus"_s);
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told.front().arguments.front(), untouched);

    db::Transaction read(connection(u"local.fdb"_s));
    EXPECT_EQ(db::scalar(read, u"SELECT DS_PD_STATUS_PEDIDO_EXT FROM PEDIDOS WHERE ID_CERP = :C"_s,
                         {{u"C"_s, taken}})
                  ->toString(),
              emExigencia);
    EXPECT_EQ(db::scalar(read, u"SELECT DS_PD_STATUS_PEDIDO_EXT FROM PEDIDOS WHERE ID_CERP = :C"_s,
                         {{u"C"_s, untouched}})
                  ->toString(),
              central::kStatusEmExecucaoCartorio.toString());
    read.commit();
    EXPECT_EQ(count(u"rgi.fdb"_s, u"SELECT COUNT(*) FROM ATO WHERE ID_CERP = :C"_s, taken), 1);
}

} // namespace
