/*
 * Draws the toolbar icons in code on a grid of 20 by 20 units. The named icon functions call
 * makeToolbarIcon, which renders two pixmaps through paintToolbarIcon, and that picks the drawing
 * by name. The small shape helpers use whatever pen and brush the painter holds at that moment, so
 * the order of setPen, setBrush and draw calls decides how a shape looks. The pen and brush are
 * not restored afterwards.
 */
#include "ui/theme/toolbaricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace vexalo {
namespace {

// The colours of every icon, created once.
const QColor iconAccentColor(0x4C, 0x93, 0xDC);
const QColor iconAccentDarkColor(0x3E, 0x86, 0xD0);
const QColor iconTextLineColor(0x8F, 0xA0, 0xB0);
const QColor iconTrackColor(0x9F, 0xB0, 0xBF);
const QColor iconLabelColor(0x7F, 0xB3, 0xFF);
// The last number is alpha, 60 of 255 or about 24%. Where two filled shapes overlap, as the
// folder's tab and body do, the tint gets stronger.
const QColor iconFillColor(90, 160, 235, 60);

// The width is in grid units and grows with the painter's scale: 1.5 pixels at size 20, 3 at size
// 40.
QPen outlinePen()
{
    return QPen(iconAccentColor, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPen plainPen(const QColor& colour, qreal width, Qt::PenCapStyle cap = Qt::SquareCap)
{
    return QPen(colour, width, Qt::SolidLine, cap, Qt::BevelJoin);
}

// Filled with the current brush and also outlined unless the pen is off; an outline would enlarge
// the triangle by half the pen width.
void triangle(QPainter* painter, QPointF a, QPointF b, QPointF c)
{
    painter->drawPolygon(QPolygonF({a, b, c}));
}

void roundedRect(QPainter* painter, qreal x, qreal y, qreal w, qreal h, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    painter->drawPath(path);
}

// Needs at least one point, because first() must not be called on an empty vector. Closing the
// subpath gives the starting corner a proper join instead of two line caps.
void closedPath(QPainter* painter, const QVector<QPointF>& points)
{
    QPainterPath path;
    path.moveTo(points.first());
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    path.closeSubpath();
    painter->drawPath(path);
}

void drawFolder(QPainter* painter)
{
    painter->setBrush(iconFillColor);
    painter->setPen(outlinePen());
    roundedRect(painter, 2.5, 4.5, 6.5, 4, 1);
    roundedRect(painter, 2.5, 7, 15, 9.5, 2);
}

// Two opposite arrows: a shaft with the outline pen and a filled head at each end.
void drawTwoArrows(QPainter* painter, QLineF top, QLineF bottom, const QPointF (&heads)[6])
{
    // The shafts use the pen set by the caller. It is switched off afterwards so that the heads
    // keep their exact size, and it stays off on return.
    painter->drawLine(top);
    painter->drawLine(bottom);
    painter->setPen(Qt::NoPen);
    painter->setBrush(iconAccentColor);
    // Points 0 to 2 form the head of the top arrow and 3 to 5 that of the bottom one.
    triangle(painter, heads[0], heads[1], heads[2]);
    triangle(painter, heads[3], heads[4], heads[5]);
}

} // namespace

QIcon makeToolbarIcon(const QString& name)
{
    QIcon icon;
    // The larger pixmap gives high-density screens a sharp image instead of an enlarged small one.
    for (int size : {20, 40}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Maps the 20-unit grid to the pixmap, so the drawing code needs no sizes of its own: the
        // factor is 1 for 20 and 2 for 40.
        painter.scale(size / 20.0, size / 20.0);
        paintToolbarIcon(&painter, name);
        // Painting has to end before the pixmap is handed on, as the painter is still active on it
        // until then.
        painter.end();
        icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
    }
    return icon;
}

void paintToolbarIcon(QPainter* painter, const QString& name)
{
    // The starting pen for the branches that set none of their own. A name that matches no branch
    // draws nothing, which leaves makeToolbarIcon with a fully transparent icon.
    painter->setPen(outlinePen());
    if (name == QLatin1String("folder") || name == QLatin1String("open")) {
        drawFolder(painter);
        // The open icon is the folder with an upward arrow drawn over it, so the folder has to
        // come first.
        if (name == QLatin1String("open")) {
            painter->setPen(plainPen(iconAccentDarkColor, 1.6, Qt::RoundCap));
            painter->drawLine(QPointF(10, 15.2), QPointF(10, 9.6));
            painter->setPen(Qt::NoPen);
            painter->setBrush(iconAccentDarkColor);
            triangle(painter, {10, 8.2}, {7.4, 11}, {12.6, 11});
        }
    } else if (name == QLatin1String("file")) {
        painter->setBrush(iconFillColor);
        // The outline cuts the top right corner from (11.5, 2.5) to (15.5, 6.5); the next two
        // lines complete the folded corner.
        closedPath(painter, {{5, 2.5}, {11.5, 2.5}, {15.5, 6.5}, {15.5, 17.5}, {5, 17.5}});
        painter->drawLine(QPointF(11.5, 2.5), QPointF(11.5, 6.5));
        painter->drawLine(QPointF(11.5, 6.5), QPointF(15.5, 6.5));
        painter->setPen(plainPen(iconTextLineColor, 1.2));
        painter->drawLine(QPointF(7.5, 9.5), QPointF(13, 9.5));
        painter->drawLine(QPointF(7.5, 12), QPointF(13, 12));
        painter->drawLine(QPointF(7.5, 14.5), QPointF(11, 14.5));
    } else if (name == QLatin1String("sync")) {
        // The shafts end 0.7 units short of the tips, 15.5 against 16.2, because the round cap of
        // the 1.5-wide pen adds another 0.75.
        drawTwoArrows(painter, QLineF(4, 7.5, 15.5, 7.5), QLineF(16, 12.5, 4.5, 12.5),
                      {{16.2, 7.5}, {12.8, 5.1}, {12.8, 9.9}, {3.8, 12.5}, {7.2, 10.1}, {7.2, 14.9}});
    } else if (name == QLatin1String("reload")) {
        painter->setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. The
        // arc runs from 40 to 290 degrees and leaves a gap of 110 degrees on the right, where the
        // arrowhead goes.
        painter->drawArc(QRectF(4, 4, 12, 12), 40 * 16, 250 * 16);
        painter->setPen(Qt::NoPen);
        painter->setBrush(iconAccentColor);
        triangle(painter, {15.8, 8}, {11.8, 8.6}, {14.4, 11.6});
    } else if (name == QLatin1String("save")) {
        painter->setBrush(iconFillColor);
        roundedRect(painter, 3.5, 3.5, 13, 13, 2);
        painter->setPen(Qt::NoPen);
        // Both inner rectangles are drawn after the body, without an outline, so that they cover
        // it.
        painter->setBrush(iconAccentDarkColor);
        painter->drawRect(QRectF(6.5, 3.5, 5.5, 4.2));
        painter->setBrush(iconLabelColor);
        painter->drawRect(QRectF(5.8, 11, 8.4, 5.5));
    } else if (name == QLatin1String("save-left")) {
        drawPageShape(painter, true);
    } else if (name == QLatin1String("save-right")) {
        drawPageShape(painter, false);
    } else if (name == QLatin1String("prev")) {
        drawArrowBadge(painter, true);
    } else if (name == QLatin1String("next")) {
        drawArrowBadge(painter, false);
    } else if (name == QLatin1String("swap")) {
        drawTwoArrows(painter, QLineF(4.2, 6.8, 15, 6.8), QLineF(15.8, 13.2, 5, 13.2),
                      {{16.8, 6.8}, {13, 4.3}, {13, 9.3}, {3.2, 13.2}, {7, 10.7}, {7, 15.7}});
    } else if (name == QLatin1String("settings")) {
        painter->setPen(plainPen(iconTrackColor, 1.4));
        // The tracks come before the knobs, which are centred on the same heights. The knob fill
        // is translucent, so the track still shows through.
        for (qreal y : {6.5, 10.0, 13.5})
            painter->drawLine(QPointF(4, y), QPointF(16, y));
        painter->setPen(plainPen(iconAccentColor, 1.4));
        painter->setBrush(iconFillColor);
        for (QPointF centre : {QPointF(8, 6.5), QPointF(13, 10), QPointF(7, 13.5)})
            painter->drawEllipse(centre, 1.9, 1.9);
    }
}

// Sets its own pen and brush, so it does not depend on the caller's. The two directions mirror
// each other around x = 10; the tips, for example, are at 6.2 and 13.8.
void drawArrowBadge(QPainter* painter, bool pointsLeft)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(iconFillColor);
    roundedRect(painter, 1.5, 1.5, 17, 17, 4);
    painter->setBrush(iconAccentColor);
    if (pointsLeft)
        triangle(painter, {6.2, 10}, {12.4, 5.8}, {12.4, 14.2});
    else
        triangle(painter, {13.8, 10}, {7.6, 5.8}, {7.6, 14.2});
    // Set only now, so that the badge and the head are drawn without an outline; the shaft then
    // runs 3 units back from the base of the head.
    painter->setPen(plainPen(iconAccentColor, 1.8, Qt::RoundCap));
    if (pointsLeft)
        painter->drawLine(QPointF(12.4, 10), QPointF(15.4, 10));
    else
        painter->drawLine(QPointF(7.6, 10), QPointF(4.6, 10));
}

// Sets no pen for the page and the shaft, so the caller has to set one first, as paintToolbarIcon
// does with outlinePen.
void drawPageShape(QPainter* painter, bool arrowFromLeft)
{
    // Shifts the page sideways to make room for the arrow: 9 puts it between x = 10.5 and 17.5,
    // and 3 between 4.5 and 11.5.
    const qreal o = arrowFromLeft ? 9 : 3;
    painter->setBrush(iconFillColor);
    closedPath(painter, {{o + 1.5, 3}, {o + 5.5, 3}, {o + 8.5, 6}, {o + 8.5, 17}, {o + 1.5, 17}});
    painter->drawLine(QPointF(o + 5.5, 3), QPointF(o + 5.5, 6));
    painter->drawLine(QPointF(o + 5.5, 6), QPointF(o + 8.5, 6));
    if (arrowFromLeft)
        painter->drawLine(QPointF(1.5, 10), QPointF(9.6, 10));
    else
        painter->drawLine(QPointF(18.5, 10), QPointF(10.4, 10));
    // The pen is turned off only after the fold and the shaft are drawn, since both need it.
    painter->setPen(Qt::NoPen);
    painter->setBrush(iconAccentColor);
    if (arrowFromLeft)
        triangle(painter, {9.8, 10}, {6.4, 7.3}, {6.4, 12.7});
    else
        triangle(painter, {10.2, 10}, {13.6, 7.3}, {13.6, 12.7});
}

// These functions render a new icon on each call and keep nothing. The name has to match a branch
// in paintToolbarIcon exactly, including case, or the icon comes out blank.
QIcon fileIcon() { return makeToolbarIcon(QStringLiteral("file")); }
QIcon folderIcon() { return makeToolbarIcon(QStringLiteral("folder")); }
QIcon openIcon() { return makeToolbarIcon(QStringLiteral("open")); }
QIcon saveIcon() { return makeToolbarIcon(QStringLiteral("save")); }
QIcon saveLeftIcon() { return makeToolbarIcon(QStringLiteral("save-left")); }
QIcon saveRightIcon() { return makeToolbarIcon(QStringLiteral("save-right")); }
QIcon reloadIcon() { return makeToolbarIcon(QStringLiteral("reload")); }
QIcon prevIcon() { return makeToolbarIcon(QStringLiteral("prev")); }
QIcon nextIcon() { return makeToolbarIcon(QStringLiteral("next")); }
QIcon swapIcon() { return makeToolbarIcon(QStringLiteral("swap")); }
QIcon syncIcon() { return makeToolbarIcon(QStringLiteral("sync")); }
QIcon settingsIcon() { return makeToolbarIcon(QStringLiteral("settings")); }

} // namespace vexalo
