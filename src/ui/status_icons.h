#pragma once
// Icons whose meaning must not depend on the desktop's icon theme (which may lack them or draw
// them alike): drawn here, in colours a clerk tells apart at a glance.

#include <QIcon>

namespace ui {

// A register system reached: a green disc with a white tick.
QIcon connectedIcon();
// A register system not reached: a red disc with a white cross.
QIcon disconnectedIcon();
// The central's web site: a blue globe with its meridians and parallels.
QIcon websiteIcon();
// The self-update: a green circular arrow.
QIcon updateIcon();
// The hardened database password: a blue shield with a gold lock. Greyed by QIcon::Disabled.
QIcon securityIcon();

} // namespace ui
