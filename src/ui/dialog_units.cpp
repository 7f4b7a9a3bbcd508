/*
 * Turns dialog units into pixels by scaling a font's average letter width and line height, both
 * measured once in of().
 */
#include "ui/dialog_units.h"

#include <QFontMetrics>

namespace ui {

namespace {

// value * numerator / denominator, rounded half away from zero.
int mulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    // Integer division drops the fraction, so half the divisor is added away from zero first: 38
    // units at width 7 give (266 + 2) / 4 = 67.
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

} // namespace

DialogUnits DialogUnits::of(const QFont& font) {
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {metrics.horizontalAdvance(letters) / 52, metrics.height()};
}

int DialogUnits::x(int units) const {
    return mulDiv(units, width_, 4);
}

int DialogUnits::y(int units) const {
    return mulDiv(units, height_, 8);
}

} // namespace ui
