// The actions behind the requirement windows: raise, conclude and answer at the central, with
// what each records locally.

#include "requirements/actions.h"
#include "requirements/requirements_fixture.h"
#include "ui/case_name.h"

namespace requirements_test {
namespace {

using namespace Qt::StringLiterals;

class ActionsTest : public RequirementsTest {
protected:
    db::Dataset exigencias() { return requirements::abrirExigencias(local(), kCerp); }
};

// Follows one typed amount to the central and back: "1.234,56" goes out unchanged as nu_valor with
// fl_tp_financeiro "1", and the synchronisation stores it as 1234.56.
struct RaiseCase {
    const char* name;
    const char* valor;      // as typed
    const char* financeiro; // flag sent
    const char* stored;     // VALOR brought back
};

class Raising : public ActionsTest, public ::testing::WithParamInterface<RaiseCase> {};

TEST_P(Raising, SendsTheFlagTheDeadlineAndTheAmountAndBringsTheRequirementBack) {
    const RaiseCase& c = GetParam();
    // The central holds requirement 70 while the local tables are empty. The test runs no
    // synchronisation itself, so the rows found below came through CadastrarExigencia.
    iniciar(semente({exigencia(70, 1)}));
    // The date raised, 05/01/2017, is not among the parameters expected below. DT_EXIGENCIA still
    // matches it because the central's clock is held on the same day.
    const requirements::NovaExigencia nova{QDate(2017, 1, 5), QDate(2024, 3, 5),
                                           QString::fromUtf8(c.valor), u"JUNTAR CPF"_s};
    ASSERT_EQ(requirements::conferirExigencia(nova), requirements::CampoExigencia::Nenhum);
    ASSERT_TRUE(requirements::CadastrarExigencia(contexto(), kCerp, nova))
        << ui.messageTexts().join(u'|').toStdString();

    const auto sent = chamadas(u"marcarExigencia"_s);
    ASSERT_EQ(sent.size(), 1);
    // Comparing whole maps also catches a parameter too many. The deadline leaves year first,
    // while the amount keeps its comma.
    const QMap<QString, QString> expected{
        {u"id_cerp"_s, kCerp},
        {u"ds_exigencia"_s, u"JUNTAR CPF"_s},
        {u"dt_prazo_conclusao"_s, u"2024-03-05"_s},
        {u"fl_tp_financeiro"_s, QString::fromLatin1(c.financeiro)},
        {u"nu_valor"_s, QString::fromUtf8(c.valor)}};
    EXPECT_EQ(sent.front(), expected);
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_FALSE(ui.processingVisible());
    // value(0) gives an empty text when no window was shown, so the comparison fails instead of
    // reading past the end.
    EXPECT_EQ(ui.processingTexts().value(0), u"Conectando..."_s);

    // The central gave it the next identifier and number; the synchronisation brought it.
    const db::Dataset rows = tabela(u"SELECT * FROM EXIGENCIAS WHERE ID_EXIGENCIA = 71"_s);
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.field(u"NUMERO"_s).toInt(), 2);
    EXPECT_EQ(rows.field(u"DESCRICAO"_s).toString(), u"JUNTAR CPF"_s);
    EXPECT_EQ(rows.field(u"DT_EXIGENCIA"_s).toDate(), QDate(2017, 1, 5));
    EXPECT_EQ(rows.field(u"DT_PRAZO"_s).toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(rows.field(u"VALOR"_s).value<db::Decimal>().toString(),
              QString::fromLatin1(c.stored));
    // Requirement 70 came along with the new one, so the action reads the order's whole list and
    // not just what it raised.
    EXPECT_EQ(contar(u"EXIGENCIAS"_s), 2);
}

// A blank amount and a zero one both send flag 0 and come back as 0.00. In the last case the dot
// only groups thousands and the comma marks the cents.
INSTANTIATE_TEST_SUITE_P(Cases, Raising,
                         ::testing::Values(RaiseCase{"Zero", "0,00", "0", "0.00"},
                                           RaiseCase{"Empty", "", "0", "0.00"},
                                           RaiseCase{"Cents", "12,50", "1", "12.50"},
                                           RaiseCase{"Thousands", "1.234,56", "1", "1234.56"}),
                         CaseName{});

TEST_F(ActionsTest, ConcludingSetsTodayOverAnEarlierDateAndLaterSynchronisationsKeepIt) {
    iniciar(semente({exigencia(70, 3)}));
    sincronizar();
    // A conclusion already stored does not stop the action: 2016-12-24 must give way to the held
    // clock's day, 2017-01-05.
    local().execute(u"UPDATE EXIGENCIAS SET DT_CONCLUSAO = '2016-12-24'"_s);
    db::Dataset lista = exigencias();

    ASSERT_TRUE(requirements::ConcluirExigencia(contexto(), kCerp, lista));
    EXPECT_EQ(ui.messageTexts(), QStringList{u"EXIGÊNCIA CONCLUÍDA COM SUCESSO!"_s});
    // Read from the list the test passed in, so the action has to show the new date there as well
    // as store it.
    EXPECT_EQ(lista.field(u"DT_CONCLUSAO"_s).toDate(), QDate(2017, 1, 5));
    const auto sent = chamadas(u"cumprirExigencia"_s);
    ASSERT_EQ(sent.size(), 1);
    // The central is told the requirement's NUMERO, 3, and not its identifier, 70.
    EXPECT_EQ(sent.front(),
              (QMap<QString, QString>{{u"id_cerp"_s, kCerp}, {u"nu_exigencia"_s, u"3"_s}}));
    EXPECT_EQ(central_->requirements().front().value(u"dt_conclusao"_s).toString(),
              u"05/01/2017 14:35:20"_s);

    sincronizar();
    EXPECT_EQ(exigencias().field(u"DT_CONCLUSAO"_s).toDate(), QDate(2017, 1, 5));
}

TEST_F(ActionsTest, ConcludingWithNoRequirementListedOnlyWarns) {
    // An empty list ends the action before it reaches the central, so no request is made.
    iniciar(semente({}));
    db::Dataset lista = exigencias();
    EXPECT_FALSE(requirements::ConcluirExigencia(contexto(), kCerp, lista));
    EXPECT_EQ(ui.messageTexts(), QStringList{u"NENHUMA EXIGÊNCIA ENCONTRADA!"_s});
    EXPECT_TRUE(central_->requests().empty());
}

TEST_F(ActionsTest, AReplySavedAndReturnedInTheSameSecondIsStoredOnce) {
    // The question takes ORDEM 1, which is why the reply is expected with 2.
    iniciar(semente({exigencia(57, 1)},
                    {mensagem(1, u"04/01/2017 09:00:00"_s, u"QUAL DOCUMENTO?"_s, u"JOÃO"_s)}));
    sincronizar();
    const db::Dataset lista = exigencias();

    ASSERT_TRUE(requirements::conferirResposta(u"SEGUE O RG."_s));
    ASSERT_TRUE(requirements::ResponderMensagem(contexto(), kCerp, lista, u"SEGUE O RG."_s))
        << ui.messageTexts().join(u'|').toStdString();
    const auto sent = chamadas(u"responderExigencia"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.front(), (QMap<QString, QString>{{u"id_cerp"_s, kCerp},
                                                    {u"ds_resposta"_s, u"SEGUE O RG."_s},
                                                    {u"nu_exigencia"_s, u"1"_s}}));
    // CHAVE runs together the requirement's identifier, the day and the time: 57, 05012017 and
    // 143520. The reply gets the same key from the local clock as from the central's stamp, which
    // lets the second run find it.
    db::Dataset reply = tabela(u"SELECT * FROM MENSAGENS WHERE CHAVE = '5705012017143520'"_s);
    ASSERT_EQ(reply.rowCount(), 1);
    const int id = reply.field(u"ID_MENSAGEM"_s).toInt();
    EXPECT_EQ(reply.field(u"ORDEM"_s).toInt(), 2);
    EXPECT_EQ(reply.field(u"ID_EXIGENCIA"_s).toInt(), 57);
    EXPECT_EQ(reply.field(u"AUTOR"_s).toString(), kUsuario);
    EXPECT_EQ(reply.field(u"DT_MENSAGEM"_s).toDate(), QDate(2017, 1, 5));
    EXPECT_EQ(reply.field(u"HR_MENSAGEM"_s).toTime(), QTime(14, 35, 20));

    // The central returns it stamped 05/01/2017 14:35:20: the same row, not a second one.
    sincronizar();
    EXPECT_EQ(contar(u"MENSAGENS"_s), 2);
    reply = tabela(u"SELECT * FROM MENSAGENS WHERE CHAVE = '5705012017143520'"_s);
    ASSERT_EQ(reply.rowCount(), 1);
    EXPECT_EQ(reply.field(u"ID_MENSAGEM"_s).toInt(), id);
    EXPECT_EQ(reply.field(u"ORDEM"_s).toInt(), 2);
}

TEST_F(ActionsTest, AnEmptyReplyOnlyWarns) {
    // No central is started here: the check looks at the text alone, counts spaces and line ends
    // as empty, and shows its warning itself.
    EXPECT_FALSE(requirements::conferirResposta(u"  \n"_s));
    EXPECT_EQ(ui.messageTexts(), QStringList{u"INFORME DESCRIÇÃO DA MENSAGEM!"_s});
}

struct FailureCase {
    const char* name;
    const char* operation;
    // A plain function pointer, so the lambdas below cannot capture; they reach kCerp because it
    // is a namespace-scope constant.
    bool (*act)(const requirements::ContextoExigencias&, db::Dataset&);
};

class Failures : public ActionsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Failures, RollBackHideTheProcessingWindowAndWarn) {
    iniciar(semente({exigencia(57, 1)}));
    sincronizar();
    const QStringList before{tabela(u"SELECT COUNT(*) FROM MENSAGENS"_s).value(0, 0).toString(),
                             tabela(u"SELECT COUNT(*) FROM EXIGENCIAS"_s).value(0, 0).toString()};
    // Set only after the first synchronisation, which calls listarExigencia itself and would
    // already fail in the NewRequirementRaised case.
    central_sim::Misbehaviour bad;
    bad.faults.insert(QString::fromLatin1(GetParam().operation), u"FALHA NA CENTRAL"_s);
    central_->misbehave(bad);
    db::Dataset lista = exigencias();

    EXPECT_FALSE(GetParam().act(contexto(), lista));
    EXPECT_EQ(ui.messageTexts(), QStringList{u"ERRO: FALHA NA CENTRAL"_s});
    EXPECT_FALSE(ui.processingVisible());
    // Neither the open list nor a fresh read may show a conclusion, or the list would display a
    // date that was rolled back.
    EXPECT_TRUE(lista.field(u"DT_CONCLUSAO"_s).isNull());
    EXPECT_TRUE(exigencias().field(u"DT_CONCLUSAO"_s).isNull());
    EXPECT_EQ((QStringList{tabela(u"SELECT COUNT(*) FROM MENSAGENS"_s).value(0, 0).toString(),
                           tabela(u"SELECT COUNT(*) FROM EXIGENCIAS"_s).value(0, 0).toString()}),
              before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Failures,
    ::testing::Values(
        FailureCase{"Conclusion", "cumprirExigencia",
                    [](const requirements::ContextoExigencias& c, db::Dataset& lista) {
                        return requirements::ConcluirExigencia(c, kCerp, lista);
                    }},
        FailureCase{"Reply", "responderExigencia",
                    [](const requirements::ContextoExigencias& c, db::Dataset& lista) {
                        return requirements::ResponderMensagem(c, kCerp, lista, u"A"_s);
                    }},
        FailureCase{"NewRequirementRaised", "listarExigencia",
                    [](const requirements::ContextoExigencias& c, db::Dataset&) {
                        // marcarExigencia goes through here and the fault strikes the
                        // synchronisation after it. The rollback covers the local tables; the
                        // central has already accepted the requirement.
                        return requirements::CadastrarExigencia(
                            c, kCerp, {QDate(2017, 1, 5), QDate(2017, 2, 1), u"1,00"_s, u"B"_s});
                    }}),
    CaseName{});

} // namespace
} // namespace requirements_test
