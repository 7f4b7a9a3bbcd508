/*
 * Checks the fee row as a whole, first in memory and then in the TABELA_CUSTAS table. The
 * in-memory tests build a row with feeRow(), pass it to the calculation, summing or before-post
 * function, which changes it in place, and read it back through amounts(). The FeeTable tests
 * create, store and look up rows by request type, and a calculated row reaches the database only
 * once GravarTabelaCustas or ReCalcularTabelas stores it.
 */
#include "db/decimal.h"
#include "import_fixture.h"
#include "registers/fee_table.h"

#include <gtest/gtest.h>

namespace {

using registers::kComponentesCustas;

// Amounts as the NUMERIC(18,2) columns keep them.
QString cents(double amount) {
    // Formatting to two places lets the tests compare text, so binary fractions such as 0.22999999
    // do not matter.
    return db::Decimal::fromDouble(amount, 2).toString();
}

// Sets the two amounts the calculation takes as input and leaves the other components unset, so
// whatever appears in them later was put there by the function under test.
db::Dataset feeRow(double emolumentos, double valorSelo) {
    QStringList columns{QStringLiteral("ID_TABELA_CUSTAS"), QStringLiteral("ID_TIPO_PEDIDO"),
                        QStringLiteral("DESCRICAO")};
    for (const char* component : kComponentesCustas)
        columns << QString::fromLatin1(component);
    db::Dataset row(columns);
    row.append();
    row.setField(QStringLiteral("EMOLUMENTOS"), emolumentos);
    row.setField(QStringLiteral("VALOR_SELO"), valorSelo);
    return row;
}

// The order of kComponentesCustas fixes the position of each figure in the expected strings. A
// component that was not set reads as 0.00 through valorCusta.
QStringList amounts(const db::Dataset& row) {
    QStringList all;
    for (const char* component : kComponentesCustas)
        all << cents(registers::valorCusta(row.field(QString::fromLatin1(component))));
    return all;
}

// Each amount is cut to cents before TOTAL adds them up: ISS at 5 on 10.15 is 0.5075 and counts as
// 0.50. The ISS rate itself loses its fraction, so 2.5 on 100 gives 2.00. Negative emoluments
// bring no surcharges but still enter the total: -10.00 + 1.50 = -8.50.
TEST(FeeCalculation, WorkedFiguresOfTheFeeLaw) {
    struct Case {
        const char* name;
        double emolumentos;
        double selo;
        QDate data;
        double aliquota;
        // EMOLUMENTOS FETJ FUNDPERJ FUNPERJ FUNARPEN PMCMV FUNPGALERJ FUNPGT FUNDAC ISS SELO TOTAL
        const char* expected;
    } cases[] = {
        {"eve of 2026",
         10.15,
         0,
         {2026, 3, 8},
         5,
         "10.15 2.03 0.50 0.50 0.60 0.20 0.00 0.00 0.00 0.50 0.00 14.48"},
        {"from 2026",
         10.15,
         0,
         {2026, 3, 9},
         5,
         "10.15 2.03 0.86 0.86 0.60 0.20 0.10 0.10 0.10 0.50 0.00 15.50"},
        {"funarpen cut",
         25.83,
         0,
         {2024, 3, 12},
         0,
         "25.83 5.16 1.29 1.29 1.54 0.51 0.00 0.00 0.00 0.00 0.00 35.62"},
        {"a hair below",
         1.15,
         0,
         {2025, 1, 1},
         0,
         "1.15 0.23 0.05 0.05 0.06 0.02 0.00 0.00 0.00 0.00 0.00 1.56"},
        {"iss in whole percent",
         100,
         0,
         {2025, 1, 1},
         2.5,
         "100.00 20.00 5.00 5.00 6.00 2.00 0.00 0.00 0.00 2.00 0.00 140.00"},
        {"seal counted",
         100,
         4.21,
         {2025, 1, 1},
         0,
         "100.00 20.00 5.00 5.00 6.00 2.00 0.00 0.00 0.00 0.00 4.21 142.21"},
        {"negative emoluments",
         -10,
         1.5,
         {2026, 3, 9},
         5,
         "-10.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 1.50 -8.50"},
    };
    for (const auto& c : cases) {
        auto row = feeRow(c.emolumentos, c.selo);
        registers::CalcularCustas(row, c.data, c.aliquota);
        EXPECT_EQ(amounts(row).join(u' '), QString::fromLatin1(c.expected)) << c.name;
    }
}

// The new total is 50.00 + 9.99 + 1.01 + 2.00 = 63.00; the 7.0 already in TOTAL is overwritten and
// not added in.
TEST(FeeCalculation, SomarKeepsHandTypedSurchargesAndOnlyReplacesTheTotal) {
    auto row = feeRow(50, 2);
    row.setField(QStringLiteral("FETJ"), 9.99);
    row.setField(QStringLiteral("ISS"), 1.01);
    row.setField(QStringLiteral("TOTAL"), 7.0);
    registers::SomarCustas(row);
    EXPECT_EQ(amounts(row).join(u' '),
              QStringLiteral("50.00 9.99 0.00 0.00 0.00 0.00 0.00 0.00 0.00 1.01 2.00 63.00"));
}

TEST(FeeCalculation, BeforePostZeroesOnlyTheOriginalEightAmounts) {
    db::Dataset row = feeRow(0, 0);
    // feeRow() has put zeros in EMOLUMENTOS and VALOR_SELO, so every component is set to null
    // first; otherwise VALOR_SELO could not show that it is left alone.
    for (const char* component : kComponentesCustas)
        row.setField(QString::fromLatin1(component), QVariant());
    registers::eTabCustasBeforePost(row);
    QStringList nulls;
    for (const char* component : kComponentesCustas)
        if (row.field(QString::fromLatin1(component)).isNull())
            nulls << QString::fromLatin1(component);
    EXPECT_EQ(nulls, (QStringList{QStringLiteral("FUNPGALERJ"), QStringLiteral("FUNPGT"),
                                  QStringLiteral("FUNDAC_PGUERJ"), QStringLiteral("VALOR_SELO")}));
}

class FeeTable : public import_test::ImportTest {};

TEST_F(FeeTable, ARequestTypeIsCreatedWithZerosAndFoundAgain) {
    auto created = registers::CriarTabelaCustas(local, 42, QStringLiteral("CERTIDÃO DE ÔNUS"));
    ASSERT_FALSE(created.eof());
    EXPECT_EQ(amounts(created).join(u' '),
              QStringLiteral("0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00"));
    auto found = registers::AbrirTabelaCustas(local, QStringLiteral("CERTIDÃO DE ÔNUS"));
    ASSERT_EQ(found.rowCount(), 1);
    EXPECT_EQ(found.field(QStringLiteral("ID_TABELA_CUSTAS")),
              created.field(QStringLiteral("ID_TABELA_CUSTAS")));
    EXPECT_EQ(found.field(QStringLiteral("ID_TIPO_PEDIDO")).toInt(), 42);
    // The lookup respects accents, so the unaccented spelling finds no row.
    EXPECT_TRUE(registers::AbrirTabelaCustas(local, QStringLiteral("CERTIDAO DE ONUS")).eof());

    found.setField(QStringLiteral("EMOLUMENTOS"), 10.15);
    registers::CalcularCustas(found, QDate(2026, 3, 9), 5);
    registers::GravarTabelaCustas(local, found);
    const auto custas = registers::LerCustas(local, QStringLiteral("CERTIDÃO DE ÔNUS"));
    EXPECT_TRUE(custas.encontrada);
    EXPECT_EQ(cents(custas.valor(QStringLiteral("TOTAL"))), QStringLiteral("15.50"));
    EXPECT_FALSE(registers::LerCustas(local, QStringLiteral("OUTRA")).encontrada);
    // A request type without a row yields zero amounts; only encontrada tells it apart from a row
    // filled with zeros.
    EXPECT_EQ(registers::LerCustas(local, QStringLiteral("OUTRA")).valor(QStringLiteral("ISS")), 0);
}

TEST_F(FeeTable, RecalculationStoresEveryRowAndEachPostStandsOnItsOwn) {
    for (const auto& [tipo, emolumentos] :
         {std::pair{"A", 10.15}, std::pair{"B", 900.0}, std::pair{"C", 1.15}}) {
        auto row = registers::CriarTabelaCustas(local, 1, QString::fromLatin1(tipo));
        row.setField(QStringLiteral("EMOLUMENTOS"), emolumentos);
        registers::GravarTabelaCustas(local, row);
    }
    // Reads the stored row afresh at each call, so it shows what the recalculation wrote.
    auto total = [this](const char* tipo) {
        return cents(
            registers::LerCustas(local, QString::fromLatin1(tipo)).valor(QStringLiteral("TOTAL")));
    };
    registers::ReCalcularTabelas(local, 5, QDate(2026, 3, 9));
    EXPECT_EQ(total("A"), QStringLiteral("15.50"));
    EXPECT_EQ(total("C"), QStringLiteral("1.72"));

    // A row the database refuses stops the run; the rows stored before it stay recalculated.
    local.execute(QStringLiteral("UPDATE TABELA_CUSTAS SET TOTAL = 0"));
    // On 8 March row B comes to 900 + 180 + 45 + 45 + 54 + 18 + 45 = 1287, which breaks the limit,
    // while A stays far below it.
    local.execute(QStringLiteral("ALTER TABLE TABELA_CUSTAS ADD CONSTRAINT CK_TESTE "
                                 "CHECK (TOTAL < 1000)"));
    EXPECT_THROW(registers::ReCalcularTabelas(local, 5, QDate(2026, 3, 8)), db::Error);
    EXPECT_EQ(total("A"), QStringLiteral("14.48"));
    EXPECT_EQ(total("B"), QStringLiteral("0.00"));
    // The totals were zeroed beforehand, so the zero here shows that the run did not go on to C
    // after B was refused.
    EXPECT_EQ(total("C"), QStringLiteral("0.00"));
}

} // namespace
