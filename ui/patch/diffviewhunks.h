#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vexalo {

// One body line of a hunk.
struct DiffViewLine {
    QChar kind;               // ' ' context, '+' added, '-' removed
    QString text;             // without the kind character
    bool noNewline = false;   // a "\ No newline" marker follows: the line ends its side's file without a line end
};

// A hunk read back from a file's patch lines; line numbers 1-based as in the header.
struct DiffViewHunk {
    int oldStart = 0;
    int oldCount = 0;
    int newStart = 0;
    int newCount = 0;
    QVector<DiffViewLine> lines;
};

// Reads "@@ -a[,b] +c[,d] @@" (a missing count is 1); any of the out-parameters may be null.
bool parseHunkHeader(const QString& line, int* oldStart, int* oldCount, int* newStart, int* newCount);

// The hunks of a file's patch lines. The body of each hunk is taken by its header's counts, as
// GNU patch reads it; lines past them up to the next header belong to no hunk.
QVector<DiffViewHunk> parseHunks(const QStringList& lines);

// Lines of a file and whether its last line ends with a line end.
struct PatchedLines {
    QStringList lines;
    bool finalNewline = true;
};

enum class HunkDirection { Forward, Reverse };

// Forward: the new version from the old one; Reverse: the old one from the new. Each hunk replaces
// its count of lines at its start on the source side (not compared) by its target side's lines.
PatchedLines applyHunks(const PatchedLines& source, const QVector<DiffViewHunk>& hunks, HunkDirection direction);
QStringList applyHunksForward(const QStringList& lines, const QVector<DiffViewHunk>& hunks);
QStringList applyHunksReverse(const QStringList& lines, const QVector<DiffViewHunk>& hunks);

// An LF text as lines: none for an empty text, no last empty part for a text ending with "\n".
PatchedLines splitLines(const QString& text);
// The inverse of splitLines.
QString joinLines(const PatchedLines& lines);

} // namespace vexalo
