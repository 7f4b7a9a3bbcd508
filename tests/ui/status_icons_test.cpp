// The drawn status icons: each is there at the small sizes, the two system marks in their own
// strong colours, and the security icon greys when disabled.

#include "ui/case_name.h"
#include "ui/icon_colour.h"
#include "ui/status_icons.h"

#include <gtest/gtest.h>

namespace {

struct IconCase {
    const char* name;
    QIcon (*icon)();
    int hueFrom; // the hue range (degrees) a clerk reads as its colour
    int hueTo;
};

class StatusIcon : public ::testing::TestWithParam<IconCase> {};

TEST_P(StatusIcon, IsDrawnInItsOwnStrongColour) {
    const QIcon icon = GetParam().icon();
    for (const int size : {16, 48})
        EXPECT_FALSE(icon.pixmap(size, size).isNull()) << size;
    const QColor colour = glanceColour(icon);
    ASSERT_TRUE(colour.isValid());
    EXPECT_GE(colour.hsvHue(), GetParam().hueFrom) << colour.name().toStdString();
    EXPECT_LE(colour.hsvHue(), GetParam().hueTo) << colour.name().toStdString();
    EXPECT_GT(glanceSaturation(icon), 0.5); // not pale
}

INSTANTIATE_TEST_SUITE_P(Icons, StatusIcon,
                         ::testing::Values(IconCase{"Connected", ui::connectedIcon, 90, 150},
                                           IconCase{"Disconnected", ui::disconnectedIcon, 0, 15},
                                           IconCase{"Website", ui::websiteIcon, 195, 230},
                                           IconCase{"Update", ui::updateIcon, 90, 150}),
                         CaseName{});

TEST(SecurityIcon, IsColouredAndGreysWhenDisabled) {
    EXPECT_FALSE(ui::securityIcon().pixmap(16, 16).isNull());
    EXPECT_GT(glanceSaturation(ui::securityIcon()), 0.5);
    EXPECT_LT(glanceSaturation(ui::securityIcon(), QIcon::Disabled), 0.15);
}

} // namespace
