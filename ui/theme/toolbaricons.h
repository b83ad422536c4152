#pragma once

#include <QIcon>
#include <QString>

class QPainter;

namespace vexalo {

// The toolbar and menu icons, painted in code in a 20 x 20 grid and rendered at 20 and 40 pixels.
QIcon makeToolbarIcon(const QString& name);
// Paints the picture of a name into the 20 x 20 grid of the painter; an unknown name paints nothing.
void paintToolbarIcon(QPainter* painter, const QString& name);
// A rounded badge with an arrow pointing left or right.
void drawArrowBadge(QPainter* painter, bool pointsLeft);
// A page on one half with an arrow into it from the other half.
void drawPageShape(QPainter* painter, bool arrowFromLeft);

QIcon fileIcon();
QIcon folderIcon();
QIcon openIcon();
QIcon saveIcon();
QIcon saveLeftIcon();
QIcon saveRightIcon();
QIcon reloadIcon();
QIcon prevIcon();
QIcon nextIcon();
QIcon swapIcon();
QIcon syncIcon();
QIcon settingsIcon();

} // namespace vexalo
