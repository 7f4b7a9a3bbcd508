/*
 * Runs the same tests over two imports, ImportarRTD and ImportarPJ, which both write to the
 * CERTIDAO table of the gerencial database and differ here only in the TP_ATO and TIPO they store.
 * Each test builds an order with registerOrder, passes it to the import under test and reads the
 * certificate back by ID_PEDIDO. Unlike the RGI import, these imports charge free orders as well
 * and leave the order's ID_ATO as it was.
 */
#include "import_fixture.h"

#include "registers/fee_table.h"
#include "registers/import_rtd_pj.h"
#include "testkit/printers.h"

#include <gtest/gtest.h>

namespace {

using import_test::ImportTest;
using Import = void (*)(registers::ImportContext&, db::Dataset&, bool);

// Links the orders to the fee row added in SetUp; the 55.10 given there is the amount the charge
// check expects.
const QString kTipo = QStringLiteral("CERTIDÃO DE INTEIRO TEOR");

// One import under test with the two values that tell its certificates apart. The name becomes
// part of the test name, so it may hold only letters, digits and underscores.
struct Register {
    const char* name;
    Import import;
    const char* tpAto;
    const char* tipo;
};

class RegisterCertificateImport : public ImportTest,
                                  public ::testing::WithParamInterface<Register> {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        useGerencial();
        addFee(kTipo, 55.10);
    }

    // Builds an order with every source column filled, so each certificate column has something to
    // compare. It is marked free on purpose, to show that the mark does not stop the charge.
    db::Dataset registerOrder(const QVariantMap& values = {}) {
        QVariantMap all{{QStringLiteral("ID_ATO"), 77}, // whatever the dispatch left there
                        {QStringLiteral("DT_REPASSE"), QDate(2026, 3, 9)},
                        {QStringLiteral("DT_ATO"), QDate(2019, 5, 20)},
                        {QStringLiteral("ATO_GRATUITO"), QStringLiteral("S")},
                        {QStringLiteral("DS_PD_DS_TIPO_PEDIDO_EXT"), kTipo},
                        {QStringLiteral("NM_LIVRO"), QStringLiteral("B-7")},
                        {QStringLiteral("NU_FOLHA"), QStringLiteral("12")},
                        {QStringLiteral("NU_ATO"), QStringLiteral("345")},
                        {QStringLiteral("NU_ATO_ORIGEM"), 98765},
                        {QStringLiteral("DS_REQUERENTE"), QStringLiteral("Associação São José")},
                        {QStringLiteral("NU_CPF_CNPJ_BUSCA"), QStringLiteral("12345678000195")},
                        {QStringLiteral("DS_OBS_ATO"), QStringLiteral("retirar no balcão")}};
        // Given values replace the defaults of the same key; an empty NM_LIVRO, for example,
        // overrides "B-7".
        for (auto it = values.begin(); it != values.end(); ++it)
            all.insert(it.key(), it.value());
        return order(all);
    }

    void import(db::Dataset& row, bool reenvio = false) {
        // Each call gets a new context, so a repeated import can recognise an earlier one only by
        // what is in the database.
        auto ctx = context();
        GetParam().import(ctx, row, reenvio);
    }

    db::Dataset certidao(const db::Dataset& row) {
        return query(gerencial, QStringLiteral("SELECT * FROM CERTIDAO WHERE ID_PEDIDO = :ID"),
                     {{QStringLiteral("ID"), row.field(QStringLiteral("ID_PEDIDO"))}});
    }

    // Counts the whole table, not one order's rows, so a duplicate under another ID_PEDIDO would
    // show as well.
    int certificates() { return count(gerencial, QStringLiteral("SELECT COUNT(*) FROM CERTIDAO")); }
};

// The order's 77 must survive the import and must not reach the certificate, whose own ID_ATO
// stays null.
TEST_P(RegisterCertificateImport, FreeOrderIsStillChargedAndTheOrderIsLeftAlone) {
    auto row = registerOrder();
    import(row);
    EXPECT_EQ(row.field(QStringLiteral("ID_ATO")).toInt(), 77);
    const auto cert = certidao(row);
    ASSERT_EQ(cert.rowCount(), 1);
    // The book "B-7" is reduced to its digits, "7", as text. The single page fills both FL_INI and
    // FL_FIM, DT_PEDIDO comes from DT_REPASSE and REGISTRO from NU_ATO_ORIGEM. The applicant's
    // name keeps its case.
    const std::pair<const char*, QVariant> expected[] = {
        {"ID_ATO", QVariant()},
        {"DT_PEDIDO", QDate(2026, 3, 9)},
        {"TP_ATO", QString::fromLatin1(GetParam().tpAto)},
        {"NATUREZA", kTipo},
        {"ID_CERP", row.field(QStringLiteral("ID_CERP"))},
        {"DATA_ATO", QDate(2019, 5, 20)},
        {"LIVRO", QStringLiteral("7")},
        {"FL_INI", QStringLiteral("12")},
        {"FL_FIM", QStringLiteral("12")},
        {"NUM_ATO", QStringLiteral("345")},
        {"REGISTRO", 98765},
        {"REQUERENTE", QStringLiteral("Associação São José")},
        {"CPF_CGC", QStringLiteral("12345678000195")},
        {"OBS_ATO", QStringLiteral("retirar no balcão")},
        {"NEGATIVA", QStringLiteral("N")},
        {"TIPO", QString::fromLatin1(GetParam().tipo)},
    };
    for (const auto& [column, value] : expected)
        EXPECT_EQ(cert.field(QString::fromLatin1(column)), value) << column;
    for (const char* component : registers::kComponentesCustas)
        EXPECT_DOUBLE_EQ(registers::valorCusta(cert.field(QString::fromLatin1(component))),
                         feeAmount(component, 55.10))
            << component;
}

// A request type without a fee row does not stop the import: the certificate is written with zero
// amounts. An empty book becomes the text "0", not null.
TEST_P(RegisterCertificateImport, RequestTypeWithoutAFeeRowGetsZeros) {
    auto row = registerOrder(
        {{QStringLiteral("DS_PD_DS_TIPO_PEDIDO_EXT"), QStringLiteral("CERTIDÃO SEM TABELA")},
         {QStringLiteral("NM_LIVRO"), QString()}});
    import(row);
    const auto cert = certidao(row);
    ASSERT_EQ(cert.rowCount(), 1);
    EXPECT_EQ(cert.field(QStringLiteral("LIVRO")), QStringLiteral("0"));
    for (const char* component : registers::kComponentesCustas)
        EXPECT_EQ(registers::valorCusta(cert.field(QString::fromLatin1(component))), 0.0)
            << component;
}

// Three imports of the same order, two re-sends and one plain, must leave a single certificate.
TEST_P(RegisterCertificateImport, ResendWithItsColumnsWritesOnceAndNothingAfter) {
    const auto stored = registerOrder();
    // The columns a re-send row carries. ATO_GRATUITO and ID_ATO are absent, so the import has to
    // manage without them.
    const QStringList columns{QStringLiteral("ID_PEDIDO"),
                              QStringLiteral("DS_PD_DS_TIPO_PEDIDO_EXT"),
                              QStringLiteral("ID_CERP"),
                              QStringLiteral("DT_ATO"),
                              QStringLiteral("NM_LIVRO"),
                              QStringLiteral("NU_FOLHA"),
                              QStringLiteral("NU_ATO"),
                              QStringLiteral("NU_ATO_ORIGEM"),
                              QStringLiteral("DT_PAGAMENTO"),
                              QStringLiteral("DS_REQUERENTE"),
                              QStringLiteral("NU_CPF_CNPJ_BUSCA"),
                              QStringLiteral("DS_OBS_ATO"),
                              QStringLiteral("DT_REPASSE")};
    auto row = resendRow(stored, columns);
    import(row, true);
    EXPECT_EQ(certidao(row).field(QStringLiteral("TP_ATO")), QString::fromLatin1(GetParam().tpAto));
    // A new order is given the identifiers of the re-sent one, so the plain import meets a full
    // row for an order that already has its certificate.
    auto first = registerOrder();
    first.setField(QStringLiteral("ID_PEDIDO"), row.field(QStringLiteral("ID_PEDIDO")));
    first.setField(QStringLiteral("ID_CERP"), row.field(QStringLiteral("ID_CERP")));
    import(row, true);
    import(first);
    EXPECT_EQ(certificates(), 1);
}

// U+2603 has no equivalent in the database's charset. The import must throw instead of storing a
// changed number, and no certificate may be left behind.
TEST_P(RegisterCertificateImport, ACharacterWithoutEquivalentIsRefused) {
    auto row = registerOrder({{QStringLiteral("NU_ATO"), QStringLiteral("12\u2603")}});
    EXPECT_THROW(import(row), db::Error);
    EXPECT_EQ(certificates(), 0);
}

// Each test above runs once per entry, with the entry's name as its suffix. Another import with
// the same signature can be covered by adding an entry here.
INSTANTIATE_TEST_SUITE_P(
    Registers, RegisterCertificateImport,
    ::testing::Values(Register{"TitlesAndDocuments", &registers::ImportarRTD, "CTD", "TD"},
                      Register{"LegalEntities", &registers::ImportarPJ, "CPJ", "PJ"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
