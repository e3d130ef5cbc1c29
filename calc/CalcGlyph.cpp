/*
 * Draws a 16 by 16 check mark in code and supplies it as an icon with separate pictures for the
 * enabled and disabled states, built in the callback handed to cachedIcon.
 */
#include "calc/CalcGlyph.h"

#include "widgets/IconCache.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap checkMark(const QColor &fill, const QColor &outline)
{
    QPixmap pixmap(16, 16);
    // A new pixmap's pixels are undefined, so without this fill garbage could show around the
    // mark.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath mark;
    mark.moveTo(2, 8.5);
    mark.lineTo(4.5, 6);
    mark.lineTo(7, 8.5);
    mark.lineTo(12.5, 3);
    mark.lineTo(15, 5.5);
    mark.lineTo(7, 13.5);
    mark.closeSubpath();
    painter.setPen(QPen(outline, 1));
    painter.setBrush(fill);
    painter.drawPath(mark);
    return pixmap;
}

} // namespace

QIcon calcGlyph()
{
    return cachedIcon("calc", [] {
        QIcon icon;
        icon.addPixmap(checkMark(QColor(0x22, 0xA0, 0x22), QColor(0x0B, 0x5E, 0x0B)), QIcon::Normal);
        icon.addPixmap(checkMark(QColor(0xB4, 0xB4, 0xB4), QColor(0x80, 0x80, 0x80)), QIcon::Disabled);
        return icon;
    });
}
