/*
 * Checks the text, number and date helpers of platform::TGeral, mostly through tables of inputs
 * and expected results. The functions are static and the tests share no state, so each stands
 * alone. Input that cannot be read raises platform::Error in some helpers and gives a fallback or
 * an empty text in others, and the tables fix which.
 */
#include "platform/error.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Expected results are compared as doubles with a small tolerance, so they can be written as plain
// decimals.
struct TruncarCase {
    int casas;
    double valor;
    double esperado;
};

TEST(Truncar, CutsWithoutRoundingOnTheShortestDecimalForm) {
    // The cut is made on the decimal text, not by multiplying: 10.999 keeps two decimals and gives
    // 10.99, never 11. A negative value gives 0, as -3 shows.
    const TruncarCase cases[] = {
        {2, 10.999, 10.99},
        {2, -3, 0},
        {2, 7, 7},
        {2, 0.1 + 0.2, 0.3},     // 0.30000000000000004 prints as 0.3
        {2, 1.005, 1.0},         // stored as 1.00499999..., prints as 1.005, cut to 1.00
        {2, 64.57 * 0.2, 12.91}, // 12.914000000000001
        {2, 0.00001, 0},         // never read in exponent form
        {0, 9.99, 9},
        {2, 1234567.891, 1234567.89},
        {2, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(platform::TGeral::Truncar(c.casas, c.valor), c.esperado)
            << c.casas << " " << c.valor;
}

TEST(Truncar, KeepsFifteenSignificantDigits) {
    // 0.29 * 100 is 28.999999999999996: fifteen digits make it 29, so nothing is lost.
    EXPECT_DOUBLE_EQ(platform::TGeral::Truncar(2, 0.29 * 100), 29.0);
}

TEST(DataTexto, FormatsAndQuotes) {
    const QDate d(2026, 3, 9);
    EXPECT_EQ(platform::TGeral::DataTexto(d), QStringLiteral("09/03/2026"));
    // The second argument puts the month first, the third adds single quotes.
    EXPECT_EQ(platform::TGeral::DataTexto(d, true), QStringLiteral("03/09/2026"));
    EXPECT_EQ(platform::TGeral::DataTexto(d, false, true), QStringLiteral("'09/03/2026'"));
    // No date gives an empty text without quotes even when they are asked for, and 30/12/1899
    // counts as no date.
    EXPECT_EQ(platform::TGeral::DataTexto(QDate(), false, true), QString());
    EXPECT_EQ(platform::TGeral::DataTexto(QDate(1899, 12, 30), false, true), QString());
}

TEST(HoraTexto, FormatsAndQuotes) {
    const QTime t(17, 41, 56);
    EXPECT_EQ(platform::TGeral::HoraTexto(t), QStringLiteral("17:41"));
    EXPECT_EQ(platform::TGeral::HoraTexto(t, true), QStringLiteral("17:41:56"));
    EXPECT_EQ(platform::TGeral::HoraTexto(QTime(8, 5), true, true), QStringLiteral("'08:05:00'"));
}

TEST(SemEspacos, RemovesEverySpace) {
    EXPECT_EQ(platform::TGeral::SemEspacos(QStringLiteral(" a b  c ")), QStringLiteral("abc"));
}

TEST(TextoParaNumero, ReadsDotOrCommaAsDecimalMark) {
    EXPECT_DOUBLE_EQ(platform::TGeral::TextoParaNumero(QStringLiteral("12.5")), 12.5);
    EXPECT_DOUBLE_EQ(platform::TGeral::TextoParaNumero(QStringLiteral("12,5")), 12.5);
    EXPECT_DOUBLE_EQ(platform::TGeral::TextoParaNumero(QStringLiteral("-0,07")), -0.07);
    // There is no thousands mark here: "1.234,56" is refused, unlike in readAmount. Empty text is
    // refused as well.
    for (const char* bad : {"", "abc", "1.234,56", "12,5x"})
        EXPECT_THROW(platform::TGeral::TextoParaNumero(QString::fromUtf8(bad)), platform::Error)
            << bad;
}

TEST(ExtrairInteiro, JoinsDigitsOrFallsBack) {
    // The fallback applies to text without digits, but an empty text gives 0 and not the fallback.
    // A minus sign is skipped like any other character, so "12-34" becomes 1234.
    struct Case {
        const char* text;
        int padrao;
        int esperado;
    } cases[] = {
        {"", 5, 0},
        {"abc", 5, 5},
        {"12-34", 0, 1234},
        {"Nº 007", 0, 7},
        {"2147483647", 0, 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::TGeral::ExtrairInteiro(QString::fromUtf8(c.text), c.padrao), c.esperado)
            << c.text;
    // One above the largest int: digits that do not fit raise an error instead of giving the
    // fallback.
    EXPECT_THROW(platform::TGeral::ExtrairInteiro(QStringLiteral("2147483648"), 0),
                 platform::Error);
}

TEST(SoNumeros, KeepsDigitsAndTheExtraCharacter) {
    EXPECT_EQ(platform::TGeral::SoNumeros(QStringLiteral(" 123.456.789-09 ")),
              QStringLiteral("12345678909"));
    // Both blanks around the dropped letter stay, hence two in a row.
    EXPECT_EQ(platform::TGeral::SoNumeros(QStringLiteral("12 a 34"), u' '),
              QStringLiteral("12  34"));
    // Blanks left at the ends are trimmed even when the blank is the extra character.
    EXPECT_EQ(platform::TGeral::SoNumeros(QStringLiteral("a 12 b"), u' '), QStringLiteral("12"));
    EXPECT_EQ(platform::TGeral::SoNumeros(QStringLiteral("abc")), QString());
}

// Punctuation is ignored: 11 digits give F, 14 give J, and any other count tried gives the second
// argument.
TEST(TipoPessoa, ByDigitCount) {
    struct Case {
        const char* doc;
        const char* esperado;
    } cases[] = {
        {"123.456.789-09", "F"},
        {"12.345.678/0001-90", "J"},
        {"1234", "X"},
        {"", "X"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::TGeral::TipoPessoa(QString::fromUtf8(c.doc), QStringLiteral("X")),
                  QString::fromUtf8(c.esperado))
            << c.doc;
}

TEST(Maiusculas, MapsAccentedLatin1AndLeavesOrdinals) {
    EXPECT_EQ(platform::TGeral::Maiusculas(QStringLiteral("imóveis")), QStringLiteral("IMÓVEIS"));
    EXPECT_EQ(platform::TGeral::Maiusculas(QStringLiteral("pessoa jurídica")),
              QStringLiteral("PESSOA JURÍDICA"));
    EXPECT_EQ(platform::TGeral::Maiusculas(QStringLiteral("àáâãäçèéêëìíîïñòóôõöùúûü")),
              QStringLiteral("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜ"));
    // The capital of ÿ lies outside Latin-1 and ß has no single Latin-1 capital, so both stay as
    // they are.
    EXPECT_EQ(platform::TGeral::Maiusculas(QStringLiteral("1ª 2º ß ÿ")),
              QStringLiteral("1ª 2º ß ÿ"));
}

TEST(SeValor, PicksByCondition) {
    // An ordinary call, so both alternatives are evaluated whichever is picked.
    EXPECT_EQ(platform::TGeral::SeValor(true, 1, 2), 1);
    EXPECT_EQ(platform::TGeral::SeValor(false, QStringLiteral("S"), QStringLiteral("N")),
              QStringLiteral("N"));
}

} // namespace
