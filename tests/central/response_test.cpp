/*
 * Checks how SOAP answers become Pedido2 records, and how unreadable ones fail. The helpers nest:
 * pedido wraps members in a record, pedidos wraps records in a result, answer wraps that in an
 * envelope, and read parses the whole. One test drives ResponseReader and RecordBuilder directly
 * to feed an answer in pieces. The fixtures hold the local zone at UTC-3, because the expected
 * times are local. Failures are a table of bodies run through a single parameterised test.
 */
#include "central/response.h"
#include "central_fixture.h"
#include "testkit/raised.h"

#include <gtest/gtest.h>

namespace central_test {
namespace {

using namespace Qt::StringLiterals;

// Takes the result element as text, so a caller can also leave it out or give a nil one.
QByteArray answer(const QByteArray& result) {
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
           "<listarPedidosResponse xmlns=\"http://tempuri.org/\">" +
           result + "</listarPedidosResponse></s:Body></s:Envelope>";
}

// Declares the prefixes a and i on the result element; the member texts in the tests rely on both.
QByteArray pedidos(const QByteArray& records) {
    return answer("<listarPedidosResult "
                  "xmlns:a=\"http://schemas.datacontract.org/2004/07/eCartorio.Service.Contracts\" "
                  "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">" +
                  records + "</listarPedidosResult>");
}

QByteArray pedido(const QByteArray& members) {
    return pedidos("<a:Pedido>" + members + "</a:Pedido>");
}

// The operation tells the reader which response element to expect; an answer to another one is an
// error, as the OtherOperation case shows.
central::ArrayOfPedido read(const QByteArray& body) {
    return central::readRecords<central::Pedido2>(body, central::op::listarPedidos);
}

class ResponseTest : public UtcMinus3Test {};

TEST_F(ResponseTest, AbsentAndNilMembersLeaveTheFieldUnset) {
    // Three members are nil and the others asked about below are missing altogether; both have to
    // look the same to the caller.
    const central::ArrayOfPedido records =
        read(pedido("<a:ds_bairro i:nil=\"true\"/><a:dt_pedido i:nil=\"true\"/>"
                    "<a:nu_valor_total i:nil=\"true\"/>"));
    ASSERT_EQ(records.size(), 1u);
    const central::Pedido2& p = records[0];
    for (bool specified :
         {p.ds_bairro_Specified(), p.dt_pedido_Specified(), p.nu_valor_total_Specified(),
          p.dt_ato_Specified(), p.nu_pedido_Specified(), p.cd_origem_Specified()}) {
        EXPECT_FALSE(specified);
    }
    EXPECT_TRUE(p.ds_bairro().isEmpty());
    EXPECT_FALSE(p.dt_pedido().has_value());
    EXPECT_FALSE(p.dt_ato().has_value());
    EXPECT_FALSE(p.nu_valor_total().has_value());
    // A plain number, not an optional one, so 0 may mean unset or a real zero. Only
    // nu_pedido_Specified() tells them apart.
    EXPECT_EQ(p.nu_pedido(), 0);
}

TEST_F(ResponseTest, MembersSetTheirFieldsAndCompanions) {
    // Includes a member the record does not declare, which has to be passed over without an error.
    const central::ArrayOfPedido records = read(
        pedido("<a:ds_pd_tipo_ato_ext>IM\xc3\x93VEIS</a:ds_pd_tipo_ato_ext>"
               "<a:dt_ato>1900-01-01T00:00:00</a:dt_ato>"
               "<a:dt_pedido>2017-05-10T14:30:00-03:00</a:dt_pedido>"
               "<a:id_cerp>0f8fad5b-d9cb-469f-a165-70867728950e</a:id_cerp>"
               "<a:id_servico>123</a:id_servico><a:nm_busca>A &amp; B</a:nm_busca><a:nm_livro/>"
               "<a:nu_pedido>9000000000</a:nu_pedido><a:nu_valor_total>87.31</a:nu_valor_total>"
               "<a:undeclared>x</a:undeclared>"));
    ASSERT_EQ(records.size(), 1u);
    const central::Pedido2& p = records[0];
    EXPECT_EQ(p.ds_pd_tipo_ato_ext(), u"IMÓVEIS"_s);
    // A time without a zone is taken as UTC: midnight on 1 January 1900 is 21:00 of the day before
    // at UTC-3. The next line has its offset written out and so keeps its 14:30.
    EXPECT_EQ(p.dt_ato()->toString(u"dd/MM/yyyy HH:mm"_s), u"31/12/1899 21:00"_s);
    EXPECT_EQ(p.dt_pedido()->toString(u"dd/MM/yyyy HH:mm"_s), u"10/05/2017 14:30"_s);
    EXPECT_EQ(p.id_cerp(), u"0f8fad5b-d9cb-469f-a165-70867728950e"_s);
    EXPECT_EQ(p.id_servico(), 123);
    EXPECT_EQ(p.nm_busca(), u"A & B"_s);
    // An empty element counts as given, with an empty text, whereas a nil one leaves the field
    // unset.
    EXPECT_TRUE(p.nm_livro_Specified());
    EXPECT_TRUE(p.nm_livro().isEmpty());
    // More than 32 bits can hold, so the number must not pass through an int on its way.
    EXPECT_EQ(p.nu_pedido(), 9000000000LL);
    // An amount is its digits and a scale: 8731 with two decimals is 87.31.
    EXPECT_EQ(p.nu_valor_total(), db::Decimal(8731, 2));
    EXPECT_TRUE(p.nu_valor_total_Specified());
    EXPECT_FALSE(p.nu_rgi_Specified());
}

TEST_F(ResponseTest, RecordsKeepTheirOrder) {
    // The numbers 3, 1, 2 are in neither rising nor falling order, so sorting either way would
    // show.
    const central::ArrayOfPedido records =
        read(pedidos("<a:Pedido><a:nu_pedido>3</a:nu_pedido></a:Pedido>"
                     "<a:Pedido><a:nu_pedido>1</a:nu_pedido></a:Pedido>"
                     "<a:Pedido><a:nu_pedido>2</a:nu_pedido></a:Pedido>"));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].nu_pedido(), 3);
    EXPECT_EQ(records[1].nu_pedido(), 1);
    EXPECT_EQ(records[2].nu_pedido(), 2);
}

TEST_F(ResponseTest, AnAnswerFedInPiecesReadsAsWhole) {
    // The name is made of plain text, an entity and a CDATA section, which have to come out joined
    // as one value.
    const QByteArray body = pedidos(
        "<a:Pedido><a:dt_ato>2017-05-10T14:30:00</a:dt_ato><a:nm_busca>JOS\xc3\x89 &amp; "
        "<![CDATA[CONCEI\xc3\x87\xc3\x83O]]></a:nm_busca><a:nu_pedido>7</a:nu_pedido>"
        "</a:Pedido><a:Pedido><a:nm_busca i:nil=\"true\"/><a:nu_pedido>8</a:nu_pedido></a:Pedido>");
    // Pieces as small as one byte split names, entities and multi-byte characters.
    for (const qsizetype size : {1, 2, 3, 7, 64, 4096}) {
        // A new builder and reader for each size, so nothing carries over from the round before.
        central::RecordBuilder<central::Pedido2> builder;
        central::ResponseReader reader(central::op::listarPedidos, builder);
        for (qsizetype at = 0; at < body.size(); at += size) {
            // sliced demands a range inside the array, so the last piece is cut down to what
            // remains. At size 4096 the whole body goes in as one piece.
            ASSERT_TRUE(
                reader.feed(QByteArrayView(body).sliced(at, std::min(size, body.size() - at))))
                << size;
        }
        // feed cannot know which piece is the last, so the end has to be announced before the
        // records are taken.
        reader.finish();
        const central::ArrayOfPedido records = builder.take();
        ASSERT_EQ(records.size(), 2u) << size;
        EXPECT_EQ(records[0].nm_busca(), u"JOSÉ & CONCEIÇÃO"_s) << size;
        EXPECT_EQ(records[0].dt_ato()->toString(u"dd/MM/yyyy HH:mm"_s), u"10/05/2017 11:30"_s);
        EXPECT_EQ(records[1].nu_pedido(), 8);
        EXPECT_FALSE(records[1].nm_busca_Specified());
    }
}

TEST_F(ResponseTest, RepeatedValuesReadTheSameAsOthers) {
    // More distinct values than the reader remembers per member, some repeating, some not.
    QByteArray records;
    std::vector<int> pattern;
    for (int i = 0; i < 40; ++i) {
        // Multiples of three keep their own value and the rest fall back to i % 11: 12 gives 12,
        // 13 gives 2, 14 gives 3. That makes 21 distinct values in 40 records, in a mixed order.
        pattern.push_back(i % 3 == 0 ? i : i % 11);
        const QByteArray n = QByteArray::number(pattern.back());
        // The remainder of 9 keeps the day between 10 and 18, so it has two digits without
        // padding.
        records += "<a:Pedido><a:dt_pedido>2017-05-" + QByteArray::number(10 + pattern.back() % 9) +
                   "T00:00:00Z</a:dt_pedido><a:nm_busca>NOME " + n +
                   "</a:nm_busca><a:nu_valor_total>" + n + ".5</a:nu_valor_total></a:Pedido>";
    }
    const central::ArrayOfPedido list = read(pedidos(records));
    ASSERT_EQ(list.size(), pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const int n = pattern[i];
        EXPECT_EQ(list[i].nm_busca(), u"NOME %1"_s.arg(n)) << i;
        // Compared in UTC, because midnight UTC is still the evening before in the local zone.
        EXPECT_EQ(list[i].dt_pedido()->toUTC().date(), QDate(2017, 5, 10 + n % 9)) << i;
        // For n = 12 the text is 12.5, which is 125 with one decimal.
        EXPECT_EQ(list[i].nu_valor_total(), db::Decimal(n * 10 + 5, 1)) << i;
    }
}

TEST_F(ResponseTest, AMemberRepeatedInOneRecordLeavesOtherRecordsTheirOwnValues) {
    // The last occurrence in a record counts; the next record's "A" is its own "A".
    const central::ArrayOfPedido list =
        read(pedidos("<a:Pedido><a:ds_bairro>A</a:ds_bairro><a:ds_bairro>B</a:ds_bairro>"
                     "<a:dt_pedido>2017-05-10T00:00:00Z</a:dt_pedido>"
                     "<a:dt_pedido>2018-06-11T00:00:00Z</a:dt_pedido>"
                     "<a:nu_valor_total>1.5</a:nu_valor_total>"
                     "<a:nu_valor_total>2.5</a:nu_valor_total></a:Pedido>"
                     "<a:Pedido><a:ds_bairro>A</a:ds_bairro>"
                     "<a:dt_pedido>2017-05-10T00:00:00Z</a:dt_pedido>"
                     "<a:nu_valor_total>1.5</a:nu_valor_total></a:Pedido>"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].ds_bairro(), u"B"_s);
    // The second record repeats the first values of the first one. If the reader kept a value for
    // reuse and let B overwrite it, this would read B.
    EXPECT_EQ(list[1].ds_bairro(), u"A"_s);
    EXPECT_EQ(list[0].dt_pedido()->toUTC().date(), QDate(2018, 6, 11));
    EXPECT_EQ(list[1].dt_pedido()->toUTC().date(), QDate(2017, 5, 10));
    EXPECT_EQ(list[0].nu_valor_total(), db::Decimal(25, 1));
    EXPECT_EQ(list[1].nu_valor_total(), db::Decimal(15, 1));
}

TEST_F(ResponseTest, TextsReadBackAsTheyCame) {
    // Records one after another with texts shorter and longer than the one before, several texts
    // per record, so that a record's room for its texts is sometimes too small.
    const QString texts[] = {u"CENTRO"_s,         u"JOSÉ DA CONCEIÇÃO"_s,
                             QString(),           u"CLAVE \U0001D11E E €"_s,
                             QString(5000, u'Ç'), u"A"_s};
    QByteArray records;
    // The exclamation mark makes nm_busca differ from its neighbours and keeps it from being
    // empty, so texts swapped between fields would show. The list also has a character that takes
    // two UTF-16 units and four UTF-8 bytes, and a text of 10000 bytes.
    for (const QString& text : texts)
        records += "<a:Pedido><a:ds_bairro>" + text.toUtf8() + "</a:ds_bairro><a:nm_busca>" +
                   text.toUtf8() + "!</a:nm_busca><a:nu_pedido>1</a:nu_pedido><a:tp_logradouro>" +
                   text.toUtf8() + "</a:tp_logradouro></a:Pedido>";
    central::ArrayOfPedido list = read(pedidos(records));
    ASSERT_EQ(list.size(), std::size(texts));
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].ds_bairro(), texts[i]) << i;
        EXPECT_EQ(list[i].nm_busca(), texts[i] + u'!') << i;
        EXPECT_EQ(list[i].tp_logradouro(), texts[i]) << i;
        // Holds for the empty text too: a start tag and an end tag with nothing between them still
        // set the field.
        EXPECT_TRUE(list[i].ds_bairro_Specified()) << i;
    }

    // A copy holds its texts apart from the record it was copied from.
    central::Pedido2 copy = list[1];
    // Changing one text must disturb neither the copy's other texts nor the record it came from.
    copy.set_ds_bairro(u"BOTAFOGO"_s);
    EXPECT_EQ(copy.ds_bairro(), u"BOTAFOGO"_s);
    EXPECT_EQ(copy.nm_busca(), u"JOSÉ DA CONCEIÇÃO!"_s);
    EXPECT_EQ(list[1].ds_bairro(), u"JOSÉ DA CONCEIÇÃO"_s);
}

TEST_F(ResponseTest, DecimalsWithALongScaleReadExactly) {
    // Zeros that carry no value are dropped on either side, however many there are: 87.31 followed
    // by zeros is still 8731 with two decimals, and -1.5 followed by zeros is -15 with one.
    struct Case {
        const char* text;
        db::Decimal value;
    } cases[] = {
        {"87.310000000000000000000", db::Decimal(8731, 2)},
        {"87.3100000000000000000000000000000000000", db::Decimal(8731, 2)},
        {"000000000000000000000087.31", db::Decimal(8731, 2)},
        {"0.000000000000000000000", db::Decimal(0, 0)},
        {"-1.50000000000000000000", db::Decimal(-15, 1)},
        {"87.31", db::Decimal(8731, 2)},
    };
    for (const auto& c : cases) {
        const central::ArrayOfPedido list =
            read(pedido(QByteArray("<a:nu_valor_total>") + c.text + "</a:nu_valor_total>"));
        ASSERT_EQ(list.size(), 1u) << c.text;
        EXPECT_EQ(list[0].nu_valor_total(), c.value) << c.text;
    }
    // Digits that are not zeros past what an exact amount holds are refused, never rounded.
    EXPECT_EQ(testkit::raisedKind([&] {
                  read(pedido("<a:nu_valor_total>1.0000000000000000000001</a:nu_valor_total>"));
              }),
              platform::ErrorKind::UnreadableAnswer);
}

TEST_F(ResponseTest, EmptyNilOrMissingResultsGiveEmptyLists) {
    // Three shapes of nothing: a result without records, a nil result and a response with no
    // result element. None of them is an error.
    for (const QByteArray& body :
         {pedidos(""),
          answer("<listarPedidosResult i:nil=\"true\" "
                 "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"/>"),
          answer("")}) {
        EXPECT_TRUE(read(body).empty()) << body.constData();
    }
}

// One bad answer and the error it has to raise. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores. The kind needs stating only where
// it is not UnreadableAnswer.
struct Failure {
    const char* name;
    QByteArray body;
    const char* text; // the error's text contains it
    platform::ErrorKind kind = platform::ErrorKind::UnreadableAnswer;
};

class ResponseFailureTest : public UtcMinus3Test, public ::testing::WithParamInterface<Failure> {};

TEST_P(ResponseFailureTest, FailsWithAClearText) {
    try {
        read(GetParam().body);
        // Reached only if the body was read without an error. An exception of another type is not
        // caught here and fails the test through the framework.
        FAIL() << "read";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.kind(), GetParam().kind);
        EXPECT_TRUE(error.text().contains(QString::fromUtf8(GetParam().text))) << error.what();
    }
}

// The answer cut where `mark` begins.
QByteArray upTo(const QByteArray& body, const char* mark) {
    // Cuts at the first occurrence, so mark has to occur in body and should not turn up earlier
    // than meant.
    return body.left(body.indexOf(mark));
}

// The entity is declared but not used, and the envelope after it is well formed, so the refusal
// has to come from the declaration alone.
const QByteArray kDtd =
    "<?xml version=\"1.0\"?><!DOCTYPE s:Envelope [<!ENTITY x \"boom\">]>" + pedido("");

// Truncated ends inside the result's start tag, while CutAfterAMember ends between two complete
// elements, where only the missing end tags show that something is lost. The wrong values have to
// name their member in the error text: 12x is no number, 10/05/2017 is not an ISO date and 87,31
// has a comma for the point. Fault is the one case with its own kind, and its text is the
// central's own message.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResponseFailureTest,
    ::testing::Values(
        Failure{"Fault",
                "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                "<s:Fault><faultcode>s:Client</faultcode><faultstring xml:lang=\"pt-BR\">"
                "Usu\xc3\xa1rio inv\xc3\xa1lido.</faultstring></s:Fault></s:Body></s:Envelope>",
                "Usuário inválido.", platform::ErrorKind::CentralFault},
        Failure{"NotXml", "<html><body>Erro interno", "ilegível"},
        Failure{"PlainText", "Service Unavailable", "ilegível: a resposta não é um documento XML"},
        Failure{"BlankOnly", " \r\n ", "ilegível: documento vazio"},
        Failure{"Empty", "", "ilegível: documento vazio"},
        Failure{"Truncated", pedido("<a:nu_pedido>12</a:nu_pedido>").left(200), "ilegível"},
        Failure{"CutAfterAMember", upTo(pedido("<a:nu_pedido>12</a:nu_pedido>"), "</a:Pedido>"),
                "ilegível: o documento terminou antes do fim"},
        Failure{"WrongNumber", pedido("<a:nu_pedido>12x</a:nu_pedido>"), "nu_pedido"},
        Failure{"WrongDate", pedido("<a:dt_ato>10/05/2017</a:dt_ato>"), "dt_ato"},
        Failure{"WrongDecimal", pedido("<a:nu_valor_total>87,31</a:nu_valor_total>"),
                "nu_valor_total"},
        Failure{"Dtd", kDtd, "DTD"},
        Failure{"ExternalDtd",
                "<!DOCTYPE s:Envelope SYSTEM \"https://127.0.0.1:1/x.dtd\">" + pedido(""), "DTD"},
        Failure{"UndeclaredEntity", pedido("<a:nm_busca>&x;</a:nm_busca>"), "ilegível"},
        Failure{"OtherOperation",
                "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                "<marcarStatusResponse xmlns=\"http://tempuri.org/\"/></s:Body></s:Envelope>",
                "marcarStatusResponse"},
        Failure{"NotSoap", "<a/>", "envelope SOAP"}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace central_test
