/*
 * Exercises the field made by ui::dateField in a real, active window: digits typed from various
 * cursor positions must fill the day, month and year in turn, and the calendar pop-up must have
 * room for its last week. The typing cases share one test body and differ in how they place the
 * cursor, what they type and the date they expect.
 */
#include "case_name.h"

#include "ui/date_field.h"
#include "ui/style.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

// A fixed starting date makes the untouched parts predictable: typing only a year of 2024 must
// leave 15 December.
const QDate kToday(2026, 12, 15);

// Clicks at the gap after the `position`-th character of the field's text.
void clickAt(QDateEdit& field, int position) {
    auto* text = field.findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    // The cursor is moved only to learn where that gap lies on screen, then put back at the start,
    // so that the click alone decides where typing begins.
    text->setCursorPosition(position);
    const QPoint point = text->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    text->setCursorPosition(0);
    QTest::mouseClick(text, Qt::LeftButton, {}, point);
}

struct TypingCase {
    const char* name;
    std::function<void(QDateEdit&)> placeCursor;
    QString typed;
    QDate expected;
};

class DateFieldTyping : public testing::TestWithParam<TypingCase> {};

TEST_P(DateFieldTyping, TakesTheDateWhereverTheCursorStands) {
    QWidget window;
    QDateEdit* field = ui::dateField(&window, kToday);
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Placed after the window is active and the field focused, so that gaining focus cannot move
    // the cursor again before the typing.
    GetParam().placeCursor(*field);
    QTest::keyClicks(field, GetParam().typed);
    EXPECT_EQ(field->date(), GetParam().expected);
}

// In a text such as 15/12/2026, gap 1 lies inside the day, 2 just after it, 4 inside the month and
// 8 inside the year. Typing starts at the part clicked and runs on: "032025" from the month sets
// March and 2025 and keeps day 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateFieldTyping,
    testing::Values(TypingCase{"OnFocus", [](QDateEdit&) {}, u"05032026"_s, QDate(2026, 3, 5)},
                    TypingCase{"ClickInsideTheDay", [](QDateEdit& f) { clickAt(f, 1); },
                               u"05032026"_s, QDate(2026, 3, 5)},
                    TypingCase{"ClickAfterTheDay", [](QDateEdit& f) { clickAt(f, 2); },
                               u"05032026"_s, QDate(2026, 3, 5)},
                    TypingCase{"Home",
                               [](QDateEdit& f) {
                                   // Starting inside the year makes Home do real work: it has to
                                   // bring the cursor back to the day.
                                   clickAt(f, 7);
                                   QTest::keyClick(&f, Qt::Key_Home);
                               },
                               u"05032026"_s, QDate(2026, 3, 5)},
                    TypingCase{"ClickInsideTheMonth", [](QDateEdit& f) { clickAt(f, 4); },
                               u"032025"_s, QDate(2025, 3, 15)},
                    TypingCase{"ClickInsideTheYear", [](QDateEdit& f) { clickAt(f, 8); }, u"2024"_s,
                               QDate(2024, 12, 15)}),
    CaseName());

TEST(DateField, CalendarShowsEveryWeekOfTheMonth) {
    qApp->setStyleSheet(ui::sapphireKamriStyleSheet()); // the program's look
    QWidget window;
    // August 2026 begins on a Saturday, so its 31 days spread over six rows whether weeks start on
    // Sunday or Monday.
    QDateEdit* field = ui::dateField(&window, QDate(2026, 8, 15)); // six weeks on the calendar
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QCalendarWidget* calendar = field->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->locale().name(), u"pt_BR"_s);
    // Opens the pop-up with a click on its arrow.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 4, field->height() / 2));
    ASSERT_TRUE(calendar->isVisible());
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    const int last = days->model()->rowCount() - 1;
    // The bottom edge of the last row must lie within the visible area: a row starting at 150 and
    // 25 high needs a viewport of at least 175.
    EXPECT_LE(days->rowViewportPosition(last) + days->rowHeight(last), days->viewport()->height());
    // The style sheet belongs to the whole application, so it is cleared for the tests that
    // follow.
    qApp->setStyleSheet({});
}

} // namespace
