/*
 * Exercises the search of the local PEDIDOS table, the synchronisation of its marked rows with a
 * simulated central, and the change of one order's status. Each fixture test starts the central
 * first, stores orders locally, and then lets Consultar fill the eConsulta dataset that the other
 * calls work on. Marks and the current row live in that dataset, so a test sets them after the
 * search. Sincronizar and MudarStatus then talk to the central, and the checks compare four
 * places: the requests sent, the database rows, the dataset in memory and the texts shown to the
 * user. The clock is fixed, so stamps of a run can be compared exactly.
 */
#include "requests/requests_fixture.h"

#include "central/configured_service.h"
#include "platform/clock.h"
#include "requests/activity_log.h"
#include "requests/consultation.h"

#include <gtest/gtest.h>

namespace requests_test {
namespace {

using namespace Qt::StringLiterals;

// A fixed offset of UTC-3 keeps the expected values independent of the machine's time zone. A run
// made now is stamped 2017-05-12 and 08:15:30.000.
const QDateTime kNow(QDate(2017, 5, 12), QTime(8, 15, 30), QTimeZone(-3 * 3600));
// Neither CERP is among the orders the central is started with, so a search for one ends in the
// list of missing orders.
const QString kUnknown = u"cccccccc-0000-4000-8000-000000000001"_s;
const QString kUnknown2 = u"cccccccc-0000-4000-8000-000000000002"_s;
// The heading breaks its lines with a bare \r, while each CERP listed after it ends in \r\n. The
// tests compare the whole text, so the difference matters.
const QString kMissingHeading =
    u"AS SEGUINTES CERTIDÕES NÃO FORAM ENCONTRADAS NO SITE DO E-CARTÓRIO.\rIdCerp:\r"_s;

// A requirement of the order as the central holds it.
QJsonObject requirement(const QString& cerp, int id, int number, const QJsonObject& extra = {}) {
    // Dates here are text in day/month/year form. The empty vl_transacao is a valid value:
    // requirements with it are stored without an error, while a word in its place fails the run.
    QJsonObject made{{u"id_cerp"_s, cerp},
                     {u"id_exigencia"_s, id},
                     {u"id_pedido"_s, 4501},
                     {u"id_servico"_s, 123},
                     {u"nu_exigencia"_s, number},
                     {u"ds_exigencia"_s, u"JUNTAR CÓPIA DO RG"_s},
                     {u"dt_exigencia"_s, u"04/05/2017 10:00:00"_s},
                     {u"dt_prazo_conclusao"_s, u"20/05/2017"_s},
                     {u"vl_transacao"_s, u""_s}};
    // Runs after the defaults because insert replaces an existing key. An extra dt_exigencia of
    // 2017-05-04 therefore takes the place of 04/05/2017 10:00:00 instead of standing beside it.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        made.insert(it.key(), it.value());
    return made;
}

// A message names no requirement ID. The CERP together with nu_exigencia says which requirement it
// belongs to, so number 2 of kRunning goes with requirement 81 in the failure cases.
QJsonObject message(const QString& cerp, int number, const QString& stamp) {
    return {{u"id_cerp"_s, cerp},           {u"nu_exigencia"_s, number},
            {u"ds_mensagem"_s, u"TEXTO"_s}, {u"ds_nome_origem"_s, u"JOÃO"_s},
            {u"ds_nome_destino"_s, u""_s},  {u"dt_mensagem"_s, stamp},
            {u"fl_mensagem_lida"_s, false}};
}

// The standard orders; the paid one carries a status moment.
QJsonArray ordersWithStatusMoment() {
    QJsonArray orders = standardOrders();
    // toObject gives a copy, so the changed order has to be written back into the array. The
    // moment carries no zone and is taken as UTC: 13:00 is expected as 10:00 in the local row.
    QJsonObject paid = orders[0].toObject();
    paid.insert(u"dt_status"_s, u"2017-05-11T13:00:00"_s);
    orders[0] = paid;
    return orders;
}

// The helpers share eConsulta: search fills and sorts it, mark and marks address its rows by
// position, and the tests hand it to the code under test. The stored orders must exist before
// search runs, since the list does not follow later inserts.
class Consultation : public RequestsTest {
protected:
    void SetUp() override {
        RequestsTest::SetUp();
        platform::setClock([] { return kNow; });
    }
    void TearDown() override {
        // The clock is set outside the fixture object, so it has to be taken back here or the
        // fixed moment would reach tests that run later in the same process.
        platform::setClock({});
        RequestsTest::TearDown();
    }

    // Both lists go into the seed before startWith, because the central takes its contents from
    // the seed it is started with. Without messages the list is simply empty.
    void startWithRequirements(const QJsonArray& requirements, const QJsonArray& messages = {}) {
        QJsonObject seed = seedWith(ordersWithStatusMoment());
        seed.insert(u"requirements"_s, requirements);
        seed.insert(u"messages"_s, messages);
        startWith(seed);
    }
    // Builds a fresh value for each call. The log callback captures this fixture, so the result
    // must not outlive the test. It writes through the same local connection, which is why the
    // tests can find the entry in LOG, with the user and machine given here.
    requests::Consulta consulta() {
        return {access(),
                {local, account_, central::configuredService(local, modulo, settings())},
                kOffice,
                u"MARIA"_s,
                u"ESTACAO-1"_s,
                [this](const QString& Tela, const QDate& Data, const QTime& Hora,
                       const QString& Descricao, const QString& Usuario, const QString& Maquina) {
                    requests::GerarLog(local, Tela, Data, Hora, Descricao, Usuario, Maquina);
                }};
    }
    // The insert names neither the status moment nor the synchronisation columns, so a stored
    // order starts without them. A value found there later was written by the test or by a
    // synchronisation.
    void store(int id, const QString& cerp, const QString& status, const QDate& dtPedido,
               const QVariant& free = u"N"_s) {
        local.execute(u"INSERT INTO PEDIDOS (ID_PEDIDO, ID_CERP, DS_PD_STATUS_PEDIDO_EXT, "
                      u"DT_PEDIDO, HR_PEDIDO, ATO_GRATUITO, DS_PD_TIPO_ATO_EXT) "
                      u"VALUES (:ID, :CERP, :STATUS, :DT, '10:00:00', :FREE, 'IMÓVEIS')"_s,
                      {{u"ID"_s, id},
                       {u"CERP"_s, cerp},
                       {u"STATUS"_s, status},
                       {u"DT"_s, dtPedido},
                       {u"FREE"_s, free}});
    }
    // Three stored orders of 10/05: the paid one, an unknown one, the running one.
    void storeThree() {
        // IDs 1 to 3 become rows 0 to 2 once search has sorted the list, so row 1 is the order the
        // central does not know.
        store(1, kPaid, u"PAGAMENTO REALIZADO"_s, QDate(2017, 5, 10));
        store(2, kUnknown, u"PAGAMENTO REALIZADO"_s, QDate(2017, 5, 10));
        store(3, kRunning, u"EM EXECUÇÃO CARTÓRIO"_s, QDate(2017, 5, 10));
    }
    // A failed assertion ends only this helper, not the calling test. An empty result passes,
    // because the optional then holds 0 and is still engaged.
    void search() {
        ASSERT_TRUE(requests::Consultar(local, QDate(2017, 5, 1), QDate(2017, 5, 31), eConsulta));
        // Tests address rows by number, so the order must not depend on how the database returns
        // them.
        eConsulta.sortBy(u"ID_PEDIDO"_s);
    }
    void mark(const QList<int>& rows) {
        for (int row : rows)
            eConsulta.setValue(row, u"Check"_s, true);
    }
    QStringList marks() const {
        QStringList made;
        for (int row = 0; row < eConsulta.rowCount(); ++row)
            made << eConsulta.value(row, u"Check"_s).toString();
        return made;
    }
    // What synchronisation may change in PEDIDOS, row by row.
    QStringList stored() {
        // Opens its own transaction at each call, so a snapshot taken after a run shows what that
        // run left in the database.
        db::Transaction read(local);
        db::Statement query(read, u"SELECT ID_PEDIDO, DS_PD_STATUS_PEDIDO_EXT, DT_STATUS, "
                                  u"HR_STATUS, DT_SINCRONIA, HR_SINCRONIA FROM PEDIDOS "
                                  u"ORDER BY ID_PEDIDO"_s);
        query.execute();
        QStringList rows;
        while (query.next()) {
            // A null column becomes an empty part. An order never synchronised reads 2|PAGAMENTO
            // REALIZADO||||, and times are written with milliseconds.
            QStringList values;
            for (int column = 0; column < 6; ++column)
                values << query.value(column).toString();
            rows << values.join(u'|');
        }
        return rows;
    }
    int count(const QString& table) {
        db::Transaction read(local);
        // A table name cannot be a bound parameter, so it is joined into the statement; callers
        // pass literals only. COUNT gives a row even for an empty table, so there is a value to
        // dereference.
        return db::scalar(read, u"SELECT COUNT(*) FROM "_s + table)->toInt();
    }

    central::SoapComponent modulo;
    db::Dataset eConsulta;
};

TEST_F(Consultation, SearchListsTheOrdersOfTheDatesWithClearMarksAndTheirLastSynchronisation) {
    start();
    store(1, kPaid, u"PAGAMENTO REALIZADO"_s, QDate(2017, 5, 10));
    store(2, kRunning, u"EM EXECUÇÃO CARTÓRIO"_s, QDate(2017, 5, 11));
    store(3, kFree, u"ATO GRATUITO"_s, QDate(2017, 5, 12), u"S"_s);
    // Only order 2 gets a synchronisation moment. Order 1 stays without one, so that both forms of
    // the Sincronia text can be checked.
    local.execute(u"UPDATE PEDIDOS SET DT_SINCRONIA = '2017-05-10', HR_SINCRONIA = '09:08:07' "
                  u"WHERE ID_PEDIDO = 2"_s);
    // Both ends of the period belong to it: 10 to 11 May finds orders 1 and 2, and a period of the
    // single day 12 May finds order 3. Status and free flag play no part.
    const struct {
        QDate from;
        QDate to;
        QList<int> ids;
    } cases[] = {{QDate(2017, 5, 10), QDate(2017, 5, 11), {1, 2}},
                 {QDate(2017, 5, 12), QDate(2017, 5, 12), {3}}};
    for (const auto& c : cases) {
        const auto rows = requests::Consultar(local, c.from, c.to, eConsulta);
        ASSERT_TRUE(rows);
        EXPECT_EQ(*rows, c.ids.size());
        eConsulta.sortBy(u"ID_PEDIDO"_s);
        for (int row = 0; row < eConsulta.rowCount(); ++row) {
            EXPECT_EQ(eConsulta.value(row, u"ID_PEDIDO"_s).toInt(), c.ids[row]);
            EXPECT_EQ(eConsulta.value(row, u"Check"_s), QVariant(false));
        }
    }
    // The loop ended on the period of 12 May, which lists only order 3, so the first period is
    // searched again for the checks of columns and texts.
    requests::Consultar(local, QDate(2017, 5, 10), QDate(2017, 5, 11), eConsulta);
    eConsulta.sortBy(u"ID_PEDIDO"_s);
    EXPECT_EQ(eConsulta.columns(),
              (QStringList{u"ID_PEDIDO"_s, u"ID_ATO"_s, u"ID_CERP"_s, u"DS_PD_TIPO_ATO_EXT"_s,
                           u"DT_PEDIDO"_s, u"HR_PEDIDO"_s, u"DT_STATUS"_s, u"HR_STATUS"_s,
                           u"DT_SINCRONIA"_s, u"HR_SINCRONIA"_s, u"DS_PD_DS_TIPO_PEDIDO_EXT"_s,
                           u"DS_PD_FINALIDADE_EXT"_s, u"DS_PD_STATUS_PEDIDO_EXT"_s,
                           u"DS_REQUERENTE"_s, u"NU_VALOR_TOTAL"_s, u"EXIGENCIA"_s,
                           u"ATO_GRATUITO"_s, u"Check"_s, u"Sincronia"_s}));
    // Without a moment the date part is empty and the time part falls back to zeros, instead of
    // the whole text being empty.
    EXPECT_EQ(eConsulta.value(0, u"Sincronia"_s).toString(), u" - 00:00:00"_s);
    EXPECT_EQ(eConsulta.value(1, u"Sincronia"_s).toString(), u"10/05/2017 - 09:08:07"_s);
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_FALSE(ui.processingVisible());

    // A period that ends before it starts is named rather than listing nothing.
    EXPECT_EQ(requests::Consultar(local, QDate(2017, 5, 11), QDate(2017, 5, 10), eConsulta),
              std::nullopt);
    EXPECT_EQ(ui.messageTexts(), QStringList{u"A DATA FINAL É ANTERIOR À DATA INICIAL!"_s});
    // The two rows of the previous search are gone as well, so a refused period leaves no stale
    // list behind. Its nullopt differs from the 0 of a period without orders.
    EXPECT_TRUE(eConsulta.isEmpty());
}

TEST_F(Consultation, SynchronisingWithNothingMarkedCallsNothingAndWritesNothing) {
    start();
    storeThree();
    search();
    const QStringList before = stored();
    // Drops what the search showed, so that the texts checked below come from the synchronisation
    // alone.
    ui.clear();
    EXPECT_TRUE(requests::Sincronizar(consulta(), eConsulta));
    EXPECT_TRUE(central_->requests().empty());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(count(u"EXIGENCIAS"_s), 0);
    EXPECT_TRUE(ui.messages().isEmpty());
    // Progress counts every listed row, marked or not, hence 3/3 although no request is sent.
    EXPECT_EQ(ui.processingTexts(), (QStringList{u"Aguarde..."_s, u"Aguarde: 1/3"_s,
                                                 u"Aguarde: 2/3"_s, u"Aguarde: 3/3"_s}));
    EXPECT_FALSE(ui.processingVisible());
}

TEST_F(Consultation, OrdersTheCentralDoesNotKnowAreListedAndStillGetTheirRequirements) {
    startWithRequirements(
        {requirement(kUnknown, 70, 1), requirement(kPaid, 71, 1)},
        {message(kPaid, 1, u"05/05/2017 10:00:00"_s), message(kPaid, 1, u"06/05/2017 11:12:13"_s)});
    storeThree();
    store(4, kUnknown2, u"EM EXIGÊNCIA"_s, QDate(2017, 5, 10));
    search();
    // Leaves out row 2, the running order, which serves as the control: its database row must come
    // out unchanged.
    mark({0, 1, 3});
    // Puts the cursor on the unmarked row, away from both ends of the list, so a run that moves it
    // and does not restore it is noticed.
    eConsulta.setCurrent(2);
    const QStringList before = stored();

    EXPECT_TRUE(requests::Sincronizar(consulta(), eConsulta));

    EXPECT_EQ(ui.messageTexts(), QStringList{kMissingHeading + u" - "_s + kUnknown + u"\r\n - "_s +
                                             kUnknown2 + u"\r\n"_s});
    const QStringList after = stored();
    // The known order takes the central's status and moment (UTC-3) and the run's moment.
    EXPECT_EQ(after[0], u"1|PAGAMENTO REALIZADO|2017-05-11|10:00:00.000|2017-05-12|08:15:30.000"_s);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[2], before[2]); // not marked
    EXPECT_EQ(after[3], before[3]);
    // One of the two belongs to kUnknown: an order missing from the central's list still has its
    // requirements fetched and stored. Both messages belong to kPaid.
    EXPECT_EQ(count(u"EXIGENCIAS"_s), 2);
    EXPECT_EQ(count(u"MENSAGENS"_s), 2);
    // One call of each operation goes out for each marked row, so the unmarked fourth order adds
    // none.
    EXPECT_EQ(calls("listarPedidos").size(), 3);
    EXPECT_EQ(calls("listarExigencia").size(), 3);
    // The rows in memory follow, the marks are cleared and the current row is kept.
    EXPECT_EQ(marks(), (QStringList{u"false"_s, u"false"_s, u"false"_s, u"false"_s}));
    EXPECT_EQ(eConsulta.current(), 2);
    EXPECT_EQ(eConsulta.value(0, u"Sincronia"_s).toString(), u"12/05/2017 - 08:15:30"_s);
    EXPECT_EQ(eConsulta.value(0, u"DT_STATUS"_s).toDate(), QDate(2017, 5, 11));
    EXPECT_FALSE(ui.processingVisible());
}

// Each case spoils exactly one thing: the call named by fault, one member of the second
// requirement, or the stamp of one message. The rest stays readable, so the expected error can
// have only one source.
struct FailureCase {
    const char* name;
    QJsonObject second; // members of the running order's second requirement
    const char* stamp;  // of the second requirement's kept message
    const char* fault;  // operation the central refuses, or nullptr
    const char* error;  // the warning after "ERRO: "
};

class SynchronisationFailure : public Consultation,
                               public ::testing::WithParamInterface<FailureCase> {};

// The spoilt data belongs to the last marked row and to its second requirement. Orders before it
// and its own first requirement are readable, so the checks show that a late failure also undoes
// the work done for them.
TEST_P(SynchronisationFailure, RollsBackEveryLocalWriteOfTheRunAndKeepsTheMarks) {
    const FailureCase& c = GetParam();
    startWithRequirements({requirement(kRunning, 80, 1), requirement(kRunning, 81, 2, c.second)},
                          {message(kRunning, 1, u"05/05/2017 10:00:00"_s),
                           message(kRunning, 1, u"06/05/2017 11:12:13"_s),
                           message(kRunning, 2, u"05/05/2017 10:00:00"_s),
                           message(kRunning, 2, QString::fromLatin1(c.stamp))});
    if (c.fault) {
        central_sim::Misbehaviour bad;
        bad.faults.insert(QString::fromLatin1(c.fault), u"FALHA NA CENTRAL"_s);
        central_->misbehave(bad);
    }
    storeThree();
    search();
    // Row 1 is unknown to the central. In a run that succeeds it would be named in the list of
    // missing orders, so its mark is what gives the check on the single message its meaning.
    mark({0, 1, 2});
    const QStringList before = stored();

    EXPECT_FALSE(requests::Sincronizar(consulta(), eConsulta));

    // No list of missing orders follows the error.
    EXPECT_EQ(ui.messageTexts(), QStringList{u"ERRO: "_s + QString::fromUtf8(c.error)});
    // Had the run been kept, order 1 would now show the status moment of 11 May and the
    // synchronisation moment of kNow.
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(count(u"EXIGENCIAS"_s), 0);
    EXPECT_EQ(count(u"MENSAGENS"_s), 0);
    // The marks survive a failed run, so the same rows are still chosen for another attempt.
    EXPECT_EQ(marks(), (QStringList{u"true"_s, u"true"_s, u"true"_s}));
    EXPECT_EQ(eConsulta.value(0, u"DS_PD_STATUS_PEDIDO_EXT"_s).toString(),
              u"PAGAMENTO REALIZADO"_s);
    EXPECT_FALSE(ui.processingVisible());
}

// The error quotes the received text and names the field. An ISO date is refused because
// day/month/year is expected, and hour 25 is refused as a time although the date before it is
// valid. The last argument turns the case name into the test name, so names must be unique and
// free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, SynchronisationFailure,
    ::testing::Values(FailureCase{"CentralFault",
                                  {},
                                  "07/05/2017 09:00:00",
                                  "listarExigenciaMensagem",
                                  "FALHA NA CENTRAL"},
                      FailureCase{"UnreadableDate",
                                  {{u"dt_exigencia"_s, u"2017-05-04"_s}},
                                  "07/05/2017 09:00:00",
                                  nullptr,
                                  "'2017-05-04' não é uma data válida (dt_exigencia)"},
                      FailureCase{"UnreadableAmount",
                                  {{u"vl_transacao"_s, u"doze"_s}},
                                  "07/05/2017 09:00:00",
                                  nullptr,
                                  "'doze' não é um número válido (vl_transacao)"},
                      FailureCase{"UnreadableTime",
                                  {},
                                  "07/05/2017 25:00:00",
                                  nullptr,
                                  "'07/05/2017 25:00:00' não é uma hora válida (dt_mensagem)"}),
    [](const auto& named) { return std::string(named.param.name); });

struct StatusCase {
    const char* name;
    int current;           // row whose status changes
    const char* firstWord; // the central's answer to the change
};

class StatusChange : public Consultation, public ::testing::WithParamInterface<StatusCase> {};

// Covers a change the central accepts and one it refuses. Both must leave a log entry and be
// followed by a synchronisation of the whole list.
TEST_P(StatusChange, LogsTheChangeWhateverTheCentralSaidAndResynchronisesEveryRow) {
    const StatusCase& c = GetParam();
    start(ordersWithStatusMoment());
    storeThree();
    search();
    eConsulta.setCurrent(c.current);
    // Status and CERP are read before the call, because the synchronisation inside MudarStatus
    // rewrites the rows.
    const QString old = eConsulta.field(u"DS_PD_STATUS_PEDIDO_EXT"_s).toString();
    const QString cerp = eConsulta.field(u"ID_CERP"_s).toString();

    const auto returned = requests::MudarStatus(consulta(), eConsulta, u"EM EXIGÊNCIA"_s);

    ASSERT_TRUE(returned);
    EXPECT_EQ(returned->statusAntigo, old);
    // Row 0 is the paid order the central knows, row 1 the one it does not. A refusal is reported
    // in this member only; the result itself is present and the synchronisation still counts as
    // done.
    EXPECT_EQ(returned->centralAceitou, c.current == 0);
    EXPECT_TRUE(returned->sincronizado);
    // Stops the test before index 0 is used on an empty list. The first text is the answer to the
    // change; the list of missing orders comes last.
    ASSERT_GE(ui.messageTexts().size(), 1);
    EXPECT_TRUE(ui.messageTexts()[0].startsWith(QString::fromUtf8(c.firstWord)));
    const QList<QByteArray> marked = calls("marcarStatus");
    ASSERT_EQ(marked.size(), 1);
    EXPECT_TRUE(marked[0].contains(cerp.toUtf8()));
    {
        db::Transaction read(local);
        db::Statement log(read, u"SELECT ID_LOG, TELA, DATA, HORA, DESCRICAO, USUARIO, MAQUINA "
                                u"FROM LOG"_s);
        log.execute();
        ASSERT_TRUE(log.next());
        EXPECT_EQ(log.value(u"TELA"_s).toString(), u"FCONSULTA"_s);
        EXPECT_EQ(log.value(u"DATA"_s).toDate(), kNow.date());
        EXPECT_EQ(log.value(u"HORA"_s).toTime(), kNow.time());
        // The word REALIZADO after the old status is fixed text. Both cases start from PAGAMENTO
        // REALIZADO, so the entry reads MUDOU STATUS DE: PAGAMENTO REALIZADO REALIZADO PARA: EM
        // EXIGÊNCIA.
        EXPECT_EQ(log.value(u"DESCRICAO"_s).toString(),
                  u"MUDOU STATUS DE: "_s + old + u" REALIZADO PARA: EM EXIGÊNCIA"_s);
        EXPECT_EQ(log.value(u"USUARIO"_s).toString(), u"MARIA"_s);
        EXPECT_EQ(log.value(u"MAQUINA"_s).toString(), u"ESTACAO-1"_s);
        EXPECT_FALSE(log.next());
    }
    // Every listed row was synchronised, not only the changed one.
    EXPECT_EQ(calls("listarPedidos").size(), 3);
    EXPECT_EQ(marks(), (QStringList{u"false"_s, u"false"_s, u"false"_s}));
    // kUnknown is among the stored rows in both cases, so it is reported even when the changed
    // order is the known one.
    EXPECT_EQ(ui.messageTexts().last(), kMissingHeading + u" - "_s + kUnknown + u"\r\n"_s);
    // The new status reaches row 0 once the central has taken it. Row 1 keeps the old one, since
    // the central neither accepted the change nor knows the order.
    EXPECT_EQ(eConsulta.value(c.current, u"DS_PD_STATUS_PEDIDO_EXT"_s).toString(),
              c.current == 1 ? old : u"EM EXIGÊNCIA"_s);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusChange,
                         ::testing::Values(StatusCase{"Known", 0, "PROCEDIMENTO REALIZADO"},
                                           StatusCase{"UnknownToTheCentral", 1, "ERRO: "}),
                         [](const auto& named) { return std::string(named.param.name); });

TEST_F(Consultation, StatusChangeOnAnEmptyListSendsNothing) {
    start();
    search();
    // With no current row there is no order to change, so the result is empty. Unlike a change the
    // central refuses, this writes no log entry.
    EXPECT_FALSE(requests::MudarStatus(consulta(), eConsulta, u"EM EXIGÊNCIA"_s));
    EXPECT_TRUE(central_->requests().empty());
    EXPECT_EQ(count(u"LOG"_s), 0);
    EXPECT_TRUE(ui.messages().isEmpty());
}

// Pins caption, status sent and visibility of each entry, in order. The second entry shows EM
// EXECUÇÃO NO CARTÓRIO but sends EM EXECUÇÃO CARTÓRIO, the text orders carry, so the caption
// cannot stand in for the status.
TEST(StatusEntries, TwoShownAndTwoHiddenWithTheStatusEachSends) {
    QStringList made;
    for (const auto& entrada : requests::entradasMudarStatus())
        made << entrada.caption.toString() + u'>' + entrada.status.toString() +
                    (entrada.visivel ? u""_s : u" (oculta)"_s);
    EXPECT_EQ(made, (QStringList{u"PAGAMENTO REALIZADO>PAGAMENTO REALIZADO"_s,
                                 u"EM EXECUÇÃO NO CARTÓRIO>EM EXECUÇÃO CARTÓRIO"_s,
                                 u"EM EXIGÊNCIA>EM EXIGÊNCIA (oculta)"_s,
                                 u"EXIGÊNCIA CUMPRIDA>EXIGÊNCIA CUMPRIDA (oculta)"_s}));
}

} // namespace
} // namespace requests_test
