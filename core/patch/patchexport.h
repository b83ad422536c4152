#pragma once

#include "core/diff/bytelines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vexalo {

// One side of a file pair as the patch writer sees it. The lines are slices of content: they stay
// valid while content, or a copy of it, lives unchanged.
struct FileSide {
    bool exists = false;          // an existing regular file that was read whole
    bool unreadable = false;      // an existing regular file that could not be opened or read
    bool notRegular = false;      // exists, but is a folder, a FIFO, a device or a socket
    bool tooLarge = false;        // a regular file larger than kMaxPatchInputBytes, not read
    bool isBinary = false;        // binary content, or text that is not valid UTF-8
    ByteLines lines;              // a text file's lines without "\n" (a "\r" before it kept); empty otherwise
    bool endsWithNewline = true;  // the text ends with "\n" (a missing file counts as ending so)
    QByteArray content;           // the raw bytes
};

// Inputs larger than this are refused: their patch text would not fit in memory.
constexpr qint64 kMaxPatchInputBytes = 128 * 1024 * 1024;
// Characters a patch may hold (a 512 MiB string).
constexpr int kMaxPatchTextChars = 256 * 1024 * 1024;

// Writes the git-style patch of one file pair to outFile, atomically. The section is named after
// the right file (the left one when rightFile is empty); lines compare with their line ends, as in
// git. False with *error set when neither file exists, an input exists but is no regular file, is
// too large or cannot be read, outFile names an input, the two do not differ, or the patch cannot
// be written.
bool exportFilePatch(const QString& leftFile, const QString& rightFile, const QString& outFile, QString* error);

// Writes the patch of two folder trees, or of the selected relative paths in them (a folder stands
// for every file under it, hidden ones included), to outFile, atomically. Sections follow the
// ordinal order of the paths. Files that exist but cannot be read, are no regular files or are too
// large, and names that would break a patch line, are left out and listed in *skippedFiles (may be
// null). A patch that would pass kMaxPatchTextChars is not written.
bool exportFolderPatch(const QString& leftDir, const QString& rightDir, const QStringList& selectedRelPaths,
                       const QString& outFile, QString* error, QStringList* skippedFiles);

// Writes text as UTF-8 without a byte-order mark, replacing path atomically.
bool writeUtf8TextFile(const QString& path, const QString& text, QString* error);

// The parts of the writer, for its callers' tests. A section is UTF-8 patch text, empty when the pair
// has no difference to record.
FileSide loadFileSide(const QString& path);
QByteArray textFileSection(const QString& path, const FileSide& left, const FileSide& right);
QByteArray binaryFileSection(const QString& path, const FileSide& left, const FileSide& right);
QString formatHunkRange(int start, int count);
QStringList listFilesRecursive(const QString& dir);

} // namespace vexalo
