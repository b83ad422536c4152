#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

class QDropEvent;

namespace vexalo::dupdetect {

// The local paths of the local-file URLs among urls, in order; other URLs are left out.
QStringList localPathsOfUrls(const QList<QUrl>& urls);

// The folder a drop names: of the first local-file URL, the folder itself or else the folder that
// holds the file, as an absolute path; empty when no URL is a local file.
QString droppedFolder(const QList<QUrl>& urls);

// Accepts a drag or drop (enter, move, drop) that carries URLs with its proposed action and
// returns true; any other is left alone for the base class.
bool acceptUrlDrag(QDropEvent* event);

} // namespace vexalo::dupdetect
