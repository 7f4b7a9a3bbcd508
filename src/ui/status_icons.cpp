/*
 * Paints status icons as vector shapes on transparent pixmaps. Each public function passes a
 * drawing lambda to one shared helper, which runs it once per pixmap size and gathers the results
 * in a QIcon. The lambdas work only in 64-unit coordinates; the helper's painter scale turns these
 * into pixels.
 */
#include "ui/status_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace ui {

namespace {

// Drawn on a 64-unit square at each size asked for, so small sizes stay sharp.
QIcon drawn(const std::function<void(QPainter&)>& draw) {
    QIcon icon;
    // At size 16 the scale is 0.25, so the 58-unit disc comes out 14.5 pixels wide.
    for (const int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 64.0, size / 64.0);
        draw(painter);
        // Painting must end before the pixmap is handed on to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Leaves a wide white round-capped pen and no brush set, which the tick and the cross drawn next
// rely on.
void disc(QPainter& painter, const QColor& colour) {
    painter.setPen(QPen(colour.darker(140), 3));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(3, 3, 58, 58));
    painter.setPen(QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
}

} // namespace

QIcon connectedIcon() {
    return drawn([](QPainter& painter) {
        disc(painter, QColor(0x2e, 0x9d, 0x3a));
        painter.drawPolyline(QPolygonF({{18, 33}, {28, 43}, {46, 22}}));
    });
}

QIcon disconnectedIcon() {
    return drawn([](QPainter& painter) {
        disc(painter, QColor(0xc6, 0x28, 0x28));
        painter.drawLine(QPointF(21, 21), QPointF(43, 43));
        painter.drawLine(QPointF(43, 21), QPointF(21, 43));
    });
}

QIcon websiteIcon() {
    return drawn([](QPainter& painter) {
        const QRectF globe(4, 4, 56, 56);
        painter.setPen(QPen(QColor(0x0b, 0x3d, 0x91), 3));
        painter.setBrush(QColor(0x1f, 0x6f, 0xd1));
        painter.drawEllipse(globe);
        painter.setPen(QPen(QColor(0xdc, 0xe9, 0xfa), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(20, 4, 24, 56));
        painter.drawLine(QPointF(32, 4), QPointF(32, 60));
        painter.drawLine(QPointF(4, 32), QPointF(60, 32));
        painter.drawLine(QPointF(9, 18), QPointF(55, 18));
        painter.drawLine(QPointF(9, 46), QPointF(55, 46));
    });
}

QIcon updateIcon() {
    return drawn([](QPainter& painter) {
        const QColor green(0x2e, 0x9d, 0x3a);
        painter.setPen(QPen(green, 9, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc runs from 100 to 390 degrees, leaving a gap between 30 and 100; the arrowhead sits
        // at the 100-degree end and points clockwise into it.
        painter.drawArc(QRectF(10, 10, 44, 44), 100 * 16, 290 * 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(green);
        painter.drawPolygon(QPolygonF({{30, 0}, {44, 12}, {30, 24}}));
    });
}

QIcon securityIcon() {
    return drawn([](QPainter& painter) {
        QPainterPath shield;
        shield.moveTo(32, 3);
        shield.lineTo(58, 12);
        shield.cubicTo(58, 38, 48, 52, 32, 61);
        shield.cubicTo(16, 52, 6, 38, 6, 12);
        shield.closeSubpath();
        painter.setPen(QPen(QColor(0x12, 0x33, 0x66), 3));
        painter.setBrush(QColor(0x1f, 0x4e, 0x8c));
        painter.drawPath(shield);
        const QColor gold(0xf2, 0xb8, 0x22);
        painter.setPen(QPen(gold, 5));
        painter.setBrush(Qt::NoBrush);
        // The upper half of this ellipse is the shackle. Its ends lie at y 24, and the pen's
        // default square cap carries them into the lock body, which starts at y 25.
        painter.drawArc(QRectF(23, 14, 18, 20), 0, 180 * 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gold);
        painter.drawRoundedRect(QRectF(19, 25, 26, 20), 3, 3);
    });
}

} // namespace ui
