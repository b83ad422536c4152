#pragma once

#include <QStringList>

namespace vexalo::dupdetect {

// The clipboard text of copied file-list entries: each one followed by CR LF.
QString clipboardTextOfPaths(const QStringList& paths);

// The entries a paste adds: the trimmed lines of text that are not blank and not already known,
// each once, in order. Nothing is checked on disk.
QStringList newPastedPaths(const QString& text, const QStringList& known);

} // namespace vexalo::dupdetect
