/*
 * Supplies the icons for folder tree rows: provider icons for files, painted ones for folders.
 * Results stay in function-local statics filled on first use, so later calls only copy an
 * implicitly shared QIcon. QPixmap needs a running QGuiApplication, so the first call must come
 * after that object exists.
 */
#include "ui/folder/foldericons.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

#include <algorithm>

namespace vexalo {
namespace {

QIcon paintFolder(bool open)
{
    QIcon icon;
    // All coordinates are fractions of s, so each size is drawn natively and QIcon can pick the
    // nearest one instead of scaling a single bitmap.
    for (const int s : {16, 20, 24, 32}) {
        QPixmap pm(s, s);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor outline(QStringLiteral("#C08A1E"));
        const QPen pen(outline, std::max(1.0, 0.07 * s));
        p.setPen(pen);
        p.setBrush(QColor(QStringLiteral("#F0B429")));
        p.drawRoundedRect(QRectF(0.10 * s, 0.16 * s, 0.44 * s, 0.24 * s), 0.07 * s, 0.07 * s);
        p.drawRoundedRect(QRectF(0.06 * s, 0.30 * s, 0.88 * s, 0.62 * s), 0.09 * s, 0.09 * s);
        if (!open) {
            // The floor keeps the line at least one pixel wide: at 16 pixels 0.06 * s gives 0.96,
            // which is raised to 1.0.
            p.setPen(QPen(outline, std::max(1.0, 0.06 * s)));
            p.drawLine(QPointF(0.11 * s, 0.52 * s), QPointF(0.89 * s, 0.52 * s));
        } else {
            const QPointF flap[] = {{0.06 * s, 0.54 * s}, {0.60 * s, 0.54 * s}, {0.94 * s, 0.94 * s}, {0.20 * s, 0.94 * s}};
            p.setBrush(QColor(QStringLiteral("#FFD25E")));
            p.drawPolygon(flap, 4);
            const QPointF shade[] = {{0.12 * s, 0.56 * s}, {0.58 * s, 0.56 * s}, {0.62 * s, 0.66 * s}, {0.12 * s, 0.66 * s}};
            QColor dark(QStringLiteral("#8A5D00"));
            dark.setAlpha(50);
            p.setPen(Qt::NoPen);
            p.setBrush(dark);
            p.drawPolygon(shade, 4);
        }
        // The painter must be finished before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

QIcon folderFileIcon(const FileEntry& entry)
{
    static QHash<QString, QIcon> cache;
    static QFileIconProvider* provider = new QFileIconProvider;
    const QString suffix = QFileInfo(entry.fileName).suffix().toLower();
    const QString name = suffix.isEmpty() ? QStringLiteral("<none>") : suffix;
    auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return it.value();
    QIcon icon;
    const QFileInfo here(entry.relativePath);
    if (here.exists())
        icon = provider->icon(here);
    // The provider can choose an icon from the extension alone, so an invented file name stands in
    // for an entry not found on disk.
    if (icon.isNull() && !suffix.isEmpty())
        icon = provider->icon(QFileInfo(QStringLiteral("dummy.") + suffix));
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    cache.insert(name, icon);
    return icon;
}

QIcon folderDirectoryIcon(bool open)
{
    static const QIcon closedIcon = paintFolder(false);
    static const QIcon openIcon = paintFolder(true);
    return open ? openIcon : closedIcon;
}

} // namespace vexalo
