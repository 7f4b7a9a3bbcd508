/*
 * Checks what an order becomes in the protest database, and the delivery date calculation on its
 * own. The fee items come from TABCUS in the central database; the import copies them to CUSTAS,
 * works out the amounts of the CERTIDOES row from them, and takes its ids from the counters in
 * IDS. A test therefore seeds items first, then builds an order with protestOrder, imports it and
 * reads both tables back. The failure tests take away one thing the import depends on and check
 * that neither table keeps anything.
 */
#include "import_fixture.h"

#include "db/error.h"
#include "registers/import_protesto.h"
#include "registers/protest_delivery.h"
#include "testkit/firebird.h"
#include "testkit/printers.h"

#include <gtest/gtest.h>

namespace {

using import_test::ImportTest;

// The years on the certificate are read from this text, here 5. It is also the description under
// which SetUp stores the fee row.
const QString kTipo = QStringLiteral("CERTIDÃO DE PROTESTO - 5 ANOS");

// One fee item for TABCUS. With a quantity of 1, total serves as both the unit value and the line
// total.
struct Item {
    const char* tab;
    const char* item;
    double total;
};

class ProtestImport : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        useProtesto();
        // The 40.00 differs from the sum of the items in every test, so taking EMOLUMENTOS from
        // the fee row instead of the items would show. Of this row, the tests expect only the 3.17
        // of VALOR_SELO on the certificate.
        addFee(kTipo, 40.0, 3.17);
    }

    // Adds to what TABCUS already holds, under act code 4022, the code expected in CODIGO on the
    // certificate. :TOTAL is bound once and fills both VALOR and TOTAL.
    void items(std::initializer_list<Item> list) {
        for (const Item& i : list)
            systems.FDProtestoCentral.execute(
                QStringLiteral("INSERT INTO TABCUS (COD, TAB, ITEM, SUB, DESCR, VALOR, QTD, TOTAL) "
                               "VALUES (4022, :TAB, :ITEM, '*', :DESCR, :TOTAL, 1, :TOTAL)"),
                {{QStringLiteral("TAB"), QString::fromLatin1(i.tab)},
                 {QStringLiteral("ITEM"), QString::fromLatin1(i.item)},
                 {QStringLiteral("DESCR"), QStringLiteral("ITEM ") + QString::fromLatin1(i.item)},
                 {QStringLiteral("TOTAL"), i.total}});
    }

    // Names are in lower case and the searched document has punctuation, so the conversions done
    // by the import are visible. The default transfer date, 9 March 2026, is the first day of the
    // newer amounts.
    db::Dataset protestOrder(const QVariantMap& values = {}) {
        QVariantMap all{{QStringLiteral("DT_REPASSE"), QDate(2026, 3, 9)},
                        {QStringLiteral("ATO_GRATUITO"), QStringLiteral("N")},
                        {QStringLiteral("DS_PD_DS_TIPO_PEDIDO_EXT"), kTipo},
                        {QStringLiteral("NM_BUSCA"), QStringLiteral("joão da conceição")},
                        {QStringLiteral("NU_CPF_CNPJ_BUSCA"), QStringLiteral("123.456.789-09")},
                        {QStringLiteral("DS_REQUERENTE"), QStringLiteral("maria estêvão")},
                        {QStringLiteral("NU_CPF_CNPJ"), QStringLiteral("98765432100")},
                        {QStringLiteral("DS_OBS_ATO"), QStringLiteral("urgente, por favor")}};
        for (auto it = values.begin(); it != values.end(); ++it)
            all.insert(it.key(), it.value());
        return order(all);
    }

    // A new context is built for each call, so a change to vAliquotaISS made before it takes
    // effect.
    void import(db::Dataset& row, bool reenvio = false) {
        auto ctx = context();
        registers::ImportarProtesto(ctx, row, reenvio);
    }

    // Finds the certificate by order number; an order that left nothing behind gives a row count
    // of 0, which the failure tests rely on.
    db::Dataset certidao(const db::Dataset& row) {
        return query(systems.FDProtesto,
                     QStringLiteral("SELECT * FROM CERTIDOES WHERE ID_PEDIDO = :ID"),
                     {{QStringLiteral("ID"), row.field(QStringLiteral("ID_PEDIDO"))}});
    }

    db::Dataset custas(int idAto) {
        return query(systems.FDProtesto,
                     QStringLiteral("SELECT * FROM CUSTAS WHERE ID_ATO = :ID ORDER BY ID_CUSTA"),
                     {{QStringLiteral("ID"), idAto}});
    }

    // IDS holds the next value to hand out: the tests expect the certificate to get the value read
    // before the import, and the counter to be one higher after it. The generators of the notary
    // database work the other way round and hold the last value drawn.
    int counter(const char* campo) {
        return query(systems.FDProtesto, QStringLiteral("SELECT VALOR FROM IDS WHERE CAMPO = :C"),
                     {{QStringLiteral("C"), QString::fromLatin1(campo)}})
            .field(QStringLiteral("VALOR"))
            .toInt();
    }

    int certificates() {
        return count(systems.FDProtesto, QStringLiteral("SELECT COUNT(*) FROM CERTIDOES"));
    }
};

// --- Delivery date -------------------------------------------------------------------------------

TEST_F(ProtestImport, DeliveryDateCountsBusinessDays) {
    struct Case {
        const char* name;
        // FERIADOS stores no year, so a holiday applies to every year.
        std::vector<std::pair<int, int>> holidays; // day, month
        const char* ativo;
        QDateTime start;
        int days;
        QDateTime expected;
    };
    const QTime time(14, 35, 10);
    // From Friday 2 January 2026 five business days are 5, 6, 7, 8 and 9 January; the start day
    // itself is not counted. With a holiday on Tuesday the 6th the count skips it and the weekend,
    // and ends on Monday the 12th. The time of day is carried over. Zero or negative days return
    // the start unchanged.
    const QDateTime friday(QDate(2026, 1, 2), time);
    const Case cases[] = {
        {"plain week", {}, "S", friday, 5, QDateTime(QDate(2026, 1, 9), time)},
        {"weekday holiday", {{6, 1}}, "S", friday, 5, QDateTime(QDate(2026, 1, 12), time)},
        {"inactive holiday still counts",
         {{6, 1}},
         "N",
         friday,
         5,
         QDateTime(QDate(2026, 1, 12), time)},
        {"weekend holiday", {{3, 1}}, "S", friday, 5, QDateTime(QDate(2026, 1, 9), time)},
        {"holiday of another year",
         {{6, 1}},
         "S",
         QDateTime(QDate(2027, 1, 1), time),
         3,
         QDateTime(QDate(2027, 1, 7), time)},
        {"zero days", {{5, 1}}, "S", friday, 0, friday},
        {"negative days", {}, "S", friday, -2, friday},
    };
    auto& protesto = systems.FDProtesto;
    for (const Case& c : cases) {
        // Clears the holidays of the previous case, which also lets the ids start at 1 again.
        protesto.execute(QStringLiteral("DELETE FROM FERIADOS"));
        int id = 0;
        for (const auto& [day, month] : c.holidays)
            protesto.execute(QStringLiteral("INSERT INTO FERIADOS (ID_FERIADO, DIA, MES, "
                                            "DESCRICAO, ATIVO) VALUES (:ID, :D, :M, 'X', :A)"),
                             {{QStringLiteral("ID"), ++id},
                              {QStringLiteral("D"), day},
                              {QStringLiteral("M"), month},
                              {QStringLiteral("A"), QString::fromLatin1(c.ativo)}});
        EXPECT_EQ(registers::DataFinalFeriadosProtesto(protesto, c.start, c.days), c.expected)
            << c.name;
    }
}

// --- Amounts -------------------------------------------------------------------------------------

TEST_F(ProtestImport, ChargedCertificateCopiesTheFeeItemsAndCalculatesItsAmounts) {
    struct Case {
        const char* name;
        QDate date;
        double aliquota;
        // One field can stand for several columns: fundperj is expected in FUNDPERJ and FUNPERJ,
        // and fund1pct in FUNPGALERJ, FUNPGT and FUNDAC_PGUERJ.
        double fundperj, funarpen, fund1pct, iss, total;
    };
    // On 30.00, FUNDPERJ is 8.5 % (2.55) from 9 March 2026 and 5 % (1.50) the day before, and the
    // three 1 % amounts go from 0.30 to nothing. FETJ at 20 % and FUNARPEN at 6 % do not change.
    // PMCMV is 2 % of the 20.00 in table 4 only, so 0.40.
    const Case cases[] = {
        // The worked example: 10.00 in table 1 and 20.00 in table 4.
        {"from 9 March 2026", QDate(2026, 3, 9), 0.05, 2.55, 1.80, 0.30, 1.50, 45.70},
        {"the day before", QDate(2026, 3, 8), 0.05, 1.50, 1.80, 0.00, 1.50, 42.70},
        // The office's rate is used as it is: 2.5 % of 30.00, not 2 %.
        {"a rate in fractions of a percent", QDate(2026, 3, 9), 0.025, 2.55, 1.80, 0.30, 0.75,
         44.95},
    };
    // Seeded once for the three cases; an import copies the items and leaves them in place for the
    // next.
    items({{"1", "4", 10.00}, {"4", "13", 20.00}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be set before import, which builds its context from it.
        vAliquotaISS = c.aliquota;
        const int idAto = counter("ID_ATO");
        const int idCusta = counter("ID_CUSTA");
        // A new order per case has its own ID_PEDIDO, so the import does not take it for one
        // already written.
        auto row = protestOrder({{QStringLiteral("DT_REPASSE"), c.date}});
        import(row);

        const auto cert = certidao(row);
        ASSERT_EQ(cert.rowCount(), 1);
        EXPECT_EQ(cert.field(QStringLiteral("ID_CERTIDAO")).toInt(), idAto);
        EXPECT_EQ(row.field(QStringLiteral("ID_ATO")).toInt(), idAto);
        EXPECT_EQ(counter("ID_ATO"), idAto + 1);
        // One counter value is used per fee item, and there are two.
        EXPECT_EQ(counter("ID_CUSTA"), idCusta + 2);
        EXPECT_EQ(cert.field(QStringLiteral("COBRANCA")), QStringLiteral("CC"));
        // TOTAL leaves VALOR_SELO out. In the first case 30.00 + 6.00 + 2.55 + 2.55 + 1.80 + 0.40
        // + 3 x 0.30 + 1.50 gives 45.70, without the 3.17.
        const std::pair<const char*, double> amounts[] = {{"EMOLUMENTOS", 30.00},
                                                          {"FETJ", 6.00},
                                                          {"FUNDPERJ", c.fundperj},
                                                          {"FUNPERJ", c.fundperj},
                                                          {"FUNARPEN", c.funarpen},
                                                          {"PMCMV", 0.40},
                                                          {"FUNPGALERJ", c.fund1pct},
                                                          {"FUNPGT", c.fund1pct},
                                                          {"FUNDAC_PGUERJ", c.fund1pct},
                                                          {"ISS", c.iss},
                                                          {"MUTUA", 0},
                                                          {"ACOTERJ", 0},
                                                          {"DISTRIBUICAO", 0},
                                                          {"APONTAMENTO", 0},
                                                          {"CAPA", 0},
                                                          {"VALOR_SELO", 3.17},
                                                          {"TOTAL", c.total}};
        for (const auto& [column, expected] : amounts)
            EXPECT_DOUBLE_EQ(cert.field(QString::fromLatin1(column)).toDouble(), expected)
                << column;

        // The lines are found by the certificate's id, stored in their ID_ATO. TAB, SUB and DESCR
        // of the central table arrive as TABELA, SUBITEM and DESCRICAO.
        const auto lines = custas(idAto);
        ASSERT_EQ(lines.rowCount(), 2);
        EXPECT_EQ(lines.value(0, QStringLiteral("ID_CUSTA")).toInt(), idCusta);
        EXPECT_EQ(lines.value(0, QStringLiteral("TABELA")), QStringLiteral("1"));
        EXPECT_EQ(lines.value(0, QStringLiteral("ITEM")), QStringLiteral("4"));
        EXPECT_EQ(lines.value(0, QStringLiteral("SUBITEM")), QStringLiteral("*"));
        EXPECT_EQ(lines.value(0, QStringLiteral("QTD")).toInt(), 1);
        EXPECT_DOUBLE_EQ(lines.value(0, QStringLiteral("VALOR")).toDouble(), 10.00);
        EXPECT_DOUBLE_EQ(lines.value(0, QStringLiteral("TOTAL")).toDouble(), 10.00);
        EXPECT_EQ(lines.value(0, QStringLiteral("DESCRICAO")), QStringLiteral("ITEM 4"));
        EXPECT_EQ(lines.value(1, QStringLiteral("TABELA")), QStringLiteral("4"));
    }
}

TEST_F(ProtestImport, TheRowCarriesTheOrder) {
    items({{"4", "13", 28.86}, {"16", "2", 4.13}, {"1", "4", 6.78}});
    auto row = protestOrder();
    import(row);
    const auto cert = certidao(row);
    // Names are put in upper case with their accents and documents lose their punctuation, while
    // the remark stays as received. The certificate's own ID_ATO stays null, because its number is
    // in ID_CERTIDAO; it is the order row that receives that number as ID_ATO.
    const std::pair<const char*, QVariant> expected[] = {
        {"DT_PEDIDO", QDate(2026, 3, 9)},
        {"DT_ENTREGA", QDate(2026, 3, 16)}, // five business days after a Monday
        {"TIPO_CERTIDAO", QStringLiteral("N")},
        {"ANOS", 5},
        {"CONVENIO", QStringLiteral("N")},
        {"CODIGO", 4022},
        {"REQUERIDO", QStringLiteral("JOÃO DA CONCEIÇÃO")},
        {"TIPO_REQUERIDO", QStringLiteral("F")},
        {"CPF_CNPJ_REQUERIDO", QStringLiteral("12345678909")},
        {"REQUERENTE", QStringLiteral("MARIA ESTÊVÃO")},
        {"CPF_CNPJ_REQUERENTE", QStringLiteral("98765432100")},
        {"OBSERVACAO", QStringLiteral("urgente, por favor")},
        {"ID_CERP", row.field(QStringLiteral("ID_CERP"))},
        {"ELETRONICA", QStringLiteral("S")},
        {"ID_ATO", QVariant()},
    };
    for (const auto& [column, value] : expected)
        EXPECT_EQ(cert.field(QString::fromLatin1(column)), value) << column;
    // 39.77 in all, 10.91 of it in tables 1 and 16, which carry no PMCMV.
    EXPECT_DOUBLE_EQ(cert.field(QStringLiteral("EMOLUMENTOS")).toDouble(), 39.77);
    // 39.77 less 10.91 leaves 28.86, and 2 % of that is 0.5772. The expected 0.57 shows that the
    // amount is cut to cents, since rounding would give 0.58.
    EXPECT_DOUBLE_EQ(cert.field(QStringLiteral("PMCMV")).toDouble(), 0.57);
}

// Items and a fee row are both present, so the zeros, the one in VALOR_SELO included, come from
// the order being free. An empty ATO_GRATUITO is treated like "S", and the certificate is marked
// JG instead of CC.
TEST_F(ProtestImport, FreeOrderGetsNoFeeLinesAndZeroAmounts) {
    items({{"1", "4", 10.00}, {"4", "13", 20.00}});
    for (const char* gratuito : {"S", ""}) {
        // Read again in each round, to show that a free order takes no fee line id.
        const int idCusta = counter("ID_CUSTA");
        auto row = protestOrder({{QStringLiteral("ATO_GRATUITO"), QString::fromLatin1(gratuito)}});
        import(row);
        const auto cert = certidao(row);
        EXPECT_EQ(cert.field(QStringLiteral("COBRANCA")), QStringLiteral("JG")) << gratuito;
        EXPECT_EQ(custas(cert.field(QStringLiteral("ID_CERTIDAO")).toInt()).rowCount(), 0);
        EXPECT_EQ(counter("ID_CUSTA"), idCusta);
        for (const char* column :
             {"EMOLUMENTOS", "FETJ", "FUNDPERJ", "FUNPERJ", "FUNARPEN", "PMCMV", "FUNPGALERJ",
              "FUNPGT", "FUNDAC_PGUERJ", "ISS", "VALOR_SELO", "TOTAL"})
            EXPECT_EQ(cert.field(QString::fromLatin1(column)).toDouble(), 0.0) << column;
    }
}

TEST_F(ProtestImport, YearsAndKindOfPersonFromTheOrder) {
    items({{"4", "13", 20.00}});
    struct Case {
        QString tipoPedido;
        QString documento;
        int anos;
        const char* tipo;
        QString cpfCnpj;
    };
    // The years are the digits of the request type strung together: "5 E 10" gives 510, and a text
    // without digits gives 0. Dots, slashes, hyphens and outer spaces are removed from the
    // document, but inner spaces stay. What is left decides the kind of person: fourteen
    // characters give J, while eleven or none give F.
    const Case cases[] = {
        {kTipo, QStringLiteral("12345678000195"), 5, "J", QStringLiteral("12345678000195")},
        {QStringLiteral("CERTIDÃO 5 E 10 ANOS"), QStringLiteral("123.456.789-09"), 510, "F",
         QStringLiteral("12345678909")},
        // Eleven digits with three inner spaces also make fourteen characters.
        {QStringLiteral("CERTIDÃO"), QStringLiteral("123 456 789 09"), 0, "J",
         QStringLiteral("123 456 789 09")},
        {QString(), QStringLiteral(" 12.345.678/0001-95 "), 0, "J",
         QStringLiteral("12345678000195")},
        {QStringLiteral("10 ANOS"), QString(), 10, "F", QString()},
    };
    for (const Case& c : cases) {
        auto row = protestOrder({{QStringLiteral("DS_PD_DS_TIPO_PEDIDO_EXT"), c.tipoPedido},
                                 {QStringLiteral("NU_CPF_CNPJ_BUSCA"), c.documento}});
        import(row);
        const auto cert = certidao(row);
        EXPECT_EQ(cert.field(QStringLiteral("ANOS")).toInt(), c.anos) << c.tipoPedido.toStdString();
        EXPECT_EQ(cert.field(QStringLiteral("TIPO_REQUERIDO")), QString::fromLatin1(c.tipo))
            << c.documento.toStdString();
        EXPECT_EQ(cert.field(QStringLiteral("CPF_CNPJ_REQUERIDO")), c.cpfCnpj);
    }
}

TEST_F(ProtestImport, SecondImportWritesNothingAndTakesNoCounterValue) {
    items({{"4", "13", 20.00}});
    auto row = protestOrder();
    import(row);
    // Both counters are read after the first import, so a value taken by either repeat would show
    // at the end.
    const int idAto = counter("ID_ATO");
    const int idCusta = counter("ID_CUSTA");
    // Both modes must recognise the order; they differ only in what they do to the row.
    for (bool reenvio : {false, true}) {
        auto again = protestOrder();
        // The row from protestOrder has a number of its own; with the first order's ID_PEDIDO and
        // ID_CERP it becomes a repeat of that order.
        again.setField(QStringLiteral("ID_PEDIDO"), row.field(QStringLiteral("ID_PEDIDO")));
        again.setField(QStringLiteral("ID_CERP"), row.field(QStringLiteral("ID_CERP")));
        import(again, reenvio);
        // A first import records the certificate found; a re-send touches nothing local.
        EXPECT_EQ(again.field(QStringLiteral("ID_ATO")),
                  reenvio ? QVariant() : row.field(QStringLiteral("ID_ATO")));
    }
    EXPECT_EQ(counter("ID_ATO"), idAto);
    EXPECT_EQ(counter("ID_CUSTA"), idCusta);
    EXPECT_EQ(certificates(), 1);
}

TEST_F(ProtestImport, ResendWithItsColumnsWritesTheCertificateAndNothingLocal) {
    items({{"4", "13", 20.00}});
    // Not imported before, so there is no certificate for the re-send to find.
    const auto stored = protestOrder();
    // These columns include DT_PAGAMENTO but not DT_PEDIDO, unlike the notary re-send. With
    // DT_REPASSE filled in, neither is needed here to date the certificate.
    auto row =
        resendRow(stored, {QStringLiteral("DT_PAGAMENTO"),
                           QStringLiteral("DS_PD_DS_TIPO_PEDIDO_EXT"), QStringLiteral("NM_BUSCA"),
                           QStringLiteral("NU_CPF_CNPJ_BUSCA"), QStringLiteral("DS_REQUERENTE"),
                           QStringLiteral("NU_CPF_CNPJ"), QStringLiteral("DS_OBS_ATO"),
                           QStringLiteral("ID_PEDIDO"), QStringLiteral("ID_CERP"),
                           QStringLiteral("DT_REPASSE"), QStringLiteral("ATO_GRATUITO")});
    import(row, true);
    const auto cert = certidao(row);
    ASSERT_EQ(cert.rowCount(), 1);
    // 20.00 + FETJ 4.00 + 1.70 + 1.70 + FUNARPEN 1.20 + PMCMV 0.40 + 3 x 0.20 + ISS 1.00
    EXPECT_DOUBLE_EQ(cert.field(QStringLiteral("TOTAL")).toDouble(), 30.60);
    // The single row in PEDIDOS is the one resendRow stored, and its ID_ATO must stay null after a
    // re-send.
    EXPECT_TRUE(query(local, QStringLiteral("SELECT ID_ATO FROM PEDIDOS"))
                    .field(QStringLiteral("ID_ATO"))
                    .isNull());
}

// --- Failures ------------------------------------------------------------------------------------

TEST_F(ProtestImport, UnreachableCentralWritesNothingAndTheNextImportWritesTheWholeCertificate) {
    items({{"4", "13", 20.00}});
    // Disconnecting alone would leave the working parameters in place, and a reconnect with them
    // could succeed. The parameters are therefore replaced by ones that lead to no server.
    systems.FDProtestoCentral.disconnect();
    systems.FDProtestoCentral.setParams({QStringLiteral("127.0.0.3"),
                                         QStringLiteral("/dados/central.fdb"), 3050,
                                         QStringLiteral("SYSDBA"), QStringLiteral("x")});
    auto row = protestOrder();
    const int idAto = counter("ID_ATO");
    // Only db::Error is caught, so another exception type fails the test. FAIL returns from the
    // test at once, and the checks below run only after the expected error.
    try {
        import(row);
        FAIL() << "the import went on without the central protest database";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("CENTRAL DE PROTESTO"))) << e.what();
    }
    EXPECT_EQ(certidao(row).rowCount(), 0);
    // The failed import must not use up a certificate number.
    EXPECT_EQ(counter("ID_ATO"), idAto);

    // With the central back, the certificate is written whole.
    systems.FDProtestoCentral.setParams(
        testkit::embeddedParams(dir.filePath(QStringLiteral("central.fdb"))));
    // The same row is imported again below, which works only if the failure left it in a state
    // that can be retried.
    systems.FDProtestoCentral.connect();
    import(row);
    const auto cert = certidao(row);
    ASSERT_EQ(cert.rowCount(), 1);
    EXPECT_EQ(cert.field(QStringLiteral("EMOLUMENTOS")).toDouble(), 20.0);
    EXPECT_EQ(custas(cert.field(QStringLiteral("ID_CERTIDAO")).toInt()).rowCount(), 1);
}

// The central's empty transfer date (emptied by the listing) never reaches the certificate: its
// date, delivery and fees come from the payment date, else the order's own date.
TEST_F(ProtestImport, AnEmptyTransferDateFallsBackOnThePaymentThenTheOrderDate) {
    using namespace Qt::StringLiterals;
    items({{"4", "13", 20.00}});
    // The two dates lie on either side of 9 March 2026, when the amounts change, so using the
    // wrong one would alter the fees as well as the date.
    const QDate pagamento(2026, 3, 9), pedido(2026, 3, 6);
    // The first two cases keep the default DT_PEDIDO of 2 March, so they also show that the
    // payment date goes before the order date. The third has no payment date and sets DT_PEDIDO to
    // 6 March.
    struct Case {
        const char* name;
        QVariantMap dates;
        const char* gratuito;
        QDate expected;
    } cases[] = {
        {"charged, payment date",
         {{u"DT_REPASSE"_s, QVariant()}, {u"DT_PAGAMENTO"_s, pagamento}},
         "N",
         pagamento},
        {"free, payment date",
         {{u"DT_REPASSE"_s, QVariant()}, {u"DT_PAGAMENTO"_s, pagamento}},
         "S",
         pagamento},
        {"charged, order date",
         {{u"DT_REPASSE"_s, QVariant()}, {u"DT_PEDIDO"_s, pedido}},
         "N",
         pedido},
    };
    // An order whose transfer date is that same payment date. The fallback has to produce the same
    // fees and delivery date as this one.
    auto reference = protestOrder({{u"DT_REPASSE"_s, pagamento}});
    import(reference);
    const auto referenceCert = certidao(reference);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap values = c.dates;
        values.insert(u"ATO_GRATUITO"_s, QString::fromLatin1(c.gratuito));
        auto row = protestOrder(values);
        import(row);
        const auto cert = certidao(row);
        ASSERT_EQ(cert.rowCount(), 1);
        EXPECT_EQ(cert.field(u"DT_PEDIDO"_s).toDate(), c.expected);
        // Delivery is counted in business days from the certificate date, so it has to be later
        // than that date.
        EXPECT_TRUE(cert.field(u"DT_ENTREGA"_s).toDate() > c.expected);
        // Only the charged order dated by its payment can be compared with the reference: a free
        // one has zero amounts, and the one dated 6 March falls under the earlier amounts.
        if (c.expected != pagamento || QLatin1StringView(c.gratuito) != "N"_L1)
            continue;
        for (const char* column : {"FUNDPERJ", "FUNARPEN", "FUNPGT", "TOTAL", "DT_ENTREGA"}) {
            EXPECT_EQ(cert.field(QString::fromLatin1(column)),
                      referenceCert.field(QString::fromLatin1(column)))
                << column;
        }
    }
}

// One way to make the import fail, and a part of the error text it must produce. spoil is a plain
// function pointer, so the lambdas given for it can't capture anything.
struct BadInput {
    const char* name;
    void (*spoil)(registers::RegisterSystems& systems);
    // Null keeps the default name of protestOrder.
    const char* longName; // NM_BUSCA, when the order itself is the bad input
    const char* message;
};

// WithParamInterface is used because ProtestImport already derives from ::testing::Test;
// TestWithParam would bring in that base a second time.
class ProtestBadInput : public ProtestImport, public ::testing::WithParamInterface<BadInput> {};

TEST_P(ProtestBadInput, IsAClearErrorAndLeavesNoHalfWrittenCertificate) {
    const BadInput& c = GetParam();
    items({{"4", "13", 20.00}});
    // Runs after items, so that a case can delete what was just seeded, and before the import.
    c.spoil(systems);
    auto row = c.longName
                   ? protestOrder({{QStringLiteral("NM_BUSCA"), QString::fromUtf8(c.longName)}})
                   : protestOrder();
    try {
        import(row);
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.message))) << e.what();
    }
    // The certificate is written whole or not at all.
    EXPECT_EQ(certidao(row).rowCount(), 0);
    // Counts the whole table, because without a certificate there is no act id to search by.
    EXPECT_EQ(count(systems.FDProtesto, QStringLiteral("SELECT COUNT(*) FROM CUSTAS")), 0);
    // The order must not point to a certificate that was not written.
    EXPECT_TRUE(row.field(QStringLiteral("ID_ATO")).isNull());
}

const char kSnowmanName[] = "MARIA \u2603 SILVA"; // a character with no Latin-1 equivalent

// The last argument turns name into part of the test name, so names must be unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProtestBadInput,
    ::testing::Values(BadInput{"NoFeeItems",
                               [](registers::RegisterSystems& s) {
                                   // Removes the item the test has just added, leaving act 4022
                                   // without any fees to copy.
                                   s.FDProtestoCentral.execute(
                                       QStringLiteral("DELETE FROM TABCUS"));
                               },
                               nullptr, "NÃO TEM AS CUSTAS DO ATO 4022"},
                      BadInput{"NoBusinessDaysParameter",
                               [](registers::RegisterSystems& s) {
                                   // The error has to name the missing parameter; the import must
                                   // not go on with a default of its own.
                                   s.FDProtesto.execute(QStringLiteral(
                                       "DELETE FROM PARAMETROS WHERE ID_PARAMETRO = 12"));
                               },
                               nullptr, "PARÂMETRO 12"},
                      BadInput{"NoCertificateCounter",
                               [](registers::RegisterSystems& s) {
                                   // Without its row in IDS there is no number for the
                                   // certificate, and the error must quote the counter's name.
                                   s.FDProtesto.execute(
                                       QStringLiteral("DELETE FROM IDS WHERE CAMPO = 'ID_ATO'"));
                               },
                               nullptr, "\"ID_ATO\""},
                      BadInput{"NoFeeLineCounter",
                               [](registers::RegisterSystems& s) {
                                   // Fee lines take their ids from a second counter. If only that
                                   // one is missing, the certificate could get a number and still
                                   // have no lines, so this case checks that it is not left behind
                                   // on its own.
                                   s.FDProtesto.execute(
                                       QStringLiteral("DELETE FROM IDS WHERE CAMPO = 'ID_CUSTA'"));
                               },
                               nullptr, "\"ID_CUSTA\""},
                      BadInput{"NameWithoutLatin1Equivalent", [](registers::RegisterSystems&) {},
                               kSnowmanName, "NÃO REPRESENTA"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
