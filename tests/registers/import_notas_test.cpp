/*
 * Checks what an order becomes in the notary database: its CERTIDAO row, its CUSTAS fee line and
 * the generator values used for their ids. A test builds an order with notaryOrder, passes it
 * through import, and reads the result with certidao, custas and generator. The local database
 * holds one fee row, for kTipo, so the request type of the order decides whether amounts are
 * found. Generators are read before an import to predict an id, or before and after to show that
 * none was drawn.
 */
#include "import_fixture.h"

#include "db/decimal.h"
#include "registers/fee_table.h"
#include "registers/import_notas.h"
#include "testkit/firebird.h"
#include "testkit/printers.h"

#include <gtest/gtest.h>

namespace {

using import_test::ImportTest;

// Serves both as the request type of the default order and as the description of the fee row. The
// two must stay equal, or the charged order would find no amounts.
const QString kTipo = QStringLiteral("Certidão de Escritura");

double amount(const QVariant& value) {
    return registers::valorCusta(value);
}

class NotaryImport : public ImportTest {
protected:
    // The base SetUp comes first because addFee writes through the local connection it opens.
    void SetUp() override {
        ImportTest::SetUp();
        useNotas();
        addFee(kTipo, 40.25);
    }

    // The transfer date, 9 March, differs from the 2 March that order() puts in DT_PEDIDO, so the
    // date on the certificate shows which of the two was used. Accents, lower case and punctuation
    // are there to show any change made to the texts.
    db::Dataset notaryOrder(const QVariantMap& values = {}) {
        QVariantMap all{{QStringLiteral("DT_REPASSE"), QDate(2026, 3, 9)},
                        {QStringLiteral("ATO_GRATUITO"), QStringLiteral("N")},
                        {QStringLiteral("DS_PD_DS_TIPO_PEDIDO_EXT"), kTipo},
                        {QStringLiteral("NM_LIVRO"), QStringLiteral("12-A")},
                        {QStringLiteral("NU_FOLHA"), QStringLiteral("034v")},
                        {QStringLiteral("NU_ATO"), QStringLiteral("1.234")},
                        {QStringLiteral("NM_BUSCA"), QStringLiteral("joão da conceição")},
                        {QStringLiteral("DS_REQUERENTE"), QStringLiteral("Maria Estêvão")},
                        {QStringLiteral("NM_PAI"), QStringLiteral("josé")},
                        {QStringLiteral("NM_MAE"), QStringLiteral("inês")},
                        {QStringLiteral("NU_CPF_CNPJ_BUSCA"), QStringLiteral("123.456.789-09")},
                        {QStringLiteral("DS_OBS_ATO"), QStringLiteral("2ª via, por favor")}};
        // QVariantMap::insert replaces the value of an existing key, so the caller's values win
        // over the defaults.
        for (auto it = values.begin(); it != values.end(); ++it)
            all.insert(it.key(), it.value());
        return order(all);
    }

    // The import sets ID_ATO in the row it is given, which is why row is a non-const reference.
    // The context ends with this call, so a test that needs ctx.cuts has to call ImportarNotas
    // itself.
    void import(db::Dataset& row, bool reenvio = false) {
        auto ctx = context();
        registers::ImportarNotas(ctx, row, reenvio);
    }

    // Read back through a Latin-1 connection: what the notary system itself will see.
    db::Dataset certidao(const db::Dataset& row) {
        // A second attachment sees only committed data, so finding the row here also shows that
        // the import committed it. useNotas connects with another character set, so reading
        // through that connection would not test the accents the same way.
        db::Connection latin1(testkit::embeddedParams(dir.filePath(QStringLiteral("notas.fdb"))));
        latin1.connect();
        return query(latin1, QStringLiteral("SELECT * FROM CERTIDAO WHERE ID_PEDIDO = :ID"),
                     {{QStringLiteral("ID"), row.field(QStringLiteral("ID_PEDIDO"))}});
    }

    db::Dataset custas(const QVariant& idAto) {
        return query(systems.FDNotas, QStringLiteral("SELECT * FROM CUSTAS WHERE ID_ATO = :ID"),
                     {{QStringLiteral("ID"), idAto}});
    }

    // GEN_ID with a step of 0 returns the current value without advancing it. That value is the
    // last one drawn, so the next id is one higher. The generator name is an identifier and can't
    // be a bound parameter, hence the arg().
    int generator(const char* name) {
        return query(systems.FDNotas,
                     QStringLiteral("SELECT GEN_ID(%1, 0) AS VALOR FROM RDB$DATABASE")
                         .arg(QString::fromLatin1(name)))
            .field(QStringLiteral("VALOR"))
            .toInt();
    }
};

// The whole text has to match, with or without the "Visto - " prefix. A missing tilde, upper case
// or one trailing space is enough to fall through to RT, as does empty text.
TEST(NotaryActType, CaseAndAccentsCount) {
    const std::pair<const char*, const char*> cases[] = {
        {"Certidão de Escritura", "RE"},
        {"Visto - Certidão de Escritura", "RE"},
        {"Certidão de Procuração", "RP"},
        {"Visto - Certidão de Procuração", "RP"},
        {"VISTO - CERTIDÃO DE PROCURAÇÃO", "RT"},
        {"Certidao de Escritura", "RT"},
        {"Certidão de Escritura ", "RT"},
        {"Certidão de Testamento", "RT"},
        {"", "RT"},
    };
    for (const auto& [tipo, expected] : cases)
        EXPECT_EQ(registers::TipoAtoNotas(QString::fromUtf8(tipo)), QString::fromLatin1(expected))
            << tipo;
}

TEST_F(NotaryImport, ChargedOrderGetsTheFeeRowAndOneFeeLine) {
    // Read before the import, which draws the next value.
    const int idAto = generator("ID_ATO") + 1;
    auto row = notaryOrder();
    import(row);

    EXPECT_EQ(row.field(QStringLiteral("ID_ATO")).toInt(), idAto);
    const auto cert = certidao(row);
    ASSERT_EQ(cert.rowCount(), 1);
    // Two columns are not plain copies: LIVRO keeps only the 12 of "12-A", and the single NU_FOLHA
    // fills both FL_INI and FL_FIM.
    const std::pair<const char*, QVariant> expected[] = {
        {"ID_ATO", idAto},
        {"DT_PEDIDO", QDate(2026, 3, 9)},
        {"TP_ATO", QStringLiteral("RE")},
        {"ID_CERP", row.field(QStringLiteral("ID_CERP"))},
        {"LIVRO", QStringLiteral("12")},
        {"FL_INI", QStringLiteral("034v")},
        {"FL_FIM", QStringLiteral("034v")},
        {"NUM_ATO", QStringLiteral("1.234")},
        // Texts as received: no upper case, punctuation kept, accents intact.
        {"NOME_BUSCA", QStringLiteral("joão da conceição")},
        {"REQUERENTE", QStringLiteral("Maria Estêvão")},
        {"PAI", QStringLiteral("josé")},
        {"MAE", QStringLiteral("inês")},
        {"CPF_CGC", QStringLiteral("123.456.789-09")},
        {"OBS_ATO", QStringLiteral("2ª via, por favor")},
        {"ELETRONICA", QStringLiteral("S")},
    };
    for (const auto& [column, value] : expected)
        EXPECT_EQ(cert.field(QString::fromLatin1(column)), value) << column;
    for (const char* component : registers::kComponentesCustas)
        EXPECT_DOUBLE_EQ(amount(cert.field(QString::fromLatin1(component))),
                         feeAmount(component, 40.25))
            << component;

    const auto lines = custas(idAto);
    ASSERT_EQ(lines.rowCount(), 1);
    // With one line written, its id is the value the generator now stands at.
    EXPECT_EQ(lines.field(QStringLiteral("ID_CUSTA")).toInt(), generator("ID_CUSTA"));
    EXPECT_EQ(lines.field(QStringLiteral("TABELA")), QStringLiteral("16"));
    EXPECT_EQ(lines.field(QStringLiteral("ITEM")), QStringLiteral("2"));
    EXPECT_EQ(lines.field(QStringLiteral("SUBITEM")), QStringLiteral("*"));
    EXPECT_EQ(lines.field(QStringLiteral("QUANTIDADE")), QStringLiteral("1"));
    // VALOR and TOTAL are both the EMOLUMENTOS of the fee row, 40.25, as the quantity is 1.
    EXPECT_DOUBLE_EQ(lines.field(QStringLiteral("VALOR")).toDouble(), 40.25);
    EXPECT_DOUBLE_EQ(lines.field(QStringLiteral("TOTAL")).toDouble(), 40.25);
    EXPECT_EQ(lines.field(QStringLiteral("DESCRICAO")), QStringLiteral("CERTIDÃO ELETRÔNICA"));
}

// An empty ATO_GRATUITO counts as free, just like "S". The fee row for kTipo exists here, so the
// zeros come from the order being free and not from a failed lookup.
TEST_F(NotaryImport, FreeOrderGetsZeroAmountsAndNoFeeLine) {
    for (const char* gratuito : {"S", ""}) {
        const int idCusta = generator("ID_CUSTA");
        // The missing book is a second check in the same order: LIVRO then becomes "0" instead of
        // staying empty.
        auto row = notaryOrder({{QStringLiteral("ATO_GRATUITO"), QString::fromLatin1(gratuito)},
                                {QStringLiteral("NM_LIVRO"), QString()}});
        import(row);
        const auto cert = certidao(row);
        ASSERT_EQ(cert.rowCount(), 1) << gratuito;
        EXPECT_EQ(cert.field(QStringLiteral("LIVRO")), QStringLiteral("0"));
        for (const char* component : registers::kComponentesCustas)
            EXPECT_EQ(amount(cert.field(QString::fromLatin1(component))), 0.0) << component;
        EXPECT_EQ(custas(cert.field(QStringLiteral("ID_ATO"))).rowCount(), 0);
        EXPECT_EQ(generator("ID_CUSTA"), idCusta);
    }
}

// The fee table has no row for this request type. The order is still charged, so unlike a free one
// it gets its fee line, with a value of zero.
TEST_F(NotaryImport, ActTypeOfTheRequestTypeAndZerosWithoutAFeeRow) {
    auto row = notaryOrder({{QStringLiteral("DS_PD_DS_TIPO_PEDIDO_EXT"),
                             QStringLiteral("Visto - Certidão de Procuração")}});
    import(row);
    const auto cert = certidao(row);
    EXPECT_EQ(cert.field(QStringLiteral("TP_ATO")), QStringLiteral("RP"));
    EXPECT_EQ(amount(cert.field(QStringLiteral("TOTAL"))), 0.0);
    const auto lines = custas(cert.field(QStringLiteral("ID_ATO")));
    ASSERT_EQ(lines.rowCount(), 1);
    EXPECT_EQ(lines.field(QStringLiteral("VALOR")).toDouble(), 0.0);
}

TEST_F(NotaryImport, SecondImportAndResendWriteNothing) {
    auto row = notaryOrder();
    import(row);
    // Taken after the first import, so that any id drawn by the two later calls would show.
    const int idAto = generator("ID_ATO");
    // ID_ATO is not among these columns, so the row itself does not tell the import that a
    // certificate exists.
    auto resend = resendRow(row, {QStringLiteral("ID_PEDIDO"), QStringLiteral("DT_PEDIDO"),
                                  QStringLiteral("DS_PD_DS_TIPO_PEDIDO_EXT"),
                                  QStringLiteral("ID_CERP"), QStringLiteral("NU_FOLHA"),
                                  QStringLiteral("NU_ATO"), QStringLiteral("NM_BUSCA"),
                                  QStringLiteral("DS_REQUERENTE"), QStringLiteral("NM_PAI"),
                                  QStringLiteral("NM_MAE"), QStringLiteral("NU_CPF_CNPJ_BUSCA"),
                                  QStringLiteral("DS_OBS_ATO"), QStringLiteral("DT_REPASSE"),
                                  QStringLiteral("NM_LIVRO"), QStringLiteral("ATO_GRATUITO")});
    import(resend, true);
    auto again = notaryOrder();
    // order() gave this row a new number; with the first order's ID_PEDIDO and ID_CERP it stands
    // for the same order arriving again, its ID_ATO still empty.
    again.setField(QStringLiteral("ID_PEDIDO"), row.field(QStringLiteral("ID_PEDIDO")));
    again.setField(QStringLiteral("ID_CERP"), row.field(QStringLiteral("ID_CERP")));
    import(again);
    // The certificate found is recorded, as a new one would be.
    EXPECT_EQ(again.field(QStringLiteral("ID_ATO")), row.field(QStringLiteral("ID_ATO")));
    EXPECT_EQ(generator("ID_ATO"), idAto);
    EXPECT_EQ(count(systems.FDNotas, QStringLiteral("SELECT COUNT(*) FROM CERTIDAO")), 1);
    EXPECT_EQ(count(systems.FDNotas, QStringLiteral("SELECT COUNT(*) FROM CUSTAS")), 1);
}

TEST_F(NotaryImport, ResendWithItsColumnsWritesTheCertificate) {
    // This order was never imported, so the re-send has no certificate to find and must write one.
    const auto stored = notaryOrder();
    auto row = resendRow(stored, {QStringLiteral("ID_PEDIDO"), QStringLiteral("DT_PEDIDO"),
                                  QStringLiteral("DS_PD_DS_TIPO_PEDIDO_EXT"),
                                  QStringLiteral("ID_CERP"), QStringLiteral("NU_FOLHA"),
                                  QStringLiteral("NU_ATO"), QStringLiteral("NM_BUSCA"),
                                  QStringLiteral("DS_REQUERENTE"), QStringLiteral("NM_PAI"),
                                  QStringLiteral("NM_MAE"), QStringLiteral("NU_CPF_CNPJ_BUSCA"),
                                  QStringLiteral("DS_OBS_ATO"), QStringLiteral("DT_REPASSE"),
                                  QStringLiteral("NM_LIVRO"), QStringLiteral("ATO_GRATUITO")});
    import(row, true);
    EXPECT_EQ(certidao(row).field(QStringLiteral("NOME_BUSCA")),
              QStringLiteral("joão da conceição"));
    // PEDIDOS holds only the row resendRow inserted, so no WHERE is needed. A re-send leaves the
    // local ID_ATO null.
    EXPECT_TRUE(query(local, QStringLiteral("SELECT ID_ATO FROM PEDIDOS"))
                    .field(QStringLiteral("ID_ATO"))
                    .isNull());
}

// Eleven characters exceed the sheet columns. The import still completes, stores the shortened
// text and keeps the full value in ctx.cuts.
TEST_F(NotaryImport, TextLongerThanItsColumnGoesInCutAndIsRecorded) {
    auto row = notaryOrder({{QStringLiteral("NU_FOLHA"), QStringLiteral("12345678901")}});
    auto ctx = context();
    registers::ImportarNotas(ctx, row, false);
    const QString folha = certidao(row).field(QStringLiteral("FL_INI")).toString();
    ASSERT_EQ(ctx.cuts.size(), 2u); // the first and the last sheet
    const auto cut = ctx.cuts.front();
    // The order is part of the check: FL_FIM is recorded before FL_INI.
    EXPECT_EQ(QStringList({ctx.cuts[0].parameter, ctx.cuts[1].parameter}),
              QStringList({QStringLiteral("CERTIDAO.FL_FIM"), QStringLiteral("CERTIDAO.FL_INI")}));
    EXPECT_EQ(cut.value, QStringLiteral("12345678901"));
    // The expected text is derived from the recorded width, not from a fixed number. cut belongs
    // to FL_FIM and folha was read from FL_INI, so this also relies on both columns having the
    // same width.
    EXPECT_EQ(folha, cut.value.left(cut.width));
    EXPECT_FALSE(row.field(QStringLiteral("ID_ATO")).isNull());
}

} // namespace
