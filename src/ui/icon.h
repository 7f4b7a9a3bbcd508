#pragma once
// Icons come from the system's icon theme; Qt's own standard icons stand in where it has none.

#include <QIcon>
#include <QStyle>

namespace ui {

QIcon icon(const QString& themeName, QStyle::StandardPixmap fallback);

} // namespace ui
