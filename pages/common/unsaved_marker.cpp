/*
 * Draws the disc half a pixel in from each edge, so its smoothed rim is not clipped.
 */
#include "unsaved_marker.h"

#include <QPainter>

QPixmap UnsavedMarkerPixmap() {
    QPixmap pixmap(9, 9);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 0, 0));
    painter.drawEllipse(QRectF(0.5, 0.5, 8.0, 8.0));
    return pixmap;
}
