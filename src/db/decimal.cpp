/*
 * Converts decimal amounts to and from text and doubles, changes their scale and compares them.
 * Text and doubles both enter through parseUnits(), which rounds and checks the range.
 * Intermediate results are 128 bits wide, so they can be tested or divided before being narrowed
 * to the 64 bits that are stored. At static initialization the file also registers converters that
 * let QVariant turn a Decimal into a double or a string.
 */
#include "db/decimal.h"

#include "db/error.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace db {

namespace {

__extension__ typedef __int128 Wide;

// 10^18 is the largest power of ten that fits in a signed 64-bit integer.
constexpr int kMaxScale = 18;
constexpr Wide kMaxUnits = std::numeric_limits<std::int64_t>::max();

Wide power10(int n) {
    Wide result = 1;
    for (int i = 0; i < n; ++i) {
        result *= 10;
    }
    return result;
}

void checkScale(int scale) {
    if (scale < 0 || scale > kMaxScale) {
        throw Error(QStringLiteral("ESCALA DECIMAL INVÁLIDA: %1.").arg(scale));
    }
}

bool fits(Wide value) {
    return value <= kMaxUnits && value >= -kMaxUnits - 1;
}

// Sign, digits, optionally one decimal mark and more digits; the digits beyond the scale round
// half away from zero. nullopt when the text is not such a number or does not fit.
std::optional<std::int64_t> parseUnits(std::string_view text, int scale, bool commaAllowed) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    Wide units = 0;
    int fraction = -1; // digits read after the mark; -1 before it
    bool anyDigit = false;
    bool roundUp = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (fraction < 0 || fraction < scale) {
                units = units * 10 + (c - '0');
                // Stops a long run of digits before it can overflow 128 bits. The extra unit
                // admits the magnitude of the smallest int64, which is valid only with a minus
                // sign; fits() decides that at the end.
                if (units > kMaxUnits + 1) {
                    return std::nullopt;
                }
                if (fraction >= 0) {
                    ++fraction;
                }
            } else if (fraction == scale) {
                // Only the first digit beyond the scale decides the rounding: at scale 2, "2.345"
                // becomes 235 units and "2.3449" stays at 234. Moving fraction past the scale
                // makes later digits count for nothing, though they must still be digits.
                roundUp = c >= '5';
                ++fraction;
            }
        } else if ((c == '.' || (commaAllowed && c == ',')) && fraction < 0) {
            // A second mark is refused, so "1.234,50" with a grouping dot is not accepted.
            fraction = 0;
        } else {
            return std::nullopt;
        }
    }
    // Refuses an empty text, a lone sign or a lone mark, while ".5" and "5." pass.
    if (!anyDigit) {
        return std::nullopt;
    }
    // Pads the missing decimals: at scale 2, "12.5" goes from 125 to 1250. The clamp covers
    // fraction being -1 without a mark ("7" becomes 700) or scale + 1 after rounding.
    units *= power10(scale - std::max(std::min(fraction, scale), 0));
    if (roundUp) {
        units += 1;
    }
    // The sign comes after the rounding, which therefore moves away from zero: "-0.005" at scale 2
    // gives -1 unit.
    if (negative) {
        units = -units;
    }
    if (!fits(units)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(units);
}

} // namespace

Decimal Decimal::fromDouble(double value, int scale) {
    checkScale(scale);
    // The shortest fixed-notation text that reads back as the same double: 10.99 -> "10.99".
    std::array<char, 400> text{};
    // Fixed notation matters because parseUnits() would refuse an exponent.
    const auto [end, ec] =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    const auto units =
        std::isfinite(value) && ec == std::errc()
            ? parseUnits(std::string_view(text.data(), static_cast<std::size_t>(end - text.data())),
                         scale, false)
            : std::nullopt;
    if (!units) {
        throw Error(QStringLiteral("O VALOR %1 NÃO CABE EM UM NÚMERO COM %2 CASAS DECIMAIS.")
                        .arg(value)
                        .arg(scale));
    }
    return {*units, scale};
}

Decimal Decimal::fromText(const QString& text, int scale) {
    checkScale(scale);
    const QByteArray latin = text.toLatin1();
    const auto units = parseUnits(
        std::string_view(latin.constData(), static_cast<std::size_t>(latin.size())), scale, true);
    if (!units) {
        throw Error(QStringLiteral("\"%1\" NÃO É UM NÚMERO VÁLIDO COM %2 CASAS DECIMAIS.")
                        .arg(text)
                        .arg(scale));
    }
    return {*units, scale};
}

Decimal Decimal::rescaled(int scale) const {
    checkScale(scale);
    if (scale >= scale_) {
        const Wide units = Wide(units_) * power10(scale - scale_);
        if (!fits(units)) {
            throw Error(QStringLiteral("O VALOR %1 NÃO CABE EM UM NÚMERO COM %2 CASAS DECIMAIS.")
                            .arg(toString())
                            .arg(scale));
        }
        return {static_cast<std::int64_t>(units), scale};
    }
    const Wide divisor = power10(scale_ - scale);
    const Wide magnitude = units_ < 0 ? -Wide(units_) : Wide(units_);
    // Adding half the divisor rounds the magnitude: 2345 units going from scale 3 to 2 give (2345
    // + 5) / 10 = 235, and -2345 gives -235. The result cannot outgrow 64 bits, as the divisor is
    // at least 10.
    Wide rounded = (magnitude + divisor / 2) / divisor;
    if (units_ < 0) {
        rounded = -rounded;
    }
    return {static_cast<std::int64_t>(rounded), scale};
}

double Decimal::toDouble() const {
    // Both operands are exact for amounts below 2^53 units, so the quotient is the double
    // nearest to the decimal value.
    return static_cast<double>(units_) / static_cast<double>(power10(scale_));
}

QString Decimal::toString() const {
    // Widened before negating, since the smallest int64 has no positive counterpart in 64 bits.
    const Wide magnitude = units_ < 0 ? -Wide(units_) : Wide(units_);
    const Wide divisor = power10(scale_);
    QString text = QString::number(static_cast<unsigned long long>(magnitude / divisor));
    if (scale_ > 0) {
        text += u'.';
        // The remainder needs its leading zeros: 1005 units at scale 2 are "10.05", not "10.5".
        text += QStringLiteral("%1").arg(static_cast<unsigned long long>(magnitude % divisor),
                                         scale_, 10, QLatin1Char('0'));
    }
    // The sign is taken from the units because the whole part of an amount like -0.07 is 0 and
    // cannot carry it.
    if (units_ < 0) {
        text.prepend(u'-');
    }
    return text;
}

namespace {

// Both values at the larger scale; 10^18 times any int64 still fits in 128 bits.
std::pair<Wide, Wide> aligned(const Decimal& a, const Decimal& b) {
    const int scale = std::max(a.scale(), b.scale());
    return {Wide(a.units()) * power10(scale - a.scale()),
            Wide(b.units()) * power10(scale - b.scale())};
}

} // namespace

// Compares values, not representations: 105 units at scale 1 equal 1050 at scale 2.
bool operator==(const Decimal& a, const Decimal& b) {
    const auto [x, y] = aligned(a, b);
    return x == y;
}

bool operator<(const Decimal& a, const Decimal& b) {
    const auto [x, y] = aligned(a, b);
    return x < y;
}

} // namespace db

namespace {

// QVariant::toDouble() and toString() work on amounts read from the database.
const bool kConvertersRegistered = [] {
    QMetaType::registerConverter<db::Decimal, double>(&db::Decimal::toDouble);
    QMetaType::registerConverter<db::Decimal, QString>(&db::Decimal::toString);
    return true;
}();

} // namespace
