// The requirement synchronisation against the simulated central and a real local database.

#include "requirements/actions.h"
#include "requirements/requirements_fixture.h"
#include "requirements/synchronisation.h"
#include "ui/case_name.h"

namespace requirements_test {
namespace {

using namespace Qt::StringLiterals;

// Null becomes an empty text, which is how a case says that no amount is expected; a stored amount
// keeps its two decimals, as in 7.50.
QString decimalText(const QVariant& value) {
    return value.isNull() ? QString() : value.value<db::Decimal>().toString();
}

// Every stored row of both tables, as text, in key order.
QStringList snapshot(RequirementsTest& test,
                     db::Dataset (RequirementsTest::*read)(const QString&, const QVariantMap&)) {
    QStringList lines;
    // Ordering by the local keys puts unchanged rows in the same place in both snapshots; a row
    // stored again under another key shows up as a difference.
    for (const char* sql : {"SELECT * FROM EXIGENCIAS ORDER BY ID_EXI_KELVO",
                            "SELECT * FROM MENSAGENS ORDER BY ID_MENSAGEM"}) {
        // Default arguments do not apply through a pointer to member, so the empty parameters are
        // written out.
        const db::Dataset rows = (test.*read)(QString::fromLatin1(sql), {});
        for (int row = 0; row < rows.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < rows.columns().size(); ++column) {
                const QVariant value = rows.value(row, column);
                cells << (value.metaType() == QMetaType::fromType<db::Decimal>()
                              ? decimalText(value)
                              : value.toString());
            }
            lines << cells.join(u'|');
        }
    }
    return lines;
}

class SynchronisationTest : public RequirementsTest {
protected:
    // tabela is protected: the pointer can be formed here, inside a derived class and through its
    // name, but not in the free function that uses it.
    QStringList estado() { return snapshot(*this, &SynchronisationTest::tabela); }
    void guardarExigencia(const QString& valor) {
        // A row of requirement 70 as an earlier run could have left it. NUMERO 1 and the date
        // 2016-12-01 differ from what the central will send, so that the update shows; the
        // conclusion, the flag and the key are what the update must leave alone.
        local().execute(u"INSERT INTO EXIGENCIAS (ID_EXI_KELVO, ID_EXIGENCIA, ID_CERP, NUMERO, "
                        "DT_EXIGENCIA, DT_CONCLUSAO, FINANCEIRO, VALOR) VALUES (GEN_ID("
                        "ID_EXI_KELVO, 1), 70, :CERP, 1, '2016-12-01', '2016-12-24', 'S', "
                        ":VALOR)"_s,
                        {{u"CERP"_s, kCerp}, {u"VALOR"_s, valor}});
    }
};

struct MappingCase {
    const char* name;
    // Laid over the defaults of exigencia(), so a date not named here is expected as 04/01/2017
    // for dt_exigencia or 20/01/2017 for the deadline.
    QJsonObject central; // members of the central's record
    const char* stored;  // VALOR of a row already stored, nullptr for a new row
    QDate dtExigencia;
    QDate dtPrazo;
    const char* valor; // expected VALOR, "" for none
};

class RequirementMapping : public SynchronisationTest,
                           public ::testing::WithParamInterface<MappingCase> {};

TEST_P(RequirementMapping, StoresTheCentralsRecord) {
    const MappingCase& c = GetParam();
    // Stored before the synchronisation, so that identifier 70 is found and its row updated
    // instead of a second one being inserted.
    if (c.stored)
        guardarExigencia(QString::fromLatin1(c.stored));
    iniciar(semente({exigencia(70, 3, c.central)}));
    sincronizar();

    const db::Dataset rows = tabela(u"SELECT * FROM EXIGENCIAS"_s);
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.field(u"ID_EXIGENCIA"_s).toInt(), 70);
    EXPECT_EQ(rows.field(u"ID_CERP"_s).toString(), kCerp);
    EXPECT_EQ(rows.field(u"ID_PEDIDO"_s).toInt(), 4501);
    EXPECT_EQ(rows.field(u"NUMERO"_s).toInt(), 3);
    EXPECT_EQ(rows.field(u"DESCRICAO"_s).toString(), u"JUNTAR CÓPIA DO RG Nº 3"_s);
    EXPECT_EQ(rows.field(u"DT_EXIGENCIA"_s).toDate(), c.dtExigencia);
    EXPECT_EQ(rows.field(u"DT_PRAZO"_s).toDate(), c.dtPrazo);
    EXPECT_EQ(decimalText(rows.field(u"VALOR"_s)), QString::fromLatin1(c.valor));
    if (c.stored) {
        // What only this office knows stays: the conclusion, the flag and the local key.
        EXPECT_EQ(rows.field(u"DT_CONCLUSAO"_s).toDate(), QDate(2016, 12, 24));
        EXPECT_EQ(rows.field(u"FINANCEIRO"_s).toString(), u"S"_s);
        // Key 1 was the first drawn in this new database, so this is still the row that
        // guardarExigencia wrote.
        EXPECT_EQ(rows.field(u"ID_EXI_KELVO"_s).toInt(), 1);
    } else {
        EXPECT_TRUE(rows.field(u"DT_CONCLUSAO"_s).isNull());
    }
}

// The time after a date is dropped, and one-digit days and months are accepted: 5/1/2017 is 5
// January, day first. An amount may use a dot or a comma for the decimals and have spaces around
// it, so " 7,5 " is stored as 7.50. A blank or null amount does not mean zero: a new row gets no
// VALOR, and a stored 30.00 stays until the central sends an amount such as 12.50.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequirementMapping,
    ::testing::Values(MappingCase{"DatesAlone",
                                  {{u"dt_exigencia"_s, u"10/05/2017"_s},
                                   {u"dt_prazo_conclusao"_s, u"20/05/2017"_s}},
                                  nullptr,
                                  QDate(2017, 5, 10),
                                  QDate(2017, 5, 20),
                                  ""},
                      MappingCase{"DatesWithTheirTime",
                                  {{u"dt_exigencia"_s, u"10/05/2017 15:00:00"_s},
                                   {u"dt_prazo_conclusao"_s, u"20/05/2017 23:59:59"_s}},
                                  nullptr,
                                  QDate(2017, 5, 10),
                                  QDate(2017, 5, 20),
                                  ""},
                      MappingCase{"DayAndMonthOfOneDigit",
                                  {{u"dt_exigencia"_s, u"5/1/2017"_s}},
                                  nullptr,
                                  QDate(2017, 1, 5),
                                  QDate(2017, 1, 20),
                                  ""},
                      MappingCase{"AmountWithADot",
                                  {{u"vl_transacao"_s, u"12.50"_s}},
                                  nullptr,
                                  QDate(2017, 1, 4),
                                  QDate(2017, 1, 20),
                                  "12.50"},
                      MappingCase{"AmountWithAComma",
                                  {{u"vl_transacao"_s, u" 7,5 "_s}},
                                  nullptr,
                                  QDate(2017, 1, 4),
                                  QDate(2017, 1, 20),
                                  "7.50"},
                      MappingCase{"BlankAmountKeepsTheStoredOne",
                                  {{u"vl_transacao"_s, u"  "_s}},
                                  "30.00",
                                  QDate(2017, 1, 4),
                                  QDate(2017, 1, 20),
                                  "30.00"},
                      MappingCase{"NilAmountKeepsTheStoredOne",
                                  {{u"vl_transacao"_s, QJsonValue()}},
                                  "30.00",
                                  QDate(2017, 1, 4),
                                  QDate(2017, 1, 20),
                                  "30.00"},
                      MappingCase{"AmountOverwritesTheStoredOne",
                                  {{u"vl_transacao"_s, u"12.50"_s}},
                                  "30.00",
                                  QDate(2017, 1, 4),
                                  QDate(2017, 1, 20),
                                  "12.50"}),
    CaseName{});

TEST_F(SynchronisationTest, ARequirementReturnedTwiceIsStoredOnceWithItsLastValues) {
    // Both records have identifier 70 but different numbers, so the identifier alone decides that
    // they are one requirement. The later record wins, leaving number 2 and its description.
    iniciar(semente({exigencia(70, 1, {{u"ds_exigencia"_s, u"PRIMEIRA"_s}}),
                     exigencia(70, 2, {{u"ds_exigencia"_s, u"ÚLTIMA"_s}})}));
    sincronizar();
    const db::Dataset rows = tabela(u"SELECT * FROM EXIGENCIAS"_s);
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.field(u"DESCRICAO"_s).toString(), u"ÚLTIMA"_s);
    EXPECT_EQ(rows.field(u"NUMERO"_s).toInt(), 2);
}

TEST_F(SynchronisationTest, MessagesAfterTheFirstRecordAreStoredWithTheirWholeTime) {
    // Only the second message names a ds_nome_destino. Both stamps are given in full, because the
    // time goes into the key as well as into HR_MENSAGEM.
    iniciar(
        semente({exigencia(57, 1)},
                {mensagem(1, u"05/01/2017 14:35:20"_s, u"SEGUE O RG."_s, u"JOÃO"_s),
                 mensagem(1, u"06/01/2017 17:41:56"_s, u"RECEBIDO."_s, u"JOÃO"_s, u"CARTÓRIO"_s)}));
    sincronizar();

    // The first record of the answer (the requirement itself) is not a message.
    const db::Dataset rows = tabela(u"SELECT * FROM MENSAGENS ORDER BY ORDEM"_s);
    ASSERT_EQ(rows.rowCount(), 2);
    // 57, then the day 05012017, then the time 143520.
    EXPECT_EQ(rows.value(0, u"CHAVE"_s).toString(), u"5705012017143520"_s);
    // Counting starts after the skipped record: the second record of the answer has ORDEM 1.
    EXPECT_EQ(rows.value(0, u"ORDEM"_s).toInt(), 1);
    EXPECT_EQ(rows.value(0, u"ID_EXIGENCIA"_s).toInt(), 57);
    EXPECT_EQ(rows.value(0, u"DS_MENSAGEM"_s).toString(), u"SEGUE O RG."_s);
    EXPECT_EQ(rows.value(0, u"DT_MENSAGEM"_s).toDate(), QDate(2017, 1, 5));
    EXPECT_EQ(rows.value(0, u"HR_MENSAGEM"_s).toTime(), QTime(14, 35, 20));
    EXPECT_EQ(rows.value(0, u"AUTOR"_s).toString(), u"JOÃO"_s);
    EXPECT_EQ(rows.value(1, u"CHAVE"_s).toString(), u"5706012017174156"_s);
    EXPECT_EQ(rows.value(1, u"ORDEM"_s).toInt(), 2);
    // 17:41:56, not 17:41:05: the seconds are read whole.
    EXPECT_EQ(rows.value(1, u"HR_MENSAGEM"_s).toTime(), QTime(17, 41, 56));
    // A ds_nome_destino, when given, becomes AUTOR in place of ds_nome_origem; the first message
    // has none and so keeps JOÃO.
    EXPECT_EQ(rows.value(1, u"AUTOR"_s).toString(), u"CARTÓRIO"_s);
}

// Known and repeated rows are kept in step from the lookups made before anything is written.
TEST_F(SynchronisationTest, AKeyRepeatedInOneAnswerIsOneRowWithTheFirstOrderAndTheLastText) {
    // The first and third stamps are equal, so both records come to the key 5705012017143520 and
    // three messages make two rows.
    iniciar(semente({exigencia(57, 1)},
                    {mensagem(1, u"05/01/2017 14:35:20"_s, u"PRIMEIRA"_s, u"JOÃO"_s),
                     mensagem(1, u"05/01/2017 14:40:00"_s, u"OUTRA"_s, u"JOÃO"_s),
                     mensagem(1, u"05/01/2017 14:35:20"_s, u"ÚLTIMA"_s, u"MARIA"_s)}));
    sincronizar();
    const db::Dataset rows = tabela(u"SELECT * FROM MENSAGENS ORDER BY ORDEM"_s);
    ASSERT_EQ(rows.rowCount(), 2);
    // The row keeps the place where its key first appeared, 1, but takes the text and the author
    // of the third record.
    EXPECT_EQ(rows.value(0, u"ORDEM"_s).toInt(), 1);
    EXPECT_EQ(rows.value(0, u"DS_MENSAGEM"_s).toString(), u"ÚLTIMA"_s);
    EXPECT_EQ(rows.value(0, u"AUTOR"_s).toString(), u"MARIA"_s);
    EXPECT_EQ(rows.value(1, u"DS_MENSAGEM"_s).toString(), u"OUTRA"_s);
}

TEST_F(SynchronisationTest, AMessageLongerThanAVarcharIsStoredWhole) {
    // A Firebird VARCHAR holds at most 32765 bytes. These 40000 letters exceed that even at one
    // byte each, and Ç takes two in UTF-8.
    const QString longo = QString(40000, u'Ç');
    iniciar(semente({exigencia(57, 1)},
                    {mensagem(1, u"05/01/2017 14:35:20"_s, longo, u"JOÃO"_s),
                     mensagem(1, u"05/01/2017 14:40:00"_s, u"CURTA"_s, u"JOÃO"_s)}));
    sincronizar();
    const db::Dataset rows = tabela(u"SELECT * FROM MENSAGENS ORDER BY ORDEM"_s);
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.value(0, u"DS_MENSAGEM"_s).toString(), longo);
    // The short message follows the long one in the answer and must come back without any remains
    // of it.
    EXPECT_EQ(rows.value(1, u"DS_MENSAGEM"_s).toString(), u"CURTA"_s);
}

TEST_F(SynchronisationTest, AStoredMessageTakesTheCentralsNewTextUnderItsOwnRow) {
    // Requirement 58 is there to show that a changed message leaves other rows alone.
    iniciar(semente({exigencia(57, 1), exigencia(58, 2)},
                    {mensagem(1, u"05/01/2017 14:35:20"_s, u"ANTES"_s, u"JOÃO"_s),
                     mensagem(2, u"05/01/2017 15:00:00"_s, u"FICA"_s, u"JOÃO"_s)}));
    sincronizar();
    const db::Dataset before = tabela(u"SELECT * FROM MENSAGENS ORDER BY ID_EXIGENCIA"_s);
    // Replaces the central while the local rows stay. The stamp is the same, so the key is too;
    // only the text of the first message differs.
    iniciar(semente({exigencia(57, 1), exigencia(58, 2)},
                    {mensagem(1, u"05/01/2017 14:35:20"_s, u"DEPOIS"_s, u"JOÃO"_s),
                     mensagem(2, u"05/01/2017 15:00:00"_s, u"FICA"_s, u"JOÃO"_s)}));
    sincronizar();
    const db::Dataset after = tabela(u"SELECT * FROM MENSAGENS ORDER BY ID_EXIGENCIA"_s);
    ASSERT_EQ(after.rowCount(), 2);
    // The same ID_MENSAGEM shows that the text was replaced within its row, not stored as a new
    // message.
    EXPECT_EQ(after.value(0, u"ID_MENSAGEM"_s), before.value(0, u"ID_MENSAGEM"_s));
    EXPECT_EQ(after.value(0, u"DS_MENSAGEM"_s).toString(), u"DEPOIS"_s);
    EXPECT_EQ(after.value(1, u"DS_MENSAGEM"_s).toString(), u"FICA"_s);
    EXPECT_EQ(contar(u"EXIGENCIAS"_s), 2);
}

TEST_F(SynchronisationTest, AMessageAnswerOfOneRecordStoresNoMessage) {
    // The simulated central still answers with one record for the requirement itself, which is the
    // one the synchronisation passes over.
    iniciar(semente({exigencia(57, 1)}));
    sincronizar();
    EXPECT_EQ(contar(u"EXIGENCIAS"_s), 1);
    EXPECT_EQ(contar(u"MENSAGENS"_s), 0);
}

TEST_F(SynchronisationTest, ASecondRunChangesNothing) {
    iniciar(semente({exigencia(57, 1, {{u"vl_transacao"_s, u"12.50"_s}}), exigencia(58, 2)},
                    {mensagem(1, u"05/01/2017 14:35:20"_s, u"A"_s, u"JOÃO"_s),
                     mensagem(1, u"05/01/2017 14:40:00"_s, u"B"_s, u"JOÃO"_s),
                     mensagem(2, u"05/01/2017 15:00:00"_s, u"C"_s, u"JOÃO"_s)}));
    sincronizar();
    const QStringList first = estado();
    // Two requirements and three messages. Without this check two empty snapshots would also
    // compare equal.
    ASSERT_EQ(first.size(), 5);
    sincronizar();
    EXPECT_EQ(estado(), first);
}

TEST_F(SynchronisationTest, AChangedStampAddsARowUnderTheNewKeyAndKeepsTheOld) {
    iniciar(semente({exigencia(57, 1)},
                    {mensagem(1, u"05/01/2017 14:35:20"_s, u"SEGUE O RG."_s, u"JOÃO"_s)}));
    sincronizar();
    // One second later changes only the end of the key, from 143520 to 143521, which is enough to
    // make it another message.
    iniciar(semente({exigencia(57, 1)},
                    {mensagem(1, u"05/01/2017 14:35:21"_s, u"SEGUE O RG."_s, u"JOÃO"_s)}));
    sincronizar();
    const db::Dataset rows = tabela(u"SELECT CHAVE, ORDEM FROM MENSAGENS ORDER BY ID_MENSAGEM"_s);
    // The central no longer returns the first stamp, yet its row stays: the synchronisation does
    // not delete messages missing from the answer.
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.value(0, 0).toString(), u"5705012017143520"_s);
    EXPECT_EQ(rows.value(1, 0).toString(), u"5705012017143521"_s);
    // ORDEM is the place in the latest answer and not a running count of stored rows, so the new
    // row has 1 even with an older one beside it.
    EXPECT_EQ(rows.value(1, 1).toInt(), 1);
}

TEST_F(SynchronisationTest, TheCentralIsAskedForEveryRequirementAndEveryMessage) {
    iniciar(semente({exigencia(57, 4)}));
    sincronizar();
    const auto listed = chamadas(u"listarExigencia"_s);
    ASSERT_EQ(listed.size(), 1);
    // Apart from the office and the order, the filters are sent blank, so they narrow nothing. {}
    // is a null QString, which compares equal to the empty text received.
    const QMap<QString, QString> expected{{u"id_servico"_s, kOffice},  {u"nu_cpf_cnpj"_s, {}},
                                          {u"id_cerp"_s, kCerp},       {u"dt_exigencia_ini"_s, {}},
                                          {u"dt_exigencia_fin"_s, {}}, {u"dt_conclusao_ini"_s, {}},
                                          {u"dt_conclusao_fin"_s, {}}};
    EXPECT_EQ(listed.front(), expected);
    const auto messages = chamadas(u"listarExigenciaMensagem"_s);
    ASSERT_EQ(messages.size(), 1);
    // The 4 is the requirement's number, not its identifier 57; the dates and fl_mensagem_lida
    // stay blank, so they do not narrow the answer.
    const QMap<QString, QString> expectedMessages{{u"id_cerp"_s, kCerp},
                                                  {u"nu_exigencia"_s, u"4"_s},
                                                  {u"dt_exigencia_inicial"_s, {}},
                                                  {u"dt_exigencia_final"_s, {}},
                                                  {u"fl_mensagem_lida"_s, {}}};
    EXPECT_EQ(messages.front(), expectedMessages);
}

TEST_F(SynchronisationTest, AnOrderWithoutRequirementsWritesNothing) {
    iniciar(semente({exigencia(57, 1)}));
    // The seeded requirement belongs to kCerp; this is another order, so the list comes back
    // empty.
    sincronizar(u"9a2b1c3d-0000-4000-8000-000000000001"_s);
    EXPECT_EQ(chamadas(u"listarExigencia"_s).size(), 1);
    EXPECT_TRUE(chamadas(u"listarExigenciaMensagem"_s).isEmpty());
    EXPECT_EQ(contar(u"EXIGENCIAS"_s), 0);
}

class ServerSynchronisationTest : public SynchronisationTest {
protected:
    // SetUp asks for this after construction is complete, so the override is in effect there; from
    // a base constructor it would not be.
    bool viaServidor() const override { return true; }
};

TEST_F(ServerSynchronisationTest, ASecondRunThroughTheServerChangesNothing) {
    iniciar(semente({exigencia(57, 1, {{u"vl_transacao"_s, u"12.50"_s}})},
                    {mensagem(1, u"05/01/2017 14:35:20"_s, u"A"_s, u"JOÃO"_s)}));
    sincronizar();
    const QStringList first = estado();
    ASSERT_EQ(first.size(), 2);
    sincronizar();
    EXPECT_EQ(estado(), first);
}

struct BadInputCase {
    const char* name;
    QJsonObject central; // members of the requirement
    const char* stamp;   // the message's stamp
    const char* fault;   // operation the central refuses, or nullptr
    const char* error;   // the warning after the heading
};

class BadInput : public SynchronisationTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInput, EndsWithAClearErrorAndLeavesNothingWritten) {
    const BadInputCase& c = GetParam();
    // Requirement 57 is sound and listed before 58, which the bad values belong to, so the empty
    // tables at the end show that one bad record keeps the good one out as well.
    iniciar(semente({exigencia(57, 1), exigencia(58, 2, c.central)},
                    {mensagem(2, QString::fromLatin1(c.stamp), u"A"_s, u"JOÃO"_s)}));
    if (c.fault) {
        central_sim::Misbehaviour bad;
        bad.faults.insert(QString::fromLatin1(c.fault), u"FALHA NA CENTRAL"_s);
        // Set after iniciar, because misbehave acts on the central now running.
        central_->misbehave(bad);
    }
    // Unlike SincronizarExigencias, which raises its error, this call catches it, shows the
    // warning and returns false.
    EXPECT_FALSE(requirements::SincronizarExigenciasDoPedido(contexto(), kCerp));
    EXPECT_EQ(ui.messageTexts(),
              QStringList{u"NÃO FOI POSSÍVEL SINCRONIZAR AS EXIGÊNCIAS!\r\rERRO: "_s +
                          QString::fromUtf8(c.error)});
    EXPECT_FALSE(ui.processingVisible());
    EXPECT_EQ(contar(u"EXIGENCIAS"_s), 0);
    EXPECT_EQ(contar(u"MENSAGENS"_s), 0);
}

// A bad value is quoted as received, with its field's name; a null deadline is quoted as ''. The
// right form is not enough: 31/02/2017 and 25:00:00 are refused because no such day or hour
// exists. A stamp's date and time are checked apart, so "05/01/2017" fails for its hour and
// "2017-01-05 10:00:00" for its date. The last case has sound data, and the central refuses the
// messages after the requirement list was already read.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(BadInputCase{"YearFirstDate",
                                   {{u"dt_exigencia"_s, u"2017-01-05"_s}},
                                   "05/01/2017 10:00:00",
                                   nullptr,
                                   "'2017-01-05' não é uma data válida (dt_exigencia)"},
                      BadInputCase{"ImpossibleDeadline",
                                   {{u"dt_prazo_conclusao"_s, u"31/02/2017"_s}},
                                   "05/01/2017 10:00:00",
                                   nullptr,
                                   "'31/02/2017' não é uma data válida (dt_prazo_conclusao)"},
                      BadInputCase{"BlankDeadline",
                                   {{u"dt_prazo_conclusao"_s, QJsonValue()}},
                                   "05/01/2017 10:00:00",
                                   nullptr,
                                   "'' não é uma data válida (dt_prazo_conclusao)"},
                      BadInputCase{"DateFollowedByText",
                                   {{u"dt_exigencia"_s, u"05/01/2017 manhã"_s}},
                                   "05/01/2017 10:00:00",
                                   nullptr,
                                   "'05/01/2017 manhã' não é uma data válida (dt_exigencia)"},
                      BadInputCase{"Amount",
                                   {{u"vl_transacao"_s, u"12,50,3"_s}},
                                   "05/01/2017 10:00:00",
                                   nullptr,
                                   "'12,50,3' não é um número válido (vl_transacao)"},
                      BadInputCase{"MessageTime",
                                   {},
                                   "05/01/2017 25:00:00",
                                   nullptr,
                                   "'05/01/2017 25:00:00' não é uma hora válida (dt_mensagem)"},
                      BadInputCase{"MessageWithoutTime",
                                   {},
                                   "05/01/2017",
                                   nullptr,
                                   "'05/01/2017' não é uma hora válida (dt_mensagem)"},
                      BadInputCase{"MessageDate",
                                   {},
                                   "2017-01-05 10:00:00",
                                   nullptr,
                                   "'2017-01-05 10:00:00' não é uma data válida (dt_mensagem)"},
                      BadInputCase{"CentralFaultMidRun",
                                   {},
                                   "05/01/2017 10:00:00",
                                   "listarExigenciaMensagem",
                                   "FALHA NA CENTRAL"}),
    CaseName{});

} // namespace
} // namespace requirements_test
