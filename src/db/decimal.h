#pragma once
// Exact decimal amounts (NUMERIC/DECIMAL columns): an integer count of units of 10^-scale, so
// money never passes through binary floating point on its way to or from the database.

#include <QMetaType>
#include <QString>

#include <cstdint>

namespace db {

class Decimal {
public:
    Decimal() = default;
    Decimal(std::int64_t units, int scale) : units_(units), scale_(scale) {}

    // The shortest decimal text of the double (the way it prints), rounded half away from zero
    // to the given scale: fromDouble(10.99, 2) is exactly 10.99, never 10.98.
    static Decimal fromDouble(double value, int scale);
    // "1234.5", "-0,07": dot or comma as the decimal mark; throws db::Error on anything else.
    static Decimal fromText(const QString& text, int scale);

    std::int64_t units() const { return units_; }
    int scale() const { return scale_; }
    Decimal rescaled(int scale) const; // rounds half away from zero when the scale shrinks
    double toDouble() const;
    QString toString() const; // "1234.50": dot as decimal mark, scale digits

    friend bool operator==(const Decimal& a, const Decimal& b);
    friend bool operator<(const Decimal& a, const Decimal& b);

private:
    std::int64_t units_ = 0;
    int scale_ = 0;
};

} // namespace db

Q_DECLARE_METATYPE(db::Decimal)
