#pragma once
// The visual style "Sapphire Kamri": a calm sapphire-blue scheme applied once at start.

#include <QString>

class QApplication;

namespace ui {

QString sapphireKamriStyleSheet();
void applyStyle(QApplication& application);

} // namespace ui
