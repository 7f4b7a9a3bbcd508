/*
 * Checks a decimal number kept as a 64-bit count of units and a scale, so that 10.99 is 1099 units
 * at scale 2. Values come in from text or from a double, change scale, and go out as text or as a
 * double. Digits that a scale cannot hold are rounded half away from zero, and a value whose units
 * do not fit 64 bits is an error. Most checks are tables of cases fed to one parameterized test
 * per operation.
 */
#include "db/decimal.h"
#include "db/error.h"
#include "testkit/printers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// units is the expected value times ten to the power of scale: 1234.5 at scale 2 is 123450.
struct TextCase {
    QString text;
    int scale;
    std::int64_t units;
};

class DecimalFromText : public testing::TestWithParam<TextCase> {};

TEST_P(DecimalFromText, ReadsExactUnits) {
    const auto& c = GetParam();
    const db::Decimal value = db::Decimal::fromText(c.text, c.scale);
    EXPECT_EQ(value.units(), c.units);
    EXPECT_EQ(value.scale(), c.scale);
}

// A comma is as good as a point, and digits may be missing on one side of it. Rounding looks at
// the real remainder: 0.005 gives 1 unit but 0.0049 gives 0. The lowest 64-bit value has no
// positive counterpart, so it cannot be read as a positive number and negated afterwards.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalFromText,
                         testing::Values(TextCase{u"1234.5"_s, 2, 123450},
                                         TextCase{u"-0,07"_s, 2, -7}, TextCase{u"10.99"_s, 2, 1099},
                                         TextCase{u"9999999999999999.99"_s, 2, 999999999999999999},
                                         TextCase{u"0.005"_s, 2, 1}, // half away from zero
                                         TextCase{u"-0.005"_s, 2, -1}, TextCase{u"0.0049"_s, 2, 0},
                                         TextCase{u"+3"_s, 2, 300}, TextCase{u".5"_s, 1, 5},
                                         TextCase{u"7."_s, 0, 7},
                                         TextCase{u"-9223372036854775808"_s, 0,
                                                  std::numeric_limits<std::int64_t>::min()},
                                         TextCase{u"00012.3400"_s, 4, 123400}));

class DecimalRefusesText : public testing::TestWithParam<QString> {};

TEST_P(DecimalRefusesText, WithErrorNamingTheText) {
    try {
        db::Decimal::fromText(GetParam(), 2);
        FAIL() << "accepted " << GetParam().toStdString();
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.text().contains(GetParam())) << e.text().toStdString();
    }
}

// The text must be a number and nothing else: no blanks, exponent, currency sign or second
// separator. 99999999999999999.99 is well formed, but at scale 2 it needs 19 nines, above the
// 64-bit maximum of about 9.22 × 10^18.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalRefusesText,
                         testing::Values(u""_s, u"-"_s, u"."_s, u"1.2.3"_s, u"1,2.3"_s, u"12a"_s,
                                         u" 12"_s, u"1e5"_s, u"R$ 10,00"_s,
                                         u"99999999999999999.99"_s, u"1 000"_s));

struct DoubleCase {
    double value;
    int scale;
    std::int64_t units;
};

class DecimalFromDouble : public testing::TestWithParam<DoubleCase> {};

TEST_P(DecimalFromDouble, GoesThroughTheShortestText) {
    const auto& c = GetParam();
    EXPECT_EQ(db::Decimal::fromDouble(c.value, c.scale).units(), c.units);
}

// 1.005 and 2.675 are stored in binary slightly below what they print, so multiplying the exact
// value by 100 and rounding would give 100 and 267. Their shortest text gives 101 and 268. The sum
// 0.1 + 0.2 prints as 0.30000000000000004 and still comes to 30 units.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalFromDouble,
                         testing::Values(DoubleCase{10.99, 2, 1099}, DoubleCase{0.1 + 0.2, 2, 30},
                                         DoubleCase{1.005, 2, 101}, // 1.005 prints as 1.005
                                         DoubleCase{2.675, 2, 268}, DoubleCase{-10.5, 2, -1050},
                                         DoubleCase{1e15, 2, 100000000000000000},
                                         DoubleCase{0.125, 2, 13}, DoubleCase{-0.125, 2, -13},
                                         DoubleCase{1e-20, 2, 0}, DoubleCase{123.456, 0, 123}));

TEST(Decimal, FromDoubleRefusesWhatCannotFit) {
    // 1e17 is an ordinary number but needs 10^19 units at scale 2, while 1e15 in the table above
    // still fits.
    for (const double value : {1e300, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(), 1e17}) {
        EXPECT_THROW(db::Decimal::fromDouble(value, 2), db::Error) << value;
    }
}

struct RescaleCase {
    db::Decimal from;
    int scale;
    std::int64_t units;
};

class DecimalRescaled : public testing::TestWithParam<RescaleCase> {};

TEST_P(DecimalRescaled, RoundsHalfAwayFromZero) {
    const auto& c = GetParam();
    const db::Decimal value = c.from.rescaled(c.scale);
    EXPECT_EQ(value.units(), c.units);
    EXPECT_EQ(value.scale(), c.scale);
}

// The sign does not change the rounding: 1.005 goes to 1.01 and -1.005 to -1.01. Going to a larger
// scale multiplies, so 7 becomes 700 units.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalRescaled,
                         testing::Values(RescaleCase{{1005, 3}, 2, 101},
                                         RescaleCase{{-1005, 3}, 2, -101},
                                         RescaleCase{{1004, 3}, 2, 100},
                                         RescaleCase{{7, 0}, 2, 700},
                                         RescaleCase{{-15, 1}, 0, -2}));

TEST(Decimal, RescalingPastInt64IsAnError) {
    // Two more digits would multiply the largest value by 100; it must throw, not wrap around.
    EXPECT_THROW(db::Decimal(std::numeric_limits<std::int64_t>::max(), 0).rescaled(2), db::Error);
}

TEST(Decimal, TextHasTheScaleDigits) {
    // For -7 at scale 2 the whole part is 0, which carries no sign, so the minus has to come from
    // the units.
    const std::pair<db::Decimal, QString> cases[] = {
        {{123450, 2}, u"1234.50"_s},
        {{-7, 2}, u"-0.07"_s},
        {{0, 2}, u"0.00"_s},
        {{42, 0}, u"42"_s},
        {{std::numeric_limits<std::int64_t>::min(), 2}, u"-92233720368547758.08"_s},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(value.toString(), text);
    }
}

TEST(Decimal, ToDoubleIsTheNearestDouble) {
    EXPECT_EQ(db::Decimal(1099, 2).toDouble(), 10.99);
    EXPECT_EQ(db::Decimal(30, 2).toDouble(), 0.3);
    EXPECT_EQ(db::Decimal(-7, 2).toDouble(), -0.07);
}

TEST(Decimal, ComparesValuesAcrossScales) {
    // 10.5 and 10.50 are equal although units and scale differ. In Qt 6 a QVariant compares such a
    // type by its own operator==, so the rule holds for wrapped values too.
    EXPECT_EQ(db::Decimal(105, 1), db::Decimal(1050, 2));
    EXPECT_FALSE(db::Decimal(105, 1) == db::Decimal(1051, 2));
    EXPECT_TRUE(db::Decimal(-1, 2) < db::Decimal(0, 0));
    EXPECT_TRUE(db::Decimal(999, 2) < db::Decimal(10, 0));
    EXPECT_EQ(QVariant::fromValue(db::Decimal(30, 2)), QVariant::fromValue(db::Decimal(3, 1)));
}

} // namespace
