/*
 * Checks how the texts in the central's answers are turned into dates, integers, booleans and
 * decimals. A time without an offset counts as UTC and is then moved to the zone the caller
 * passes. A text of the wrong form must raise an error that names the field and quotes the text.
 * The forms are kept in tables, so most new cases need only a new entry.
 */
#include "central/values.h"
#include "central_fixture.h"
#include "platform/clock.h"
#include "testkit/raised.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace central_test {
namespace {

using namespace Qt::StringLiterals;

struct DateTimeCase {
    const char* wire;
    const char* local; // "dd/MM/yyyy HH:mm:ss.zzz" at UTC-3
};

class DateTimeTest : public UtcMinus3Test, public ::testing::WithParamInterface<DateTimeCase> {};

TEST_P(DateTimeTest, TakesTheOffsetOffAndAddsTheLocalOne) {
    // For example, 01:30 on 10 May at +05:30 is 20:00 UTC on 9 May, which is 17:00 at UTC-3.
    const QDateTime local = central::readDateTime(
        QString::fromLatin1(GetParam().wire), QLatin1StringView("dt_ato"), platform::localZone());
    EXPECT_EQ(local.toString(u"dd/MM/yyyy HH:mm:ss.zzz"_s), QString::fromLatin1(GetParam().local));
}

// A date alone counts as midnight UTC and so falls on the evening before, at 21:00. Fractions of a
// second are kept to the millisecond: .1234567 gives .123.
INSTANTIATE_TEST_SUITE_P(Cases, DateTimeTest,
                         ::testing::Values(
                             // The central's empty date.
                             DateTimeCase{"1900-01-01T00:00:00", "31/12/1899 21:00:00.000"},
                             DateTimeCase{"2017-05-10T14:30:00", "10/05/2017 11:30:00.000"},
                             DateTimeCase{"2017-05-10T14:30:00Z", "10/05/2017 11:30:00.000"},
                             DateTimeCase{"2017-05-10T14:30:00-03:00", "10/05/2017 14:30:00.000"},
                             DateTimeCase{"2017-05-10T14:30:00+02:00", "10/05/2017 09:30:00.000"},
                             DateTimeCase{"2017-05-10T01:30:00+05:30", "09/05/2017 17:00:00.000"},
                             DateTimeCase{"2017-05-10T14:30:00.5", "10/05/2017 11:30:00.500"},
                             DateTimeCase{"2017-05-10T14:30:00.1234567-03:00",
                                          "10/05/2017 14:30:00.123"},
                             DateTimeCase{"2017-05-10", "09/05/2017 21:00:00.000"},
                             DateTimeCase{"2016-02-29T02:59:59.999Z", "28/02/2016 23:59:59.999"}));

TEST(DateTimeZoneTest, AddsTheOffsetInForceAtThatMoment) {
    // New York keeps summer time: -4 in July, -5 in January.
    const auto read = [](const char* wire) {
        // Both texts are noon UTC and differ only in season, so an offset taken from today's date
        // would get one of them wrong.
        return central::readDateTime(QString::fromLatin1(wire), QLatin1StringView("dt_ato"),
                                     QTimeZone("America/New_York"))
            .toString(u"dd/MM/yyyy HH:mm"_s);
    };
    EXPECT_EQ(read("2020-07-01T12:00:00"), u"01/07/2020 08:00"_s);
    EXPECT_EQ(read("2020-01-01T12:00:00"), u"01/01/2020 07:00"_s);
}

// Works for any reader that takes a text. A text wrongly accepted is recorded and the loop goes
// on, so one run shows all the offenders.
template <class Read> void expectRefused(Read read, std::initializer_list<const char*> texts) {
    for (const char* text : texts) {
        try {
            read(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted: " << text;
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.kind(), platform::ErrorKind::UnreadableAnswer) << text;
            EXPECT_TRUE(error.text().contains(u"nu_campo"_s)) << error.what();
            EXPECT_TRUE(error.text().contains(QString::fromUtf8(text))) << error.what();
        }
    }
}

// expectRefused() looks for this same name in the error text, so the two must be changed together.
const QLatin1StringView field("nu_campo");

TEST(ValuesTest, RefusesTextsOfTheWrongForm) {
    expectRefused([](const QString& t) { central::readDateTime(t, field, QTimeZone::utc()); },
                  {"", "10/05/2017", "2017-5-10T14:30:00", "2017-02-30T10:00:00",
                   "2017-05-10T25:00:00", "2017-05-10T14:30", "2017-05-10T14:30:00.",
                   "2017-05-10T14:30:00-0300", "2017-05-10T14:30:00 x"});
    // The two long numbers lie just outside the 32-bit range, one past each end.
    expectRefused([](const QString& t) { central::readInteger(t, field); },
                  {"", "-", "12a", "1.0", "2147483648", "-2147483649", "0x10"});
    expectRefused([](const QString& t) { central::readLong(t, field); },
                  {"9223372036854775808", "1e3"});
    expectRefused([](const QString& t) { central::readBoolean(t, field); },
                  {"", "TRUE", "yes", "2"});
    // The last text is well formed but, at twenty digits, too large for the 64-bit units of a
    // decimal.
    expectRefused([](const QString& t) { central::readDecimal(t, field); },
                  {"", ".", "1,50", "1.2.3", "1e2", "12345678901234567890"});
}

TEST(ValuesTest, ReadsTheSchemaForms) {
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would not
    // give an int constant.
    EXPECT_EQ(central::readInteger(u"-2147483648"_s, field), -2147483647 - 1);
    // Spaces around the number and a leading plus are accepted.
    EXPECT_EQ(central::readInteger(u" +42 "_s, field), 42);
    EXPECT_EQ(central::readLong(u"9223372036854775807"_s, field), 9223372036854775807LL);
    EXPECT_TRUE(central::readBoolean(u"1"_s, field));
    EXPECT_FALSE(central::readBoolean(u"false"_s, field));
    struct {
        const char* text;
        // The value is units divided by ten to the power of scale: "-0.07" is -7 at scale 2, and
        // "0.1000" is 1000 at scale 4, its trailing zeros counted.
        std::int64_t units;
        int scale;
    } const decimals[] = {{"87.31", 8731, 2},
                          {"-0.07", -7, 2},
                          {"+5", 5, 0},
                          {".5", 5, 1},
                          {"10.", 10, 0},
                          {"0.1000", 1000, 4},
                          {"123456789012.345678", 123456789012345678, 6}};
    for (const auto& c : decimals) {
        EXPECT_EQ(central::readDecimal(QString::fromLatin1(c.text), field),
                  db::Decimal(c.units, c.scale))
            << c.text;
    }
}

} // namespace
} // namespace central_test
