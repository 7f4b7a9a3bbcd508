/*
 * Picks the theme's icon when the theme has that name, else the style's.
 */
#include "ui/icon.h"

#include <QApplication>

namespace ui {

QIcon icon(const QString& themeName, QStyle::StandardPixmap fallback) {
    if (QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    return QApplication::style()->standardIcon(fallback);
}

} // namespace ui
