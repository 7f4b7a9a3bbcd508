/*
 * Checks how order statuses are reported to the central and how the last synchronisation is
 * worded. MarcarStatus sends one status and turns a failure into a message, while AjustarStatus
 * walks the stored paid orders and lets a failure reach its caller as an exception. Tests call
 * start, put rows straight into PEDIDOS with store, run the function and then compare localStatus
 * with centralStatus. The wording tests need neither a central nor a database.
 */
#include "requests/requests_fixture.h"

#include "central/order_status.h"
#include "requests/status_reporting.h"
#include "testkit/raised.h"

#include <gtest/gtest.h>

namespace requests_test {
namespace {

using namespace Qt::StringLiterals;

class StatusReporting : public RequestsTest {
protected:
    void store(int id, const QString& cerp, const QString& status) {
        local.execute(u"INSERT INTO PEDIDOS (ID_PEDIDO, ID_CERP, DS_PD_STATUS_PEDIDO_EXT) "
                      u"VALUES (:ID, :CERP, :STATUS)"_s,
                      {{u"ID"_s, id}, {u"CERP"_s, cerp}, {u"STATUS"_s, status}});
    }
    // The row has to exist, because the scalar result is dereferenced directly. Each call reads in
    // a transaction of its own.
    QString localStatus(int id) {
        db::Transaction read(local);
        return db::scalar(read,
                          u"SELECT DS_PD_STATUS_PEDIDO_EXT FROM PEDIDOS WHERE ID_PEDIDO=:ID"_s,
                          {{u"ID"_s, id}})
            ->toString();
    }
};

TEST_F(StatusReporting, MarcarStatusTellsTheCentralAndTheClerk) {
    start();
    requests::MarcarStatus(access(), kPaid, central::kStatusEmExigencia.toString());
    EXPECT_EQ(centralStatus(kPaid), u"EM EXIGÊNCIA"_s);
    EXPECT_EQ(ui.messageTexts(), QStringList{u"PROCEDIMENTO REALIZADO COM SUCESSO."_s});
    EXPECT_EQ(ui.processingTexts(), QStringList{u"Aguarde..."_s});
    EXPECT_FALSE(ui.processingVisible());
    const auto sent = calls("marcarStatus");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].contains("<Password>abcde</Password>"));
}

// Covers two kinds of failure: a refusal by a working central and an HTTP 503. In both cases the
// call returns normally after one message that starts with ERRO.
TEST_F(StatusReporting, MarcarStatusShowsTheCentralsRefusalAndGoesOn) {
    start();
    const QString unknown = u"cccccccc-0000-4000-8000-000000000000"_s;
    requests::MarcarStatus(access(), unknown, central::kStatusEmExecucaoCartorio.toString());
    EXPECT_EQ(ui.messageTexts(), QStringList{u"ERRO: Pedido não encontrado: "_s + unknown});
    EXPECT_FALSE(ui.processingVisible());

    // Drops the refusal's message so that the count below covers the second call only.
    ui.clear();
    central_sim::Misbehaviour down;
    down.httpStatus = 503;
    central_->misbehave(down);
    requests::MarcarStatus(access(), kPaid, central::kStatusEmExecucaoCartorio.toString());
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(ui.messageTexts().constFirst().startsWith(u"ERRO: "_s));
    EXPECT_TRUE(ui.messageTexts().constFirst().contains(u"(503)"_s));
    // Read from the simulator's stored orders, not over HTTP, so it works although the service
    // answers 503.
    EXPECT_EQ(centralStatus(kPaid), u"PAGAMENTO REALIZADO"_s);
}

// Row 1 alone qualifies: row 2 has a blank CERP, row 3 is not paid, and row 4 differs in letter
// case, which the selection respects.
TEST_F(StatusReporting, AjustarStatusMarksOnlyStoredPaidOrdersWithACerp) {
    start();
    store(1, kPaid, u"PAGAMENTO REALIZADO"_s);
    store(2, u"   "_s, u"PAGAMENTO REALIZADO"_s);
    store(3, kRunning, u"EM EXECUÇÃO CARTÓRIO"_s);
    store(4, kFree, u"pagamento realizado"_s);
    requests::AjustarStatus(access());
    EXPECT_EQ(localStatus(1), u"EM EXECUÇÃO CARTÓRIO"_s);
    EXPECT_EQ(localStatus(2), u"PAGAMENTO REALIZADO"_s);
    EXPECT_EQ(localStatus(3), u"EM EXECUÇÃO CARTÓRIO"_s);
    EXPECT_EQ(localStatus(4), u"pagamento realizado"_s);
    EXPECT_EQ(centralStatus(kPaid), u"EM EXECUÇÃO CARTÓRIO"_s);
    EXPECT_EQ(centralStatus(kFree), u"ATO GRATUITO"_s);
    EXPECT_EQ(calls("marcarStatus").size(), 1);
    // The total of 2 counts rows 1 and 2. The order with the blank CERP takes its turn in the
    // progress text but causes no call, hence the single marcarStatus above.
    EXPECT_EQ(ui.processingTexts(), (QStringList{u"AGUARDE: 1/2"_s, u"AGUARDE: 2/2"_s}));
    EXPECT_FALSE(ui.processingVisible());
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(StatusReporting, AjustarStatusWithoutPaidOrdersNeverCallsTheCentral) {
    start();
    store(1, kRunning, u"EM EXECUÇÃO CARTÓRIO"_s);
    requests::AjustarStatus(access());
    // No request of any kind may arrive, not just no marcarStatus.
    EXPECT_TRUE(central_->requests().empty());
    EXPECT_EQ(localStatus(1), u"EM EXECUÇÃO CARTÓRIO"_s);
}

// Order 1 is marked on both sides before order 2 fails, and its local change outlasts the
// exception. Order 3 comes after the failure and stays paid on both sides.
TEST_F(StatusReporting, AjustarStatusStopsAtTheFirstFailureKeepingWhatWasMarked) {
    start();
    const QString unknown = u"cccccccc-0000-4000-8000-000000000000"_s;
    store(1, kPaid, u"PAGAMENTO REALIZADO"_s);
    store(2, unknown, u"PAGAMENTO REALIZADO"_s);
    store(3, kLater, u"PAGAMENTO REALIZADO"_s);
    try {
        requests::AjustarStatus(access());
        // Without this the test would pass over the checks in the handler when nothing is thrown.
        ADD_FAILURE() << "no failure";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.kind(), platform::ErrorKind::CentralFault);
        EXPECT_EQ(e.text(), u"Pedido não encontrado: "_s + unknown);
    }
    EXPECT_EQ(localStatus(1), u"EM EXECUÇÃO CARTÓRIO"_s);
    EXPECT_EQ(localStatus(2), u"PAGAMENTO REALIZADO"_s);
    EXPECT_EQ(localStatus(3), u"PAGAMENTO REALIZADO"_s);
    EXPECT_EQ(centralStatus(kLater), u"PAGAMENTO REALIZADO"_s);
    EXPECT_FALSE(ui.processingVisible());
    EXPECT_TRUE(ui.messages().isEmpty());
}

// A null time reads as midnight and a null date as empty text, while the separator stays, so two
// nulls give " - 00:00:00". The same cases are then run through eConsultaCalcFields, where row n
// has to match case n.
TEST(Sincronia, DateAndTimeOfTheLastSynchronisation) {
    const struct {
        QVariant date;
        QVariant time;
        const char* text;
    } cases[] = {{QDate(2017, 5, 10), QTime(11, 30, 5), "10/05/2017 - 11:30:05"},
                 {QDate(2017, 5, 10), QVariant(), "10/05/2017 - 00:00:00"},
                 {QVariant(), QVariant(), " - 00:00:00"}};
    db::Dataset eConsulta({u"DT_SINCRONIA"_s, u"HR_SINCRONIA"_s, u"Sincronia"_s});
    for (const auto& c : cases) {
        EXPECT_EQ(requests::Sincronia(c.date, c.time), QString::fromLatin1(c.text));
        eConsulta.append({c.date, c.time, QVariant()});
    }
    requests::eConsultaCalcFields(eConsulta);
    for (int row = 0; row < eConsulta.rowCount(); ++row)
        EXPECT_EQ(eConsulta.value(row, u"Sincronia"_s).toString(),
                  QString::fromLatin1(cases[row].text));
}

} // namespace
} // namespace requests_test
