/*
 * Computes each surcharge as a share of the emoluments through one helper, so that all are
 * truncated alike; the dated ones first pick their rate by comparing the date with a threshold.
 */
#include "registers/fee_rates.h"

#include "platform/text.h"

namespace registers::TGeral {

namespace {

// The rates that changed with the fee law of 2026 and with the registrars' fund of 2024; a new
// rate applies on its threshold date itself.
const QDate kLei2026(2026, 3, 9);
const QDate kFunarpen2024(2024, 3, 12);

// Emoluments of 10.99 at 0.2 give 2.198, which is cut to 2.19.
double rate(double emolumentos, double taxa) {
    return platform::TGeral::Truncar(2, emolumentos * taxa);
}

// With kLei2026, 8 March 2026 still takes antes and 9 March takes depois. An invalid QDate orders
// before every valid one, so it takes antes too.
double dated(const QDate& data, const QDate& limite, double antes, double depois,
             double emolumentos) {
    return rate(emolumentos, data >= limite ? depois : antes);
}

} // namespace

double CalcularFetj(double emolumentos) {
    return rate(emolumentos, 0.2);
}

double CalcularPmcmv(double emolumentos) {
    return rate(emolumentos, 0.02);
}

double CalcularFundperj(const QDate& data, double emolumentos) {
    return dated(data, kLei2026, 0.05, 0.085, emolumentos);
}

double CalcularFunperj(const QDate& data, double emolumentos) {
    return dated(data, kLei2026, 0.05, 0.085, emolumentos);
}

double CalcularFunarpen(const QDate& data, double emolumentos) {
    return dated(data, kFunarpen2024, 0.04, 0.06, emolumentos);
}

// The earlier rate is 0, so a date before 9 March 2026 yields 0.
double CalcularFunpgalerj(const QDate& data, double emolumentos) {
    return dated(data, kLei2026, 0, 0.01, emolumentos);
}

double CalcularFunpgt(const QDate& data, double emolumentos) {
    return dated(data, kLei2026, 0, 0.01, emolumentos);
}

double CalcularFundacPguerj(const QDate& data, double emolumentos) {
    return dated(data, kLei2026, 0, 0.01, emolumentos);
}

} // namespace registers::TGeral
