/*
 * Checks the plain parts a report is made of: escaped text, size and time texts, split lines,
 * blended colours, file contents and names, the legend, and the writing of the finished page.
 * Table-driven checks come in pairs: a slot ending in _data fills rows of input and expected
 * output, and its partner runs once per row and fetches the columns by name. File checks work in a
 * fresh temporary folder through writeBytes and readBytes, so the disk is judged apart from the
 * code under test. Two checks change process-wide state, the file size limit and TZ, and restore
 * it before the results are judged.
 */
#include "ui/shell/report/reportfile.h"
#include "ui/shell/report/reportstyle.h"
#include "ui/shell/report/reporttext.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <csignal>
#include <ctime>
#include <sys/resource.h>

using namespace vexalo;

namespace {

// Returns an empty path when the file can't be opened or takes too few bytes. The file is closed
// on return, so the path can be opened at once.
QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

// The marker text keeps a file that can't be opened apart from an empty one.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArrayLiteral("<missing>");
}

// Holds writes of this process to at most `bytes` per file while it lives (a full disk, as
// root can meet it too); SIGXFSZ is ignored, so a write past the limit fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The old limit has to be read first: it supplies the hard limit for the new one and is
        // what the destructor restores.
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Must come before the limit is lowered, since the default action of SIGXFSZ ends the
        // process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit now = m_old;
        // Only the soft limit goes down. The hard limit stays as it was, so an unprivileged
        // process can raise the soft one again.
        now.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &now) == 0;
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the handler, so the default action is never in force while
        // the low limit still holds.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // Check this before relying on the limit: with setrlimit refused, large writes would simply
    // succeed.
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

} // namespace

class TestReportText : public QObject {
    Q_OBJECT

private slots:
    void escape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::newRow("plain") << "abc 变量" << "abc 变量";
        // Text that already looks escaped is escaped again, so a reader sees the same characters
        // as in the source.
        QTest::newRow("ampersand first") << "&lt;" << "&amp;lt;";
        // Shows the order of replacement: with the ampersand handled last, the leading "<" would
        // end up as "&amp;lt;".
        QTest::newRow("all four") << "<a href=\"x\">&</a>" << "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;";
        QTest::newRow("apostrophe kept") << "it's" << "it's";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("at both ends") << "<x>" << "&lt;x&gt;";
    }
    void escape()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(htmlEscape(text), html);
    }

    void fileSize_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << quint64(0) << "0 B";
        QTest::newRow("1023") << quint64(1023) << "1023 B";
        QTest::newRow("1024") << quint64(1024) << "1.0 KB";
        QTest::newRow("1536") << quint64(1536) << "1.5 KB";
        // The unit is chosen from the byte count before rounding: 1048575 / 1024 is 1023.999,
        // which rounds to 1024.0 but stays in KB.
        QTest::newRow("1048575") << quint64(1048575) << "1024.0 KB";
        QTest::newRow("1048576") << quint64(1048576) << "1.00 MB";
        // MB is the largest unit here, so 5 * 1024 gives 5120. The cast on the first factor keeps
        // the product in 64 bits.
        QTest::newRow("5 GiB") << quint64(5) * 1024 * 1024 * 1024 << "5120.00 MB";
    }
    void fileSize()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(formatFileSize(bytes), text);
    }

    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // Empty text is one empty line, not an empty list.
        QTest::newRow("empty") << "" << QStringList{""};
        QTest::newRow("one line") << "a" << QStringList{"a"};
        QTest::newRow("trailing line feed dropped once") << "a\nb\n" << QStringList{"a", "b"};
        QTest::newRow("two trailing line feeds") << "a\n\n" << QStringList{"a", ""};
        QTest::newRow("only a line feed") << "\n" << QStringList{""};
        QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
        // Just the one carriage return next to the line feed belongs to the line end; the one
        // before it is content.
        QTest::newRow("one carriage return per line") << "a\r\r\nb" << QStringList{"a\r", "b"};
        QTest::newRow("empty parts kept") << "\n\na" << QStringList{"", "", "a"};
    }
    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(splitReportLines(text), lines);
    }

    void blend_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("name");
        // Each channel is c * a + 255 * (1 - a). With a = 128/255, red stays 255 and the other two
        // become 127, which is 7f.
        QTest::newRow("half red") << QColor(255, 0, 0, 128) << "#ff7f7f";
        QTest::newRow("opaque") << QColor(18, 52, 86) << "#123456";
        QTest::newRow("transparent") << QColor(0, 0, 0, 0) << "#ffffff";
        QTest::newRow("quarter black") << QColor(0, 0, 0, 64) << "#bfbfbf";
        // The channels have to come out as RGB even if the colour was made from HSV.
        QTest::newRow("hsv colour") << QColor::fromHsv(0, 255, 255, 255) << "#ff0000";
    }
    void blend()
    {
        QFETCH(QColor, color);
        QFETCH(QString, name);
        const QColor got = blendOnWhite(color);
        const QColor want(name);
        // A difference of one step per channel is allowed for rounding, but the result must be
        // fully opaque.
        QVERIFY2(qAbs(got.red() - want.red()) <= 1 && qAbs(got.green() - want.green()) <= 1
                     && qAbs(got.blue() - want.blue()) <= 1 && got.alpha() == 255,
                 qPrintable(got.name(QColor::HexArgb)));
    }

    void readFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("note");
        const QString tooLarge = QStringLiteral("文件超过 512 KB，未展开内容");
        const QString binary = QStringLiteral("二进制文件，未展开内容");
        QTest::newRow("empty") << QByteArray() << "" << "";
        QTest::newRow("utf-8") << QByteArray("a\n变量\n") << "a\n变量\n" << "";
        // 512 * 1024 is 524288, and a file of exactly that size still counts as within the limit.
        QTest::newRow("524288 bytes expanded") << QByteArray(524288, 'x') << QString(524288, 'x') << "";
        QTest::newRow("524289 bytes not expanded") << QByteArray(524289, 'x') << "" << tooLarge;
        QByteArray ten(90, 'a');
        // Ten in 100 is still text and the eleven below are not. The values used, 01, 08, 0e and
        // 1f, lie on both sides of the layout controls 09 to 0d, which don't count.
        ten += QByteArray(5, '\x01') + QByteArray(5, '\x1f');
        QTest::newRow("10 control bytes in 100") << ten << QString::fromLatin1(ten) << "";
        QByteArray eleven(89, 'a');
        eleven += QByteArray(6, '\x08') + QByteArray(5, '\x0e');
        QTest::newRow("11 control bytes in 100") << eleven << "" << binary;
        QTest::newRow("layout controls are text") << QByteArray("\t\n\v\f\r\t\n\v\f\r") << "\t\n\v\f\r\t\n\v\f\r" << "";
        // The length is passed because the constructor would otherwise stop at the zero byte.
        QTest::newRow("one zero byte") << QByteArray("text\0more", 9) << "" << binary;
        const QByteArray gb = QTextCodec::codecForName("GB18030")->fromUnicode(QStringLiteral("中文内容\n"));
        QTest::newRow("gb18030 fallback") << gb << "中文内容\n" << "";
        // The expected text comes from the codec itself, so the row asks only that the fallback
        // was taken for a byte that is not valid UTF-8.
        QTest::newRow("lone latin-1 byte") << QByteArray("caf\xe9") << QTextCodec::codecForName("GB18030")->toUnicode("caf\xe9")
                                           << "";
        // The replacement character is in the file itself, so finding one in the decoded text is
        // no proof of a failed UTF-8 decoding.
        QTest::newRow("valid utf-8 with a replacement character") << QByteArray("a\xef\xbf\xbd") << "a\xef\xbf\xbd" << "";
    }
    void readFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, note);
        QTemporaryDir dir;
        const QString path = writeBytes(dir, "f.txt", bytes);
        QVERIFY(!path.isEmpty());
        // Starts non-empty, so the rows with no note show that the call clears an old one.
        QString gotNote = QStringLiteral("stale");
        QCOMPARE(readReportFileText(path, gotNote), text);
        QCOMPARE(gotNote, note);
    }

    void readMissingFile()
    {
        QTemporaryDir dir;
        QString note;
        QCOMPARE(readReportFileText(dir.filePath("none"), note), QString());
        QCOMPARE(note, QStringLiteral("无法读取文件"));
        QCOMPARE(readReportFileText(dir.path(), note), QString());  // a folder is no file
        QCOMPARE(note, QStringLiteral("无法读取文件"));
    }

    // Local times of many instants, in zones with daylight saving (Lord Howe moves by half an hour),
    // read as QDateTime reads them.
    void localTimes_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin");
        QTest::newRow("Lord Howe") << QByteArray("Australia/Lord_Howe");
        QTest::newRow("Kathmandu") << QByteArray("Asia/Kathmandu");
        QTest::newRow("UTC") << QByteArray("UTC");
    }
    void localTimes()
    {
        QFETCH(QByteArray, zone);
        const QByteArray old = qgetenv("TZ");
        qputenv("TZ", zone);
        // The C library keeps the zone it has read; tzset makes it take up the changed TZ.
        tzset();
        // One object serves all instants of a zone, so anything it keeps between calls is tried
        // too, first in rising order and then with jumps.
        LocalTimeTexts texts;
        QStringList wrong;
        // Every 7 minutes 13 seconds through 2025 (both changes of offset), then some far instants.
        QVector<qint64> instants;
        for (qint64 ms = 1735689600000; ms < 1767225600000; ms += 433000)
            instants << ms;
        // The last value has 123 ms left over, which must be cut off, not rounded.
        instants << 1 << 999 << 253402300799000 << 1700000000123;  // the report shows times above 0 only
        for (qint64 ms : instants) {
            const QString want = QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            const QString got = texts.text(ms);
            // Five examples are enough for a readable message.
            if (got != want && wrong.size() < 5)
                wrong << QStringLiteral("%1: %2, not %3").arg(ms).arg(got, want);
        }
        // Restored before the check, because a failing QVERIFY2 returns from the slot at once.
        qputenv("TZ", old);
        tzset();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("path");
        QTest::newRow("html") << "/t/a.html" << "/t/a.html";
        QTest::newRow("htm in capitals kept") << "/t/a.HTM" << "/t/a.HTM";
        QTest::newRow("mixed case html") << "/t/a.HtMl" << "/t/a.HtMl";
        // The extension is added, not exchanged, so the chosen name stays readable in the result.
        QTest::newRow("txt gets html") << "/t/a.txt" << "/t/a.txt.html";
        QTest::newRow("no extension") << "/t/report" << "/t/report.html";
        QTest::newRow("html inside the name") << "/t/a.html.bak" << "/t/a.html.bak.html";
    }
    void fileNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, path);
        QCOMPARE(reportFileName(chosen), path);
    }

    void proposedName()
    {
        const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7));
        QCOMPARE(proposedReportName(at), QStringLiteral("vexalo-report-20260304-050607.html"));
    }

    void writeStartsWithMark()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("r.html");
        const QString page = QStringLiteral("<!DOCTYPE html><p>变量 &amp;</p>");
        QString error;
        QVERIFY2(writeReportFile(path, page, &error), qPrintable(error));
        const QByteArray bytes = readBytes(path);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // The mark takes three bytes, and the page follows it directly.
        QCOMPARE(bytes.mid(3), page.toUtf8());
        // A second export of that name replaces the first.
        QVERIFY(writeReportFile(path, QStringLiteral("new")));
        QCOMPARE(readBytes(path), QByteArray("\xEF\xBB\xBFnew"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"r.html"});
    }

    // A page larger than one encoded piece, with a surrogate pair across the first piece's end.
    void writeLargePage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("big.html");
        QString page(1 << 20, QLatin1Char('a'));
        // The high half sits at index 1048575 and the low half at 1048576. Encoding the pieces
        // without carrying the first half over would lose the character.
        page[(1 << 20) - 1] = QChar(0xD83D);
        page += QChar(0xDE00);
        page += QStringLiteral("变量") + QString(3 << 20, QLatin1Char('z'));
        QVERIFY(writeReportFile(path, page));
        QCOMPARE(readBytes(path), QByteArrayLiteral("\xEF\xBB\xBF") + page.toUtf8());
    }

    void failedWriteKeepsOlderFile()
    {
        QTemporaryDir dir;
        const QString path = writeBytes(dir, "r.html", "older report");
        QVERIFY(!path.isEmpty());
        const QString page(200000, QLatin1Char('x'));
        // Starts as true, so only the call can make the check below pass.
        bool written = true;
        QString error;
        {
            // The page needs over 200000 bytes, far past 4096. The inner scope lifts the limit
            // before the checks, which may write to a log.
            FileSizeLimit limit(4096);
            QVERIFY(limit.ok());
            written = writeReportFile(path, page, &error);
        }
        QVERIFY(!written);
        QVERIFY(!error.isEmpty());
        QCOMPARE(readBytes(path), QByteArray("older report"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"r.html"});  // no temporary left
    }

    void targetUnderAFile()
    {
        QTemporaryDir dir;
        const QString file = writeBytes(dir, "plain.txt", "x");
        QString error;
        // A regular file can't act as a folder, so this fails whatever rights the user has.
        QVERIFY(!writeReportFile(file + "/r.html", QStringLiteral("page"), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readBytes(file), QByteArray("x"));
    }

    void legendLabels()
    {
        const QString legend = reportLegendHtml();
        QCOMPARE(legend.count(QStringLiteral("<span><i style=\"background:")), 8);
        for (const char* label : {"左侧差异", "右侧差异", "左侧字符差异", "右侧字符差异", "相同词高亮", "查找命中", "当前查找", "空白缺口"})
            QVERIFY2(legend.contains(QString::fromUtf8(label) + QStringLiteral("</span>")), label);
        // The gap swatch is the same hatching as a gap cell.
        const QString sheet = reportStyleSheet();
        const int at = sheet.indexOf(QStringLiteral(".gap{"));
        QVERIFY(at >= 0);
        // Takes the text after the first "background:" of the rule up to its closing brace:
        // ".gap{background:X}" gives X. A declaration added after the background would be taken
        // along and has to appear in the legend too.
        const QString hatching = sheet.mid(at).section(QStringLiteral("background:"), 1).section(QLatin1Char('}'), 0, 0);
        QVERIFY(hatching.startsWith(QStringLiteral("repeating-linear-gradient(45deg")));
        QVERIFY(legend.contains(QStringLiteral("background:") + hatching + QStringLiteral("\"></i>空白缺口")));
    }
};

// No GUI application is needed, as QColor is a plain value type. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestReportText)
#include "tst_reporttext.moc"
