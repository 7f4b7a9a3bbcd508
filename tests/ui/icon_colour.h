/*
 * Both functions draw the icon at 16 by 16 in the wanted mode and average over the pixels whose
 * alpha is at least 200, so faint edges do not dilute the result.
 */
#pragma once
// What an icon shows at a glance, from its opaque pixels at 16 pixels: their mean colour, and how
// colourful they are (mean saturation; 0 for grey).

#include <QColor>
#include <QIcon>
#include <QImage>

inline QColor glanceColour(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
    const QImage image = icon.pixmap(16, 16, mode).toImage().convertToFormat(QImage::Format_ARGB32);
    double red = 0, green = 0, blue = 0;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() < 200)
                continue;
            red += pixel.redF();
            green += pixel.greenF();
            blue += pixel.blueF();
            ++opaque;
        }
    // With no pixel counted, the answer is an invalid QColor and nothing is divided by zero.
    if (opaque == 0)
        return {};
    return QColor::fromRgbF(static_cast<float>(red / opaque), static_cast<float>(green / opaque),
                            static_cast<float>(blue / opaque));
}

inline double glanceSaturation(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
    const QImage image = icon.pixmap(16, 16, mode).toImage().convertToFormat(QImage::Format_ARGB32);
    double saturation = 0;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() >= 200) {
                // Averages the saturation of single pixels, not that of the mean colour: half pure
                // red and half pure cyan gives 1 here, although their mean colour is grey.
                saturation += pixel.hsvSaturationF();
                ++opaque;
            }
        }
    return opaque == 0 ? 0 : saturation / opaque;
}
