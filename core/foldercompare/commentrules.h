#pragma once

#include <QByteArray>
#include <QString>

namespace vexalo {

// Which comment forms a file type has, chosen by its suffix.
struct CommentRule {
    bool slashSlash = false;  // "//" to the end of the line
    bool slashStar = false;   // "/*" ... "*/"
    bool hashMark = false;    // "#" to the end of the line
    bool dashDash = false;    // "--" to the end of the line
    bool markup = false;      // "<!--" ... "-->"
    bool semicolon = false;   // ";" to the end of the line
    bool percent = false;     // "%" to the end of the line

    bool any() const { return slashSlash || slashStar || hashMark || dashDash || markup || semicolon || percent; }
};

// Lower-cased text after the last "."; the whole name lower-cased when there is no "." or it ends the name.
QString compareSuffix(const QString& fileName);
// The comment forms of a (lower-case) suffix; no flag for an unknown suffix.
CommentRule commentRuleFor(const QString& suffix);
// The text with its comments removed; quoted strings are kept as they stand.
QString stripComments(const QString& text, CommentRule rule);
// The text with every run of white space (space, TAB, LF, VT, FF, CR) removed.
QString withoutWhitespace(const QString& text);
// CR LF and then every lone CR turned into LF.
QString unifyLineEnds(QString text);
// Lines trimmed at both ends, empty lines dropped, joined with LF.
QString normaliseLines(const QString& text);
// Whether two contents are equal once comments, blank lines and white space at line ends are
// removed. False for binary content (a zero byte) and for names without a comment rule.
bool commentEqual(const QByteArray& a, const QByteArray& b, const QString& fileName);

} // namespace vexalo
