/*
 * Drives the central's SOAP client over HTTPS against a simulated central and checks what is sent,
 * what comes back and how each kind of failure is reported. The usual path is to start the
 * simulator, build a client, set the security header, make a call and then look at the requests or
 * connections the simulator counted. The header is spent by one call, so it is set again before
 * the next. Tests change the simulator's behaviour with misbehave(), and pass it an empty value to
 * get normal answers back.
 */
#include "central/envelope.h"
#include "central/listing_request.h"
#include "central_fixture.h"
#include "platform/installation_settings.h"
#include "platform/scripted_interaction.h"
#include "testkit/raised.h"

#include <QFile>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace central_test {
namespace {

using namespace Qt::StringLiterals;

// The kind stays empty when nothing was thrown, so comparing it with an expected ErrorKind fails
// as well.
struct Failed {
    std::optional<platform::ErrorKind> kind;
    QString text;
};

// The kind and text of the error of a call that must fail.
template <class Call> Failed failed(Call call) {
    // Only platform::Error is turned into a result. Any other exception leaves this function and
    // is reported by GoogleTest as a failure of the test.
    try {
        call();
    } catch (const platform::Error& error) {
        return {error.kind(), error.text()};
    }
    // ADD_FAILURE records the failure without ending the test, so a result still has to be
    // returned.
    ADD_FAILURE() << "the call did not fail";
    return {};
}

// The error text of a call that must fail.
template <class Call> QString failure(Call call) {
    // A call that unexpectedly succeeds is already reported by failed(), so callers that only need
    // the call to fail may ignore the text.
    return failed(call).text;
}

// The common probe of these tests: the simulator answers it with two entries, so a size of 2 shows
// that a call went through.
central::ArrayOfPropriedadeDominio statuses(central::CentralClient& client) {
    return client.listarPropriedade({.propriedade = u"LISTAR_STATUS_PEDIDO"_s});
}

// Starts the simulator with its default certificate before each test. Tests that need another
// certificate derive from CentralTest instead and start it themselves.
class TransportTest : public CentralTest {
protected:
    void SetUp() override {
        CentralTest::SetUp();
        startCentral();
    }
};

TEST_F(TransportTest, SendsTheEnvelopeToTheEndpointOfTheWsdl) {
    const auto service = client();
    account_.SetSecurityHeader(*service);
    const central::ArrayOfPropriedadeDominio list = statuses(*service);
    // An ASSERT, because the next lines index the list and must not run on a shorter one.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].id_dominio(), 2);
    EXPECT_EQ(list[1].vl_dominio(), u"ATO GRATUITO"_s);

    // The expected body is built separately from the same credentials and compared whole, so any
    // change in the envelope's text, even in its spacing, shows here.
    central::Security security;
    security.UsernameToken.Username = kUser;
    security.UsernameToken.Password = kPassword;
    const central::ListarPropriedade asked{.propriedade = u"LISTAR_STATUS_PEDIDO"_s};
    const auto requests = central_->requests();
    // The client has also fetched its service description by now, but the simulator's list holds
    // only the calls to operations.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, u"/Public/Service.svc"_s);
    EXPECT_EQ(requests[0].contentType, u"text/xml; charset=utf-8"_s);
    // The inner quotes belong to the header value: SOAP 1.1 sends the action as a quoted string.
    EXPECT_EQ(requests[0].soapAction, u"\"http://tempuri.org/IService/listarPropriedade\""_s);
    EXPECT_EQ(requests[0].body, central::writeRequest(asked.operation, asked.texts(), &security));
}

TEST_F(TransportTest, TheSecurityHeaderGoesWithOneCallOnly) {
    const auto service = client();
    account_.SetSecurityHeader(*service);
    EXPECT_EQ(statuses(*service).size(), 2u);
    // The header is gone as soon as the call returns. The second call still reaches the simulator,
    // which is why two requests are counted, and it is the simulator that refuses it.
    EXPECT_EQ(service->outgoingHeader(), nullptr);
    EXPECT_EQ(failure([&] { statuses(*service); }), u"Cabeçalho de segurança ausente."_s);
    const auto requests = central_->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].body.contains("<Password>abcde</Password>"));
    EXPECT_FALSE(requests[1].body.contains("Security"));

    // A failed call drops its header too.
    account_.SetSecurityHeader(*service);
    central_sim::Misbehaviour bad;
    bad.httpStatus = 503;
    central_->misbehave(bad);
    failure([&] { statuses(*service); });
    EXPECT_EQ(service->outgoingHeader(), nullptr);
}

// One connection (and one TLS handshake) per client for its service description and all its
// calls; another client opens its own.
TEST_F(TransportTest, AClientKeepsItsConnectionAcrossItsCalls) {
    const auto service = client();
    for (int call = 0; call < 3; ++call) {
        account_.SetSecurityHeader(*service);
        EXPECT_EQ(statuses(*service).size(), 2u);
    }
    // The service description and three calls have gone over a single connection.
    EXPECT_EQ(central_->connections(), 1);

    // A failed call (an HTTP error with its body unread) does not cost the connection either.
    central_sim::Misbehaviour bad;
    bad.httpStatus = 503;
    central_->misbehave(bad);
    account_.SetSecurityHeader(*service);
    failure([&] { statuses(*service); });
    // Back to normal answers, so that the next call can show the connection still works after the
    // 503.
    central_->misbehave({});
    account_.SetSecurityHeader(*service);
    EXPECT_EQ(statuses(*service).size(), 2u);
    EXPECT_EQ(central_->connections(), 1);

    const auto other = client();
    account_.SetSecurityHeader(*other);
    EXPECT_EQ(statuses(*other).size(), 2u);
    // One connection from the first client plus one from the second; the simulator's count is a
    // running total.
    EXPECT_EQ(central_->connections(), 2);
}

// The person cancels a call that the central accepted and never answers: the call ends with the
// cancel, so does every further call until the processing window closes, and the next run
// connects afresh (the cancelled call's connection is dropped, its answer never read).
TEST_F(TransportTest, ACancelledWaitEndsTheCallAndTheRestOfTheRun) {
    const auto service = client();
    account_.SetSecurityHeader(*service);
    EXPECT_EQ(statuses(*service).size(), 2u);
    central_sim::Misbehaviour hang;
    // Zero calls are let through before the simulator goes down, so the very next one hangs
    // instead of being answered.
    hang.callsBeforeDown = 0;
    hang.stallWhenDown = true;
    central_->misbehave(hang);

    platform::ScriptedInteraction person;
    // Declared after the interaction it refers to, so it is destroyed first and never outlives it.
    const platform::ScopedInteraction seam(person);
    person.processing(true, u"Conectando..."_s);
    // The cancel has to be arranged beforehand, because the call below blocks this thread until it
    // ends.
    person.cancelNextWait();
    account_.SetSecurityHeader(*service);
    const Failed cancelled = failed([&] { statuses(*service); });
    EXPECT_EQ(cancelled.kind, platform::ErrorKind::Cancelled);
    EXPECT_EQ(cancelled.text, platform::waitCancelledText());
    // The call ended at the first check for a cancel and did not go on waiting.
    EXPECT_EQ(person.waitChecks(), 1);
    // Counted after the cancelled call, so an unchanged number below proves that the next call
    // failed without sending anything.
    const std::size_t sent = central_->requests().size();
    account_.SetSecurityHeader(*service);
    EXPECT_EQ(failure([&] { statuses(*service); }), platform::waitCancelledText());
    EXPECT_EQ(central_->requests().size(), sent);

    // Closing the processing window ends the cancelled state. Without this the following call
    // would fail like the one before it, however well the simulator behaved.
    person.processing(false, {});
    central_->misbehave({});
    account_.SetSecurityHeader(*service);
    EXPECT_EQ(statuses(*service).size(), 2u);
    // The first connection served the opening call and the cancelled one; the second was opened
    // for this last call.
    EXPECT_EQ(central_->connections(), 2);
}

TEST_F(TransportTest, WrongCredentialsAreRefusedWithTheFaultText) {
    const auto service = client();
    // The right user with a wrong password: the call reaches the central, and the text of its
    // fault comes back unchanged as the error's text.
    central::CentralAccount(kUser, u"wrong"_s).SetSecurityHeader(*service);
    const Failed refused = failed([&] { statuses(*service); });
    EXPECT_EQ(refused.kind, platform::ErrorKind::CentralFault);
    EXPECT_EQ(refused.text, u"Usuário ou senha inválidos."_s);
}

TEST_F(TransportTest, StatusesOfThreeHundredOrMoreOtherThan500Fail) {
    using enum platform::ErrorKind;
    // The clerk's sentence first, the server's own words after it for IT.
    const struct {
        int status;
        platform::ErrorKind kind;
        const char* text;
    } cases[] = {
        {404, CentralHttpStatus,
         "O endereço da central não existe no servidor (HTTP 404).\r\rDetalhe técnico: Not "
         "Found (404)"},
        {503, CentralHttpStatus,
         "A central está fora do ar ou em manutenção (HTTP 503).\r\rDetalhe técnico: Service "
         "Unavailable (503)"},
        {403, CentralHttpStatus, "A central recusou o acesso (HTTP 403)."},
        {302, CentralHttpStatus,
         "A central mandou a conexão para outro endereço, que o sistema não segue (HTTP 302)."},
        {500, UnreadableAnswer, ""}}; // a 500 carries a fault: its body is read
    // One client goes through all the cases, so each one also shows that the failure before it
    // left the client usable.
    const auto service = client();
    for (const auto& c : cases) {
        central_sim::Misbehaviour bad;
        bad.httpStatus = c.status;
        central_->misbehave(bad);
        account_.SetSecurityHeader(*service);
        const Failed failure = failed([&] { statuses(*service); });
        EXPECT_EQ(failure.kind, c.kind) << c.status;
        // Only part of the text is compared: the 403 and 302 entries, for instance, give the
        // clerk's sentence without the technical detail.
        EXPECT_TRUE(failure.text.contains(QString::fromUtf8(c.text))) << c.status;
    }
}

TEST_F(TransportTest, FaultsAndUnreadableAnswersFailTheCall) {
    const auto service = client();
    central_sim::Misbehaviour bad;
    // Faults are keyed by operation name, so only marcarStatus is refused while this is in force.
    bad.faults.insert(u"marcarStatus"_s, u"Status inválido para o pedido."_s);
    central_->misbehave(bad);
    account_.SetSecurityHeader(*service);
    const Failed fault =
        failed([&] { service->marcarStatus({.id_cerp = kCerp, .ds_status = u"X"_s}); });
    EXPECT_EQ(fault.kind, platform::ErrorKind::CentralFault);
    EXPECT_EQ(fault.text, u"Status inválido para o pedido."_s);
    account_.SetSecurityHeader(*service);
    EXPECT_EQ(statuses(*service).size(), 2u); // the other operations still answer

    // The unary plus turns each lambda into a plain function pointer. Two lambdas have two
    // different types, and the braced list needs a single one.
    for (auto make : {+[](central_sim::Misbehaviour& m) { m.notXml = true; },
                      +[](central_sim::Misbehaviour& m) { m.truncated = true; }}) {
        // A new value on each round, so the truncated case does not also carry the notXml flag of
        // the round before.
        central_sim::Misbehaviour broken;
        make(broken);
        central_->misbehave(broken);
        account_.SetSecurityHeader(*service);
        EXPECT_EQ(failed([&] { statuses(*service); }).kind, platform::ErrorKind::UnreadableAnswer);
    }
}

TEST_F(TransportTest, AnAnswerThatNeverComesIsAbandoned) {
    central::SoapComponent component;
    // One second of silence is allowed against a delay of thirty, so the call gives up long before
    // an answer could start. The error text quotes this limit.
    component.stallTimeout = std::chrono::seconds(1);
    const auto service = client(&component);
    central_sim::Misbehaviour slow;
    slow.delay = std::chrono::seconds(30);
    central_->misbehave(slow);
    account_.SetSecurityHeader(*service);
    const Failed stalled = failed([&] { statuses(*service); });
    EXPECT_EQ(stalled.kind, platform::ErrorKind::CentralTransport);
    EXPECT_EQ(stalled.text, u"A central não respondeu: nada recebido em 1 s"_s);
}

TEST_F(TransportTest, AnAnswerAboveTheLimitIsRefused) {
    central::SoapComponent component;
    // 64 * 1024 is the 65536 that the error text must name; both have to change together.
    component.maxResponseBytes = 64 * 1024;
    const auto service = client(&component);
    central_sim::Misbehaviour large;
    large.largeListing = 1000;
    central_->misbehave(large);
    account_.SetSecurityHeader(*service);
    // The listing is used here because its answer grows with largeListing: a thousand orders
    // exceed the limit.
    const Failed tooLarge = failed([&] { service->listarPedidos({.id_servico = kOffice}); });
    EXPECT_EQ(tooLarge.kind, platform::ErrorKind::CentralTransport);
    EXPECT_TRUE(tooLarge.text.contains(u"65536 bytes"_s));
}

TEST_F(TransportTest, ALargeListingIsReadWholeAsItArrives) {
    central_sim::Misbehaviour large;
    large.largeListing = 3000; // several megabytes, many pieces off the wire
    central_->misbehave(large);
    const auto service = client();
    account_.SetSecurityHeader(*service);
    const central::ArrayOfPedido orders = service->listarPedidos({.id_servico = kOffice});
    ASSERT_EQ(orders.size(), 3000u);
    for (std::size_t i = 0; i < orders.size(); ++i) {
        // The numbers run without gaps from 900000 to 902999, so an order lost, repeated or out of
        // place at the seam between two pieces is noticed.
        ASSERT_EQ(orders[i].nu_pedido(), 900000 + static_cast<qint64>(i));
        // The accented letters take two bytes each in UTF-8, so a character split between two
        // pieces and decoded separately would show up here.
        ASSERT_EQ(orders[i].nm_busca(), u"JOSÉ DA CONCEIÇÃO"_s);
    }
}

TEST_F(TransportTest, AMissingServiceOrPortFailsTheCall) {
    // Each check builds its own client after changing the simulator, so the altered service
    // description is the one it reads. The error must name the service or port that was looked
    // for, not the one the description offered.
    const auto check = [&](const char* service, const char* port, const char* text) {
        central_sim::Misbehaviour bad;
        bad.wsdlService = QString::fromLatin1(service);
        bad.wsdlPort = QString::fromLatin1(port);
        central_->misbehave(bad);
        // The trailing underscore keeps the variable from hiding the fixture's client() in its own
        // initialiser.
        const auto client_ = client();
        account_.SetSecurityHeader(*client_);
        const Failed unreadable = failed([&] { statuses(*client_); });
        EXPECT_EQ(unreadable.kind, platform::ErrorKind::UnreadableAnswer);
        EXPECT_TRUE(unreadable.text.contains(QString::fromUtf8(text)));
    };
    // First a wrong service with the right port, then the right service with a wrong port, so that
    // each lookup fails by itself.
    check("Servico", "CustomAuthenticationEndpoint", "serviço \"Service\"");
    check("Service", "BasicHttpBinding_IService", "porta \"CustomAuthenticationEndpoint\"");
    // Both failures come from reading the description, before any operation is sent.
    EXPECT_TRUE(central_->requests().empty());
}

TEST_F(TransportTest, AddressesAndModes) {
    // An empty address means production: its WSDL, or its endpoint without one.
    for (bool useWsdl : {true, false}) {
        // The fixture's settings lead the production address to the simulator, which is why the
        // calls succeed without an address being given.
        const auto service = central::GetCentralService(useWsdl, QString(), nullptr, settings());
        account_.SetSecurityHeader(*service);
        EXPECT_EQ(statuses(*service).size(), 2u);
    }
    // An address typed by hand is used unchanged.
    const auto service = central::GetCentralService(
        false, u"https://%1/public/service.svc"_s.arg(central_->host()), nullptr, settings());
    account_.SetSecurityHeader(*service);
    EXPECT_EQ(statuses(*service).size(), 2u);
    const auto requests = central_->requests();
    // Two requests from the loop and one to the typed address, in that order; the indexes below
    // rely on it.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, u"/Public/Service.svc"_s);
    // The typed path is in small letters, unlike the endpoint's own, so any normalising of the
    // address would be visible.
    EXPECT_EQ(requests[2].path, u"/public/service.svc"_s);

    // The exact letter case is part of what is checked: the production description uses a
    // lower-case path and "?wsdl", the other one capitals and "?Wsdl".
    EXPECT_EQ(central::productionWsdlAddress({u"prod.example"_s, u"hom.example"_s, {}, {}}),
              u"https://prod.example/public/service.svc?wsdl"_s);
    EXPECT_EQ(central::homologationWsdlAddress({u"prod.example"_s, u"hom.example"_s, {}, {}}),
              u"https://hom.example/Public/Service.svc?Wsdl"_s);
    EXPECT_EQ(central::productionEndpointAddress({{}, {}, u"ws.example"_s, {}}),
              u"https://ws.example/Public/Service.svc"_s);
}

TEST_F(TransportTest, OnlyHttpsIsSpoken) {
    // The address is that of the running simulator and only the scheme is wrong, so the refusal
    // cannot be put down to an unreachable host.
    const auto service = central::GetCentralService(
        false, u"http://%1/Public/Service.svc"_s.arg(central_->host()), nullptr, settings());
    account_.SetSecurityHeader(*service);
    const Failed refused = failed([&] { statuses(*service); });
    EXPECT_EQ(refused.kind, platform::ErrorKind::CentralTransport);
    EXPECT_TRUE(
        refused.text.startsWith(u"O endereço da central não é HTTPS.\r\rDetalhe técnico: "_s));
    EXPECT_TRUE(central_->requests().empty());
}

TEST_F(TransportTest, EveryOperationIsCallable) {
    const auto service = client();
    // The security header lasts for one call, so this wrapper sets it anew before each operation
    // and hands back the operation's result.
    const auto call = [&](auto operation) {
        account_.SetSecurityHeader(*service);
        return operation();
    };
    const auto orders = call([&] {
        return service->listarPedidos({.id_servico = kOffice,
                                       .dt_pedido_ini = u"2017-05-01"_s,
                                       .dt_pedido_fin = u"2017-05-31"_s});
    });
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].nm_busca(), u"JOSÉ DA CONCEIÇÃO"_s);
    EXPECT_EQ(orders[0].dt_pedido()->toString(u"dd/MM/yyyy HH:mm"_s), u"10/05/2017 11:30"_s);
    // The central's empty date, 1900-01-01T00:00:00, becomes 21:00 of the day before at UTC-3.
    EXPECT_EQ(orders[0].dt_ato()->date(), QDate(1899, 12, 31));
    // 8731 units at scale 2, that is 87.31.
    EXPECT_EQ(orders[0].nu_valor_total(), db::Decimal(8731, 2));

    call([&] {
        return service->marcarStatus({.id_cerp = kCerp, .ds_status = u"EM EXECUÇÃO CARTÓRIO"_s});
    });
    // The change is looked up in the simulator's own data, which shows that the status was stored
    // and not merely accepted.
    EXPECT_EQ(central_->orders()[0].value(u"ds_pd_status_pedido_ext"_s).toString(),
              u"EM EXECUÇÃO CARTÓRIO"_s);

    // From here the steps build on one another: the order already has one requirement, so the new
    // one gets number 2, and it is then answered, fulfilled and listed under that number.
    const auto raised = call([&] {
        return service->marcarExigencia({.id_cerp = kCerp,
                                         .ds_exigencia = u"JUNTAR RG"_s,
                                         .dt_prazo_conclusao = u"2017-06-01"_s,
                                         .fl_tp_financeiro = u"N"_s,
                                         .nu_valor = u"0"_s});
    });
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].nu_exigencia(), 2);
    call([&] {
        return service->responderExigencia(
            {.id_cerp = kCerp, .ds_resposta = u"SEGUE RG"_s, .nu_exigencia = u"2"_s});
    });
    call([&] { return service->cumprirExigencia({.id_cerp = kCerp, .nu_exigencia = u"2"_s}); });
    const auto requirements =
        call([&] { return service->listarExigencia({.id_servico = kOffice, .id_cerp = kCerp}); });
    ASSERT_EQ(requirements.size(), 2u);
    EXPECT_EQ(requirements[1].ds_exigencia(), u"JUNTAR RG"_s);
    // Filled in by the cumprirExigencia call above; listing before it would not test the
    // conclusion date.
    EXPECT_FALSE(requirements[1].dt_conclusao().isEmpty());
    const auto messages = call([&] {
        return service->listarExigenciaMensagem({.id_cerp = kCerp, .nu_exigencia = u"2"_s});
    });
    // The answer opens with the requirement itself, then the reply.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].ds_mensagem(), u"JUNTAR RG"_s);
    EXPECT_EQ(messages[1].ds_mensagem(), u"SEGUE RG"_s);
    EXPECT_TRUE(messages[1].fl_mensagem_lida_Specified());

    // An empty list is a valid answer here and must not be treated as a failure.
    EXPECT_TRUE(call([&] { return service->listarRepasses({.id_servico = kOffice}); }).empty());
    EXPECT_EQ(call([&] {
                  return service->marcarPedidoCartorio(
                      {.id_servico = kOffice, .id_cerp = kCerp, .cd_origem = u"X"_s});
              }).size(),
              1u);
    const auto generated = call([&] { return service->gerarPedido({.id_servico = kOffice}); });
    ASSERT_EQ(generated.size(), 1u);
    EXPECT_EQ(generated[0].id_cerp().size(), 36);
    // One request for each of the ten operations called above; adding a call to this test changes
    // the number.
    EXPECT_EQ(central_->requests().size(), 10u);
}

TEST_F(TransportTest, TheListingComponentSendsTheRewriteAndKeepsItMasked) {
    // Declared before the component whose hook refers to it, so the directory is still there for
    // as long as the hook can run.
    const testkit::TempDir folder;
    central::SoapComponent listing;
    // The hook receives the envelope about to be sent and returns the one that is sent in its
    // place. It also leaves a copy in the folder, which is read back below.
    listing.beforeExecute = [&](const QByteArray& request) {
        return central::listingBeforeExecute(request, folder.path());
    };
    const auto service = client(&listing);
    account_.SetSecurityHeader(*service);
    // A CERP search text with "string" in it goes out as "arr:string".
    EXPECT_TRUE(service->listarPedidos({.id_servico = kOffice, .id_cerp = u"string"_s}).empty());
    // The body as the simulator received it, hence after the rewrite.
    const QByteArray sent = central_->requests().at(0).body;
    EXPECT_TRUE(
        sent.contains("xmlns:arr=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\""));
    EXPECT_TRUE(sent.contains("<id_cerp>arr:string</id_cerp>"));
    QFile file(folder.filePath(u"EnviarRequest.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_FALSE(written.contains(kPassword.toUtf8()));
    // The file must equal the rewritten request with its password masked, so a copy taken before
    // the rewrite would fail.
    EXPECT_EQ(written, central::maskPassword(sent));
    // Qt reports the current user's rights in addition to the owner's. Those bits are removed so
    // that the comparison covers the owner, the group and the others only.
    EXPECT_EQ(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(TestCertificates, PrivateKeysAreForTheOwnerAlone) {
    for (const char* key : {"server.key", "expired.key", "otherhost.key", "untrusted.key"})
        EXPECT_FALSE(platform::openToOthers(certificate(key))) << key;
    // The authority's certificate is readable by others, which shows that the limit on the keys is
    // set for them and is not just the default for new files.
    EXPECT_EQ(QFile::permissions(certificate("ca.pem")) & QFileDevice::ReadOther,
              QFileDevice::ReadOther);
}

// The base name selects the certificate the simulator starts with and also names the test case.
// The text is the complete error text, compared for equality.
struct BadCertificate {
    const char* base;
    const char* text;
};

// Built on CentralTest, since TransportTest would already have started the simulator with its
// default certificate.
class CertificateTest : public CentralTest, public ::testing::WithParamInterface<BadCertificate> {};

TEST_P(CertificateTest, FailsTheCall) {
    startCentral(GetParam().base);
    const auto service = client();
    account_.SetSecurityHeader(*service);
    const Failed refused = failed([&] { statuses(*service); });
    EXPECT_EQ(refused.kind, platform::ErrorKind::CentralTransport);
    EXPECT_EQ(refused.text.toStdString(), GetParam().text);
    // The handshake is abandoned, so neither the request nor the password in its header reaches
    // the server.
    EXPECT_TRUE(central_->requests().empty());
}

// The closing lambda names each case after its base, as in FailsTheCall/expired. GoogleTest
// accepts only letters, digits and underscores there, so a new base name must keep to them.
INSTANTIATE_TEST_SUITE_P(
    Cases, CertificateTest,
    ::testing::Values(
        BadCertificate{"expired", "O certificado da central está vencido.\r\rDetalhe técnico: "
                                  "SSL certificate problem: certificate has expired"},
        BadCertificate{"otherhost", "O certificado da central pertence a outro servidor.\r\r"
                                    "Detalhe técnico: SSL: no alternative certificate subject "
                                    "name matches target host name '127.0.0.1'"},
        BadCertificate{"untrusted", "O certificado da central não foi emitido por uma autoridade "
                                    "confiável.\r\rDetalhe técnico: SSL certificate problem: "
                                    "unable to get local issuer certificate"}),
    [](const auto& test) { return std::string(test.param.base); });

// Servers that never get to answer: the clerk reads what happened, the IT person the detail.
TEST(TransportFailure, EachIsItsOwnSentence) {
    QTcpServer stalled; // accepts connections in the kernel and never says a word
    ASSERT_TRUE(stalled.listen(QHostAddress::LocalHost));
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // Read before close(), because a server that no longer listens reports port 0. Nothing listens
    // on the number afterwards, so connecting to it is refused.
    const quint16 refusedPort = closed.serverPort();
    closed.close();

    // The second address relies on the top-level domain "invalid", which is reserved and never
    // resolves.
    const struct {
        QString url;
        const char* text;
    } cases[] = {
        {u"https://127.0.0.1:%1/Public/Service.svc"_s.arg(refusedPort),
         "A central recusou a conexão.\r\rDetalhe técnico: Failed to connect to 127.0.0.1 port"},
        {u"https://central.invalid/Public/Service.svc"_s,
         "O endereço da central não foi encontrado.\r\rDetalhe técnico: Could not resolve host: "
         "central.invalid"},
        {u"https://127.0.0.1:%1/Public/Service.svc"_s.arg(stalled.serverPort()),
         "A central não respondeu: nada recebido em 1 s"},
    };
    for (const auto& c : cases) {
        central::SoapComponent component;
        // Keeps the silent server's case to about a second, and is the "1 s" in its expected text.
        component.stallTimeout = std::chrono::seconds(1);
        // Without a service description each address is contacted directly as the endpoint.
        // Default settings are enough, since no case gets as far as checking a certificate.
        const auto service = central::GetCentralService(false, c.url, &component, {});
        central::CentralAccount(kUser, kPassword).SetSecurityHeader(*service);
        const auto [kind, text] = failed([&] { statuses(*service); });
        EXPECT_EQ(kind, platform::ErrorKind::CentralTransport) << c.url.toStdString();
        // Only the start is compared, because the rest of the detail varies, as with the port
        // number of the refused connection.
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.text)))
            << c.url.toStdString() << " gave " << text.toStdString();
    }
}

TEST_F(CentralTest, TheSystemStoreDoesNotTrustTheTestAuthority) {
    startCentral();
    central::CentralSettings system = settings();
    // Without a file of its own the connection falls back on the system's authorities. The
    // simulator and its certificate are the ones other tests accept, so the missing file alone
    // makes this call fail.
    system.caFile.clear();
    const auto service = central::GetCentralService(true, wsdlAddress(), nullptr, system);
    account_.SetSecurityHeader(*service);
    EXPECT_EQ(failed([&] { statuses(*service); }).kind, platform::ErrorKind::CentralTransport);
}

} // namespace
} // namespace central_test
