/*
 * Runs ImportarRGI on orders built by the fixture and checks what reaches the registry database:
 * the act in ATO, its fee lines, and the ID_ATO recorded back on the order. An act is looked up
 * through the ID_CERP of the order it came from, so the tests can find it without trusting the
 * recorded ID_ATO. A layout has to be chosen and a fee row added before an import; RgiImport does
 * this in SetUp for the newer layout, while the older layout's test does it in its own body.
 */
#include "registers/fee_table.h"
#include "registers/import_rgi.h"
#include "rgi_fixture.h"

#include <gtest/gtest.h>

namespace {

using import_test::RgiTest;
using standins::RgiLayout;

// Key shared by the fee row and the orders. An order with another request type finds no fee row
// and its act gets zero amounts.
const QString kCertidao = QStringLiteral("CERTIDÃO DE ÔNUS REAIS");

// Fixture for the newer registry layout, with one fee row that most orders here refer to.
class RgiImport : public RgiTest {
protected:
    // The base SetUp comes first because the layout and the fee row build on what it prepares. The
    // 80.25 is repeated as a literal in the feeAmount checks, so the two must change together.
    void SetUp() override {
        RgiTest::SetUp();
        useRgi(RgiLayout::Newer);
        addFee(kCertidao, 80.25);
    }

    // Imports a charged order of the fee table's request type with the given values and returns
    // its act.
    db::Dataset imported(const QVariantMap& values) {
        // ATO_GRATUITO is set to "N" because an order that leaves it unset is imported as free,
        // which would zero the amounts.
        QVariantMap all{{QStringLiteral("DS_PD_DS_TIPO_PEDIDO_EXT"), kCertidao},
                        {QStringLiteral("ATO_GRATUITO"), QStringLiteral("N")}};
        // Inserting a map replaces keys that are already there, so a caller can override both
        // defaults, even with a null value as the unmarked free case does.
        all.insert(values);
        auto row = order(all);
        auto context = rgiContext();
        registers::ImportarRGI(context, row, false);
        return act(row.field(QStringLiteral("ID_CERP")));
    }
};

// Digits are taken out of the text and joined: "48.207" gives 48207 and "Mat. 1234-5" gives 12345.
// "48 207" is not accepted as one number. 2147483647 is the largest 32-bit signed value and still
// fits; 2147483648 does not. Whatever is refused leaves MATRICULA null and is kept word for word
// in OBS, so the clerk still sees what was typed.
TEST_F(RgiImport, RegistrationNumberGoesToMatriculaOnlyWhenItIsOnePlainNumber) {
    // The note goes before the order's own observation, separated by CRLF. An empty number gets
    // the note too, with nothing after the colon.
    const QString noted = QStringLiteral("Matrícula informada no e-Cartório: ");
    struct Case {
        QString nuRgi;
        QVariant matricula;
        QString obs;
    } cases[] = {
        {QStringLiteral("48.207"), 48207, QStringLiteral("Fundos")},
        {QStringLiteral(" 48207 "), 48207, QStringLiteral("Fundos")},
        {QStringLiteral("Mat. 1234-5"), 12345, QStringLiteral("Fundos")},
        {QStringLiteral("2147483647"), 2147483647, QStringLiteral("Fundos")},
        {QStringLiteral("48 207"), {}, noted + QStringLiteral("48 207\r\nFundos")},
        {QStringLiteral("sem número"), {}, noted + QStringLiteral("sem número\r\nFundos")},
        {QStringLiteral("2147483648"), {}, noted + QStringLiteral("2147483648\r\nFundos")},
        {QStringLiteral("12345678901"), {}, noted + QStringLiteral("12345678901\r\nFundos")},
        {QString(), {}, noted + QStringLiteral("\r\nFundos")},
    };
    for (const auto& c : cases) {
        // The fixed observation shows that the order's own text survives in both outcomes, alone
        // or after the note.
        const auto ato = imported({{QStringLiteral("NU_RGI"), c.nuRgi},
                                   {QStringLiteral("DS_OBS_ATO"), QStringLiteral("Fundos")}});
        ASSERT_EQ(ato.rowCount(), 1) << c.nuRgi.toStdString();
        // Compared as variants, since toInt would turn a null MATRICULA into 0 and hide the
        // difference between no number and zero.
        EXPECT_EQ(ato.field(QStringLiteral("MATRICULA")), c.matricula) << c.nuRgi.toStdString();
        EXPECT_EQ(ato.field(QStringLiteral("OBS")).toString(), c.obs) << c.nuRgi.toStdString();
    }
}

// All digits of the book are joined, wherever they stand: "3-AC-1" gives 31, not 3. A book without
// digits gives 0. The page is stored in LETRA_LIVRO, despite that column's name, and keeps its
// letter, as in "12v".
TEST_F(RgiImport, BookNumberIsTheDigitsOfTheBookAndThePageGoesAsItIs) {
    struct Case {
        const char* livro;
        int expected;
    } cases[] = {{"2-B", 2}, {"", 0}, {"B", 0}, {"3-AC-1", 31}};
    for (const auto& c : cases) {
        const auto ato = imported({{QStringLiteral("NM_LIVRO"), QString::fromLatin1(c.livro)},
                                   {QStringLiteral("NU_FOLHA"), QStringLiteral("12v")}});
        EXPECT_EQ(ato.field(QStringLiteral("LIVRO")).toInt(), c.expected) << c.livro;
        EXPECT_EQ(ato.field(QStringLiteral("LETRA_LIVRO")).toString(), QStringLiteral("12v"));
    }
}

// The street type and name are joined and upper-cased, accents included; the number follows as ",
// Nº 10" and each complement part as ", " plus its text in its own case. Absent parts leave no
// separator behind. The expected spacing is exact: there is a space before the comma after a
// street, but none when the address starts with the comma.
TEST_F(RgiImport, AddressJoinsThePresentPartsUpperCasingOnlyTheStreet) {
    struct Case {
        QVariantMap parts;
        QString expected;
    } cases[] = {
        {{{QStringLiteral("TP_LOGRADOURO"), QStringLiteral("Rua")},
          {QStringLiteral("DS_LOGRADOURO"), QStringLiteral("das Flores")},
          {QStringLiteral("NU_LOGRADOURO"), QStringLiteral("10")},
          {QStringLiteral("DS_COMPLEMENTO_A"), QStringLiteral("Apto")},
          {QStringLiteral("NU_NUMERO_A"), QStringLiteral("101")}},
         QStringLiteral("RUA DAS FLORES , Nº 10, Apto, 101")},
        {{}, QString()},
        {{{QStringLiteral("NU_LOGRADOURO"), QStringLiteral("7")}}, QStringLiteral(", Nº 7")},
        {{{QStringLiteral("TP_LOGRADOURO"), QStringLiteral("travessa")},
          {QStringLiteral("DS_LOGRADOURO"), QStringLiteral("são joão d'el-rei")},
          {QStringLiteral("DS_COMPLEMENTO_B"), QStringLiteral("bloco")},
          {QStringLiteral("NU_NUMERO_B"), QStringLiteral("2")}},
         QStringLiteral("TRAVESSA SÃO JOÃO D'EL-REI , bloco, 2")},
        {{{QStringLiteral("NU_NUMERO_A"), QStringLiteral("3")},
          {QStringLiteral("NU_NUMERO_B"), QStringLiteral("4")}},
         QStringLiteral(", 3, 4")},
    };
    for (const auto& c : cases) {
        const auto row = order(c.parts);
        // The address is checked twice, once from the function itself and once as stored, so a
        // change on the way into ENDERECO_IMOVEL shows up separately. The second check imports a
        // new order with the same parts.
        EXPECT_EQ(registers::MontarEndereco(row), c.expected);
        EXPECT_EQ(imported(c.parts).field(QStringLiteral("ENDERECO_IMOVEL")).toString(),
                  c.expected);
    }
}

TEST_F(RgiImport, TheActCarriesTheOrderAsTheRegistryExpectsIt) {
    // The order is built here rather than through imported() because the test also needs the row
    // afterwards, to compare the ID_ATO the import wrote into it.
    auto row = order({{QStringLiteral("DS_PD_DS_TIPO_PEDIDO_EXT"), kCertidao},
                      {QStringLiteral("ATO_GRATUITO"), QStringLiteral("N")},
                      {QStringLiteral("DT_REPASSE"), QDate(2025, 6, 2)},
                      {QStringLiteral("NU_RGI"), QStringLiteral("48.207")},
                      {QStringLiteral("DS_REQUERENTE"), QStringLiteral("joão da conceição")},
                      {QStringLiteral("TP_LOGRADOURO"), QStringLiteral("Rua")},
                      {QStringLiteral("DS_LOGRADOURO"), QStringLiteral("das Flores")},
                      {QStringLiteral("NU_LOGRADOURO"), QStringLiteral("10")},
                      {QStringLiteral("DS_COMPLEMENTO_A"), QStringLiteral("Apto")},
                      {QStringLiteral("NU_NUMERO_A"), QStringLiteral("101")},
                      {QStringLiteral("DS_COMPLEMENTO_B"), QStringLiteral("Bloco")},
                      {QStringLiteral("NU_NUMERO_B"), QStringLiteral("2")},
                      {QStringLiteral("DS_BAIRRO"), QStringLiteral("Icaraí")}});
    auto context = rgiContext();
    registers::ImportarRGI(context, row, false);
    const auto ato = act(row.field(QStringLiteral("ID_CERP")));
    ASSERT_EQ(ato.rowCount(), 1);
    // Built after the import, so ID_ATO is the recorded one. The applicant's name is upper-cased,
    // while the address parts in CAMPO1 to TEXTO3 keep their case, unlike the joined address.
    // DATA_PROTOCOLO takes the date of DT_REPASSE.
    const QVariantMap expected{
        {QStringLiteral("ID_ATO"), row.field(QStringLiteral("ID_ATO"))},
        {QStringLiteral("DATA_PROTOCOLO"), QDate(2025, 6, 2)},
        {QStringLiteral("CODIGO_ADICIONAL"), 5213},
        {QStringLiteral("DESC_NATUREZA"), kCertidao},
        {QStringLiteral("CONCLUIDO"), QStringLiteral("N")},
        {QStringLiteral("ENVIADO"), QStringLiteral("N")},
        {QStringLiteral("NOME_APRESENTANTE"), QStringLiteral("JOÃO DA CONCEIÇÃO")},
        {QStringLiteral("TIPO_COBRANCA"), QStringLiteral("CC")},
        {QStringLiteral("SISTEMA_ENTRADA"), QStringLiteral("E")},
        {QStringLiteral("STATUS"), QStringLiteral("E")},
        {QStringLiteral("CAMPO1"), QStringLiteral("Rua")},
        {QStringLiteral("TEXTO1"), QStringLiteral("das Flores")},
        {QStringLiteral("CAMPO2"), QStringLiteral("Apto")},
        {QStringLiteral("TEXTO2"), QStringLiteral("101")},
        {QStringLiteral("CAMPO3"), QStringLiteral("Bloco")},
        {QStringLiteral("TEXTO3"), QStringLiteral("2")},
        {QStringLiteral("CIDADE"), QStringLiteral("Niterói")},
        {QStringLiteral("BAIRRO"), QStringLiteral("Icaraí")},
        {QStringLiteral("NUMERO"), QStringLiteral("10")},
        {QStringLiteral("TIPO_CERTIDAO"), 5},
        {QStringLiteral("ID_PEDIDO"), row.field(QStringLiteral("ID_PEDIDO"))},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(ato.field(it.key()), it.value()) << it.key().toStdString();
    // Without this, the ID_ATO comparison above could also pass with both sides null.
    EXPECT_TRUE(row.field(QStringLiteral("ID_ATO")).toInt() > 0);
    for (const char* component : registers::kComponentesCustas)
        EXPECT_DOUBLE_EQ(ato.field(QString::fromLatin1(component)).toDouble(),
                         feeAmount(component, 80.25))
            << component;

    // The fee line is found through the order's recorded ID_ATO, which ties order, act and line
    // together.
    const auto lines = feeLines(row.field(QStringLiteral("ID_ATO")));
    ASSERT_EQ(lines.rowCount(), 1);
    const QVariantMap line{{QStringLiteral("TABELA"), QStringLiteral("20.4")},
                           {QStringLiteral("ITEM"), QStringLiteral("6")},
                           {QStringLiteral("SUBITEM"), QStringLiteral("*")},
                           {QStringLiteral("QTD"), 1},
                           {QStringLiteral("VALOR"), 80.25},
                           {QStringLiteral("TEXTO"), QStringLiteral("CERTIDÃO ELETRÔNICA")}};
    for (auto it = line.begin(); it != line.end(); ++it)
        EXPECT_EQ(lines.field(it.key()), it.value()) << it.key().toStdString();
}

// Only "N" charges: "S" and a null mark both give "JG" and zero amounts. A missing fee row also
// gives zeros, but the act stays "CC", because the kind of charge follows the mark and not the
// price.
TEST_F(RgiImport, FreeActsAndRequestTypesWithoutFeesChargeNothing) {
    struct Case {
        const char* name;
        QString tipo;
        QVariant gratuito;
        const char* cobranca;
        bool charged;
        double valor; // of the fee line
    } cases[] = {
        {"charged", kCertidao, QStringLiteral("N"), "CC", true, 80.25},
        {"free", kCertidao, QStringLiteral("S"), "JG", false, 80.25},
        {"free when unmarked", kCertidao, QVariant(), "JG", false, 80.25},
        {"no fee row", QStringLiteral("CERTIDÃO SEM TABELA"), QStringLiteral("N"), "CC", false, 0},
    };
    for (const auto& c : cases) {
        const auto ato = imported({{QStringLiteral("DS_PD_DS_TIPO_PEDIDO_EXT"), c.tipo},
                                   {QStringLiteral("ATO_GRATUITO"), c.gratuito}});
        EXPECT_EQ(ato.field(QStringLiteral("TIPO_COBRANCA")).toString(),
                  QString::fromLatin1(c.cobranca))
            << c.name;
        for (const char* component : registers::kComponentesCustas)
            EXPECT_DOUBLE_EQ(ato.field(QString::fromLatin1(component)).toDouble(),
                             c.charged ? feeAmount(component, 80.25) : 0.0)
                << c.name << " " << component;
        // A fee line is written even when nothing is charged. For a free act it still holds the
        // table price of 80.25; only without a fee row is it 0.
        const auto lines = feeLines(ato.field(QStringLiteral("ID_ATO")));
        ASSERT_EQ(lines.rowCount(), 1) << c.name;
        EXPECT_DOUBLE_EQ(lines.field(QStringLiteral("VALOR")).toDouble(), c.valor) << c.name;
    }
}

// The act already in the registry is what stops a second one, whether the call is a plain import
// or a re-send.
TEST_F(RgiImport, ASecondImportOrResendOfAnExistingActWritesNothing) {
    auto row = order({{QStringLiteral("DS_PD_DS_TIPO_PEDIDO_EXT"), kCertidao}});
    auto context = rgiContext();
    registers::ImportarRGI(context, row, false);
    const QVariant first = row.field(QStringLiteral("ID_ATO"));
    // Clearing the ID makes the second import find the act in the registry instead of relying on
    // the order, and put its ID back.
    row.setField(QStringLiteral("ID_ATO"), QVariant());
    registers::ImportarRGI(context, row, false);
    registers::ImportarRGI(context, row, true);
    EXPECT_EQ(row.field(QStringLiteral("ID_ATO")), first); // the act found is recorded
    EXPECT_EQ(count(systems.FDRGI, QStringLiteral("SELECT COUNT(*) FROM ATO")), 1);
    EXPECT_EQ(count(systems.FDRGI, QStringLiteral("SELECT COUNT(*) FROM ATO_CUSTAS")), 1);

    // A re-send recreates an act deleted in the registry, without touching the order.
    systems.FDRGI.execute(QStringLiteral("DELETE FROM ATO"));
    // The order still points to the deleted act, so the checks below can tell whether the re-send
    // changed it.
    row.setField(QStringLiteral("ID_ATO"), first);
    registers::ImportarRGI(context, row, true);
    EXPECT_EQ(row.field(QStringLiteral("ID_ATO")), first);
    const auto recreated = act(row.field(QStringLiteral("ID_CERP")));
    ASSERT_EQ(recreated.rowCount(), 1);
    // The recreated act has a new ID, while the order keeps the old one.
    EXPECT_NE(recreated.field(QStringLiteral("ID_ATO")), first);
}

TEST_F(RgiImport, TheResendRowCarriesEverythingTheImportReads) {
    auto row = order({{QStringLiteral("DS_PD_DS_TIPO_PEDIDO_EXT"), kCertidao},
                      {QStringLiteral("ATO_GRATUITO"), QStringLiteral("S")},
                      {QStringLiteral("NU_RGI"), QStringLiteral("77")}});
    // The row holds just these columns. ID_ATO is not among them, so a re-send must work without
    // it; a column the import starts to read has to be added here too.
    auto resend = resendRow(
        row, QStringLiteral("DT_PAGAMENTO,NU_RGI,DS_PD_DS_TIPO_PEDIDO_EXT,DS_OBS_ATO,NM_LIVRO,"
                            "NU_FOLHA,DS_REQUERENTE,TP_LOGRADOURO,DS_LOGRADOURO,DS_COMPLEMENTO_A,"
                            "NU_NUMERO_A,DS_COMPLEMENTO_B,NU_NUMERO_B,DS_BAIRRO,NU_LOGRADOURO,"
                            "ID_PEDIDO,ID_CERP,DT_REPASSE,ATO_GRATUITO,DT_PEDIDO")
                 .split(u','));
    auto context = rgiContext();
    registers::ImportarRGI(context, resend, true);
    const auto ato = act(row.field(QStringLiteral("ID_CERP")));
    ASSERT_EQ(ato.rowCount(), 1);
    EXPECT_EQ(ato.field(QStringLiteral("MATRICULA")).toInt(), 77);
    EXPECT_EQ(ato.field(QStringLiteral("TIPO_COBRANCA")).toString(), QStringLiteral("JG"));
}

// The page goes to LETRA_LIVRO, so U+2603 in NU_FOLHA makes that column fail. The error must name
// the column, the order must stay without an ID_ATO and no act may remain.
TEST_F(RgiImport, ARejectedActLeavesNothingAndReachesTheCaller) {
    // A character the registry's charset cannot hold and nothing stands for.
    auto row = order({{QStringLiteral("DS_PD_DS_TIPO_PEDIDO_EXT"), kCertidao},
                      {QStringLiteral("NU_FOLHA"), QStringLiteral("12\u2603")}});
    auto context = rgiContext();
    try {
        registers::ImportarRGI(context, row, false);
        // Reached only if the import did not throw; without it the test would pass over an
        // accepted act.
        FAIL() << "the act was accepted";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("LETRA_LIVRO"))) << e.text().toStdString();
    }
    EXPECT_TRUE(row.field(QStringLiteral("ID_ATO")).isNull());
    EXPECT_EQ(count(systems.FDRGI, QStringLiteral("SELECT COUNT(*) FROM ATO")), 0);
}

// Separate from RgiImport, whose SetUp already selects the newer layout.
class OlderRgiImport : public RgiTest {};

// In the older layout the act has its own names for some amounts, and DISTRIBUIR is "S" for
// charged and free acts alike.
TEST_F(OlderRgiImport, TheOlderLayoutTakesEightAmountsAndIsDistributed) {
    useRgi(RgiLayout::Older);
    addFee(kCertidao, 80.25);
    struct Case {
        const char* gratuito;
        bool charged;
    } cases[] = {{"N", true}, {"S", false}};
    for (const auto& c : cases) {
        auto row = order({{QStringLiteral("DS_PD_DS_TIPO_PEDIDO_EXT"), kCertidao},
                          {QStringLiteral("ATO_GRATUITO"), QString::fromLatin1(c.gratuito)}});
        auto context = rgiContext();
        registers::ImportarRGI(context, row, false);
        const auto ato = act(row.field(QStringLiteral("ID_CERP")));
        ASSERT_EQ(ato.rowCount(), 1);
        EXPECT_EQ(ato.field(QStringLiteral("DISTRIBUIR")).toString(), QStringLiteral("S"));
        // Pairs each column of the older act with the fee component it must equal; FUND, for
        // instance, holds FUNDPERJ.
        const std::pair<const char*, const char*> columns[] = {
            {"EMOL", "EMOLUMENTOS"}, {"FETJ", "FETJ"},   {"FUND", "FUNDPERJ"}, {"FUNP", "FUNPERJ"},
            {"FUNA", "FUNARPEN"},    {"PMCMV", "PMCMV"}, {"ISS", "ISS"},       {"TOTAL", "TOTAL"}};
        for (const auto& [older, component] : columns)
            EXPECT_DOUBLE_EQ(ato.field(QString::fromLatin1(older)).toDouble(),
                             c.charged ? feeAmount(component, 80.25) : 0.0)
                << c.gratuito << " " << older;
        // As in the newer layout, a free act still gets its one fee line.
        EXPECT_EQ(feeLines(ato.field(QStringLiteral("ID_ATO"))).rowCount(), 1);
    }
}

} // namespace
