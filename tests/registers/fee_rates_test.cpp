/*
 * Calls the fee functions of registers::TGeral one at a time and compares each result with a known
 * figure. The figures show amounts cut to whole cents, not rounded, and some of them change with
 * the date passed in.
 */
#include "registers/fee_rates.h"

#include <gtest/gtest.h>

namespace {

// Two neighbouring days around a change of rates: 10.15 gives a FUNDPERJ of 0.50 on the first and
// 0.86 on the second, so 9 March already counts as new.
const QDate kBefore2026(2026, 3, 8);
const QDate kOn2026(2026, 3, 9);

TEST(FeeRates, WorkedExamplesOfTheFeeLaw) {
    struct Case {
        const char* name;
        double got;
        double expected;
    } cases[] = {
        {"fetj 10.15", registers::TGeral::CalcularFetj(10.15), 2.03},
        {"fetj 1.15", registers::TGeral::CalcularFetj(1.15), 0.23}, // 0.22999999... prints as 0.23
        {"pmcmv 10.15", registers::TGeral::CalcularPmcmv(10.15), 0.20},
        {"fundperj before", registers::TGeral::CalcularFundperj(kBefore2026, 10.15), 0.50},
        {"fundperj on", registers::TGeral::CalcularFundperj(kOn2026, 10.15), 0.86},
        {"funperj before", registers::TGeral::CalcularFunperj(kBefore2026, 10.15), 0.50},
        {"funperj on", registers::TGeral::CalcularFunperj(kOn2026, 10.15), 0.86},
        {"funarpen 2024 eve", registers::TGeral::CalcularFunarpen(QDate(2024, 3, 11), 25.83), 1.03},
        {"funarpen 2024", registers::TGeral::CalcularFunarpen(QDate(2024, 3, 12), 25.83), 1.54},
        {"funpgalerj before", registers::TGeral::CalcularFunpgalerj(kBefore2026, 10.15), 0.00},
        {"funpgalerj on", registers::TGeral::CalcularFunpgalerj(kOn2026, 10.15), 0.10},
        {"funpgt on", registers::TGeral::CalcularFunpgt(kOn2026, 10.15), 0.10},
        {"fundac on", registers::TGeral::CalcularFundacPguerj(kOn2026, 10.15), 0.10},
        {"negative", registers::TGeral::CalcularFetj(-10), 0.00},
    };
    // EXPECT lets the loop go on after a mismatch, and the name tells which row failed.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.got, c.expected) << c.name;
}

} // namespace
