/*
 * Turns word-processing and PDF files into plain text, choosing the route by file suffix alone.
 * Docx and odt files are zip archives whose main XML member is unpacked and run through one
 * streaming converter; a PDF goes to the pdftotext program first and to a built-in stream scanner
 * if that yields nothing. Extracted text then passes through a shared cleanup of line ends,
 * control characters and blank lines. Failure shows as an empty result, with a message in the
 * optional error argument.
 */
#include "core/documents/documenttext.h"

#include "core/datasource/wholefile.h"
#include "core/documents/pdfstreamscanner.h"
#include "core/documents/zipreader.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>

namespace vexalo {

namespace {

// In milliseconds. The caller is blocked while the program runs, since the wait is synchronous.
constexpr int kPdfToTextTimeoutMs = 30000;

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

// An unreadable file gives the same empty string as an empty member, so the caller has one message
// for both.
QString readZipMemberFromFile(const QString& path, const QString& memberName)
{
    QByteArray zip;
    if (!readWholeFile(path, &zip))
        return {};
    return QString::fromUtf8(readZipMember(zip, memberName));
}

QString extractWordProcessingText(const QString& path, const QString& member, bool odt,
                                  const QString& unreadableMessage, QString* error)
{
    const QString xml = readZipMemberFromFile(path, member);
    if (xml.isEmpty()) {
        setError(error, unreadableMessage);
        return {};
    }
    bool tooLarge = false;
    const QString text = xmlToText(xml.toUtf8(), odt, &tooLarge);
    // Tested before the empty case: xmlToText returns nothing for an oversized text, and the
    // general message would hide the real cause. Malformed XML also comes back empty, but without
    // the flag, and so gets the second message.
    if (tooLarge)
        setError(error, QStringLiteral("文档的文本超过 %1 个字符，无法提取。").arg(kMaxDocumentTextChars));
    else if (text.trimmed().isEmpty())
        setError(error, QStringLiteral("文档中没有可提取的文本。"));
    return text;
}

QString extractDocxText(const QString& path, QString* error)
{
    return extractWordProcessingText(path, QStringLiteral("word/document.xml"), false,
                                     QStringLiteral("无法读取 word/document.xml，文件可能已损坏或被加密。"), error);
}

QString extractOdtText(const QString& path, QString* error)
{
    return extractWordProcessingText(path, QStringLiteral("content.xml"), true,
                                     QStringLiteral("无法读取 content.xml，文件可能已损坏。"), error);
}

QString extractPdfText(const QString& path, QString* error)
{
    // Checked first, so that pdftotext is never left waiting on a fifo either.
    QFile file;
    if (!openRegularFile(&file, path)) {
        setError(error, QStringLiteral("无法打开 PDF 文件。"));
        return {};
    }
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QString text;
    // A missing program, a failed run and blank output all lead on to the scanner.
    if (!program.isEmpty() && runPdfToText(program, path, kPdfToTextTimeoutMs, &text))
        return text;

    // Nothing has been read from the handle until now, so this takes the file from its start.
    text = scanPdfStreams(file.readAll());
    if (text.trimmed().isEmpty())
        setError(error, QStringLiteral("未能从该 PDF 提取文本。\n扫描版 PDF 需要 OCR；"
                                       "使用嵌入子集字体的 PDF 可能需要安装 poppler/pdftotext。"));
    return text;
}

// True for an empty line as well.
bool isBlankLine(const QStringRef& line)
{
    for (const QChar c : line)
        if (!c.isSpace())
            return false;
    return true;
}

// Narrower than QChar::isSpace: a no-break space, for example, is not collapsed but kept as text.
bool isOdfSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

} // namespace

QString extractDocumentText(const QString& path, QString* error)
{
    // A message left from an earlier call would otherwise look like a failure of this one.
    if (error)
        error->clear();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("docx") || suffix == QLatin1String("docm"))
        return postProcessDocumentText(extractDocxText(path, error));
    if (suffix == QLatin1String("odt"))
        return postProcessDocumentText(extractOdtText(path, error));
    if (suffix == QLatin1String("pdf"))
        return postProcessDocumentText(extractPdfText(path, error));
    // Refused with its own message, which tells the user to save the file as docx first.
    if (suffix == QLatin1String("doc"))
        setError(error, QStringLiteral("不支持旧版 .doc 格式，请用 Word 另存为 .docx 后再比较。"));
    else
        setError(error, QStringLiteral("不是支持的文档格式。"));
    return {};
}

// Also true for doc, which extractDocumentText answers with an error message instead of text.
bool isDocumentFile(const QString& path)
{
    static const QStringList suffixes = {QStringLiteral("docx"), QStringLiteral("docm"), QStringLiteral("doc"),
                                         QStringLiteral("odt"), QStringLiteral("pdf")};
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

// Two semicolons separate the entries of a Qt file dialog filter. The patterns repeat the suffixes
// of isDocumentFile, so a new format has to be added in both places and in extractDocumentText.
QString documentFileFilter()
{
    return QStringLiteral("文档 (*.docx *.docm *.doc *.odt *.pdf);;Word 文档 (*.docx *.docm *.doc);;"
                          "PDF 文档 (*.pdf);;OpenDocument (*.odt);;所有文件 (*)");
}

// Elements are matched by local name, whatever their namespace prefix. Word text comes from t
// elements, ODF text from the characters inside p and h. An ODF paragraph holding " a  b" gives "a
// b" and a line feed: the first space is dropped because afterSpace starts true, and the second of
// the pair because the first has just set it.
QString xmlToText(const QByteArray& xml, bool odt, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    QXmlStreamReader reader(xml);
    QString out;
    // ODF keeps paragraph text as character data; runs of white space in it count as one space,
    // and a space at the start or the end of a paragraph is dropped.
    int paragraphDepth = 0;
    int skippedDepth = 0;  // inside notes, annotations and tracked deletions of ODF content
    bool afterSpace = true;
    int collapsedSpaceAt = -1;  // where the last space made of character data stands
    bool overBudget = false;
    while (!reader.atEnd() && !overBudget) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Counts every nested element while skipping, so the skip ends at the end tag of the
            // element that began it and not at an inner one.
            if (skippedDepth > 0) {
                ++skippedDepth;
                break;
            }
            const QStringRef name = reader.name();
            if (name == QLatin1String("t")) {
                // Reads through the matching end tag, so no end event for t reaches this loop. A
                // child element inside t is an error to the reader, and the whole text is then
                // given up.
                out.append(reader.readElementText());
                afterSpace = false;
            } else if (name == QLatin1String("tab")) {
                out.append(QLatin1Char('\t'));
                afterSpace = false;
            } else if (name == QLatin1String("br") || name == QLatin1String("cr")
                       || name == QLatin1String("line-break")) {
                // A space after a line break is the start of the next line's text, not a repeat.
                out.append(QLatin1Char('\n'));
                afterSpace = false;
            } else if (odt && name == QLatin1String("s")) {
                // A missing, zero, negative or unreadable count becomes one space.
                qint64 count = 1;
                for (const QXmlStreamAttribute& a : reader.attributes())
                    if (a.name() == QLatin1String("c"))
                        count = qMax<qint64>(1, a.value().toLongLong());
                // Checked before the string is built, because a few digits in an attribute can ask
                // for billions of spaces. It also keeps the cast to int below in range.
                if (count > kMaxDocumentTextChars - out.size()) {
                    overBudget = true;
                    break;
                }
                // These spaces are explicit, so they skip the collapsing, and a white-space
                // character after them still adds its own.
                out.append(QString(int(count), QLatin1Char(' ')));
                afterSpace = false;
            } else if (odt && (name == QLatin1String("p") || name == QLatin1String("h"))) {
                // A depth and not a flag, since a paragraph can hold another one, as in a text
                // box; the outer text after it must still be collected.
                ++paragraphDepth;
                afterSpace = true;
            } else if (odt && (name == QLatin1String("note") || name == QLatin1String("annotation")
                               || name == QLatin1String("tracked-changes"))) {
                // Starts at 1 for this element itself. Its paragraphs are not counted in
                // paragraphDepth, as both their start and end tags are skipped.
                skippedDepth = 1;
            }
            break;
        }
        case QXmlStreamReader::EndElement: {
            if (skippedDepth > 0) {
                --skippedDepth;
                break;
            }
            const QStringRef name = reader.name();
            if (name == QLatin1String("p") || name == QLatin1String("h")) {
                if (odt && collapsedSpaceAt >= 0 && collapsedSpaceAt == out.size() - 1)
                    out.chop(1);
                out.append(QLatin1Char('\n'));
                if (odt && paragraphDepth > 0)
                    --paragraphDepth;
                afterSpace = true;
            } else if (name == QLatin1String("tc")) {
                // The paragraph inside the cell has already ended its line, so a cell with the
                // text x gives x, a line feed and a tab.
                out.append(QLatin1Char('\t'));
            } else if (name == QLatin1String("tr")) {
                out.append(QLatin1Char('\n'));
            }
            break;
        }
        case QXmlStreamReader::Characters:
            // Word content is ignored here: its text was consumed by readElementText, and what is
            // left is characters between elements, such as indentation.
            if (odt && paragraphDepth > 0 && skippedDepth == 0) {
                for (const QChar c : reader.text()) {
                    if (!isOdfSpace(c)) {
                        out.append(c);
                        afterSpace = false;
                    } else if (!afterSpace) {
                        collapsedSpaceAt = out.size();
                        out.append(QLatin1Char(' '));
                        afterSpace = true;
                    }
                }
            }
            break;
        default:
            break;
        }
        // Checked after each token, so the text can pass the limit by one token's worth before the
        // loop stops.
        if (out.size() > kMaxDocumentTextChars)
            overBudget = true;
    }
    if (overBudget && tooLarge)
        *tooLarge = true;
    // Partial text is dropped, so a damaged or oversized document does not pass for a complete
    // one.
    if (overBudget || reader.hasError())
        return {};
    return out;
}

QString postProcessDocumentText(QString text)
{
    // CRLF first, so that a pair does not become two line feeds and then a false blank line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Drops control characters other than tab and line feed, among them the form feeds pdftotext
    // puts between pages. remove_if only moves the kept characters forward; the truncate below
    // cuts off the remainder.
    const auto kept = std::remove_if(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n');
    });
    text.truncate(static_cast<int>(kept - text.begin()));

    QString out;
    out.reserve(text.size());
    bool previousBlank = false;
    bool first = true;
    for (const QStringRef& line : text.splitRef(QLatin1Char('\n'))) {
        const bool blank = isBlankLine(line);
        // Keeps the first blank line of each run: a, three line feeds and b become a, two line
        // feeds and b.
        if (blank && previousBlank)
            continue;
        previousBlank = blank;
        // The line feed goes before every kept line but the first, so an empty first line still
        // counts as a line.
        if (!first)
            out.append(QLatin1Char('\n'));
        out.append(line);
        first = false;
    }
    // Also removes the indentation of the first line of text.
    return out.trimmed();
}

// Runs the program and collects its standard output, which the lone "-" argument selects as the
// target. *text is written only on success, so the caller's string is untouched when this returns
// false.
bool runPdfToText(const QString& program, const QString& pdfPath, int timeoutMs, QString* text)
{
    QProcess process;
    // With a null input the program cannot wait for typed data, and its warnings are discarded
    // instead of mixing with the text.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // An absolute path never reads as an option, whatever the file is called.
    process.start(program, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QFileInfo(pdfPath).absoluteFilePath(),
                            QStringLiteral("-")},
                  QIODevice::ReadOnly);
    if (!process.waitForFinished(timeoutMs)) {
        // The wait also fails when the program could not be started, and then there is nothing to
        // kill.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            // Waits without a limit for the killed process to end, so that it is gone before the
            // QProcess object is destroyed.
            process.waitForFinished(-1);
        }
        return false;
    }
    // The exit code means nothing after a crash, so the status is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    // A PDF without a text layer can succeed with blank output; reporting that as failure gives
    // the scanner its turn.
    if (output.trimmed().isEmpty())
        return false;
    *text = output;
    return true;
}

} // namespace vexalo
