#include "ui/application.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The test entry sets the application up as the program does.
TEST(ApplicationSetUp, CaptionsStayAsGivenAndWidgetsSpeakPortuguese) {
    // A display name would be appended by the platform to every window caption.
    EXPECT_EQ(QApplication::applicationName(), u"Sondrelia"_s);
    EXPECT_EQ(QApplication::applicationDisplayName(), QApplication::applicationName());

    QDateEdit edit;
    edit.setCalendarPopup(true);
    EXPECT_EQ(edit.locale().name(), u"pt_BR"_s);
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().monthName(3), u"março"_s);
    EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), u"seg."_s);
}

} // namespace
