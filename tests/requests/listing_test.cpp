/*
 * Exercises ListarPedidos, which asks the simulated central for orders and puts them into a
 * dataset. A search by dates shows only paid and free orders, while a search by CERP shows the
 * order in whatever status it has. The tests start the central, list through byDates or byCerp,
 * and then check the returned count, the visible rows, the request sent and the texts shown. A
 * failed call gives nullopt and one message, which sets it apart from an answer without orders.
 */
#include "requests/requests_fixture.h"

#include "platform/clock.h"
#include "requests/listing.h"

#include <gtest/gtest.h>

namespace requests_test {
namespace {

using namespace Qt::StringLiterals;

const QDate kMay10(2017, 5, 10);
const QDate kMay11(2017, 5, 11);
const QDateTime kNow(QDate(2017, 5, 12), QTime(8, 15, 30), QTimeZone(-3 * 3600));

// All listings of a test go into the same dataset, so what an earlier one left behind would show
// up in a later one.
class Listing : public RequestsTest {
protected:
    void SetUp() override {
        RequestsTest::SetUp();
        platform::setClock([] { return kNow; });
    }
    void TearDown() override {
        platform::setClock({});
        RequestsTest::TearDown();
    }

    // The empty CERP makes this a search by dates.
    std::optional<int> byDates(QDate from, QDate to) {
        return requests::ListarPedidos(access(), {kOffice, {}, from, to}, list);
    }
    // Passes dates along with the CERP on purpose, so a test can show that they do not reach the
    // request.
    std::optional<int> byCerp(const QString& cerp) {
        return requests::ListarPedidos(access(), {kOffice, cerp, kMay10, kMay10}, list);
    }
    // Rows hidden by the filter are not counted by rowCount, so this returns what the user sees
    // until the filter is removed.
    QStringList shown(const char* column = "ID_CERP") const {
        QStringList values;
        for (int row = 0; row < list.rowCount(); ++row)
            values << list.value(row, QString::fromLatin1(column)).toString();
        return values;
    }

    db::Dataset list;
};

TEST_F(Listing, ByDatesShowsAndCountsOnlyPaidAndFreeOrders) {
    start();
    EXPECT_EQ(byDates(kMay10, kMay11), 2);
    EXPECT_EQ(shown(), (QStringList{kPaid, kFree}));
    EXPECT_EQ(list.current(), 0);
    // The total is that of the visible rows: three orders arrive, one is filtered out, and the
    // count runs from 0/2 to 2/2.
    EXPECT_EQ(ui.processingTexts(), (QStringList{u"Conectando..."_s, u"Carregando: 0/2"_s,
                                                 u"Carregando: 1/2"_s, u"Carregando: 2/2"_s}));
    EXPECT_FALSE(ui.processingVisible());
    EXPECT_TRUE(ui.messages().isEmpty());
    // The order in another status is in the list, hidden, at its place in the answer.
    list.setFilter({});
    EXPECT_EQ(shown(), (QStringList{kPaid, kRunning, kFree}));
    // ID_PEDIDO is the position in the central's answer, counted from 0 before filtering. The
    // hidden order holds 1, so the visible ones carry 0 and 2.
    EXPECT_EQ(shown("ID_PEDIDO"), (QStringList{u"0"_s, u"1"_s, u"2"_s}));

    const auto sent = calls("listarPedidos");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].contains("2017-05-10")) << sent[0].constData();
    EXPECT_TRUE(sent[0].contains("2017-05-11")) << sent[0].constData();
}

TEST_F(Listing, ByCerpShowsTheOrderWhateverItsStatusAndSendsNoDates) {
    start();
    EXPECT_EQ(byCerp(kRunning), 1);
    EXPECT_EQ(shown(), QStringList{kRunning});
    EXPECT_EQ(shown("DS_PD_STATUS_PEDIDO_EXT"), QStringList{u"EM EXECUÇÃO CARTÓRIO"_s});
    const auto sent = calls("listarPedidos");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_FALSE(sent[0].contains("2017-05-10")) << sent[0].constData();
    EXPECT_TRUE(sent[0].contains(kRunning.toLatin1()));
}

TEST_F(Listing, RowHoldsTheCentralsValuesInLocalTime) {
    start();
    ASSERT_EQ(byCerp(kPaid), 1);
    const QVariant empty;
    // Moments are converted from UTC to UTC-3, so an order time of 11:30 here stands for 14:30 at
    // the central. The synchronisation columns take the fixed clock.
    const struct {
        const char* column;
        QVariant expected;
    } cases[] = {
        {"ID_PEDIDO", 0},
        {"ID_ATO", empty},
        {"DT_PEDIDO", kMay10},
        {"HR_PEDIDO", QTime(11, 30)},
        // The central's empty date, 1900-01-01 at midnight UTC, reads 31/12/1899 21:00 here.
        {"DT_ATO", empty},
        {"HR_ATO", empty},
        {"DT_SLA", empty},
        {"DT_SINCRONIA", kNow.date()},
        {"HR_SINCRONIA", kNow.time()},
        {"DS_REQUERENTE", u"José da Conceição"_s},
        {"DS_PD_TIPO_ATO_EXT", u"IMÓVEIS"_s},
        {"CD_ORIGEM", u""_s},
        {"ID_PD_TIPO_ATO", 7},
        {"ID_REQUISICAO", 0},
        {"NU_ATO_ORIGEM", empty},
        {"NU_REQUISICAO", u"1001"_s},
        {"NU_PEDIDO", u"4501"_s},
        {"NU_VALOR_TOTAL", QVariant::fromValue(db::Decimal(8731, 2))},
        {"EXIGENCIA", empty},
        {"DS_COMPLEMENTO_F", empty},
        {"ATO_GRATUITO", u"N"_s},
    };
    for (const auto& c : cases) {
        const QVariant value = list.field(QString::fromLatin1(c.column));
        // Null is compared apart from the value, so that a column meant to be empty, such as
        // DT_ATO, cannot pass with some default in it.
        EXPECT_EQ(value.isNull(), c.expected.isNull()) << c.column;
        EXPECT_EQ(value, c.expected) << c.column << " " << value.toString().toStdString();
    }
}

TEST_F(Listing, FreeOrderWithoutTotalIsMarkedFreeWithTotalZero) {
    start();
    ASSERT_EQ(byCerp(kFree), 1);
    // The total is a zero with two decimals, not a null, even though the order brings none.
    EXPECT_EQ(list.field(u"NU_VALOR_TOTAL"_s), QVariant::fromValue(db::Decimal(0, 2)));
    EXPECT_EQ(list.field(u"ATO_GRATUITO"_s), u"S"_s);
}

TEST_F(Listing, EmptyAnswerListsNothingAndSaysNothing) {
    start();
    EXPECT_EQ(byDates(QDate(2018, 1, 1), QDate(2018, 1, 31)), 0);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(ui.messages().isEmpty());
    // Without orders the progress stops at the first text; no count such as 0/0 appears.
    EXPECT_EQ(ui.processingTexts(), QStringList{u"Conectando..."_s});
    EXPECT_FALSE(ui.processingVisible());
}

TEST_F(Listing, EveryListingStartsAfreshFromZero) {
    start();
    ASSERT_EQ(byDates(kMay10, kMay11), 2);
    ASSERT_EQ(byCerp(kFree), 1);
    EXPECT_EQ(shown(), QStringList{kFree});
    // Numbering restarts with each listing. kFree had position 2 in the search by dates and has 0
    // when listed alone.
    EXPECT_EQ(list.field(u"ID_PEDIDO"_s), 0);
}

TEST_F(Listing, FailureOfTheCallIsReportedWithItsText) {
    start();
    struct Case {
        const char* name;
        central_sim::Misbehaviour bad;
        QString text;
    };
    central_sim::Misbehaviour fault;
    fault.faults.insert(u"listarPedidos"_s, u"Serviço indisponível"_s);
    central_sim::Misbehaviour notFound;
    notFound.httpStatus = 404;
    central_sim::Misbehaviour notXml;
    notXml.notXml = true;
    // Three ways for a call to fail: a fault from the service, an HTTP error status, and a body
    // that is not XML. The last gives no fixed text to look for, so only the opening and the
    // length of its message are checked.
    const Case cases[] = {{"fault", fault, u"Serviço indisponível"_s},
                          {"http", notFound, u"(404)"_s},
                          {"notXml", notXml, {}}};
    for (const auto& c : cases) {
        central_->misbehave(c.bad);
        ui.clear();
        EXPECT_EQ(byDates(kMay10, kMay11), std::nullopt) << c.name;
        ASSERT_EQ(ui.messageTexts().size(), 1) << c.name;
        const QString message = ui.messageTexts().constFirst();
        EXPECT_TRUE(message.startsWith(u"NÃO FOI POSSÍVEL LISTAR OS PEDIDOS!\r\rERRO: "_s))
            << c.name;
        // The fixed opening is 43 characters long, so more than 45 means that at least three
        // characters of actual error text follow it.
        EXPECT_GT(message.size(), 45) << c.name;
        EXPECT_TRUE(message.contains(c.text)) << c.name << " " << message.toStdString();
        EXPECT_FALSE(ui.processingVisible()) << c.name;
    }
    // Makes the central behave again, so the next failure can come only from the changed address.
    // That address is set after start, so the listing has to read it from PARAMETROS when it is
    // called.
    central_->misbehave({});
    ui.clear();
    local.execute(u"UPDATE PARAMETROS SET URLWSDL = 'https://127.0.0.1:1/nada?wsdl'"_s);
    EXPECT_EQ(byDates(kMay10, kMay11), std::nullopt);
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(ui.messageTexts().constFirst().startsWith(
        u"NÃO FOI POSSÍVEL LISTAR OS PEDIDOS!\r\rERRO: "_s));
}

TEST_F(Listing, ValuesLongerThanTheirColumnsNeverStopTheListing) {
    const QString longSeal = u"aaaaaaaa-0000-4000-8000-000000000009"_s;
    // The order with the long values stands between two ordinary ones, so the third row proves
    // that the listing went on after it.
    start({order(kPaid, u"PAGAMENTO REALIZADO"_s, u"2017-05-10T14:30:00"_s, 1001),
           order(longSeal, u"PAGAMENTO REALIZADO"_s, u"2017-05-10T15:00:00"_s, 1009,
                 {{u"nu_selo_original"_s, u"EDSA 31877 QHT 1234567"_s},
                  {u"nm_natureza_ato"_s, u"ESCRITURA DE COMPRA E VENDA"_s}}),
           order(kFree, u"ATO GRATUITO"_s, u"2017-05-10T16:00:00"_s, 1003)});
    EXPECT_EQ(byDates(kMay10, kMay10), 3);
    EXPECT_EQ(shown(), (QStringList{kPaid, longSeal, kFree}));
    EXPECT_TRUE(ui.messageTexts().isEmpty());
    EXPECT_FALSE(ui.processingVisible());
}

} // namespace
} // namespace requests_test
