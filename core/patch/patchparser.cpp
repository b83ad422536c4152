/*
 * Turns the text of a patch into a list of FilePatch records, one pass over the lines with a small
 * state machine. Control starts at parsePatch, which runs a fresh PatchParser; parse() sorts lines
 * into binary payload, hunk lines and headers, filling a current record that flush() stores when
 * the next section begins or the text ends. Paths come from the "diff --git" line where it can be
 * read, otherwise from the "---" and "+++" lines. The order of the tests in parse() matters, since
 * a hunk or payload line can look like a header.
 */
#include "core/patch/patchparser.h"

#include <QRegularExpression>

#include <cstring>

namespace vexalo {

namespace {

const QString kBinaryBegin = QStringLiteral("vexalo-binary-base64");
const QString kBinaryEnd = QStringLiteral("vexalo-binary-end");
const QString kDevNull = QStringLiteral("/dev/null");

bool isHunkLineKind(const QString& line)
{
    if (line.isEmpty())
        return false;
    const QChar c = line.at(0);
    return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('+');
}

// Reads a name as git quotes it, from the '"' at bytes[*pos]: C escapes and octal bytes, the bytes
// UTF-8. On success sets *name and moves *pos past the closing quote.
bool readQuotedName(const QByteArray& bytes, int* pos, QString* name)
{
    // On failure *pos and *name are left as they were, so a caller can still read the same bytes
    // another way.
    if (*pos >= bytes.size() || bytes.at(*pos) != '"')
        return false;
    QByteArray out;
    for (int i = *pos + 1; i < bytes.size(); ++i) {
        char c = bytes.at(i);
        if (c == '"') {
            *name = QString::fromUtf8(out);
            *pos = i + 1;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= bytes.size())
            return false;
        c = bytes.at(i);
        if (c >= '0' && c <= '7') {
            int value = 0;
            // Takes up to three octal digits: \303\251 gives the bytes 0xC3 and 0xA9, which
            // fromUtf8 later joins into one character. Decoding works on bytes for this reason.
            for (int digits = 0; digits < 3 && i < bytes.size() && bytes.at(i) >= '0' && bytes.at(i) <= '7'; ++digits)
                value = value * 8 + (bytes.at(i++) - '0');
            // The digit loop stops one past the last digit and the outer loop advances again, so
            // without this step the next character would be lost.
            --i;
            out += char(value & 0xff);
            continue;
        }
        // Pairs of an escape letter and the byte it stands for. A letter sits at an even offset
        // and its value right after it: "n" is found at offset 6 and e[1] is the newline at 7. A
        // match at an odd offset is a raw control byte, not a known escape, and a NUL would match
        // the terminator, so both are refused.
        static const char escapes[] = "a\ab\bf\fn\nr\rt\tv\v\"\"\\\\";
        const char* e = std::strchr(escapes, c);
        if (!c || !e || (e - escapes) % 2 != 0)
            return false;
        out += e[1];
    }
    return false;
}

// "a/src/x.c" gives "src/x.c". A name without a slash gives an empty string, which leaves the path
// open for the "---" and "+++" lines to set.
QString withoutFirstComponent(const QString& name)
{
    const int slash = name.indexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : name.mid(slash + 1);
}

// The path of a "diff --git" line whose names git quoted: the new name without its prefix.
QString pathFromQuotedGitHeader(const QString& rest)
{
    const QByteArray bytes = rest.toUtf8();
    int pos = 0;
    QString oldName;
    if (!readQuotedName(bytes, &pos, &oldName) || pos >= bytes.size() || bytes.at(pos) != ' ')
        return QString();
    ++pos;
    QString newName;
    // Git quotes the two names independently, so after a quoted old name the new one may be plain;
    // the remaining bytes are then taken as they stand.
    if (!readQuotedName(bytes, &pos, &newName))
        newName = QString::fromUtf8(bytes.mid(pos));
    return withoutFirstComponent(newName);
}

// The path of "diff --git a/P b/P": the split of the two names that leaves them identical once
// each loses its first component ("a/", "b/", or whatever prefix the writer used), so that a name
// holding " b/" is still read whole. Without such a split (a rename) a single " b/" decides, and
// failing that the path is left to the "---" and "+++" lines.
QString pathFromGitHeader(const QString& rest)
{
    if (rest.startsWith(QLatin1Char('"')))
        return pathFromQuotedGitHeader(rest);
    // Tries each space in turn as the border between the names. For "a/x b/y b/x b/y" the first
    // space compares "x" with "y b/x b/y" and fails; the second compares "x b/y" with "x b/y" and
    // gives that path.
    for (int space = rest.indexOf(QLatin1Char(' ')); space > 0; space = rest.indexOf(QLatin1Char(' '), space + 1)) {
        const int oldSlash = rest.indexOf(QLatin1Char('/'));
        const int newSlash = rest.indexOf(QLatin1Char('/'), space + 1);
        if (oldSlash < 0 || oldSlash >= space || newSlash < 0)
            break;
        const QStringRef oldName = rest.midRef(oldSlash + 1, space - oldSlash - 1);
        if (!oldName.isEmpty() && oldName == rest.midRef(newSlash + 1))
            return oldName.toString();
    }
    // For a rename such as "a/old b/new" this gives "new". Two or more " b/" would leave the
    // border ambiguous, so no path is chosen.
    const int first = rest.indexOf(QLatin1String(" b/"));
    if (first >= 0 && rest.indexOf(QLatin1String(" b/"), first + 1) < 0)
        return rest.mid(first + 3);
    return QString();
}

// Unlike withoutFirstComponent, this removes just the given prefix, so "src/x.c" from a patch
// written without prefixes keeps its folder.
QString withoutPrefix(const QString& name, QLatin1String prefix)
{
    return name.startsWith(prefix) ? name.mid(prefix.size()) : name;
}

class PatchParser {
public:
    QVector<FilePatch> parse(const QString& text);

private:
    void flush();
    bool hunkExpectsLines() const;
    void addHunkLine(const QString& line);
    bool startHunk(const QString& line);

    QVector<FilePatch> m_result;
    FilePatch m_current;
    bool m_inFile = false;
    bool m_inHunk = false;
    bool m_inBinary = false;
    // Set while the path comes from a "---" line, which a following "+++" line may replace.
    bool m_pathFromOldSide = false;
    QByteArray m_buffer;
    int m_oldSeen = 0;  // context and removed lines of the last hunk
    int m_newSeen = 0;  // context and added lines of the last hunk
};

// Stores the current record if it has something to apply, then resets the state for the next one.
// m_inFile is left alone, so a caller starting a new section need not lose it. The seen counters
// are stale afterwards, but hunkExpectsLines() checks for a hunk first and startHunk() zeroes
// them.
void PatchParser::flush()
{
    if (m_inBinary) {
        // The block was cut off: a record that must not be written.
        m_current.isBinary = true;
        m_current.isDamaged = true;
    }
    // A text record needs both a path and a hunk, so a section holding nothing but a mode change
    // is dropped. Binary, new and deleted records pass without hunks, because an empty file is
    // created or deleted by its header alone; their path may be empty.
    if (m_inFile
        && ((!m_current.path.isEmpty() && !m_current.hunks.isEmpty()) || m_current.isBinary || m_current.isDeleted
            || m_current.isNew))
        m_result.append(m_current);
    m_current = FilePatch();
    m_inHunk = false;
    m_inBinary = false;
    m_pathFromOldSide = false;
    m_buffer.clear();
}

bool PatchParser::hunkExpectsLines() const
{
    if (m_current.hunks.isEmpty())
        return false;
    const PatchHunk& h = m_current.hunks.constLast();
    // Either side being short keeps the hunk open: with counts 2 and 3, two context lines fill the
    // old side but one added line is still due.
    return m_oldSeen < h.oldCount || m_newSeen < h.newCount;
}

void PatchParser::addHunkLine(const QString& line)
{
    PatchLine pl;
    pl.kind = line.at(0);
    pl.text = line.mid(1);
    // A context line counts on both sides, a removed line on the old side and an added line on the
    // new side.
    if (pl.kind != QLatin1Char('+'))
        ++m_oldSeen;
    if (pl.kind != QLatin1Char('-'))
        ++m_newSeen;
    m_current.hunks.last().lines.append(pl);
}

bool PatchParser::startHunk(const QString& line)
{
    static const QRegularExpression header(
        QStringLiteral("^@@\\s+-([0-9]+)(?:,([0-9]+))?\\s+\\+([0-9]+)(?:,([0-9]+))?\\s+@@"));
    const QRegularExpressionMatch m = header.match(line);
    if (!m.hasMatch())
        return false;
    bool ok[4] = {true, true, true, true};
    PatchHunk h;
    h.oldStart = m.captured(1).toInt(&ok[0]);
    // A missing count means 1, so "@@ -5 +5,2 @@" reads as one old line and two new ones. A number
    // too large for int makes toInt fail, and the header is then rejected before any hunk is
    // added.
    h.oldCount = m.capturedLength(2) > 0 ? m.captured(2).toInt(&ok[1]) : 1;
    h.newStart = m.captured(3).toInt(&ok[2]);
    h.newCount = m.capturedLength(4) > 0 ? m.captured(4).toInt(&ok[3]) : 1;
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
        return false;
    m_current.hunks.append(h);
    m_oldSeen = 0;
    m_newSeen = 0;
    return true;
}

QVector<FilePatch> PatchParser::parse(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);

        // Must come first, so that payload lines are collected rather than tested as headers.
        if (m_inBinary) {
            if (line == kBinaryEnd) {
                QByteArray::FromBase64Result decoded =
                    QByteArray::fromBase64Encoding(m_buffer, QByteArray::AbortOnBase64DecodingErrors);
                m_current.binaryContent = std::move(decoded.decoded);
                // Decoding stops at the first invalid character, and the record is then marked
                // damaged instead of passing as complete content.
                m_current.isDamaged = !decoded;
                m_current.isBinary = true;
                m_inBinary = false;
            } else {
                m_buffer += line.trimmed().toLatin1();
            }
            continue;
        }
        if (line == kBinaryBegin) {
            m_inBinary = true;
            m_buffer.clear();
            continue;
        }
        if (line.startsWith(QLatin1String("diff --git "))) {
            flush();
            m_current.path = pathFromGitHeader(line.mid(11));
            m_inFile = true;
            continue;
        }
        // Must precede the "--- " and "+++ " tests: removing the line "-- x" is written "--- x" in
        // a hunk, and only the counts tell it from a file header.
        if (m_inHunk && hunkExpectsLines() && isHunkLineKind(line)) {
            addHunkLine(line);
            continue;
        }
        if (!m_inFile) {
            if (!line.startsWith(QLatin1String("--- ")))
                continue;
            flush();
            m_inFile = true;
        }
        if (!m_inHunk && line.startsWith(QLatin1String("new file mode "))) {
            m_current.isNew = true;
            continue;
        }
        if (!m_inHunk && line.startsWith(QLatin1String("deleted file mode "))) {
            m_current.isDeleted = true;
            continue;
        }
        if (line.startsWith(QLatin1String("--- "))) {
            // In a patch without "diff --git" lines, a "---" line after a finished hunk is what
            // starts the next file.
            if (m_inHunk)
                flush();
            // Trimming also drops the tab that the exporter writes after a name holding a space.
            const QString rest = unquotedPatchName(line.mid(4).trimmed());
            if (rest == kDevNull) {
                m_current.isNew = true;
            } else if (m_current.path.isEmpty()) {
                m_current.path = withoutPrefix(rest, QLatin1String("a/"));
                // Without a git header the new name wins: "--- a/old" then "+++ b/new" ends as
                // "new". If the new side is /dev/null, the old name stays as the path of the
                // deleted file.
                m_pathFromOldSide = true;
            }
            m_inHunk = false;
            continue;
        }
        if (line.startsWith(QLatin1String("+++ "))) {
            const QString rest = unquotedPatchName(line.mid(4).trimmed());
            if (rest == kDevNull) {
                m_current.isDeleted = true;
            } else if (m_current.path.isEmpty() || m_pathFromOldSide) {
                m_current.path = withoutPrefix(rest, QLatin1String("b/"));
                m_pathFromOldSide = false;
            }
            m_inHunk = false;
            continue;
        }
        if (line.startsWith(QLatin1String("@@"))) {
            if (startHunk(line))
                m_inHunk = true;
            continue;
        }
        if (m_inHunk && !m_current.hunks.isEmpty()) {
            // The marker belongs to the line just before it, and may stand between a removed and
            // an added line. It is not counted, so the hunk goes on after it.
            if (line.startsWith(QLatin1Char('\\'))) {
                QVector<PatchLine>& hl = m_current.hunks.last().lines;
                if (!hl.isEmpty())
                    hl.last().noNewlineAtEnd = true;
            }
            // Lines past the header's counts are not hunk lines (a mail signature "-- ", say).
        }
    }
    // No header follows the last section, so it is stored here; a binary block still open at this
    // point is marked damaged.
    flush();
    return m_result;
}

} // namespace

QString unquotedPatchName(const QString& name)
{
    if (!name.startsWith(QLatin1Char('"')))
        return name;
    const QByteArray bytes = name.toUtf8();
    int pos = 0;
    QString unquoted;
    // A malformed quoted name is returned unchanged, with its quotes; text after a valid closing
    // quote is ignored.
    return readQuotedName(bytes, &pos, &unquoted) ? unquoted : name;
}

QVector<FilePatch> parsePatch(const QString& patchText)
{
    return PatchParser().parse(patchText);
}

} // namespace vexalo
