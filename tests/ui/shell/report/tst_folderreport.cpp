/*
 * Checks the HTML report of a folder comparison against sources that do not depend on the report
 * code: a walk over the disk, the output of the diff and date programs, and expected markup
 * written by hand. The page tests either build two trees in a temporary folder and run the compare
 * engine on them, or compose a CompareResult by hand. They pass the result to buildFolderReport,
 * write the page to disk and read its structure back as JSON through checkedStructure. Other
 * checks call the row builders and the tree walk directly. The tests share no state, and the
 * limits on files and lines are tried at the last allowed value and one step beyond.
 */
#include "core/datasource/localdatasource.h"
#include "core/foldercompare/foldercompareengine.h"
#include "ui/shell/report/folderreport.h"
#include "ui/shell/report/reportfile.h"

#include "tests/ui/shell/report/reportfixture.h"
#include "tests/ui/shell/report/reportoracle.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

namespace {

QByteArray numberedLines(int count, const QByteArray& prefix = "line ")
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += prefix + QByteArray::number(i) + '\n';
    return out;
}

// Compares by bytes so that the statuses follow from content alone, the same ground that
// countOnDisk and diffRq stand on. File times, which differ between freshly written trees, must
// not decide anything here.
CompareResult compareTrees(const QString& left, const QString& right)
{
    FolderCompareEngine engine;
    engine.left = std::make_shared<LocalDataSource>(left);
    engine.right = std::make_shared<LocalDataSource>(right);
    engine.options.criterion = CompareCriterion::Binary;
    return engine.compare();
}

// Every relative path below root, "/"-separated, with whether it is a folder.
QMap<QString, bool> listTree(const QString& root)
{
    // The map keeps the paths sorted and unique, which generatedTree relies on when it compares
    // the keys with the sorted row paths.
    QMap<QString, bool> out;
    // Hidden and system entries are asked for explicitly because QDir leaves them out by default,
    // and the totals would then miss them.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(root).relativeFilePath(path), it.fileInfo().isDir());
    }
    return out;
}

// The counters a report over left and right should show, counted from the disk.
FolderReportStats countOnDisk(const QString& left, const QString& right)
{
    // Works in two passes: the first collects the paths that differ in themselves, the second
    // counts. Folders present on both sides need the finished set, since their status comes from
    // what lies below them. The errors and notCompared counters stay at their defaults, as nothing
    // on disk corresponds to them.
    const QMap<QString, bool> l = listTree(left), r = listTree(right);
    QSet<QString> all;
    for (const QString& p : l.keys())
        all.insert(p);
    for (const QString& p : r.keys())
        all.insert(p);
    QSet<QString> differing;  // files that differ or are one-sided, and one-sided folders
    for (const QString& p : all) {
        const bool inL = l.contains(p), inR = r.contains(p);
        // For a path on both sides, l.value(p) tells whether it is a folder, and only files have
        // their bytes compared. A folder on both sides is therefore never in the set itself.
        if (inL != inR || (!l.value(p) && bytesOf(left + '/' + p) != bytesOf(right + '/' + p)))
            differing.insert(p);
    }
    FolderReportStats s;
    for (const QString& p : all) {
        const bool inL = l.contains(p), inR = r.contains(p);
        ++s.entries;
        // A path missing from a map yields false, so a one-sided folder is recognised through the
        // side that has it.
        if (l.value(p) || r.value(p))
            ++s.directories;
        if (inL && !inR)
            ++s.leftOnly;
        else if (inR && !inL)
            ++s.rightOnly;
        else if (!l.value(p))
            ++(differing.contains(p) ? s.different : s.same);
        else {
            // A folder on both sides differs when anything below it does.
            bool below = false;
            // The added slash restricts the match to real descendants: "sub/inner.txt" marks "sub"
            // as different, while a sibling such as "sub2/x" would not.
            for (const QString& d : differing)
                below = below || d.startsWith(p + '/');
            ++(below ? s.different : s.same);
        }
    }
    return s;
}

// The files `diff -rq` names as differing; an "Only in" folder stands for every file below it.
QStringList diffRq(const QString& left, const QString& right)
{
    // Depends on the English wording of diff's messages, and on names in the trees that contain
    // neither " and " nor ": ", because those are the marks the lines are cut at.
    QProcess diff;
    diff.start(QStringLiteral("diff"), {QStringLiteral("-rq"), left, right});
    diff.waitForFinished(60000);
    const QStringList lines = QString::fromUtf8(diff.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QStringList files;
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("Files "))) {
            // Skips "Files " (6 characters), the left root and the slash after it. With left
            // "/t/L", the line "Files /t/L/sub/a.txt and /t/R/sub/a.txt differ" leaves "sub/a.txt
            // and ...", which the next step cuts down to "sub/a.txt".
            const QString rest = line.mid(6 + left.size() + 1);
            files << rest.left(rest.indexOf(QStringLiteral(" and ")));
        } else if (line.startsWith(QStringLiteral("Only in "))) {
            const int colon = line.indexOf(QStringLiteral(": "));
            // "Only in " is 8 characters long. "Only in /t/L/sub: x" gives the folder "/t/L/sub"
            // and the name "x".
            const QString where = line.mid(8, colon - 8);
            const QString name = line.mid(colon + 2);
            // The left root must not be a prefix of the right one, or entries found only on the
            // right would be taken relative to the wrong root.
            const QString root = where.startsWith(left) ? left : right;
            const QString full = where + '/' + name;
            // diff names a one-sided folder once and does not descend into it, while the report
            // has a section for each file inside. An empty folder adds nothing to the list.
            if (QFileInfo(full).isDir()) {
                QDirIterator it(full, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
                while (it.hasNext())
                    files << QDir(root).relativeFilePath(it.next());
            } else {
                files << QDir(root).relativeFilePath(full);
            }
        }
    }
    // diff's own order depends on the locale, so callers have to sort their list the same way
    // before comparing.
    files.sort();
    return files;
}

// Returns the path of the written page, or an empty string when writing fails.
QString writeReport(const QTemporaryDir& dir, const QString& html, const QString& name = QStringLiteral("report.html"))
{
    const QString path = dir.filePath(name);
    return writeReportFile(path, html) ? path : QString();
}

// The expected texts in the order the page shows them, compared as a whole list. The errors
// counter has no text here; statusCounters looks for it in a note instead.
QStringList chipTexts(const FolderReportStats& s)
{
    return {QStringLiteral("条目 %1（目录 %2）").arg(s.entries).arg(s.directories), QStringLiteral("相同 %1").arg(s.same),
            QStringLiteral("不同 %1").arg(s.different), QStringLiteral("仅左 %1").arg(s.leftOnly),
            QStringLiteral("仅右 %1").arg(s.rightOnly), QStringLiteral("未比较 %1").arg(s.notCompared)};
}

// The file name is the last part of the path, so "d/x" gets the name "x". The time is in
// milliseconds since the epoch, and sideTexts shows that 0 is printed as no time.
FileEntry fileEntry(const QString& relativePath, qint64 size = 0, qint64 time = 0, bool dir = false)
{
    FileEntry e;
    e.relativePath = relativePath;
    e.fileName = relativePath.section('/', -1);
    e.size = size;
    e.lastModified = time;
    e.isDir = dir;
    return e;
}

// Takes the status as an int so that statusCounters can also pass 42, a number without a named
// status. A default FileEntry stands for the side that has no such entry.
CompareResult node(int status, const FileEntry& left, const FileEntry& right, QVector<CompareResult> children = {})
{
    CompareResult n;
    n.status = DiffStatus(status);
    n.left = left;
    n.right = right;
    n.children = std::move(children);
    return n;
}

} // namespace

// Qt Test runs each private slot as a test of its own; a slot ending in _data supplies the rows
// for the test of the same name and is not run as a test itself.
class TestFolderReport : public QObject {
    Q_OBJECT

private slots:
    // Puts one example of each kind of content into a real tree pair and follows it through
    // engine, report and parsed page.
    void generatedTree()
    {
        QTemporaryDir dir;
        // The roots hold a space and non-ASCII letters, so the paths printed in the page and
        // handed to diff are exercised too.
        const QString L = dir.filePath("左 L"), R = dir.filePath("右 R");
        // The name already contains the literal text "&amp;", which exposes both missing and
        // doubled escaping: it has to read back from the page exactly as it stands here.
        const QString odd = QStringLiteral("名 <b>&amp; \"x\" y.txt");
        QTextCodec* gb = QTextCodec::codecForName("GB18030");
        QVERIFY(put(L + "/same.txt", "one\ntwo\n") && put(R + "/same.txt", "one\ntwo\n"));
        QVERIFY(put(L + "/last.txt", "a\nb\nc\n") && put(R + "/last.txt", "a\nb\nC\n"));
        QVERIFY(put(L + '/' + odd, "<tag> & \"q\"\n") && put(R + '/' + odd, "<tag> & \"Q\"\n"));
        // Both sides are stored as GB18030 bytes rather than UTF-8, so the text can only appear in
        // the page if the report decodes it.
        QVERIFY(put(L + "/gb.txt", gb->fromUnicode(QStringLiteral("中文\n左边\n")))
                && put(R + "/gb.txt", gb->fromUnicode(QStringLiteral("中文\n右边\n"))));
        QVERIFY(put(L + "/only left.txt", "raw <left> text\n"));
        QVERIFY(put(R + "/only-right.txt", "right text\n"));
        QVERIFY(put(L + "/sub/inner.txt", "x\n") && put(R + "/sub/inner.txt", "y\n"));
        QVERIFY(put(L + "/sub/same.txt", "s") && put(R + "/sub/same.txt", "s"));
        QVERIFY(put(L + "/eq/a.txt", "a") && put(R + "/eq/a.txt", "a"));
        // A one-sided folder with a nested one: four left-only entries in the table, but only its
        // two files get sections.
        QVERIFY(put(L + "/leftdir/a.txt", "la\n") && put(L + "/leftdir/deep/b.txt", "lb\n"));
        // An empty one-sided folder counts as an entry and a directory, yet must not lead to a
        // section.
        QVERIFY(QDir().mkpath(R + "/emptyright"));
        // The explicit length is needed because the data starts with a NUL byte, at which a plain
        // string literal would end.
        QVERIFY(put(L + "/data.bin", QByteArray("\0\1\2", 3)) && put(R + "/data.bin", QByteArray("\0\1\3", 3)));
        // 524289 is 512 * 1024 + 1, one byte over the 512 KB limit. Only the left side exceeds it,
        // so the section must pair a note on the left with the text on the right.
        QVERIFY(put(L + "/large.txt", QByteArray(524289, 'x')) && put(R + "/large.txt", "small\n"));
        QVERIFY(put(L + "/empty.txt", "") && put(R + "/empty.txt", "now\n"));
        QVERIFY(put(L + "/control.txt", "\nline of text\x01\x7f\n"));  // text by the binary test; HTML allows neither

        const CompareResult root = compareTrees(L, R);
        // A fixed time makes the generation line of the page predictable.
        const QString html = buildFolderReport(L, R, root, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        const QString file = writeReport(dir, html);
        QVERIFY(!file.isEmpty());
        const QJsonObject s = checkedStructure(file);
        QVERIFY(!s.isEmpty());

        // Counters as counted on disk.
        const FolderReportStats disk = countOnDisk(L, R);
        // For this tree the walk finds 20 entries, 5 of them directories: 4 same, 8 different, 6
        // left only and 2 right only. "sub" is among the different ones because of sub/inner.txt,
        // and "eq" among the same ones.
        QCOMPARE(stringsOf(s.value("chips")), chipTexts(disk));
        QCOMPARE(s.value("title").toString(), QStringLiteral("Vexalo 目录对比报告"));
        QVERIFY(html.contains(QStringLiteral("<b>生成时间：</b>2026-01-02 03:04:05<br>")));

        // The sections are the files diff -rq names, in the table's order.
        QStringList sections = summaryNames(s);
        QStringList tableFiles;
        for (const QJsonValue& v : s.value("rows").toArray()) {
            const QJsonObject row = v.toObject();
            const QString status = row.value("status").toString();
            if (!row.value("dir").toBool() && status != QStringLiteral("相同"))
                tableFiles << row.value("path").toString();
        }
        // Compared before sorting, since this step is about order; the sort that follows is only
        // for the comparison with diffRq and loses that order.
        QCOMPARE(sections, tableFiles);
        sections.sort();
        QCOMPARE(sections, diffRq(L, R));
        // Each section is one details element, and none starts expanded.
        QCOMPARE(s.value("details").toInt(), sections.size());
        QCOMPARE(s.value("openDetails").toInt(), 0);

        // Every entry has its row with the name and path as they are on disk.
        QMap<QString, bool> all = listTree(L);
        const QMap<QString, bool> right = listTree(R);
        // Merges the right tree into the left one; a path counts as a folder when either side has
        // it as a folder.
        for (auto it = right.cbegin(); it != right.cend(); ++it)
            all[it.key()] = all.value(it.key()) || it.value();
        QStringList rowPaths;
        for (const QJsonValue& v : s.value("rows").toArray()) {
            const QJsonObject row = v.toObject();
            rowPaths << row.value("path").toString();
            QCOMPARE(row.value("name").toString(), row.value("path").toString().section('/', -1));
            QCOMPARE(row.value("dir").toBool(), all.value(row.value("path").toString()));
        }
        rowPaths.sort();
        // The map's keys are sorted and unique, so a missing, surplus or repeated row makes this
        // fail.
        QCOMPARE(rowPaths, QStringList(all.keys()));
        QVERIFY(!html.contains(odd));  // only its escaped form is in the page

        // Summaries, bodies and notes.
        QMap<QString, QJsonObject> byName;
        for (const QJsonValue& v : s.value("summaries").toArray())
            byName.insert(v.toObject().value("name").toString(), v.toObject());
        // One line of the three was changed ("c" to "C"), which counts as one added and one
        // removed.
        QCOMPARE(byName.value("last.txt").value("counts").toString(), QStringLiteral("+1-1"));
        QCOMPARE(byName.value("last.txt").value("status").toString(), QStringLiteral("不同"));
        QCOMPARE(byName.value("only left.txt").value("status").toString(), QStringLiteral("仅左侧"));
        QCOMPARE(byName.value("only-right.txt").value("status").toString(), QStringLiteral("仅右侧"));
        // A file without a counterpart is not diffed, so its summary carries no counts.
        QCOMPARE(byName.value("only left.txt").value("counts").toString(), QString());
        QCOMPARE(byName.value(odd).value("counts").toString(), QStringLiteral("+1-1"));
        const QStringList pre = stringsOf(s.value("pre"));
        QVERIFY(pre.contains(QStringLiteral("raw <left> text\n")));
        const int oneSided = html.indexOf(QStringLiteral("<summary>only left.txt "));
        QVERIFY(oneSided > 0);
        // Cuts out this one section, so the checks below cannot be met or spoiled by markup from
        // another file.
        const QString section = html.mid(oneSided, html.indexOf(QStringLiteral("</details>"), oneSided) - oneSided);
        QVERIFY(section.contains(QStringLiteral("<pre class=\"raw\">raw &lt;left&gt; text\n</pre>")));
        // The side-by-side header must be missing, since a one-sided file is shown as raw text.
        QVERIFY(!section.contains(QStringLiteral("dhead")));
        QVERIFY(pre.contains(QStringLiteral("small\n")));  // beside the right note of large.txt
        // An HTML parser drops a line break that directly follows the pre tag, so the page has to
        // carry an extra one. The control bytes come back as their visible symbols: 0x01 as U+2401
        // and 0x7f as U+2421.
        QVERIFY2(pre.contains(QStringLiteral("\nline of text\u2401\u2421\n")), qPrintable(pre.join("|")));  // the first line break survives the parser
        const QStringList notes = stringsOf(s.value("notes"));
        QVERIFY(notes.contains(QStringLiteral("左侧：二进制文件，未展开内容；右侧：二进制文件，未展开内容")));
        // The part after the semicolon is empty because the right side is small enough to be
        // shown.
        QVERIFY(notes.contains(QStringLiteral("左侧：文件超过 512 KB，未展开内容；")));
        QVERIFY(!notes.contains(QStringLiteral("差异文件较多，仅展开前 200 个。")));

        // The GB18030 pair reads as its text, with the changed line on both sides.
        bool leftGb = false, rightGb = false;
        for (const QJsonValue& row : s.value("cells").toArray()) {
            // A row holds the left cell at index 0 and the right one at index 1. The two flags are
            // gathered over all rows, as the position of the changed line does not matter.
            const QJsonArray cells = row.toArray();
            leftGb = leftGb || cells.at(0).toObject().value("text").toString() == QStringLiteral("左边");
            rightGb = rightGb || cells.at(1).toObject().value("text").toString() == QStringLiteral("右边");
        }
        QVERIFY(leftGb && rightGb);
        // The side-by-side header names the full paths with their line counts.
        QVERIFY(html.contains(QStringLiteral("左侧：%1（3 行）").arg(QDir(L).filePath("last.txt"))));
        // An empty file reads as one empty line, changed into the right one.
        QCOMPARE(byName.value("empty.txt").value("counts").toString(), QStringLiteral("+1-1"));
        saveReportScreenshot(file, QStringLiteral("tst_folderreport-tree"));
    }

    void expandedFileLimit_data()
    {
        QTest::addColumn<int>("files");
        QTest::newRow("200") << 200;
        QTest::newRow("201") << 201;
    }
    // 200 differing files are all expanded without a note; with 201 the last one loses its section
    // but keeps its table row.
    void expandedFileLimit()
    {
        QFETCH(int, files);
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        for (int i = 0; i < files; ++i) {
            // Padding to three digits makes the name order equal the numeric order, so the first
            // 200 sections are f000.txt to f199.txt and the one left out is f200.txt.
            const QString name = QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0'));
            QVERIFY(put(L + '/' + name, "left\n") && put(R + '/' + name, "right\n"));
        }
        const QString html = buildFolderReport(L, R, compareTrees(L, R));
        const QString file = writeReport(dir, html);
        const QJsonObject s = checkedStructure(file);
        QVERIFY(!s.isEmpty());
        QCOMPARE(s.value("details").toInt(), 200);
        QStringList expected;
        for (int i = 0; i < 200; ++i)
            expected << QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0'));
        QCOMPARE(summaryNames(s), expected);
        const QString limit = QStringLiteral("<div class=\"note\">差异文件较多，仅展开前 200 个。</div>");
        if (files == 200) {
            QVERIFY(!html.contains(limit));
        } else {
            // The note must come straight after the last section and close the page, so the match
            // includes the markup on both sides of it.
            QVERIFY(html.contains(QStringLiteral("</details>") + limit + QStringLiteral("</div></body></html>")));
            QVERIFY(!html.contains(QStringLiteral("<summary>f200.txt")));
            QCOMPARE(s.value("rows").toArray().size(), 201);  // still in the table
        }
    }

    void lineLimit_data()
    {
        QTest::addColumn<int>("leftLines");
        QTest::addColumn<int>("rightLines");
        QTest::addColumn<bool>("diffed");
        // The limit applies to both sides added up: 10000 + 10000 is still diffed, 10001 + 10000
        // is not. Even 20001 lines take only 208901 bytes, well below 512 KB, so the size limit
        // cannot interfere.
        QTest::newRow("20000 together") << 10000 << 10000 << true;
        QTest::newRow("20001 together") << 10001 << 10000 << false;
        QTest::newRow("20001 each") << 20001 << 20001 << false;
    }
    void lineLimit()
    {
        QFETCH(int, leftLines);
        QFETCH(int, rightLines);
        QFETCH(bool, diffed);
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R");
        QByteArray right = numberedLines(rightLines);
        right.replace("line 7\n", "LINE 7\n");
        QVERIFY(put(L + "/big.txt", numberedLines(leftLines)) && put(R + "/big.txt", right));
        const QString html = buildFolderReport(L, R, compareTrees(L, R));
        const bool noted = html.contains(QStringLiteral("<div class=\"note\">两侧内容过大，未展开逐行差异。</div>"));
        // The note and the side-by-side header exclude each other: a page has the note only when
        // the diff was left out.
        QCOMPARE(noted, !diffed);
        QCOMPARE(html.contains(QStringLiteral("<div class=\"dhead\">")), diffed);
        if (diffed) {
            const QString file = writeReport(dir, html);
            const QJsonObject s = checkedStructure(file);
            QVERIFY(!s.isEmpty());
            // The changed line gives one added and one removed, and surplus left lines would add
            // to the removed ones. For 10000 on both sides the result is "+1-1".
            QCOMPARE(s.value("summaries").toArray().at(0).toObject().value("counts").toString(),
                     QStringLiteral("+1-%1").arg(1 + leftLines - rightLines));
            // The changed line shares one row on both sides, so the rows number as many as the
            // longer file has lines.
            QCOMPARE(s.value("cells").toArray().size(), qMax(leftLines, rightLines));
        }
    }

    void diffRows_data()
    {
        QTest::addColumn<QVector<DiffHunk>>("hunks");
        QTest::addColumn<QStringList>("rows");  // "no:text:class|no:text:class"
        // The four numbers are line ranges, left then right, counted from 0 with the end excluded;
        // the page counts from 1. An empty line is expected as a non-breaking space.
        DiffHunk equal{0, 2, 0, 2, false, {"a", ""}, {"a", ""}};
        // One left line against three right ones: the left range 2 to 3 prints number 3, the right
        // range 2 to 5 prints 3, 4 and 5. The two missing left cells are filled with empty ones
        // that have no number.
        DiffHunk change{2, 3, 2, 5, true, {"<b>"}, {"x", "y", "&"}};
        // The right range 7 to 7 is empty, so both rows have a numbered left cell, 6 and 7, and a
        // blank one on the right.
        DiffHunk deletion{5, 7, 7, 7, true, {"d1", "d2"}, {}};
        QTest::newRow("equal") << QVector<DiffHunk>{equal} << QStringList{"1:a:l-same|1:a:l-same", "2:&nbsp;:l-same|2:&nbsp;:l-same"};
        QTest::newRow("more on the right")
            << QVector<DiffHunk>{change}
            << QStringList{"3:&lt;b&gt;:l-del|3:x:l-add", ":&nbsp;:l-empty|4:y:l-add", ":&nbsp;:l-empty|5:&amp;:l-add"};
        QTest::newRow("left only lines") << QVector<DiffHunk>{deletion}
                                         << QStringList{"6:d1:l-del|:&nbsp;:l-empty", "7:d2:l-del|:&nbsp;:l-empty"};
    }
    void diffRows()
    {
        QFETCH(QVector<DiffHunk>, hunks);
        QFETCH(QStringList, rows);
        QString expected;
        for (const QString& row : rows) {
            const QStringList sides = row.split('|');
            // The parts are number, text and class, so the sample texts must not contain ":" or
            // "|". The class is the last part but comes first in the markup, hence the order of
            // the arguments below.
            const QStringList l = sides.at(0).split(':'), r = sides.at(1).split(':');
            expected += QStringLiteral("<div class=\"ln\"><div class=\"cell %1\"><span class=\"no\">%2</span><span class=\"tx\">%3</span></div>"
                                       "<div class=\"cell %4\"><span class=\"no\">%5</span><span class=\"tx\">%6</span></div></div>")
                            .arg(l.at(2), l.at(0), l.at(1), r.at(2), r.at(0), r.at(1));
        }
        QCOMPARE(folderDiffRowsHtml(hunks), expected);
    }

    void oneRow()
    {
        // Line numbers of 0 and below print as nothing, a null text becomes a non-breaking space,
        // and quotes are escaped as well.
        QCOMPARE(folderDiffRowHtml(0, QString(), -3, QStringLiteral("\"q\""), QStringLiteral("l-empty"), QStringLiteral("l-add")),
                 QStringLiteral("<div class=\"ln\"><div class=\"cell l-empty\"><span class=\"no\"></span><span class=\"tx\">&nbsp;</span></div>"
                                "<div class=\"cell l-add\"><span class=\"no\"></span><span class=\"tx\">&quot;q&quot;</span></div></div>"));
    }

    void statusCounters()
    {
        CompareResult root;
        root.status = Same;
        const FileEntry d = fileEntry("d", 0, 0, true);
        // One child for each status, plus the nested file d/x. The root itself gets no row, so 11
        // children and d/x make the 12 rows expected below.
        root.children = {
            node(Same, fileEntry("a"), fileEntry("a")),
            node(SameContent, fileEntry("b"), fileEntry("b")),
            node(Similar, fileEntry("c"), fileEntry("c")),
            node(Different, d, d, {node(Different, fileEntry("d/x"), fileEntry("d/x"))}),
            node(LeftOnly, fileEntry("l"), FileEntry()),
            node(RightOnly, FileEntry(), fileEntry("r")),
            node(BaseOnly, FileEntry(), FileEntry()),
            node(Error, fileEntry("e"), fileEntry("e")),
            node(Filtered, fileEntry("f", 0, 0, true), FileEntry()),
            node(NotCompared, fileEntry("n"), fileEntry("n")),
            node(42, fileEntry("u"), fileEntry("u")),
        };
        const FolderReportWalk w = walkFolderReport(root);
        QCOMPARE(w.rows.size(), 12);
        // The walk lists a folder before its children: a, b, c and d take rows 0 to 3, and d/x
        // follows as row 4 at depth 1.
        QCOMPARE(w.rows.at(4).depth, 1);
        QCOMPARE(w.rows.at(4).node->left.relativePath, QStringLiteral("d/x"));
        const FolderReportStats& s = w.stats;
        QCOMPARE(s.entries, 12);
        QCOMPARE(s.directories, 2);
        // The directories are d and f.
        QCOMPARE(s.same, 3);
        QCOMPARE(s.different, 2);
        QCOMPARE(s.leftOnly, 1);
        QCOMPARE(s.rightOnly, 1);
        QCOMPARE(s.errors, 1);
        // The status counters add up to 11 for 12 entries, so not every entry lands in one of
        // them; do not expect the sum to match entries.
        QCOMPARE(s.notCompared, 3);
        QStringList differing;
        for (const CompareResult* n : w.differingFiles)
            differing << (n->left.exists() ? n->left.relativePath : n->right.relativePath);
        // Only files are listed, so d is absent while d/x is there. The entry with an error, the
        // filtered one and those not compared stay out as well.
        QCOMPARE(differing, (QStringList{"c", "d/x", "l", "r"}));

        QTemporaryDir dir;
        // Neither folder exists, which forces the path for unreadable files while the table is
        // still filled from the result alone.
        const QString html = buildFolderReport(dir.filePath("L"), dir.filePath("R"), root);
        QVERIFY(html.contains(QStringLiteral("<div class=\"note\">有 1 个条目比较出错。</div>")));
        QVERIFY(html.contains(QStringLiteral("<div class=\"note\">有 3 个条目尚未比较，可在目录比较页点击「开始比较」后再导出。</div>")));
        const QString file = writeReport(dir, html);
        const QJsonObject st = checkedStructure(file);
        QVERIFY(!st.isEmpty());
        QStringList statuses;
        for (const QJsonValue& v : st.value("rows").toArray())
            statuses << v.toObject().value("status").toString();
        QCOMPARE(statuses, (QStringList{"相同", "属性相同", "相似", "不同", "不同", "仅左侧", "仅右侧", "未比较", "错误", "已过滤",
                                        "未比较", "未比较"}));
        // Files that are not on disk are noted, not expanded; the similar pair counts as differing.
        QCOMPARE(summaryNames(st), (QStringList{"c", "d/x", "l", "r"}));
        // With both sides present the note names each side; for the one-sided files l and r it is
        // the bare message checked next.
        QVERIFY(stringsOf(st.value("notes")).contains(QStringLiteral("左侧：无法读取文件；右侧：无法读取文件")));
        QVERIFY(stringsOf(st.value("notes")).contains(QStringLiteral("无法读取文件")));
        QVERIFY(html.contains(QStringLiteral("<span class=\"tag t-unknown\">已过滤</span>")));
        QVERIFY(html.contains(QStringLiteral("<tr class=\"drow\"><td style=\"padding-left:12px\">📁 d<div")));
        // The entry at depth 1 is indented by 30px against 12px at the top, and shows only its
        // last name part, "x" rather than "d/x".
        QVERIFY(html.contains(QStringLiteral("<tr><td style=\"padding-left:30px\">📄 x<div")));
    }

    void sideTexts()
    {
        const qint64 ms = 1700000000000;
        QProcess date;
        // The date program turns the same moment, 1700000000000 ms or 1700000000 s, into local
        // time, which gives an expected text that does not come from Qt's own conversion.
        date.start(QStringLiteral("date"), {QStringLiteral("-d"), QStringLiteral("@1700000000"), QStringLiteral("+%F %T")});
        QVERIFY(date.waitForFinished());
        const QString local = QString::fromUtf8(date.readAllStandardOutput()).trimmed();
        CompareResult root;
        root.children = {node(Different, fileEntry("a", 1536, ms), fileEntry("a", 5, 0)),
                         node(LeftOnly, fileEntry("d", 0, ms, true), FileEntry())};
        QTemporaryDir dir;
        const QJsonObject s = checkedStructure(writeReport(dir, buildFolderReport("/nowhere/L", "/nowhere/R", root)));
        QVERIFY(!s.isEmpty());
        const QJsonArray rows = s.value("rows").toArray();
        // 1536 bytes are 1.5 * 1024. The other side has time 0, so its text stops after the
        // separator.
        QCOMPARE(rows.at(0).toObject().value("left").toString(), QStringLiteral("1.5 KB · ") + local);
        QCOMPARE(rows.at(0).toObject().value("right").toString(), QStringLiteral("5 B · "));
        // A folder shows neither size nor time, although this one has a time set.
        QCOMPARE(rows.at(1).toObject().value("left").toString(), QStringLiteral("目录"));
        QCOMPARE(rows.at(1).toObject().value("right").toString(), QString());
    }

    // A result without children yields a page with a hint in place of the table and the sections;
    // the counters are still there, reading zero.
    void emptyResult()
    {
        CompareResult root;
        const QString html = buildFolderReport(QStringLiteral("/a <b>"), QStringLiteral("/c&d"), root);
        QVERIFY(html.contains(QStringLiteral("<div class=\"card\">当前没有可导出的目录条目。请先在目录比较页执行比较。</div>")));
        QVERIFY(!html.contains(QStringLiteral("<table")));
        QVERIFY(!html.contains(QStringLiteral("<h2>差异文件内容</h2>")));
        // The roots come straight from the caller, so they need escaping just like names found on
        // disk.
        QVERIFY(html.contains(QStringLiteral("<span class=\"mono\">/a &lt;b&gt;</span>")));
        QVERIFY(html.contains(QStringLiteral("<span class=\"mono\">/c&amp;d</span>")));
        QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>Vexalo 目录对比报告</title><style>")));
        QVERIFY(html.endsWith(QStringLiteral("</div></body></html>")));
        QTemporaryDir dir;
        const QJsonObject s = checkedStructure(writeReport(dir, html));
        QVERIFY(!s.isEmpty());
        QCOMPARE(stringsOf(s.value("chips")), chipTexts(FolderReportStats()));
    }
};

// No widgets are involved, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestFolderReport)
#include "tst_folderreport.moc"
