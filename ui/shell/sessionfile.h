#pragma once

#include <QString>

namespace vexalo {

// A session file holds one line: the left path, "|" and the right path, in UTF-8.

// The chosen name with ".vxlsession" appended unless it already ends so (exact case).
QString sessionFileName(const QString& chosen);

// The first of left and right that holds the separator (it would split wrongly when read); empty
// when both can be stored.
QString unstorableSessionPath(const QString& left, const QString& right);

// The line a session file holds for the pair, with its line end.
QString sessionFileLine(const QString& left, const QString& right);
bool writeSessionFile(const QString& path, const QString& left, const QString& right);

// The pair a session file's first line names: the first two parts between separators (empty ones
// kept, further ones ignored). ok is false for a line without a separator.
struct SessionFilePair {
    bool ok = false;
    QString left;
    QString right;
};
SessionFilePair parseSessionLine(const QString& line);
// The first line of the file read as UTF-8; ok is false when it cannot be read or names no pair.
SessionFilePair readSessionFile(const QString& path);

// How a pair read from a session file is opened.
enum class SessionOpenKind {
    Nothing,  // both sides empty
    Missing,  // a named path does not exist (missingPath)
    Folders,  // every named side is a folder: a folder comparison
    Paths     // anything else: opened by the kind of its files
};
struct SessionOpenPlan {
    SessionOpenKind kind = SessionOpenKind::Nothing;
    QString missingPath;
};
SessionOpenPlan planSessionOpen(const QString& left, const QString& right);

} // namespace vexalo
