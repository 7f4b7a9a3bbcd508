// The exact calls the requirement synchronisation and actions make to the central, and what
// each does when one of them fails, against the recording stand-in and a real local database.

#include "platform/error.h"
#include "requirements/actions.h"
#include "requirements/requirements_fixture.h"
#include "requirements/synchronisation.h"
#include "testkit/recording_central.h"
#include "ui/case_name.h"

namespace requirements_test {
namespace {

using namespace Qt::StringLiterals;

using central_test::kUser;
using testkit::CentralCall;
using Calls = std::vector<CentralCall>;

// The deadline is filled because a blank one is refused as an invalid date; the amount stays
// unset, which the synchronisation accepts.
central::Exigencia requirement(int id, int numero) {
    central::Exigencia record;
    record.set_id_exigencia(id);
    record.set_id_pedido(4501);
    record.set_nu_exigencia(numero);
    record.set_ds_exigencia(u"JUNTAR CPF"_s);
    record.set_dt_exigencia(u"04/01/2017"_s);
    record.set_dt_prazo_conclusao(u"20/01/2017"_s);
    return record;
}

// A message list as the central answers it: its first record is not a message.
central::ArrayOfExigenciaMensagem messages(const QString& stamp) {
    // Two records are made and only the second is filled: the synchronisation passes over the
    // first, so this list yields one stored message.
    central::ArrayOfExigenciaMensagem list(2);
    list[1].set_ds_mensagem(u"QUAL DOCUMENTO?"_s);
    list[1].set_ds_nome_origem(u"JOÃO"_s);
    list[1].set_dt_mensagem(stamp);
    return list;
}

// Names the office and the order only; the other filters of the operation stay unset.
CentralCall listed() {
    return testkit::recorded(central::ListarExigencia{.id_servico = kOffice, .id_cerp = kCerp},
                             kUser);
}

// The messages are asked for by the requirement's number, sent as text, and not by its identifier.
CentralCall messagesOf(int numero) {
    return testkit::recorded(
        central::ListarExigenciaMensagem{.id_cerp = kCerp, .nu_exigencia = QString::number(numero)},
        kUser);
}

class CentralCalls : public RequirementsTest {
protected:
    // Differs from contexto() in the source of its client: central.source() leads to the recorder,
    // so PARAMETROS plays no part and iniciar is not needed.
    requirements::ContextoExigencias gravado() {
        return {local(), account_, central.source(), kOffice, kUsuario};
    }
    // Passes the recorder directly. If a call fails, the error leaves this method before commit is
    // reached, so the test of a failing call opens its own transaction.
    void sincronizarGravado() {
        db::Transaction transaction(local());
        requirements::SincronizarExigencias(transaction, central, account_, kOffice, kCerp);
        transaction.commit();
    }
    // A requirement of kCerp already stored, as a synchronisation leaves it.
    db::Dataset guardada(int numero) {
        // The identifier is always 57, so that the requirement 57 answered in the ActionCalls
        // cases meets a row already stored.
        local().execute(u"INSERT INTO EXIGENCIAS (ID_EXI_KELVO, ID_EXIGENCIA, ID_CERP, NUMERO, "
                        "DT_EXIGENCIA) VALUES (GEN_ID(ID_EXI_KELVO, 1), 57, :CERP, :NUMERO, "
                        "'2017-01-04')"_s,
                        {{u"CERP"_s, kCerp}, {u"NUMERO"_s, numero}});
        return requirements::abrirExigencias(local(), kCerp);
    }

    // Shares its name with the namespace. `central::` still means the namespace, since a name
    // before :: is looked up among namespaces and types, not among members holding values.
    testkit::RecordingCentral central;
};

TEST_F(CentralCalls, SynchronisationAsksForTheRequirementsThenEachOnesMessages) {
    central.answer(u"listarExigencia"_s,
                   central::ArrayOfExigencia{requirement(70, 3), requirement(71, 5)});
    // One answer for two message calls. A message of requirement 71 would have a key of its own,
    // so the count of 1 below shows that the answer served one call and the other got no messages.
    central.answer(u"listarExigenciaMensagem"_s, messages(u"04/01/2017 09:00:00"_s));
    sincronizarGravado();

    EXPECT_EQ(central.calls(), (Calls{listed(), messagesOf(3), messagesOf(5)}));
    EXPECT_EQ(contar(u"EXIGENCIAS"_s), 2);
    EXPECT_EQ(contar(u"MENSAGENS"_s), 1);
}

TEST_F(CentralCalls, SynchronisationOfAnOrderWithoutRequirementsAsksOnce) {
    // With no answer prepared the recorder returns an empty list, and without a requirement there
    // are no messages to ask for.
    sincronizarGravado();
    EXPECT_EQ(central.calls(), Calls{listed()});
    EXPECT_EQ(contar(u"EXIGENCIAS"_s), 0);
}

TEST_F(CentralCalls, ASynchronisationStopsAtTheFailedCallAndRaisesItsError) {
    central.answer(
        u"listarExigencia"_s,
        central::ArrayOfExigencia{requirement(70, 3), requirement(71, 5), requirement(72, 6)});
    // The 2 makes the second message call fail: number 3 is read, number 5 fails and number 6 is
    // never asked for.
    central.fail(u"listarExigenciaMensagem"_s, u"FALHA NA CENTRAL"_s, 2);
    // The caller owns the transaction: SincronizarExigencias raises its error and leaves the
    // rollback below to whoever began it.
    db::Transaction transaction(local());
    try {
        requirements::SincronizarExigencias(transaction, central, account_, kOffice, kCerp);
        ADD_FAILURE() << "the failure was not raised";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.kind(), platform::ErrorKind::CentralFault);
        EXPECT_EQ(e.text(), u"FALHA NA CENTRAL"_s);
    }
    transaction.rollback();
    EXPECT_EQ(central.calls(), (Calls{listed(), messagesOf(3), messagesOf(5)}));
}

struct ActionCase {
    const char* name;
    bool (*act)(const requirements::ContextoExigencias&, db::Dataset& lista);
    // What the central hears, after the stored requirement number 3 was listed.
    std::vector<CentralCall> calls;
};

class ActionCalls : public CentralCalls, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActionCalls, EachActionBuildsOneClientAndMakesExactlyItsCalls) {
    db::Dataset lista = guardada(3);
    // Used only by the actions that synchronise; concluding and replying never ask for the list.
    central.answer(u"listarExigencia"_s, central::ArrayOfExigencia{requirement(57, 3)});

    EXPECT_TRUE(GetParam().act(gravado(), lista)) << ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(central.calls(), GetParam().calls);
    // Raising makes three calls, marking, listing and reading messages, and all of them share one
    // client.
    EXPECT_EQ(central.clientsBuilt(), 1);
    EXPECT_FALSE(ui.processingVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionCalls,
    ::testing::Values(
        ActionCase{
            "Conclusion",
            [](const requirements::ContextoExigencias& c, db::Dataset& lista) {
                return requirements::ConcluirExigencia(c, kCerp, lista);
            },
            {testkit::recorded(central::CumprirExigencia{.id_cerp = kCerp, .nu_exigencia = u"3"_s},
                               kUser)}},
        ActionCase{"Reply",
                   [](const requirements::ContextoExigencias& c, db::Dataset& lista) {
                       return requirements::ResponderMensagem(c, kCerp, lista, u"SEGUE O RG."_s);
                   },
                   {testkit::recorded(central::ResponderExigencia{.id_cerp = kCerp,
                                                                  .ds_resposta = u"SEGUE O RG."_s,
                                                                  .nu_exigencia = u"3"_s},
                                      kUser)}},
        ActionCase{
            "NewRequirementRaised",
            [](const requirements::ContextoExigencias& c, db::Dataset&) {
                // The first date is not sent. The deadline goes as 2024-03-05, and the amount goes
                // as typed with flag 1 because it is above zero.
                return requirements::CadastrarExigencia(
                    c, kCerp,
                    {QDate(2017, 1, 5), QDate(2024, 3, 5), u"1.234,56"_s, u"JUNTAR CPF"_s});
            },
            {testkit::recorded(central::MarcarExigencia{.id_cerp = kCerp,
                                                        .ds_exigencia = u"JUNTAR CPF"_s,
                                                        .dt_prazo_conclusao = u"2024-03-05"_s,
                                                        .fl_tp_financeiro = u"1"_s,
                                                        .nu_valor = u"1.234,56"_s},
                               kUser),
             listed(), messagesOf(3)}},
        ActionCase{"OrderSynchronised",
                   [](const requirements::ContextoExigencias& c, db::Dataset&) {
                       return requirements::SincronizarExigenciasDoPedido(c, kCerp);
                   },
                   {listed(), messagesOf(3)}}),
    CaseName{});

TEST_F(CentralCalls, ARefusedNewRequirementIsNotSynchronisedAndNothingIsKept) {
    central.fail(u"marcarExigencia"_s, u"PRAZO INVÁLIDO"_s);
    // The deadline lies four days before the date raised and is still sent as given, which leaves
    // the refusal to the central.
    EXPECT_FALSE(requirements::CadastrarExigencia(
        gravado(), kCerp, {QDate(2017, 1, 5), QDate(2017, 1, 1), {}, u"JUNTAR CPF"_s}));
    // The blank amount gives flag 0 and leaves nu_valor unset. No listarExigencia follows, since
    // the synchronisation begins only once the central has accepted the requirement.
    EXPECT_EQ(central.calls(), Calls{testkit::recorded(
                                   central::MarcarExigencia{.id_cerp = kCerp,
                                                            .ds_exigencia = u"JUNTAR CPF"_s,
                                                            .dt_prazo_conclusao = u"2017-01-01"_s,
                                                            .fl_tp_financeiro = u"0"_s},
                                   kUser)});
    EXPECT_EQ(ui.messageTexts(), QStringList{u"ERRO: PRAZO INVÁLIDO"_s});
    EXPECT_EQ(contar(u"EXIGENCIAS"_s), 0);
}

TEST_F(CentralCalls, AnUnreachableCentralStopsAnActionBeforeAnyCall) {
    // A stored row is needed: with an empty list the action would end at its own warning and never
    // try to connect.
    db::Dataset lista = guardada(3);
    central.failConnecting(u"Não foi possível conectar"_s);
    EXPECT_FALSE(requirements::ConcluirExigencia(gravado(), kCerp, lista));
    EXPECT_TRUE(central.calls().empty());
    EXPECT_EQ(ui.messageTexts(), QStringList{u"ERRO: Não foi possível conectar"_s});
    EXPECT_TRUE(requirements::abrirExigencias(local(), kCerp).field(u"DT_CONCLUSAO"_s).isNull());
    EXPECT_FALSE(ui.processingVisible());
}

} // namespace
} // namespace requirements_test
