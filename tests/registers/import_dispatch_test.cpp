/*
 * Runs registers::ImportarPedidos over a list of orders and checks its traces in the local PEDIDOS
 * table, in the registry's ATO table, in the messages to the clerk and in the calls to the
 * central. The user interface is scripted and the central is a recorder, while the two databases
 * are real. A Dispatch test fills mPedidos with list(), calls run() and reads back with stored()
 * and act(). Imported orders leave mPedidos, so a second run() handles what remained plus what was
 * listed since. The ImportKinds tests at the end check the lookup of kinds and their preconditions
 * without a database.
 */
#include "platform/error.h"
#include "platform/marker_files.h"
#include "platform/scripted_interaction.h"
#include "registers/import_dispatch.h"
#include "rgi_fixture.h"
#include "testkit/recording_central.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

using import_test::RgiTest;

// Used both as the request type of the fee added in SetUp and as the type of each listed order, so
// the import finds a fee for them.
const QString kCertidao = QStringLiteral("CERTIDÃO DE ÔNUS REAIS");
const QString kEmExecucao = QStringLiteral("EM EXECUÇÃO CARTÓRIO");
// Opening of the message for a failure that belongs to no particular order; the error text follows
// it.
const QString kFailed = QStringLiteral("NÃO FOI POSSÍVEL CONCLUIR A IMPORTAÇÃO!\r\rERRO: ");
const QString kDone = QStringLiteral("IMPORTAÇÃO CONCLUÍDA COM SUCESSO!");
const QString kUser = QStringLiteral("CARTORIO-RJ");

// The central told that an order is being carried out, under the office's account.
testkit::CentralCall told(const QString& cerp) {
    // Calls are compared whole, so a wrong status, a wrong CERP or another user each make the
    // comparison fail.
    return testkit::recorded(central::MarcarStatus{.id_cerp = cerp, .ds_status = kEmExecucao},
                             kUser);
}

// Holds one listing and the surroundings of an import. Databases, listing and recorder last for
// the whole test, which is what allows a test to run the import twice and look at the difference.
class Dispatch : public RgiTest {
protected:
    void SetUp() override {
        RgiTest::SetUp();
        useRgi(standins::RgiLayout::Newer);
        addFee(kCertidao, 80.25);
        // Gives mPedidos the columns of the stored table. PEDIDOS is still empty here, so the
        // listing starts without rows.
        mPedidos = query(local, QStringLiteral("SELECT * FROM PEDIDOS"));
        platform::setMarkerFolder(dir.path());
    }
    // The marker folder is set through a free function and would outlast the fixture, so it is put
    // back to empty for the tests that follow.
    void TearDown() override { platform::setMarkerFolder({}); }

    // A listed order as the listing fills it: ID_PEDIDO its position, no act.
    void list(const QString& cerp, const QString& kind, const QVariantMap& values = {}) {
        mPedidos.append();
        // A position counted from 0, not the final number: the first listed order carries 0, while
        // its stored row gets an ID_PEDIDO above 0.
        mPedidos.setField(QStringLiteral("ID_PEDIDO"), mPedidos.rowCount() - 1);
        mPedidos.setField(QStringLiteral("ID_CERP"), cerp);
        mPedidos.setField(QStringLiteral("DS_PD_TIPO_ATO_EXT"), kind);
        mPedidos.setField(QStringLiteral("DS_PD_DS_TIPO_PEDIDO_EXT"), kCertidao);
        mPedidos.setField(QStringLiteral("DS_PD_STATUS_PEDIDO_EXT"),
                          QStringLiteral("PAGAMENTO REALIZADO"));
        mPedidos.setField(QStringLiteral("ATO_GRATUITO"), QStringLiteral("N"));
        mPedidos.setField(QStringLiteral("DT_REPASSE"), QDate(2026, 3, 9));
        // Applied last so that a test can replace a default, or blank it with a null QVariant, as
        // the date tests do with DT_REPASSE.
        for (auto it = values.begin(); it != values.end(); ++it)
            mPedidos.setField(it.key(), it.value());
    }

    bool run() {
        auto context = rgiContext();
        const registers::DispatchInput input{local,
                                             context,
                                             settings,
                                             u"ESTACAO-1"_s,
                                             central.source(),
                                             account,
                                             [this](const QString& line) { logged << line; }};
        // Takes rows out of mPedidos as orders succeed. The rows left after a false result are the
        // ones still to be imported.
        return registers::ImportarPedidos(mPedidos, input);
    }

    db::Dataset stored(const QString& cerp) {
        return query(local, QStringLiteral("SELECT * FROM PEDIDOS WHERE ID_CERP = :C"),
                     {{QStringLiteral("C"), cerp}});
    }
    int storedCount() { return count(local, QStringLiteral("SELECT COUNT(*) FROM PEDIDOS")); }
    // Acts live in another database than the orders, so comparing this count with storedCount()
    // reveals an order that was recorded on one side only.
    int actCount() { return count(systems.FDRGI, QStringLiteral("SELECT COUNT(*) FROM ATO")); }

    platform::ScriptedInteraction ui;
    // Must come after ui: members are built in this order and destroyed in reverse, so the seam is
    // gone before the object it refers to.
    platform::ScopedInteraction seam{ui};
    // Only the registry has a path and the last setting is N, so of the known kinds only IMÓVEIS
    // gets an act in these tests.
    registers::ImportSettings settings{QStringLiteral("srv:/rgi.fdb"), {}, {}, QStringLiteral("N")};
    db::Dataset mPedidos;
    testkit::RecordingCentral central;
    const central::CentralAccount account{kUser, u"senha"_s};
    QStringList logged;
};

TEST_F(Dispatch, AnEmptyListDoesNothing) {
    EXPECT_TRUE(run());
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_TRUE(ui.processingTexts().isEmpty());
    EXPECT_TRUE(central.calls().empty());
    // The client is built only when there is work, so an empty list does not even connect, and it
    // gives no closing message either.
    EXPECT_EQ(central.clientsBuilt(), 0);
}

TEST_F(Dispatch, EveryListedOrderIsStoredImportedAndMarked) {
    list(QStringLiteral("A"), QStringLiteral("IMÓVEIS"));
    // A blank CERP still counts in the progress text, as 2/5, but leaves no other trace and does
    // not make the run fail.
    list(QStringLiteral("  "), QStringLiteral("IMÓVEIS"));
    list(QStringLiteral("C"), QStringLiteral("CASAMENTO"));
    list(QStringLiteral("D"), QStringLiteral("imóveis"),
         {{QStringLiteral("ATO_GRATUITO"), u"S"_s}});
    // Without its accent the kind is not recognised. The order is stored and the central is told,
    // as for CASAMENTO, but no act is made, which leaves two acts: A and D.
    list(QStringLiteral("E"), QStringLiteral("IMOVEIS"));
    EXPECT_TRUE(run());

    EXPECT_EQ(ui.processingTexts(),
              (QStringList{u"Importando: 1/5"_s, u"Importando: 2/5"_s, u"Importando: 3/5"_s,
                           u"Importando: 4/5"_s, u"Importando: 5/5"_s}));
    EXPECT_FALSE(ui.processingVisible());
    EXPECT_EQ(ui.messageTexts(), QStringList{kDone});
    EXPECT_TRUE(mPedidos.isEmpty());
    // One client for the run; each status told once, authenticated, the blank CERP passed over.
    EXPECT_EQ(central.clientsBuilt(), 1);
    EXPECT_EQ(central.calls(), (std::vector<testkit::CentralCall>{told(u"A"_s), told(u"C"_s),
                                                                  told(u"D"_s), told(u"E"_s)}));
    EXPECT_EQ(storedCount(), 4); // the blank CERP is neither stored nor marked
    EXPECT_EQ(actCount(), 2);
    for (const char* cerp : {"A", "C", "D", "E"}) {
        const auto row = stored(QString::fromLatin1(cerp));
        EXPECT_EQ(row.field(QStringLiteral("DS_PD_STATUS_PEDIDO_EXT")).toString(), kEmExecucao);
        EXPECT_GT(row.field(QStringLiteral("ID_PEDIDO")).toInt(), 0) << cerp;
        const auto ato = act(QString::fromLatin1(cerp));
        // Orders without an act must have a null ID_ATO, not a zero or the number of another
        // order's act.
        EXPECT_EQ(row.field(QStringLiteral("ID_ATO")),
                  ato.eof() ? QVariant() : ato.field(QStringLiteral("ID_ATO")))
            << cerp;
    }
    // The free order, end to end: stored free, its act charges nothing.
    EXPECT_EQ(stored(u"D"_s).field(u"ATO_GRATUITO"_s).toString(), u"S"_s);
    EXPECT_EQ(act(u"D"_s).field(u"TIPO_COBRANCA"_s).toString(), u"JG"_s);
    EXPECT_EQ(act(u"D"_s).field(u"TOTAL"_s).toDouble(), 0.0);
    EXPECT_EQ(act(u"A"_s).field(u"TIPO_COBRANCA"_s).toString(), u"CC"_s);
}

TEST_F(Dispatch, AKindWhoseSystemIsNotSetUpIsStoredAndMarkedWithoutAnAct) {
    // With no path the precondition of IMÓVEIS fails. That is not an error: the run succeeds and
    // only the act is left out.
    settings.pathRgi.clear();
    list(QStringLiteral("A"), QStringLiteral("IMÓVEIS"));
    EXPECT_TRUE(run());
    EXPECT_EQ(actCount(), 0);
    EXPECT_TRUE(stored(u"A"_s).field(u"ID_ATO"_s).isNull());
    EXPECT_EQ(central.calls(), std::vector<testkit::CentralCall>{told(u"A"_s)});
}

TEST_F(Dispatch, AReimportKeepsTheStoredOrderAndItsActLink) {
    list(QStringLiteral("A"), QStringLiteral("IMÓVEIS"));
    ASSERT_TRUE(run());
    const auto first = stored(u"A"_s);

    // The first run emptied the listing, so this row again carries position 0 as its ID_PEDIDO.
    // The stored number and act link must win over it, while the requester's name is taken from
    // the new listing and the status ends as in execution.
    list(QStringLiteral("A"), QStringLiteral("IMÓVEIS"),
         {{QStringLiteral("DS_REQUERENTE"), QStringLiteral("Maria Nova")},
          {QStringLiteral("DS_PD_STATUS_PEDIDO_EXT"), QStringLiteral("ATO GRATUITO")}});
    ASSERT_TRUE(run());
    const auto second = stored(u"A"_s);
    EXPECT_EQ(storedCount(), 1);
    EXPECT_EQ(actCount(), 1);
    EXPECT_EQ(second.field(u"ID_PEDIDO"_s), first.field(u"ID_PEDIDO"_s));
    EXPECT_EQ(second.field(u"ID_ATO"_s), first.field(u"ID_ATO"_s));
    // Two nulls would also pass the comparison above, so the link is checked to be there.
    EXPECT_FALSE(second.field(u"ID_ATO"_s).isNull());
    EXPECT_EQ(second.field(u"DS_REQUERENTE"_s).toString(), u"Maria Nova"_s);
    EXPECT_EQ(second.field(u"DS_PD_STATUS_PEDIDO_EXT"_s).toString(), kEmExecucao);
}

TEST_F(Dispatch, WithTheSupportMarkerTheClerkDecidesWhetherTheCentralIsTold) {
    // The file is left empty; its presence in the marker folder is enough to bring up the
    // question.
    QFile marker(QDir(dir.path()).filePath(QString::fromLatin1(platform::kMarkerSupportLogin)));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    list(QStringLiteral("A"), QStringLiteral("IMÓVEIS"));
    list(QStringLiteral("B"), QStringLiteral("IMÓVEIS"));
    // The answers are used in listing order: no for A, yes for B. A refusal holds back only the
    // call to the central, since A still gets its act and its local status.
    ui.answerQuestions({false, true});
    EXPECT_TRUE(run());
    EXPECT_EQ(ui.messageTexts(), (QStringList{u"MARCAR STATUS?"_s, u"MARCAR STATUS?"_s, kDone}));
    EXPECT_EQ(central.calls(), std::vector<testkit::CentralCall>{told(u"B"_s)});
    EXPECT_EQ(actCount(), 2);
    EXPECT_EQ(stored(u"A"_s).field(u"DS_PD_STATUS_PEDIDO_EXT"_s).toString(), kEmExecucao);
}

TEST_F(Dispatch, AFailureStopsTheRunAtThatOrderAndTheNextRunRecordsItsActOnce) {
    list(u"A"_s, u"IMÓVEIS"_s);
    list(u"B"_s, u"IMÓVEIS"_s);
    list(u"C"_s, u"IMÓVEIS"_s);
    // The central answers the first order and fails at the second.
    central.fail(u"marcarStatus"_s, u"Serviço indisponível"_s, 2);
    EXPECT_FALSE(run());
    // A failed call is recorded too, so B appears here; C is missing because the run stopped
    // before it.
    EXPECT_EQ(central.calls(), (std::vector<testkit::CentralCall>{told(u"A"_s), told(u"B"_s)}));
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_EQ(ui.messageTexts().constFirst(),
              registers::avisoImportacaoInterrompida(u"B"_s, u"Serviço indisponível"_s));
    EXPECT_FALSE(ui.processingVisible());
    // A is kept whole; B's act exists but its local row was undone; C was not reached.
    EXPECT_EQ(storedCount(), 1);
    EXPECT_EQ(stored(u"A"_s).field(u"ID_ATO"_s), act(u"A"_s).field(u"ID_ATO"_s));
    EXPECT_EQ(actCount(), 2);
    EXPECT_EQ(mPedidos.rowCount(), 2); // A left the list

    ui.clear();
    EXPECT_TRUE(run());
    // The act of B is written before the central is told and is not undone with the local row. The
    // second run must therefore find it and link to it: had it made another, the count would be 4
    // instead of 3.
    EXPECT_EQ(actCount(), 3); // no second act for B
    EXPECT_EQ(storedCount(), 3);
    for (const char* cerp : {"A", "B", "C"})
        EXPECT_EQ(stored(QString::fromLatin1(cerp)).field(u"ID_ATO"_s),
                  act(QString::fromLatin1(cerp)).field(u"ID_ATO"_s))
            << cerp;
}

// The connection is tried before the first order is touched, so a failure here leaves both
// databases as they were, and the message names no order.
TEST_F(Dispatch, AnUnreachableCentralStopsTheRunBeforeAnyAct) {
    central.failConnecting(u"Não foi possível conectar"_s);
    list(u"A"_s, u"IMÓVEIS"_s);
    EXPECT_FALSE(run());
    EXPECT_EQ(actCount(), 0);
    EXPECT_EQ(storedCount(), 0);
    EXPECT_EQ(ui.messageTexts(), QStringList{kFailed + u"Não foi possível conectar"_s});
}

// Unlike a failing central, bad data in one order does not stop the run: B is skipped and stays
// listed, A and C are imported, and the result is still false. The clerk sees one message about B
// and no closing message of success.
TEST_F(Dispatch, AnOrderWhoseDataCannotGoInIsLeftOutAndTheOthersGoOn) {
    struct Case {
        const char* name;
        QVariantMap values;
        const char* errorHas;
    } cases[] = {
        {"character without equivalent",
         {{u"DS_REQUERENTE"_s, u"MARIA \u2603 SILVA"_s}},
         "DS_REQUERENTE"},
        {"no date at all",
         {{u"DT_REPASSE"_s, QVariant()}, {u"DT_PAGAMENTO"_s, QVariant()}},
         "NÃO TEM DATA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        systems.FDRGI.execute(u"DELETE FROM ATO_CUSTAS"_s);
        systems.FDRGI.execute(u"DELETE FROM ATO"_s);
        local.execute(u"DELETE FROM PEDIDOS"_s);
        ui.clear();
        // B is still listed after the previous case and would otherwise be imported along with the
        // new orders.
        mPedidos.clear();
        list(u"A"_s, u"IMÓVEIS"_s);
        list(u"B"_s, u"IMÓVEIS"_s, c.values);
        list(u"C"_s, u"IMÓVEIS"_s);
        EXPECT_FALSE(run());
        EXPECT_EQ(actCount(), 2);
        EXPECT_EQ(storedCount(), 2);
        EXPECT_TRUE(stored(u"B"_s).isEmpty());
        ASSERT_EQ(ui.messageTexts().size(), 1);
        const QString message = ui.messageTexts().constFirst();
        EXPECT_TRUE(message.startsWith(u"O PEDIDO B NÃO FOI IMPORTADO"_s)) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.errorHas))) << message.toStdString();
        ASSERT_EQ(mPedidos.rowCount(), 1); // only B stays listed
        EXPECT_EQ(mPedidos.value(0, u"ID_CERP"_s).toString(), u"B"_s);
    }
}

// Curly quotes, dashes, the ellipsis and the euro sign become plain text, which may be longer: the
// euro sign turns into three letters. Accented letters such as Á and ã stay as they are. The same
// replaced text goes to both the order and the act.
TEST_F(Dispatch, TypographicCharactersGoInAsTheirPlainEquivalents) {
    list(u"A"_s, u"IMÓVEIS"_s,
         {{u"DS_REQUERENTE"_s, u"JOANA D\u2019ÁVILA \u201CJOJO\u201D \u2013 SÓCIA\u2026 \u20AC"_s},
          {u"DS_BAIRRO"_s, u"S\u00E3o Crist\u00F3v\u00E3o \u2014 centro"_s}});
    EXPECT_TRUE(run());
    EXPECT_EQ(stored(u"A"_s).field(u"DS_REQUERENTE"_s).toString(),
              u"JOANA D'ÁVILA \"JOJO\" - SÓCIA... EUR"_s);
    EXPECT_EQ(act(u"A"_s).field(u"NOME_APRESENTANTE"_s).toString(),
              u"JOANA D'ÁVILA \"JOJO\" - SÓCIA... EUR"_s);
    EXPECT_EQ(act(u"A"_s).field(u"BAIRRO"_s).toString(), u"São Cristóvão - centro"_s);
}

TEST_F(Dispatch, ValuesLongerThanTheirColumnsGoInCutWithOneWarningAndLogLines) {
    // Real values: a 14-character seal fits the widened column, a 22-character one does not;
    // the nature of an act spelt out fits; LETRA_LIVRO in the registry holds 5.
    list(u"A"_s, u"IMÓVEIS"_s,
         {{u"NU_SELO_ORIGINAL"_s, u"EDSA 31877 QHT"_s},
          {u"NM_NATUREZA_ATO"_s, u"ESCRITURA DE COMPRA E VENDA"_s}});
    // The 22 characters of the seal are cut to 20, losing the final 67. NU_FOLHA fits in PEDIDOS
    // but feeds LETRA_LIVRO in the act, where 123V/124 keeps its first 5 characters.
    list(u"B"_s, u"IMÓVEIS"_s,
         {{u"NU_SELO_ORIGINAL"_s, u"EDSA 31877 QHT 1234567"_s}, {u"NU_FOLHA"_s, u"123V/124"_s}});
    EXPECT_FALSE(mPedidos.isEmpty());
    EXPECT_TRUE(run());
    EXPECT_EQ(stored(u"A"_s).field(u"NU_SELO_ORIGINAL"_s).toString(), u"EDSA 31877 QHT"_s);
    EXPECT_EQ(stored(u"A"_s).field(u"NM_NATUREZA_ATO"_s).toString(),
              u"ESCRITURA DE COMPRA E VENDA"_s);
    EXPECT_EQ(stored(u"B"_s).field(u"NU_SELO_ORIGINAL"_s).toString(), u"EDSA 31877 QHT 12345"_s);
    EXPECT_EQ(act(u"B"_s).field(u"LETRA_LIVRO"_s).toString(), u"123V/"_s);
    const QStringList lines{
        u"PEDIDO B, CAMPO PEDIDOS.NU_SELO_ORIGINAL (20 CARACTERES): \"EDSA 31877 QHT 1234567\""_s,
        u"PEDIDO B, CAMPO ATO.LETRA_LIVRO (5 CARACTERES): \"123V/124\""_s};
    // The cuts of the whole run are gathered into one warning shown before the closing message,
    // and the run still counts as a success. The log gets a separate line for each cut, with the
    // full value as listed.
    EXPECT_EQ(ui.messageTexts(),
              (QStringList{u"OS VALORES ABAIXO NÃO CABEM NOS SEUS CAMPOS E FORAM GRAVADOS "
                           "CORTADOS:\r\r"_s +
                               lines.join(u"\r"_s),
                           kDone}));
    EXPECT_EQ(logged,
              (QStringList{u"VALOR CORTADO: "_s + lines[0], u"VALOR CORTADO: "_s + lines[1]}));
}

TEST_F(Dispatch, TheActIsDatedByTransferElsePaymentElseOrderDate) {
    // Three different days, so the date found in the act shows which field it came from.
    const QDate pedido(2026, 3, 2), pagamento(2026, 3, 4), repasse(2026, 3, 9);
    list(u"A"_s, u"IMÓVEIS"_s,
         {{u"DT_PEDIDO"_s, pedido}, {u"DT_PAGAMENTO"_s, pagamento}, {u"DT_REPASSE"_s, repasse}});
    // DT_REPASSE has to be nulled here because list() fills it with 9 March, which would take
    // precedence over the payment date.
    list(u"B"_s, u"IMÓVEIS"_s,
         {{u"DT_PEDIDO"_s, pedido}, {u"DT_PAGAMENTO"_s, pagamento}, {u"DT_REPASSE"_s, QVariant()}});
    list(u"C"_s, u"IMÓVEIS"_s, {{u"DT_PEDIDO"_s, pedido}, {u"DT_REPASSE"_s, QVariant()}});
    EXPECT_TRUE(run());
    EXPECT_EQ(act(u"A"_s).field(u"DATA_PROTOCOLO"_s).toDate(), repasse);
    EXPECT_EQ(act(u"B"_s).field(u"DATA_PROTOCOLO"_s).toDate(), pagamento);
    EXPECT_EQ(act(u"C"_s).field(u"DATA_PROTOCOLO"_s).toDate(), pedido);
}

TEST_F(Dispatch, AFreeOrderStaysFreeWhenListedAgainInAnotherStatus) {
    list(u"A"_s, u"IMÓVEIS"_s,
         {{u"ATO_GRATUITO"_s, u"S"_s}, {u"DS_PD_STATUS_PEDIDO_EXT"_s, u"ATO GRATUITO"_s}});
    ASSERT_TRUE(run());
    // The second listing says N, but the stored S stays. ATO_GRATUITO is thus an exception to the
    // rule that a new listing refreshes the order's data.
    list(u"A"_s, u"IMÓVEIS"_s,
         {{u"ATO_GRATUITO"_s, u"N"_s}, {u"DS_PD_STATUS_PEDIDO_EXT"_s, u"EM EXECUÇÃO CARTÓRIO"_s}});
    ASSERT_TRUE(run());
    EXPECT_EQ(stored(u"A"_s).field(u"ATO_GRATUITO"_s).toString(), u"S"_s);
}

// Accents must match the spelling in the table of kinds, which is not uniform: IMÓVEIS and PESSOA
// JURÍDICA need theirs, while TITULOS E DOCUMENTOS is known only without one.
TEST(ImportKinds, KindsAreRecognisedInAnyCaseButWithTheirAccents) {
    struct Case {
        const char* kind;
        const char* system; // nullptr: no import
    } cases[] = {{"IMÓVEIS", "RGI"},
                 {"imóveis", "RGI"},
                 {"Imóveis", "RGI"},
                 {"IMOVEIS", nullptr},
                 {"notas", "NOTAS"},
                 {"Protesto", "PROTESTO"},
                 {"titulos e documentos", "RTD"},
                 {"TÍTULOS E DOCUMENTOS", nullptr},
                 {"pessoa jurídica", "PJ"},
                 {"PESSOA JURIDICA", nullptr},
                 {"CASAMENTO", nullptr},
                 {"", nullptr}};
    for (const auto& c : cases) {
        const auto* kind = registers::findImportKind(QString::fromUtf8(c.kind));
        if (c.system == nullptr)
            EXPECT_EQ(kind, nullptr) << c.kind;
        else {
            // ASSERT rather than EXPECT, because the next line reads through the pointer.
            ASSERT_NE(kind, nullptr) << c.kind;
            EXPECT_STREQ(kind->system, c.system);
        }
    }
}

TEST(ImportKinds, PreconditionsReadTheirOwnSetting) {
    using registers::Precondition;
    // Rows that must fail have other settings filled in, so a precondition reading the wrong field
    // would hold and be noticed. LocalRtd needs an S: both N and an empty value fail.
    struct Case {
        Precondition precondition;
        registers::ImportSettings settings;
        bool holds;
    } cases[] = {
        {Precondition::PathRgi, {u"s:/rgi"_s, {}, {}, {}}, true},
        {Precondition::PathRgi, {{}, u"s:/notas"_s, u"s:/p"_s, u"S"_s}, false},
        {Precondition::PathNotas, {{}, u"s:/notas"_s, {}, {}}, true},
        {Precondition::PathNotas, {u"s:/rgi"_s, {}, {}, {}}, false},
        {Precondition::PathProtesto, {{}, {}, u"s:/p"_s, {}}, true},
        {Precondition::PathProtesto, {u"s:/rgi"_s, u"s:/n"_s, {}, u"S"_s}, false},
        {Precondition::LocalRtd, {{}, {}, {}, u"S"_s}, true},
        {Precondition::LocalRtd, {u"s:/rgi"_s, u"s:/n"_s, u"s:/p"_s, u"N"_s}, false},
        {Precondition::LocalRtd, {{}, {}, {}, {}}, false},
    };
    for (const auto& c : cases) {
        const registers::ImportKind kind{"X", "X", nullptr, c.precondition, "", nullptr, ""};
        EXPECT_EQ(registers::preconditionHolds(kind, c.settings), c.holds)
            << static_cast<int>(c.precondition);
    }
    // Every kind of the table names a system, an import and the columns its re-send reads.
    for (const auto& kind : registers::importKinds()) {
        EXPECT_NE(kind.import, nullptr) << kind.kind;
        EXPECT_STRNE(kind.colunasReenvio, "") << kind.kind;
        // Compares addresses, so two kinds of the same name would be caught: the lookup can return
        // just one of them.
        EXPECT_EQ(registers::findImportKind(QString::fromUtf8(kind.kind)), &kind) << kind.kind;
    }
}

} // namespace
