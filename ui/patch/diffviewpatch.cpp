/*
 * Turns the text of a unified diff into one record per file, with its paths, status, hunk lines
 * and line counts. loadPatch reads and decodes the bytes, and parsePatchText feeds the lines in
 * order to one PatchScanner and then takes its result. The scanner is a state machine: while a
 * hunk still owes lines on either side, a line is first tried as hunk body, and is otherwise
 * tested as a header. A new file header closes the record in progress, and finish closes the last
 * one.
 */
#include "ui/patch/diffviewpatch.h"

#include "core/datasource/wholefile.h"
#include "core/patch/patchparser.h"
#include "core/text/textcodec.h"
#include "ui/patch/diffviewhunks.h"


namespace vexalo {

namespace {

const QString devNull = QStringLiteral("/dev/null");

// What the parser keeps between lines.
class PatchScanner {
public:
    void feed(const QString& line);
    QVector<DiffViewFile> finish()
    {
        // No header follows the last file, so it is closed here; without this it would be missing
        // from the result.
        finishFile();
        return std::move(m_files);
    }

private:
    void finishFile();
    // A line of the hunk body in progress: appended and counted. False when it does not fit the counts.
    bool takeBodyLine(const QString& line);
    void append(const QString& line)
    {
        m_file.lines << line;
        m_afterBody = false;
    }

    QVector<DiffViewFile> m_files;
    DiffViewFile m_file;
    bool m_inFile = false;
    // Tells a "--- " line that belongs to the current file's header from one that starts the next
    // file.
    bool m_sawOldHeader = false;
    int m_oldLeft = 0;  // body lines of the current hunk still to come on each side
    int m_newLeft = 0;
    bool m_afterBody = false;  // the previous line was a body line: a "\" marker belongs to it
    // The last hunk took all the lines its header counts: body-like lines up to the next header
    // (a mail signature "-- " after a formatted patch) belong to no hunk.
    bool m_hunkDone = false;
};

void PatchScanner::finishFile()
{
    m_oldLeft = m_newLeft = 0;
    m_afterBody = false;
    m_hunkDone = false;
    if (!m_inFile)
        return;
    DiffViewFile& f = m_file;
    // The new name is preferred, the old one stands in when the new side is missing: "src/a.c"
    // against "/dev/null" is shown as "src/a.c".
    f.displayPath = f.newPath.isEmpty() ? f.oldPath : f.newPath;
    if (f.displayPath.isEmpty() || f.displayPath == devNull)
        f.displayPath = f.oldPath == devNull ? f.newPath : f.oldPath;
    if (f.status != QLatin1Char('A') && f.status != QLatin1Char('D')) {
        if (f.oldPath == devNull)
            f.status = QLatin1Char('A');
        else if (f.newPath == devNull)
            f.status = QLatin1Char('D');
    }
    // f refers to m_file, so the record must be stored before m_file is reset for the next file.
    m_files << f;
    m_file = DiffViewFile();
    m_inFile = false;
    m_sawOldHeader = false;
}

bool PatchScanner::takeBodyLine(const QString& line)
{
    const QChar kind = line.isEmpty() ? QLatin1Char(' ') : line.at(0);
    if (kind == QLatin1Char(' ') && m_oldLeft > 0 && m_newLeft > 0) {
        --m_oldLeft;
        --m_newLeft;
    } else if (kind == QLatin1Char('-') && m_oldLeft > 0) {
        --m_oldLeft;
        ++m_file.removedCount;
    } else if (kind == QLatin1Char('+') && m_newLeft > 0) {
        --m_newLeft;
        ++m_file.addedCount;
    } else {
        return false;
    }
    m_file.lines << line;
    m_afterBody = true;
    m_hunkDone = m_oldLeft == 0 && m_newLeft == 0;
    return true;
}

void PatchScanner::feed(const QString& line)
{
    // The marker is kept but not counted, so a hunk can go on after it, as when it stands between
    // the last "-" line and its "+" line.
    if (m_afterBody && line.startsWith(QLatin1Char('\\'))) {
        append(line);
        return;
    }
    if (m_oldLeft > 0 || m_newLeft > 0) {
        if (takeBodyLine(line))
            return;
        // A hunk shorter than its header says: the rest of the line is read as usual.
        m_oldLeft = m_newLeft = 0;
    }
    m_afterBody = false;
    if (line.startsWith(QLatin1String("Index: "))) {
        finishFile();
        m_inFile = true;
        m_file.oldPath = m_file.newPath = cleanPatchPath(line.mid(7));
    } else if (line.startsWith(QLatin1String("diff --git "))) {
        finishFile();
        m_inFile = true;
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() > 3) {
            m_file.oldPath = cleanPatchPath(parts.at(2));
            m_file.newPath = cleanPatchPath(parts.at(3));
        }
    } else if (line.startsWith(QLatin1String("--- "))) {
        // Plain diffs have no "diff --git" or "Index: " line between files, so a second "--- "
        // header has to close the previous file itself.
        if (m_inFile && m_sawOldHeader)
            finishFile();
        m_inFile = true;
        m_sawOldHeader = true;
        m_file.oldPath = cleanPatchPath(line.mid(4));
    } else if (line.startsWith(QLatin1String("+++ "))) {
        m_inFile = true;
        m_file.newPath = cleanPatchPath(line.mid(4));
    } else if (line.startsWith(QLatin1String("new file mode"))) {
        m_file.status = QLatin1Char('A');
    } else if (line.startsWith(QLatin1String("deleted file mode"))) {
        m_file.status = QLatin1Char('D');
    } else if (line.startsWith(QLatin1String("rename from"))) {
        m_file.status = QLatin1Char('R');
        m_file.oldPath = cleanPatchPath(line.mid(11));
    } else if (line.startsWith(QLatin1String("rename to"))) {
        m_file.status = QLatin1Char('R');
        m_file.newPath = cleanPatchPath(line.mid(9));
    } else if (m_inFile) {
        const bool bodyLike = line.startsWith(QLatin1Char('+')) || line.startsWith(QLatin1Char('-'))
            || line.startsWith(QLatin1Char(' '));
        if (m_hunkDone && bodyLike) {
            // Past the counts of a complete hunk: no line of the file.
        } else if (line.startsWith(QLatin1Char('+')) && !line.startsWith(QLatin1String("+++"))) {
            append(line);
            ++m_file.addedCount;
        } else if (line.startsWith(QLatin1Char('-')) && !line.startsWith(QLatin1String("---"))) {
            append(line);
            ++m_file.removedCount;
        } else if (line.startsWith(QLatin1String("@@"))) {
            append(line);
            m_hunkDone = false;
            int oldCount = 0;
            int newCount = 0;
            // When the header cannot be read, both counts stay 0 and the lines after it are sorted
            // by their first character in the branches above.
            if (parseHunkHeader(line, nullptr, &oldCount, nullptr, &newCount)) {
                m_oldLeft = oldCount;
                m_newLeft = newCount;
            }
        } else if (line.isEmpty() || line.startsWith(QLatin1Char(' '))) {
            append(line);
        }
    }
}

} // namespace

QString cleanPatchPath(const QString& s)
{
    QString path = s.trimmed();
    const int tab = path.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        path.truncate(tab);
    // Unquoting comes before the prefix test because a quoted name has its quote mark ahead of the
    // "a/". One prefix is removed: "a/b/x.c" becomes "b/x.c".
    path = unquotedPatchName(path);
    if (path.startsWith(QLatin1String("a/")) || path.startsWith(QLatin1String("b/")))
        path.remove(0, 2);
    return path;
}

QString decodeDiffText(const QByteArray& bytes)
{
    return decodeText(bytes).text;
}

DiffViewPatch parsePatchText(const QString& text)
{
    PatchScanner scanner;
    // "x\ny\n" splits into "x", "y" and an empty part; left in, that part would be read as an
    // empty context line of the last file.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();  // the end of the last line, not a line
    for (const QString& line : qAsConst(lines))
        scanner.feed(line);
    DiffViewPatch patch;
    patch.files = scanner.finish();
    return patch;
}

DiffViewPatch loadPatch(const QString& patchPath)
{
    QByteArray bytes;
    if (!readWholeFile(patchPath, &bytes)) {
        DiffViewPatch patch;
        patch.error = DiffViewPatch::Error::Unreadable;
        return patch;
    }
    DiffViewPatch patch = parsePatchText(decodeDiffText(bytes));
    // A readable file without a recognised header, an empty one included, ends here.
    if (patch.files.isEmpty())
        patch.error = DiffViewPatch::Error::NoFiles;
    return patch;
}

} // namespace vexalo
