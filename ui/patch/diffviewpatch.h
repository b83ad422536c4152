#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vexalo {

// One file of a patch as the patch viewer lists it.
struct DiffViewFile {
    QString oldPath;      // cleaned; "/dev/null" for a missing side
    QString newPath;
    QString displayPath;  // the name shown
    QChar status = QLatin1Char('M');  // M modified, A added, D deleted, R renamed
    QStringList lines;    // the hunk lines as they stand in the patch
    int addedCount = 0;
    int removedCount = 0;
};

// The files of a patch, or why there are none.
struct DiffViewPatch {
    enum class Error { None, Unreadable, NoFiles };
    QVector<DiffViewFile> files;
    Error error = Error::None;
};

// A path as a patch header names it: trimmed, cut at the first tab, unquoted, without "a/" or "b/".
QString cleanPatchPath(const QString& s);

// Bytes as text with LF line ends: a byte-order mark (UTF-8, UTF-16LE, UTF-16BE), else UTF-8,
// else GB18030.
QString decodeDiffText(const QByteArray& bytes);

// The files of a git or Subversion style unified diff. The body of a hunk is taken by the counts of
// its "@@" header, so a removed "-- x" line ("--- x") or an added "++ x" ("+++ x") stays a body line;
// a "\ No newline" marker after a body line is kept with it, and body-like lines after a complete
// hunk (a mail signature) are dropped up to the next header. error stays None even without files.
DiffViewPatch parsePatchText(const QString& text);

// Reads and parses the patch file: Unreadable when it cannot be opened, NoFiles when it holds no file.
DiffViewPatch loadPatch(const QString& patchPath);

} // namespace vexalo
