// The local numbering of orders starts again after the database reset (and after a restored
// backup), so a new order may carry the ID_PEDIDO of an old order whose act is still in its
// register. The new order gets an act of its own: only the order's CERP identifies its act.
#include "office_kinds.h"
#include "server_office.h"
#include "testkit/firebird.h"
#include "worker/station.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using workstation_test::Station;

using office_kinds::Kind;
using office_kinds::kKinds;

QString cerp(int generation, std::size_t kind) {
    return u"3a9f1c2e-0000-4000-8000-%1"_s.arg(generation * 100 + static_cast<int>(kind), 12, 10,
                                               QChar(u'0'));
}

class AfterReset : public ::testing::Test {
protected:
    void SetUp() override {
        account_ = testkit::serverAccount();
        if (!account_)
            GTEST_SKIP() << testkit::kNoServerReason;
        server_office::createOffice(*account_, folder());
        for (const QString& file : server_office::kFiles)
            connections_.push_back(std::make_unique<db::Connection>(
                workstation_test::attach(*account_, folder(), file)));
    }

    void TearDown() override {
        for (auto& connection : connections_)
            connection->dropDatabase();
    }

    QDir folder() const { return QDir(dir_.path()); }

    db::Connection& connection(const char* file) {
        for (std::size_t i = 0; i < server_office::kFiles.size(); ++i)
            if (server_office::kFiles[i] == QLatin1StringView(file))
                return *connections_[i];
        throw db::Error(QString::fromLatin1(file));
    }

    QVariant scalar(const char* file, const QString& sql, const QVariantMap& params) {
        db::Transaction read(connection(file));
        const auto value = db::scalar(read, sql, params);
        read.commit();
        return value.value_or(QVariant());
    }

    // The order's acts in its register and, when it has one, the act's identifier and number.
    struct Act {
        int count = 0;
        QVariant id;
        QVariant idPedido;
    };
    Act actOf(const Kind& kind, const QString& idCerp) {
        const QString table = QString::fromLatin1(kind.table);
        const QVariantMap params{{u"C"_s, idCerp}};
        Act act;
        act.count =
            scalar(kind.file, u"SELECT COUNT(*) FROM %1 WHERE ID_CERP = :C"_s.arg(table), params)
                .toInt();
        act.idPedido = scalar(
            kind.file, u"SELECT FIRST 1 ID_PEDIDO FROM %1 WHERE ID_CERP = :C"_s.arg(table), params);
        if (kind.idColumn != nullptr)
            act.id = scalar(kind.file,
                            u"SELECT FIRST 1 %1 FROM %2 WHERE ID_CERP = :C"_s.arg(
                                QString::fromLatin1(kind.idColumn), table),
                            params);
        return act;
    }

    bool importGeneration(Station& station, int generation) {
        std::vector<Station::Listed> listing;
        for (std::size_t k = 0; k < std::size(kKinds); ++k)
            listing.push_back({QString::fromUtf8(kKinds[k].kind), cerp(generation, k)});
        testkit::RecordingCentral central;
        return station.importarLista(listing, central).imported;
    }

    std::optional<testkit::ServerAccount> account_;
    testkit::TempDir dir_;
    std::vector<std::unique_ptr<db::Connection>> connections_;
};

TEST_F(AfterReset, NewOrdersGetActsOfTheirOwn) {
    Station station(*account_, folder(), u"ESTACAO-1"_s);
    ASSERT_TRUE(importGeneration(station, 1));
    std::vector<Act> old;
    for (std::size_t k = 0; k < std::size(kKinds); ++k)
        old.push_back(actOf(kKinds[k], cerp(1, k)));
    // The reset's own statements; the notary act of the old order also loses its CERP, as a row
    // the register wrote by hand would have none: no order may take it for its own either.
    auto& local = connection("local.fdb");
    local.execute(u"DELETE FROM PEDIDOS"_s);
    local.execute(u"ALTER SEQUENCE ID_PEDIDO RESTART WITH 0"_s);
    connection("notas.fdb")
        .execute(u"UPDATE CERTIDAO SET ID_CERP = NULL WHERE ID_CERP = :C"_s,
                 {{u"C"_s, cerp(1, 1)}});

    ASSERT_TRUE(importGeneration(station, 2));
    for (std::size_t k = 0; k < std::size(kKinds); ++k) {
        const Kind& kind = kKinds[k];
        SCOPED_TRACE(kind.kind);
        const Act act = actOf(kind, cerp(2, k));
        ASSERT_EQ(act.count, 1);
        const QVariantMap own{{u"C"_s, cerp(2, k)}};
        const QVariant idPedido =
            scalar("local.fdb", u"SELECT ID_PEDIDO FROM PEDIDOS WHERE ID_CERP = :C"_s, own);
        EXPECT_EQ(idPedido.toLongLong(), old[k].idPedido.toLongLong()) << "numbering restarted";
        EXPECT_EQ(act.idPedido.toLongLong(), idPedido.toLongLong());
        if (kind.idColumn != nullptr) {
            EXPECT_NE(act.id.toLongLong(), old[k].id.toLongLong());
            EXPECT_EQ(scalar("local.fdb", u"SELECT ID_ATO FROM PEDIDOS WHERE ID_CERP = :C"_s, own)
                          .toLongLong(),
                      act.id.toLongLong());
        }
        if (k != 1) { // the old act stays as it was
            EXPECT_EQ(actOf(kind, cerp(1, k)).count, 1);
        }
    }
}

} // namespace
