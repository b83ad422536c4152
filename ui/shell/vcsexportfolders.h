#pragma once

#include <QString>

namespace vexalo {

// The folders the revision comparison exports into: <user temp>/Vexalo-vcs/<uuid>, mode 0700,
// each with "left" and "right" below it. An export is removed with its tab and at exit; day-old
// ones left by an earlier run go at the next start.
class VcsExportFolders {
public:
    // The folder all exports live in; empty when it cannot be made safely.
    static QString root();
    // A new export folder with its two subfolders; empty (and errorText set) on failure.
    static QString create(QString* errorText);
    // Removes an export folder (links inside are removed, never followed). Paths not directly in
    // root() are left alone.
    static void remove(const QString& folder);
    // Removes the exports older than maxAgeSeconds.
    static void removeStale(qint64 maxAgeSeconds = 24 * 60 * 60);
    // Remembers an export of this run, removed by removeKept() (at exit).
    static void keep(const QString& folder);
    static void removeKept();
};

} // namespace vexalo
