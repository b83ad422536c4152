#pragma once

#include <QIcon>
#include <QSize>
#include <QString>
#include <QVector>

namespace vexalo {

// An icon made of image files, one per size, that reads none of them until it is first drawn or
// asked for a pixmap; its sizes are known without reading.
struct IconFile {
    QString path;
    QSize size;
};
QIcon lazyFileIcon(const QVector<IconFile>& files);

} // namespace vexalo
