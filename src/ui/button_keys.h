#pragma once
// Enter presses the flat button that has the focus, as Space does: the focus frame shows a clerk
// where Enter will go, and Qt's tool buttons answer Space only.

class QAbstractButton;

namespace ui {

void pressOnEnter(QAbstractButton& button);

} // namespace ui
