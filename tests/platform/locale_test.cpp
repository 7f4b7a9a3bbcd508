#include "platform/locale.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Qt::StringLiterals;

struct AmountCase {
    QString typed;
    std::optional<double> read;
};

TEST(ReadAmount, TakesTheDotBeforeOneOrTwoFinalDigitsAsTheDecimalComma) {
    const AmountCase cases[] = {
        {u"12,5"_s, 12.5},
        {u"12.5"_s, 12.5}, // the keypad's decimal key on a layout that gives it a dot
        {u"12.50"_s, 12.5},
        {u"0.05"_s, 0.05},
        {u"1.234"_s, 1234}, // three digits after it: thousands
        {u"1.234.567"_s, 1234567},
        {u"1.234,56"_s, 1234.56},
        {u"1.234.5"_s, 1234.5}, // the last dot is the decimal one, the others thousands
        {u"12.345,6"_s, 12345.6},
        {u"1.2,5"_s, 12.5}, // with a comma present every dot is a thousands dot
        {u"12."_s, 12},
        {u"-12.5"_s, -12.5},
        {u" 7,25 "_s, 7.25},
        {u"1234"_s, 1234},
        {u""_s, std::nullopt},
        {u"12,5,1"_s, std::nullopt},
        {u"abc"_s, std::nullopt},
        {u"R$ 10"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> read = platform::readAmount(c.typed);
        ASSERT_EQ(read.has_value(), c.read.has_value()) << c.typed.toStdString();
        if (read) {
            EXPECT_DOUBLE_EQ(*read, *c.read) << c.typed.toStdString();
        }
    }
}

} // namespace
