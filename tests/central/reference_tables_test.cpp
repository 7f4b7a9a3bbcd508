/*
 * Runs AtualizarTabelas from end to end, from a simulated central into a fresh local database,
 * with a scripted screen in place of the user. SetUp leaves one old row in each of the five
 * tables, so a test can tell a replaced table from an untouched one. After a refresh the tests
 * read the tables back as joined text and look at the messages, the progress texts and the
 * requests the central received. The failure tests show how far a refresh gets before it stops.
 */
#include "central/reference_tables.h"
#include "central_fixture.h"
#include "db/local_schema.h"
#include "platform/scripted_interaction.h"
#include "testkit/firebird.h"
#include "testkit/raised.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace central_test {
namespace {

using namespace Qt::StringLiterals;

// Builds a domain list in the shape seed() uses: the code as text, the id as a number. The texts
// are read as UTF-8 because some carry accents.
QJsonArray entries(std::initializer_list<std::tuple<const char*, int, const char*>> list) {
    QJsonArray array;
    for (const auto& [code, id, value] : list) {
        array.append(QJsonObject{{u"cd_dominio"_s, QString::fromUtf8(code)},
                                 {u"id_dominio"_s, id},
                                 {u"vl_dominio"_s, QString::fromUtf8(value)}});
    }
    return array;
}

// Holds four of the five lists the refresh asks for. LISTAR_TIPO_DOC is left out on purpose: its
// table has to end up empty.
QJsonObject domains() {
    return {{u"LISTAR_STATUS_TRANSACAO"_s, entries({{"A", 1, "APROVADA"}, {"N", 2, "NEGADA"}})},
            {u"LISTAR_STATUS_PEDIDO"_s, entries({{"1", 10, "PAGAMENTO REALIZADO"},
                                                 {"2", 11, "ATO GRATUITO"},
                                                 {"3", 12, "EM EXECUÇÃO CARTÓRIO"},
                                                 {"4", 13, "FINALIZADO"},
                                                 {"5", 14, "CANCELADO"}})},
            {u"LISTAR_FINALIDADE"_s, entries({{"9", 3, "FINS DE DIREITO"}})},
            {u"LISTAR_TIPO_PEDIDO"_s, entries({{"CERT", 7, "CERTIDÃO"}, {"BUSCA", 8, "BUSCA"}})}};
}

class ReferenceTablesTest : public CentralTest {
protected:
    void SetUp() override {
        CentralTest::SetUp();
        QJsonObject data = seed();
        // insert replaces the value under an existing key, so the single list from seed() is gone.
        data.insert(u"domains"_s, domains());
        // The central has to run before the database is made, because wsdlAddress() reads its host
        // and the database stores that address.
        startCentral("server", data);
        params_ = testkit::embeddedParams(dir_.filePath(u"local.fdb"_s));
        db::createLocalDatabase(params_, wsdlAddress());
        local_ = db::Connection(params_);
        local_.connect();
        // What an earlier refresh left.
        for (const char* sql : {"INSERT INTO STATUS_TRANSACAO VALUES ('V', 90, 'VELHA')",
                                "INSERT INTO STATUS_PEDIDO VALUES (9, 90, 'VELHO')",
                                "INSERT INTO FINALIDADES VALUES (90, 'VELHA')",
                                "INSERT INTO TIPO_DOCUMENTO VALUES ('V', 90, 'VELHO')",
                                "INSERT INTO TIPO_PEDIDO VALUES ('V', 90, 'VELHO')"}) {
            // Id 90 occurs in none of the new lists, so an old row that survives is easy to
            // recognise. The code in STATUS_PEDIDO is a number, while the other code columns take
            // text.
            local_.execute(QString::fromLatin1(sql));
        }
    }

    void TearDown() override {
        local_.disconnect();
        CentralTest::TearDown();
    }

    void refresh() { central::AtualizarTabelas(local_, account_, component_, settings()); }

    // "ID|CODE|DESCRIPTION" per row, by key.
    QStringList rows(const char* table, const char* key) {
        // A transaction of its own for each call, so that the query sees what was committed up to
        // now.
        db::Transaction transaction(local_);
        // Table and column names cannot be bound as parameters, so they are put into the SQL text;
        // pass only fixed names from the tests.
        db::Statement query(transaction, u"SELECT * FROM %1 ORDER BY %2"_s.arg(
                                             QString::fromLatin1(table), QString::fromLatin1(key)));
        query.execute();
        QStringList found;
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < static_cast<int>(query.columns().size()); ++i) {
                values << query.value(i).toString();
            }
            found << values.join(u'|');
        }
        return found;
    }

    // The tables are joined in a fixed order and each is sorted by its id, so two results can be
    // compared directly.
    QStringList everything() {
        return rows("STATUS_TRANSACAO", "ID_STATUS_TRANSACAO") +
               rows("STATUS_PEDIDO", "ID_STATUS_PEDIDO") + rows("FINALIDADES", "ID_FINALIDADE") +
               rows("TIPO_DOCUMENTO", "ID_TIPO_DOCUMENTO") + rows("TIPO_PEDIDO", "ID_TIPO_PEDIDO");
    }

    // Declared before local_ and therefore destroyed after it, so the database file's folder
    // outlasts the connection.
    testkit::TempDir dir_;
    db::ConnectionParams params_;
    db::Connection local_;
    central::SoapComponent component_;
    platform::ScriptedInteraction screen_;
    // Has to follow screen_, which it refers to: members are destroyed in reverse order, so the
    // screen is uninstalled before it goes.
    platform::ScopedInteraction installed_{screen_};
};

TEST_F(ReferenceTablesTest, ReplacesTheFiveListsInOrder) {
    refresh();
    EXPECT_EQ(rows("STATUS_TRANSACAO", "ID_STATUS_TRANSACAO"),
              (QStringList{u"A|1|APROVADA"_s, u"N|2|NEGADA"_s}));
    // Sorted by id the rows are 10, 11, 12 and so on, so index 2 is the entry with code 3.
    EXPECT_EQ(rows("STATUS_PEDIDO", "ID_STATUS_PEDIDO").at(2), u"3|12|EM EXECUÇÃO CARTÓRIO"_s);
    EXPECT_EQ(rows("FINALIDADES", "ID_FINALIDADE"), QStringList{u"3|FINS DE DIREITO"_s});
    EXPECT_TRUE(rows("TIPO_DOCUMENTO", "ID_TIPO_DOCUMENTO").isEmpty()); // the central's is empty
    EXPECT_EQ(rows("TIPO_PEDIDO", "ID_TIPO_PEDIDO"),
              (QStringList{u"CERT|7|CERTIDÃO"_s, u"BUSCA|8|BUSCA"_s}));

    EXPECT_EQ(screen_.messageTexts(), QStringList{u"TABELAS ATUALIZADAS COM SUCESSO!"_s});
    EXPECT_FALSE(screen_.processingVisible());
    const QStringList& texts = screen_.processingTexts();
    // The progress counts from 0 up to the last index, not up to the number of entries: two
    // entries give 0/1 and 1/1, and the five of STATUS_PEDIDO begin with 0/4.
    EXPECT_EQ(texts.mid(0, 4),
              (QStringList{u"Conectando..."_s, u"Status Transação..."_s, u"Status Transação: 0/1"_s,
                           u"Status Transação: 1/1"_s}));
    EXPECT_TRUE(texts.contains(u"Status Pedido: 0/4"_s));
    EXPECT_TRUE(texts.contains(u"Tipos de Documentos..."_s));
    EXPECT_TRUE(texts.contains(u"Tipos de Pedidos: 1/1"_s));

    std::vector<QString> asked;
    for (const auto& request : central_->requests()) {
        const auto parsed = central_sim::readRequest(request.body);
        asked.push_back(parsed->parameters.value(u"propriedade"_s));
        EXPECT_TRUE(parsed->hasSecurity);
        EXPECT_TRUE(request.body.contains("<cd_dominio/><id_dominio_pai/>"));
    }
    // Five requests, one for each table and in table order. The list the central lacks is asked
    // for as well.
    EXPECT_EQ(asked, (std::vector<QString>{u"LISTAR_STATUS_TRANSACAO"_s, u"LISTAR_STATUS_PEDIDO"_s,
                                           u"LISTAR_FINALIDADE"_s, u"LISTAR_TIPO_DOC"_s,
                                           u"LISTAR_TIPO_PEDIDO"_s}));
}

TEST_F(ReferenceTablesTest, TwoRunsLeaveTheSameRows) {
    refresh();
    const QStringList first = everything();
    // The second run meets the rows of the first, so a refresh that added without clearing would
    // leave each row twice or fail on a key.
    refresh();
    EXPECT_EQ(everything(), first);
}

TEST_F(ReferenceTablesTest, AnUnreachableCentralTouchesNoTable) {
    const QStringList before = everything();
    for (int status : {503, 404}) {
        central_sim::Misbehaviour bad;
        bad.httpStatus = status;
        central_->misbehave(bad);
        // The first request already fails, before any table has been cleared, so the old rows
        // stay.
        EXPECT_EQ(testkit::raisedKind([&] { refresh(); }), platform::ErrorKind::CentralHttpStatus);
        EXPECT_EQ(everything(), before);
    }
    // With nobody listening there is no HTTP status to report, hence the other kind of error.
    central_->stop();
    EXPECT_EQ(testkit::raisedKind([&] { refresh(); }), platform::ErrorKind::CentralTransport);
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(screen_.processingVisible());
    EXPECT_TRUE(screen_.messageTexts().isEmpty());
}

TEST_F(ReferenceTablesTest, AFailureInsideAListStopsTheRefreshThere) {
    central_.reset();
    QJsonObject data = seed();
    QJsonObject lists = domains();
    // The first entry is good and the second has a code that is not a number, so the failure comes
    // in the middle of this list.
    lists.insert(u"LISTAR_STATUS_PEDIDO"_s,
                 entries({{"1", 10, "PAGAMENTO REALIZADO"}, {"X", 11, "ATO GRATUITO"}}));
    data.insert(u"domains"_s, lists);
    startCentral("server", data);
    // The stored address points at the first central's port.
    local_.execute(u"UPDATE PARAMETROS SET URLWSDL = :URL"_s, {{u"URL"_s, wsdlAddress()}});

    EXPECT_EQ(testkit::raisedKind([&] { refresh(); }), platform::ErrorKind::UnreadableAnswer);
    EXPECT_EQ(rows("STATUS_TRANSACAO", "ID_STATUS_TRANSACAO").size(), 2);
    // The old row is gone and the entry before the bad one has stayed: what was written up to the
    // failure is kept, not rolled back. The lists after this one are not reached and keep their
    // old rows.
    EXPECT_EQ(rows("STATUS_PEDIDO", "ID_STATUS_PEDIDO"),
              QStringList{u"1|10|PAGAMENTO REALIZADO"_s});
    EXPECT_EQ(rows("FINALIDADES", "ID_FINALIDADE"), QStringList{u"90|VELHA"_s});
    EXPECT_EQ(rows("TIPO_PEDIDO", "ID_TIPO_PEDIDO"), QStringList{u"V|90|VELHO"_s});
    EXPECT_FALSE(screen_.processingVisible());
}

} // namespace
} // namespace central_test
