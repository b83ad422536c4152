/*
 * Tests the three-way merge tab through its editors, buttons, keys, status text and saved bytes. A
 * fixture writes the base, mine and theirs files to a folder, and the tab is built over them only
 * when a test opens it, so a test can first change those files or put an output file in place.
 * Questions expected during a save or a close get scripted answers, and saved files are compared
 * with cmp against bytes written by hand, made by iconv or merged by git. The git comparison runs
 * on seeded random edits that keep the two sides apart, so a conflict there counts as a failure.
 */
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"
#include "ui/common/documenttext.h"
#include "ui/merge/mergehighlights.h"
#include "ui/merge/mergewidget.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCodec>
#include <QtTest>

#include <memory>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// Shared by the file dialog, the unresolved-conflict question, the lossy-encoding question and the
// write error. The title does not tell them apart, so the tests also give part of the message
// text.
const QString saveTitle = QStringLiteral("保存合并结果");

// Text in the named codec without a byte order mark. The rows that want a mark put it in front by
// hand, which keeps the number of marks in the expected bytes explicit.
QByteArray encoded(const QString& text, const char* codec)
{
    // Without IgnoreHeader the UTF-16 codecs write a mark of their own, and the rows would then
    // hold two.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return QTextCodec::codecForName(codec)->fromUnicode(text.constData(), text.size(), &state);
}

// The bytes a program writes to its standard output for input; the test fails when it does not exit 0.
QByteArray run(const QString& program, const QStringList& arguments, const QByteArray& input = QByteArray())
{
    // QVERIFY cannot be used in a function that returns a value, so a failure comes back as text
    // starting with '<'. It then fails the caller's comparison, or its explicit check for that
    // character.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return "<" + program.toUtf8() + " did not start>";
    process.write(input);
    // A program that reads its standard input to the end, as iconv does here, finishes only once
    // this channel is closed.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return "<" + program.toUtf8() + " failed: " + process.readAllStandardError() + ">";
    return process.readAllStandardOutput();
}

// GB18030 bytes made by a converter other than Qt's, so an error in the Qt codec cannot cancel
// itself out between input and expectation.
QByteArray iconvGb18030(const QString& text)
{
    return run(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                                         QStringLiteral("GB18030")},
               text.toUtf8());
}

// cmp's verdict on two files: empty when they are equal, else what it says.
QString cmpFiles(const QString& a, const QString& b)
{
    QProcess cmp;
    cmp.start(QStringLiteral("cmp"), {a, b});
    cmp.waitForFinished(10000);
    if (cmp.exitStatus() == QProcess::NormalExit && cmp.exitCode() == 0)
        return QString();
    // Differing files are reported on standard output and an unreadable one on standard error.
    // Both are joined so that the failed comparison shows the reason.
    return QString::fromLocal8Bit(cmp.readAllStandardOutput() + cmp.readAllStandardError());
}

// Three inputs in a fixture folder, the tab over them.
struct MergeFixture {
    // Declared before the widget, so it is destroyed after it: the tab never outlives the folder
    // its paths point into.
    FixtureFolder dir;
    QString base, mine, theirs, output;
    // Null until open() is called. The accessors below go through it without a check, so they may
    // be used only after open().
    std::unique_ptr<MergeWidget> widget;

    // Writes the three inputs but neither creates the output nor builds the tab. An empty
    // outputName gives a null output path, the case of a tab that was told no place to save to.
    MergeFixture(const QByteArray& baseBytes, const QByteArray& mineBytes, const QByteArray& theirsBytes,
                 const QString& outputName = QStringLiteral("out.txt"), const QString& mineName = QStringLiteral("mine.txt"),
                 const QString& theirsName = QStringLiteral("theirs.txt"))
    {
        base = dir.put(QStringLiteral("base.txt"), baseBytes);
        mine = dir.put(mineName, mineBytes);
        theirs = dir.put(theirsName, theirsBytes);
        output = outputName.isEmpty() ? QString() : dir.path(outputName);
    }
    // Builds the tab from the files as they are now, replacing an earlier one. Returns null only
    // when a window that should be shown does not appear; with show false the result is never
    // null.
    MergeWidget* open(bool show = true)
    {
        widget = std::make_unique<MergeWidget>(base, mine, theirs, output);
        if (show && !showAndWait(widget.get(), QSize(1200, 800)))
            return nullptr;
        return widget.get();
    }
    QPlainTextEdit* edit(const char* name) const { return widget->findChild<QPlainTextEdit*>(QLatin1String(name)); }
    QPlainTextEdit* mineEdit() const { return edit("MergeMineEdit"); }
    QPlainTextEdit* theirsEdit() const { return edit("MergeTheirsEdit"); }
    QPlainTextEdit* resultEdit() const { return edit("MergeResultEdit"); }
    QString status() const { return widget->findChild<QLabel*>(QStringLiteral("MergeStatus"))->text(); }
    QString result() const { return documentText(resultEdit()->document()); }
    // Zero-based, like all line numbers in these tests, while the status text counts conflicts
    // from 1.
    int resultLine() const { return resultEdit()->textCursor().blockNumber(); }
    // Finds a button by its exact visible text, null when there is none. The texts are the Chinese
    // ones, so these tests depend on the language the tab is built in.
    QPushButton* button(const QString& text) const
    {
        for (QPushButton* b : widget->findChildren<QPushButton*>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }
    void click(const QString& text) const
    {
        QPushButton* b = button(text);
        // A failed QVERIFY2 returns from this helper only. The failure is recorded, but the
        // calling test goes on with its next statement.
        QVERIFY2(b, qPrintable(text));
        b->click();
    }
};

// The colours an editor's extra selections give each line, in order.
QMap<int, QList<QColor>> lineColours(const QPlainTextEdit* editor)
{
    // Lines without a highlight have no key, so comparing whole maps also proves that no other
    // line is coloured. A line that is both changed and in conflict gives two entries, such as
    // {blue, red}.
    QMap<int, QList<QColor>> colours;
    for (const QTextEdit::ExtraSelection& s : editor->extraSelections()) {
        // Only selections that fill the whole line count as line highlights; a selection over part
        // of a line is left out.
        if (s.format.property(QTextFormat::FullWidthSelection).toBool())
            colours[s.cursor.blockNumber()] << s.format.background().color();
    }
    return colours;
}

// A seeded three-way edit where mine and theirs never touch: every region changed on one side lies
// at least two unchanged base lines away from every region changed on the other.
struct SeededMerge {
    QByteArray base, mine, theirs;
};

// Walks the base once with i as the next base line and builds both sides in step. Each pass either
// copies a line to both or changes one side while the other keeps the base lines. The same seed
// gives the same three files, so the seed in a failure message is enough to repeat it.
SeededMerge seededMerge(quint32 seed)
{
    QRandomGenerator rng(seed);
    // From 10 to 69 lines.
    const int n = 10 + int(rng.bounded(60));
    QStringList baseLines;
    for (int i = 0; i < n; ++i)
        baseLines << QStringLiteral("base %1 line %2").arg(seed).arg(i);
    QStringList mine, theirs;
    // Counts through all new lines of both sides, so no two are equal. The sides can then never
    // make the same change by chance, and no new line can match a base line.
    int fresh = 0;
    const auto newLines = [&](const QString& side, int count) {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << QStringLiteral("%1 %2 new %3").arg(side).arg(seed).arg(fresh++);
        return out;
    };
    // Every third seed inserts at both ends, mine at the top and theirs at the bottom (or the other way).
    const bool ends = seed % 3 == 0;
    // While this is -1 nothing has been changed yet, and both distance checks below are off.
    int lastSide = -1;  // 0 mine, 1 theirs
    int lastEnd = -10;
    int i = 0;
    if (ends) {
        mine << newLines(QStringLiteral("mine"), 1 + int(rng.bounded(3)));
        lastSide = 0;
        lastEnd = 0;
    }
    while (i < n) {
        // One pass in four tries an edit; the others copy a line to both sides.
        const bool edit = rng.bounded(4) == 0;
        if (!edit) {
            mine << baseLines[i];
            theirs << baseLines[i];
            ++i;
            continue;
        }
        int side = int(rng.bounded(2));
        if (lastSide >= 0 && side != lastSide && i - lastEnd < 2)
            side = lastSide;  // too close to the other side's last change
        // The check above has already forced the side when i equals lastEnd, so a line is always
        // copied here. An insertion does not move i, and without this step another change could be
        // put at the very same place.
        if (lastSide >= 0 && i == lastEnd && side == lastSide) {  // directly after its own change: leave a line
            mine << baseLines[i];
            theirs << baseLines[i];
            ++i;
            continue;
        }
        const int kind = int(rng.bounded(3));  // 0 replace, 1 insert, 2 delete
        // An insertion removes nothing, a replacement 1 to 3 lines and a deletion 1 to 6, cut to
        // what is left: with n = 10 and i = 8 at most 2. The loop condition makes sure at least
        // one line is left.
        const int removed = kind == 1 ? 0 : std::min(n - i, 1 + int(rng.bounded(kind == 2 ? 6 : 3)));
        const QStringList added = kind == 2 ? QStringList() : newLines(side == 0 ? QStringLiteral("mine") : QStringLiteral("theirs"), 1 + int(rng.bounded(3)));
        QStringList& changed = side == 0 ? mine : theirs;
        QStringList& kept = side == 0 ? theirs : mine;
        // The changed side gets the new lines and skips the removed ones, which the other side
        // keeps. For an insertion the loop below copies nothing, and base line i reaches both
        // sides in a later pass.
        changed << added;
        for (int k = 0; k < removed; ++k)
            kept << baseLines[i + k];
        i += removed;
        lastSide = side;
        lastEnd = i;
    }
    // The insertion at the bottom needs the same two lines of distance. With n = 20 it is left out
    // when mine's last change ended at 19 or 20, and made when it ended at 18.
    if (ends && !(lastSide == 0 && n - lastEnd < 2))
        theirs << newLines(QStringLiteral("theirs"), 1 + int(rng.bounded(3)));
    // No lines give an empty file. Joining alone would add a line end and turn it into a file with
    // one empty line.
    const auto file = [](const QStringList& lines) {
        return lines.isEmpty() ? QByteArray() : (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    };
    return {file(baseLines), file(mine), file(theirs)};
}

} // namespace

// The three-way merge tab, shown: what it opens with, taking sides, navigation, highlights,
// saving byte for byte, prompts, and the view-window highlights.
class TestMergeWidget : public QObject {
    Q_OBJECT

private slots:
    // The result takes its encoding, mark and line ends from mine, whatever base and theirs use,
    // so the three inputs differ on purpose in several rows.
    void byteExactSave_data()
    {
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<QByteArray>("mine");
        QTest::addColumn<QByteArray>("theirs");
        QTest::addColumn<QString>("typed");  // typed at the start of the result
        QTest::addColumn<QByteArray>("expected");
        // Theirs has bare LF, yet its C and the typed lines are saved with CR LF as in mine. The
        // literal is split after the mark because a hex escape swallows following hex digits:
        // \xBFa would be read as a single number.
        QTest::newRow("UTF-8 with a mark and CR LF, typed lines too")
            << QByteArray("a\r\nb\r\nc\r\n") << QByteArray("\xEF\xBB\xBF" "a\r\nB\r\nc\r\n") << QByteArray("a\nb\nC\n")
            << "typed\nline\n" << QByteArray("\xEF\xBB\xBF" "typed\r\nline\r\na\r\nB\r\nC\r\n");
        // The mark must be taken off when mine is read and put back once when the result is saved.
        // If it stayed in the text, the file would start with FF FE twice.
        QTest::newRow("UTF-16LE with a mark: one mark")
            << QByteArray("x\ny\nz\n") << QByteArray("\xFF\xFE") + encoded("x\n我的\nz\n", "UTF-16LE")
            << QByteArray("x\ny\nZ\n") << ""
            << QByteArray("\xFF\xFE") + encoded("x\n我的\nZ\n", "UTF-16LE");
        QTest::newRow("UTF-16BE with a mark and CR LF: one mark")
            << QByteArray("x\ny\nz\n") << QByteArray("\xFE\xFF") + encoded("x\r\n我的\r\nz\r\n", "UTF-16BE")
            << QByteArray("x\ny\nZ\n") << "t\n"
            << QByteArray("\xFE\xFF") + encoded("t\r\nx\r\n我的\r\nZ\r\n", "UTF-16BE");
        // These bytes carry no mark and the tab is given nothing but paths, so the encoding must
        // be found from the content of mine and used again for the save.
        QTest::newRow("GB18030 made by iconv")
            << iconvGb18030("甲\n乙\n丙\n丁\n") << iconvGb18030("甲改\n乙\n丙\n丁\n") << iconvGb18030("甲\n乙\n丙\n丁改\n")
            << "added\n" << iconvGb18030("added\n甲改\n乙\n丙\n丁改\n");
        // The unchanged last line has no line end in any input, yet the saved file ends with one.
        QTest::newRow("mine without a final line end gains one")
            << QByteArray("a\nb\nc") << QByteArray("a\nB\nc") << QByteArray("a\nb\nc") << "" << QByteArray("a\nB\nc\n");
        // Mine deleted the only line and theirs left it alone, so the merge is empty. The final
        // line end of the row above must not be added here: the file has to be 0 bytes long.
        QTest::newRow("empty mine stays empty") << QByteArray("a\n") << QByteArray() << QByteArray("a\n") << ""
                                                << QByteArray();
        // QPlainTextEdit::toPlainText() turns a no-break space into a plain space and a line
        // separator into a newline. A save built on it would change both characters, and this row
        // would fail.
        QTest::newRow("no-break space and line separator kept")
            << QByteArray("a\nb\n") << QByteArray("a\xC2\xA0" "1\nb\n") << QByteArray("a\nb\xE2\x80\xA8" "2\n") << ""
            << QByteArray("a\xC2\xA0" "1\nb\xE2\x80\xA8" "2\n");
    }
    void byteExactSave()
    {
        QFETCH(QByteArray, base);
        QFETCH(QByteArray, mine);
        QFETCH(QByteArray, theirs);
        QFETCH(QString, typed);
        QFETCH(QByteArray, expected);
        MergeFixture f(base, mine, theirs);
        MergeWidget* w = f.open();
        QVERIFY(w);
        // No row has a conflict, so the save below has no unresolved side to ask about.
        QCOMPARE(f.status(), QStringLiteral("没有冲突，已自动合并"));
        if (!typed.isEmpty()) {
            f.resultEdit()->setFocus();
            f.resultEdit()->moveCursor(QTextCursor::Start);
            // Each line end is sent as a Return key, the way a user makes one. "typed\nline\n"
            // becomes "typed", Return, "line", Return, and skipping empty parts drops the nothing
            // after the last newline.
            for (const QString& part : typed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                QTest::keyClicks(f.resultEdit(), part);
                QTest::keyClick(f.resultEdit(), Qt::Key_Return);
            }
        }
        QVERIFY(w->saveResult());
        // Written as a file beside the output so that cmp can compare the two and name the first
        // differing byte when the test fails.
        const QString expectedPath = f.dir.put(QStringLiteral("expected"), expected);
        QCOMPARE(cmpFiles(f.output, expectedPath), QString());
        QVERIFY(!w->isModified());
        QCOMPARE(f.status(), QStringLiteral("已保存：") + f.output);
    }

    // With no conflicts, saving gives what git merges.
    void gitMergeOracle()
    {
        // These counters watch the generator, not the tab: if a change to seededMerge() made the
        // edits trivial, the comparisons would still pass, but the limits after the loop would
        // not.
        int bothChanged = 0, shorter = 0, bothEnds = 0;
        for (quint32 seed = 1; seed <= 120; ++seed) {
            const SeededMerge m = seededMerge(seed);
            bothChanged += m.mine != m.base && m.theirs != m.base;
            // A seed counts when either side has fewer lines than the base, through a deletion or
            // through a replacement with fewer lines than it removed.
            shorter += m.mine.count('\n') < m.base.count('\n') || m.theirs.count('\n') < m.base.count('\n');
            bothEnds += m.mine.startsWith("mine") && !m.theirs.endsWith(m.base.mid(m.base.lastIndexOf('\n', -2) + 1));
            MergeFixture f(m.base, m.mine, m.theirs);
            // The order is mine, base, theirs. With -p git writes the merge to standard output;
            // without it, it would overwrite the mine file before the tab reads it. Its exit code
            // is the number of conflicts, so a conflict makes run() return an error text as well.
            const QByteArray git =
                run(QStringLiteral("git"), {QStringLiteral("merge-file"), QStringLiteral("-p"), f.mine, f.base, f.theirs});
            // Every line of these files starts with base, mine or theirs, so a leading '<' can
            // only be the error text from run().
            QVERIFY2(!git.startsWith('<'), qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(QString::fromUtf8(git))));
            // The tab is not shown, as 120 windows would only cost time: merging and saving work
            // without one. With show false open() cannot return null.
            MergeWidget* w = f.open(false);
            QCOMPARE(f.status(), QStringLiteral("没有冲突，已自动合并"));
            QVERIFY(w->saveResult());
            const QString expectedPath = f.dir.put(QStringLiteral("git"), git);
            QVERIFY2(cmpFiles(f.output, expectedPath).isEmpty(), qPrintable(QStringLiteral("seed %1").arg(seed)));
        }
        // The seeds do what they are meant to: edits on both sides, deletions, insertions at both ends.
        QVERIFY(bothChanged > 100);
        QVERIFY(shorter > 20);
        QVERIFY(bothEnds > 20);
    }

    // A step is the text of a button, "Ctrl+N", "Ctrl+P", or "type:" followed by text for the top
    // of the result. The trailing * in a status means unsaved changes, and no row has an output
    // file.
    void edgeCases_data()
    {
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<QByteArray>("mine");
        QTest::addColumn<QByteArray>("theirs");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("cursorLine");
        const QByteArray base2("a\nx\nb\nc\nd\ny\ne\n");
        const QByteArray mine2("a\nX\nb\nc\nd\nY\ne\n");
        const QByteArray theirs2("a\nx1\nb\nc\nd\ny1\ne\n");
        // The second choice replaces what the first one put in rather than adding to it, and a
        // block of two lines shrinks to one.
        QTest::newRow("take mine then theirs")
            << QByteArray("a\nx\nb\n") << QByteArray("a\nm1\nm2\nb\n") << QByteArray("a\nt\nb\n")
            << QStringList{"采用我的", "采用对方的"} << "a\nt\nb\n" << "冲突 1 处，未选择 0 处（当前第 1 处）  *" << 1;
        QTest::newRow("an empty side removes the lines")
            << QByteArray("a\nx\ny\nb\n") << QByteArray("a\nm\nb\n") << QByteArray("a\nb\n")
            << QStringList{"采用对方的"} << "a\nb\n" << "冲突 1 处，未选择 0 处（当前第 1 处）  *" << 1;
        // Theirs's last line comes into the editor without a line end; choosing a side does not
        // add one.
        QTest::newRow("a conflict at the end without a line end")
            << QByteArray("a\nx") << QByteArray("a\nm") << QByteArray("a\nt") << QStringList{"采用对方的"} << "a\nt"
            << "冲突 1 处，未选择 0 处（当前第 1 处）  *" << 1;
        QTest::newRow("an edit above, then the next conflict lands at its moved place")
            << base2 << mine2 << theirs2 << QStringList{"type:new\n", "下一处冲突"} << "new\na\nX\nb\nc\nd\nY\ne\n"
            << "冲突 2 处，未选择 2 处（当前第 2 处）  *" << 6;
        QTest::newRow("Ctrl+N on the last wraps to the first")
            << base2 << mine2 << theirs2 << QStringList{"Ctrl+N", "Ctrl+N"} << "a\nX\nb\nc\nd\nY\ne\n"
            << "冲突 2 处，未选择 2 处（当前第 1 处）  *" << 1;
        QTest::newRow("Ctrl+P on the first wraps to the last")
            << base2 << mine2 << theirs2 << QStringList{"Ctrl+P"} << "a\nX\nb\nc\nd\nY\ne\n"
            << "冲突 2 处，未选择 2 处（当前第 2 处）  *" << 5;
        // Taking every side leaves the last conflict current, not the one that was current before.
        QTest::newRow("take all theirs") << base2 << mine2 << theirs2 << QStringList{"全部采用对方的"}
                                         << "a\nx1\nb\nc\nd\ny1\ne\n" << "冲突 2 处，未选择 0 处（当前第 2 处）  *" << 5;
        // After taking all, the second conflict is current, so the next one wraps to the first.
        // Only its lines change to theirs, and Y stays as mine had it.
        QTest::newRow("take all mine, then theirs for the first")
            << base2 << mine2 << theirs2 << QStringList{"全部采用我的", "下一处冲突", "采用对方的"}
            << "a\nx1\nb\nc\nd\nY\ne\n" << "冲突 2 处，未选择 0 处（当前第 1 处）  *" << 1;
        QTest::newRow("no conflicts: the side buttons only report")
            << QByteArray("a\nb\nc\n") << QByteArray("A\nb\nc\n") << QByteArray("a\nb\nC\n")
            << QStringList{"采用我的", "全部采用对方的", "下一处冲突"} << "A\nb\nC\n" << "当前没有可处理的冲突" << 0;
    }
    void edgeCases()
    {
        QFETCH(QByteArray, base);
        QFETCH(QByteArray, mine);
        QFETCH(QByteArray, theirs);
        QFETCH(QStringList, steps);
        QFETCH(QString, result);
        QFETCH(QString, status);
        QFETCH(int, cursorLine);
        MergeFixture f(base, mine, theirs);
        MergeWidget* w = f.open();
        QVERIFY(w);
        f.resultEdit()->setFocus();
        // The keys go to the result editor, so the shortcuts are tested in the place where a user
        // would be typing.
        QVERIFY(f.resultEdit()->hasFocus());
        for (const QString& step : steps) {
            if (step == QLatin1String("Ctrl+N")) {
                QTest::keyClick(f.resultEdit(), Qt::Key_N, Qt::ControlModifier);
            } else if (step == QLatin1String("Ctrl+P")) {
                QTest::keyClick(f.resultEdit(), Qt::Key_P, Qt::ControlModifier);
            } else if (step.startsWith(QLatin1String("type:"))) {
                // mid(5) cuts off "type:", and the newline is sent as a Return key: "type:new\n"
                // types "new" and then Return.
                f.resultEdit()->moveCursor(QTextCursor::Start);
                QTest::keyClicks(f.resultEdit(), step.mid(5).remove(QLatin1Char('\n')));
                QTest::keyClick(f.resultEdit(), Qt::Key_Return);
            } else {
                f.click(step);
            }
        }
        QCOMPARE(f.result(), result);
        QCOMPARE(f.status(), status);
        QCOMPARE(f.resultLine(), cursorLine);
    }

    // Taking a side everywhere at once ends as taking it block by block does, signals included.
    void takeAllEndsAsOneByOne()
    {
        // Theirs is empty in every third block and two lines long in the others, while mine has
        // one line in each. Taking theirs therefore shortens or lengthens each block and moves all
        // the later ones, so a place that is not kept up to date shows in the text.
        QByteArray base, mine, theirs;
        for (int i = 0; i < 40; ++i) {
            base += "keep " + QByteArray::number(i) + "\nx" + QByteArray::number(i) + "\n";
            mine += "keep " + QByteArray::number(i) + "\nmine" + QByteArray::number(i) + "\n";
            theirs += "keep " + QByteArray::number(i) + "\n" + (i % 3 ? "theirs\ntwo\n" : "");
        }
        MergeFixture all(base, mine, theirs);
        MergeFixture single(base, mine, theirs);
        QVERIFY(all.open());
        QVERIFY(single.open());
        // The spies start after opening, so they count only the signals that come from taking
        // sides.
        QSignalSpy allSpy(all.widget.get(), &MergeWidget::modificationChanged);
        QSignalSpy singleSpy(single.widget.get(), &MergeWidget::modificationChanged);
        all.click(QStringLiteral("全部采用对方的"));
        for (int i = 0; i < 40; ++i) {
            single.widget->applyTheirs();
            // The last block is not left: another step would wrap to the first conflict and change
            // the status and the cursor compared below.
            if (i < 39)
                single.widget->goNextConflict();
        }
        QCOMPARE(all.result(), single.result());
        // The "keep" lines are the same in all inputs, so with theirs in every block the result is
        // exactly the theirs file.
        QCOMPARE(all.result(), QString::fromUtf8(theirs));
        QCOMPARE(all.status(), single.status());
        QCOMPARE(all.resultEdit()->textCursor().position(), single.resultEdit()->textCursor().position());
        // One signal for each block in both cases, although neither result has been saved and both
        // were modified from the start. The shortcut may not fold them into one.
        QCOMPARE(allSpy.size(), 40);
        QCOMPARE(singleSpy.size(), 40);
        QVERIFY(allSpy.constLast().at(0).toBool());
        QCOMPARE(lineColours(all.resultEdit()), lineColours(single.resultEdit()));
    }

    // The result counts as modified when its lines differ from those in the output file. The kind
    // of line end makes no difference, but a missing final one does, and so does a missing file.
    void outputFile_data()
    {
        QTest::addColumn<QByteArray>("output");  // "<none>": no output file
        QTest::addColumn<bool>("modified");
        QTest::newRow("equal to the merge") << QByteArray("A\nb\nC\n") << false;
        QTest::newRow("equal lines, other line ends") << QByteArray("A\r\nb\r\nC\r\n") << false;
        QTest::newRow("missing") << QByteArray("<none>") << true;
        QTest::newRow("different") << QByteArray("A\nb\nc\n") << true;
        QTest::newRow("without the final line end") << QByteArray("A\nb\nC") << true;
    }
    void outputFile()
    {
        QFETCH(QByteArray, output);
        QFETCH(bool, modified);
        MergeFixture f("a\nb\nc\n", "A\nb\nc\n", "a\nb\nC\n");
        // The output must be there before open(), since the tab compares it with the merge when it
        // opens.
        if (output != "<none>")
            f.dir.put(QStringLiteral("out.txt"), output);
        MergeWidget* w = f.open();
        QVERIFY(w);
        QCOMPARE(w->isModified(), modified);
        QCOMPARE(f.status().endsWith(QLatin1String("*")), false);  // no conflicts: the status has no mark
        ScriptedPrompts prompts;
        if (modified)
            prompts.answer(QStringLiteral("合并结果未保存"), QStringLiteral("合并结果尚未保存"), QStringLiteral("取消"));
        // When unmodified it returns true at once, with no question. Otherwise the scripted Cancel
        // makes it return false, which keeps the tab open.
        QCOMPARE(w->promptSaveChanges(nullptr), !modified);
        QCOMPARE(f.dir.bytes(QStringLiteral("out.txt")), output == "<none>" ? QByteArray("<missing>") : output);
    }

    void promptSaveChanges_data()
    {
        QTest::addColumn<QString>("answer");
        // What promptSaveChanges() returns: true lets the tab close and false, on Cancel, keeps
        // it.
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("save") << "保存" << true << QByteArray("a\nX\nb\n");
        QTest::newRow("discard") << "不保存" << true << QByteArray("<missing>");
        QTest::newRow("cancel") << "取消" << false << QByteArray("<missing>");
    }
    void promptSaveChanges()
    {
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        QFETCH(QByteArray, written);
        // Only mine differs from base, so there is no conflict, and answering Save leads to no
        // second question. The result is modified because no output file exists.
        MergeFixture f("a\nx\nb\n", "a\nX\nb\n", "a\nx\nb\n");
        MergeWidget* w = f.open();
        QVERIFY(w);
        QVERIFY(w->isModified());
        ScriptedPrompts prompts;
        prompts.answer(QStringLiteral("合并结果未保存"), QStringLiteral("合并结果尚未保存，是否保存？"), answer);
        QCOMPARE(w->promptSaveChanges(nullptr), closes);
        QCOMPARE(f.dir.bytes(QStringLiteral("out.txt")), written);
        const PromptRecord& asked = prompts.records().constFirst();
        QCOMPARE(asked.buttons, (QStringList{"保存", "不保存", "取消"}));
        // Index into the buttons above: Enter saves.
        QCOMPARE(asked.defaultButton, 0);
    }

    // Two conflicts without a side: the question names them, and No keeps everything.
    void unresolvedAtSave()
    {
        // A single unchanged line between x and y is enough to keep them as two separate
        // conflicts.
        MergeFixture f("a\nx\nb\ny\nc\n", "a\nX\nb\nY\nc\n", "a\nx1\nb\ny1\nc\n");
        MergeWidget* w = f.open();
        QVERIFY(w);
        f.resultEdit()->setFocus();
        // The cursor opens at the start of the first conflict, so the line becomes "zX".
        QTest::keyClicks(f.resultEdit(), QStringLiteral("z"));
        QVERIFY(w->isModified());
        {
            ScriptedPrompts prompts;
            prompts.answer(saveTitle, QStringLiteral("仍有 2 处冲突没有选择采用哪一侧，仍要保存吗？"), QStringLiteral("否"));
            QVERIFY(!w->saveResult());
            // The default is No, so pressing Enter without reading cannot save an undecided merge.
            QCOMPARE(prompts.records().constFirst().defaultButton, 1);
        }
        QVERIFY(w->isModified());
        QCOMPARE(f.dir.bytes(QStringLiteral("out.txt")), QByteArray("<missing>"));
        QCOMPARE(f.status(), QStringLiteral("冲突 2 处，未选择 2 处（当前第 1 处）  *"));
        // Replaces X by x1 but leaves the z, since text typed right at the start of a block stays
        // outside it. One conflict remains undecided, and the next question must count only that
        // one.
        f.click(QStringLiteral("采用对方的"));
        {
            ScriptedPrompts prompts;
            prompts.answer(saveTitle, QStringLiteral("仍有 1 处冲突"), QStringLiteral("是"));
            QSignalSpy spy(w, &MergeWidget::modificationChanged);
            QVERIFY(w->saveResult());
            // A successful save reports the change to unmodified once, not once for each step it
            // takes.
            QCOMPARE(spy.size(), 1);
            QCOMPARE(spy.constFirst().at(0).toBool(), false);
        }
        QCOMPARE(f.dir.bytes(QStringLiteral("out.txt")), QByteArray("a\nzx1\nb\nY\nc\n"));  // typed before the block
        QVERIFY(!w->isModified());
    }

    void unreadableInput_data()
    {
        QTest::addColumn<QString>("folder");  // the input that is a folder
        QTest::newRow("theirs") << "theirs.txt";
        QTest::newRow("base") << "base.txt";
    }
    void unreadableInput()
    {
        QFETCH(QString, folder);
        MergeFixture f("a\n", "a\n", "a\n");
        const QString path = f.dir.path(folder);
        // The fixture has already written a file with this name, and a folder cannot be made until
        // it is gone. A folder exists as a path but cannot be read as a file, which gives an open
        // error for any user.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
        // An output with other content than any merge of these inputs, so that a write by mistake
        // would show in the bytes.
        f.dir.put(QStringLiteral("out.txt"), "keep\n");
        MergeWidget* w = f.open();
        QVERIFY(w);
        QCOMPARE(f.status(), QStringLiteral("无法打开文件：") + path);
        QVERIFY(f.resultEdit()->isReadOnly());
        // Mine itself is readable, but one failed input keeps all the editors empty instead of
        // showing half a merge.
        QVERIFY(f.mineEdit()->document()->isEmpty());
        QVERIFY(!w->isModified());
        // With no merge there is nothing to lose, so the tab may close although the output differs
        // from the empty result.
        QVERIFY(w->promptSaveChanges(nullptr));  // no prompt
        ScriptedPrompts prompts;
        // Saving on request reports the read error again and writes nothing, so the empty result
        // cannot replace the output.
        prompts.answer(saveTitle, QStringLiteral("无法打开文件："), QStringLiteral("确定"));
        QVERIFY(!w->saveResult());
        QCOMPARE(f.dir.bytes(QStringLiteral("out.txt")), QByteArray("keep\n"));
    }

    void allUnreadable()
    {
        FixtureFolder dir;
        // None of these files is created. The status has to name all three in the order base,
        // mine, theirs, not just the first that fails.
        const QString base = dir.path(QStringLiteral("b")), mine = dir.path(QStringLiteral("m")),
                      theirs = dir.path(QStringLiteral("t"));
        MergeWidget w(base, mine, theirs, QString());
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("MergeStatus"))->text(),
                 QStringLiteral("无法打开文件：%1；无法打开文件：%2；无法打开文件：%3").arg(base, mine, theirs));
    }

    void saveWithoutOutputPath()
    {
        MergeFixture f("a\nb\n", "A\nb\n", "a\nB\n", QString());
        MergeWidget* w = f.open();
        QVERIFY(w);
        // Without an output path there is no file to differ from, so a fresh merge is not
        // modified. A path whose file is missing counts as modified instead.
        QVERIFY(!w->isModified());
        {
            ScriptedPrompts prompts;
            prompts.cancel(saveTitle);
            QVERIFY(!w->saveResult());
            QCOMPARE(prompts.records().constFirst().kind, PromptKind::SaveFile);
            // With no output to go by, the dialog starts from mine's path.
            QCOMPARE(prompts.records().constFirst().directory, f.mine);
            QCOMPARE(prompts.records().constFirst().filter, QStringLiteral("所有文件 (*.*)"));
        }
        const QString chosen = f.dir.path(QStringLiteral("chosen.txt"));
        {
            ScriptedPrompts prompts;
            // The same question as above, now answered with a path; the save goes there and
            // succeeds.
            prompts.answerFiles(saveTitle, {chosen});
            QVERIFY(w->saveResult());
        }
        QCOMPARE(f.dir.bytes(QStringLiteral("chosen.txt")), QByteArray("A\nB\n"));
        // The chosen path is the output from now on: no second question.
        f.resultEdit()->setFocus();
        QTest::keyClicks(f.resultEdit(), QStringLiteral("z"));
        QVERIFY(w->saveResult());
        QCOMPARE(f.dir.bytes(QStringLiteral("chosen.txt")), QByteArray("zA\nB\n"));
    }

    // The output's folder replaced by a file: the warning, the old bytes, still modified.
    void failedSave()
    {
        // The output lies in a subfolder so that the folder can be swapped while the tab is open.
        MergeFixture f("a\nb\n", "A\nb\n", "a\nB\n", QStringLiteral("sub/out.txt"));
        f.dir.put(QStringLiteral("sub/out.txt"), "old\n");
        MergeWidget* w = f.open();
        QVERIFY(w);
        QVERIFY(w->isModified());
        // The path sub/out.txt now runs through a plain file and cannot be created. This fails for
        // every user, while a folder without write permission would not stop root.
        QVERIFY(QDir(f.dir.path(QString())).rename(QStringLiteral("sub"), QStringLiteral("sub.moved")));
        f.dir.put(QStringLiteral("sub"), "a file\n");
        const QString before = f.status();
        {
            ScriptedPrompts prompts;
            prompts.answer(saveTitle, QStringLiteral("无法写入文件：") + f.output, QStringLiteral("确定"));
            QSignalSpy spy(w, &MergeWidget::modificationChanged);
            QVERIFY(!w->saveResult());
            // The result was modified and still is, so no signal may be sent.
            QCOMPARE(spy.size(), 0);
        }
        QVERIFY(w->isModified());
        QCOMPARE(f.status(), before);
        QCOMPARE(f.result(), QStringLiteral("A\nB\n"));
        QCOMPARE(f.dir.bytes(QStringLiteral("sub")), QByteArray("a file\n"));
        QCOMPARE(f.dir.bytes(QStringLiteral("sub.moved/out.txt")), QByteArray("old\n"));

        // The output itself a folder: the same, the folder intact.
        QVERIFY(QFile::remove(f.dir.path(QStringLiteral("sub"))));
        // Makes the output path itself a folder. The plain file called sub had to be removed
        // first, as mkpath() needs to create a folder with that name.
        QVERIFY(QDir().mkpath(f.output));
        {
            ScriptedPrompts prompts;
            prompts.answer(saveTitle, QStringLiteral("无法写入文件："), QStringLiteral("确定"));
            QVERIFY(!w->saveResult());
        }
        QVERIFY(QFileInfo(f.output).isDir());
        QVERIFY(w->isModified());
    }

    // Mine's bytes do not survive decoding: the save asks first, and Cancel writes nothing.
    void lossyMine()
    {
        // 0xFF cannot occur in UTF-8. It is the fourth byte, after a, the newline and m, which is
        // the position the question names, counting from 1.
        const QByteArray mine("a\nm\xFF\nb\n");
        // Theirs equals base, so there is no conflict and the encoding question is the only one
        // asked.
        MergeFixture f("a\nx\nb\n", mine, "a\nx\nb\n");
        MergeWidget* w = f.open();
        QVERIFY(w);
        {
            ScriptedPrompts prompts;
            prompts.answer(saveTitle, QStringLiteral("自第 4 个字节起"), QStringLiteral("取消"));
            QVERIFY(!w->saveResult());
            QCOMPARE(prompts.records().constFirst().buttons, (QStringList{"保存", "取消"}));
            // The default is Cancel, because saving here cannot give back mine's original bytes.
            QCOMPARE(prompts.records().constFirst().defaultButton, 1);
        }
        QCOMPARE(f.dir.bytes(QStringLiteral("out.txt")), QByteArray("<missing>"));
        QVERIFY(w->isModified());
        {
            ScriptedPrompts prompts;
            prompts.answer(saveTitle, QStringLiteral("GB18030"), QStringLiteral("保存"));
            QVERIFY(w->saveResult());
        }
        // Only the part before the bad byte is checked; what that byte turns into is left open.
        QVERIFY(f.dir.bytes(QStringLiteral("out.txt")).startsWith("a\nm"));
        QVERIFY(!w->isModified());
        // Accepted once: the next save does not ask again.
        QVERIFY(w->saveResult());
    }

    // The fixed colours, read back from each editor's selections.
    void highlightColours()
    {
        MergeFixture f("a\nb\nc\nd\ne\nf\ng\nh\n", "a\nB\nc\nd\nE\nf\ng\nH1\nH2\n", "a\nb\nc\nd\nE2\nf\ng\nh2\n");
        MergeWidget* w = f.open();
        QVERIFY(w);
        const QColor blue = mergeChangeColor(), red = mergeConflictColor(), orange = mergeCurrentConflictColor();
        QCOMPARE(blue, QColor(80, 150, 255, 45));
        QCOMPARE(red, QColor(255, 90, 90, 80));
        QCOMPARE(orange, QColor(255, 170, 40, 110));
        using Colours = QMap<int, QList<QColor>>;
        QCOMPARE(lineColours(f.mineEdit()),
                 (Colours{{1, {blue}}, {4, {blue, red}}, {7, {blue, red}}, {8, {blue, red}}}));
        QCOMPARE(lineColours(f.theirsEdit()), (Colours{{4, {blue, red}}, {7, {blue, red}}}));
        QCOMPARE(lineColours(f.resultEdit()), (Colours{{4, {orange}}, {7, {red}}, {8, {red}}}));
        // The order the list is painted in: every change first, then every conflict.
        QList<QColor> order;
        for (const QTextEdit::ExtraSelection& s : f.mineEdit()->extraSelections())
            order << s.format.background().color();
        // Four changed lines (1, 4, 7, 8) and three conflict lines (4, 7, 8). Later selections are
        // painted over earlier ones, so red lies on top of blue.
        QCOMPARE(order, (QList<QColor>{blue, blue, blue, blue, red, red, red}));

        f.click(QStringLiteral("采用对方的"));
        // Choosing a side neither clears the highlight nor moves to the next conflict; E2 is one
        // line, as E was.
        QCOMPARE(lineColours(f.resultEdit()), (Colours{{4, {orange}}, {7, {red}}, {8, {red}}}));
        f.click(QStringLiteral("下一处冲突"));
        QCOMPARE(lineColours(f.resultEdit()), (Colours{{4, {red}}, {7, {orange}}, {8, {orange}}}));
        f.click(QStringLiteral("采用对方的"));
        QCOMPARE(lineColours(f.resultEdit()), (Colours{{4, {red}}, {7, {orange}}}));
        // The mine pane shows its own file, so choices made in the result leave its highlights as
        // they were.
        QCOMPARE(lineColours(f.mineEdit()),
                 (Colours{{1, {blue}}, {4, {blue, red}}, {7, {blue, red}}, {8, {blue, red}}}));
        QVERIFY(w->isModified());
    }

    // Each editor holds the highlights of the lines in view only; typing rebuilds them once for a
    // burst of keys; the status follows every key.
    void highlightsFollowTheView()
    {
        QByteArray base, mine, theirs;
        for (int i = 0; i < 3000; ++i) {
            const QByteArray n = QByteArray::number(i);
            base += "line " + n + "\n";
            mine += QByteArray(i % 10 == 5 ? "mine " : "line ") + n + "\n";
            theirs += QByteArray(i % 10 == 5 ? "theirs " : "line ") + n + "\n";
        }
        MergeFixture f(base, mine, theirs);
        MergeWidget* w = f.open();
        QVERIFY(w);
        QCOMPARE(f.status(), QStringLiteral("冲突 300 处，未选择 300 处（当前第 1 处）  *"));  // no output file yet
        for (QPlainTextEdit* e : {f.mineEdit(), f.theirsEdit(), f.resultEdit()}) {
            // Highlighting the whole document would give 600 selections in mine, a change and a
            // conflict for each of the 300 lines.
            QVERIFY2(e->extraSelections().size() < 30, qPrintable(e->objectName()));
            QVERIFY(!e->extraSelections().isEmpty());
        }
        QScrollBar* bar = f.mineEdit()->verticalScrollBar();
        // Scrolling rebuilds the highlights at once: they are read on the next line without
        // waiting for the timer.
        bar->setValue(bar->maximum());
        const QMap<int, QList<QColor>> bottom = lineColours(f.mineEdit());
        QVERIFY(!bottom.isEmpty());
        QVERIFY(bottom.firstKey() > 2900);
        QVERIFY(bottom.contains(2995));

        // Typing: the status at once, the lines a little later (one timer for the burst).
        auto* timer = w->findChild<QTimer*>(QStringLiteral("MergeHighlightTimer"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 50);
        f.click(QStringLiteral("下一处冲突"));
        const int line = f.resultLine();
        QCOMPARE(line, 15);
        f.resultEdit()->setFocus();
        f.resultEdit()->moveCursor(QTextCursor::EndOfLine);  // inside the block
        QTest::keyClicks(f.resultEdit(), QStringLiteral("ab"));
        QCOMPARE(f.status(), QStringLiteral("冲突 300 处，未选择 300 处（当前第 2 处）  *"));
        QVERIFY(timer->isActive());
        // Taken before the next key. A restart would set the remaining time back to about 50 ms; a
        // timer that keeps running updates the lines even while someone types without a pause.
        const int left = timer->remainingTime();
        QTest::keyClick(f.resultEdit(), Qt::Key_Return);  // the conflict now has two lines
        QVERIFY(timer->remainingTime() <= left);          // not restarted
        // The new line has no colour yet, which shows that the rebuild waits for the timer instead
        // of running on every key.
        QCOMPARE(lineColours(f.resultEdit()).value(line + 1), QList<QColor>());
        QVERIFY(fireTimer(timer));
        QCOMPARE(lineColours(f.resultEdit()).value(line), QList<QColor>{mergeCurrentConflictColor()});
        QCOMPARE(lineColours(f.resultEdit()).value(line + 1), QList<QColor>{mergeCurrentConflictColor()});
        QCOMPARE(f.result().section(QLatin1Char('\n'), line, line + 2), QStringLiteral("mine 15ab\n\nline 16"));
        QCOMPARE(lineColours(f.resultEdit()).value(line + 2), QList<QColor>());
    }

    void layout()
    {
        MergeFixture f("a\n", "a\n", "a\n");
        MergeWidget* w = f.open();
        QVERIFY(w);
        QCOMPARE(f.mineEdit()->isReadOnly(), true);
        QCOMPARE(f.theirsEdit()->isReadOnly(), true);
        QCOMPARE(f.resultEdit()->isReadOnly(), false);
        // The side panes cannot be edited, so they keep no undo history; the result needs one.
        QVERIFY(!f.mineEdit()->isUndoRedoEnabled());
        QVERIFY(f.resultEdit()->isUndoRedoEnabled());
        for (QPlainTextEdit* e : {f.mineEdit(), f.theirsEdit(), f.resultEdit()}) {
            QCOMPARE(e->lineWrapMode(), QPlainTextEdit::NoWrap);
            QCOMPARE(e->font().pixelSize(), 14);
            // A document has a default font of its own, so it is checked as well as the editor's.
            QCOMPARE(e->document()->defaultFont().pixelSize(), 14);
        }
        // In the order in which they must stand from left to right; each x is checked against the
        // one before.
        const QStringList texts{"上一处冲突", "下一处冲突", "采用我的", "采用对方的", "全部采用我的", "全部采用对方的", "保存"};
        int x = -1;
        for (const QString& t : texts) {
            QPushButton* b = f.button(t);
            QVERIFY2(b, qPrintable(t));
            // In a dialog, an auto-default button can be pressed by the Enter key.
            QVERIFY(!b->autoDefault());
            QVERIFY(b->x() > x);
            x = b->x();
        }
        QCOMPARE(f.button(QStringLiteral("上一处冲突"))->toolTip(), QStringLiteral("上一处冲突 (Ctrl+P)"));
        QCOMPARE(f.button(QStringLiteral("下一处冲突"))->toolTip(), QStringLiteral("下一处冲突 (Ctrl+N)"));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("MergeMineTitle"))->text(), QStringLiteral("我的 (mine)：mine.txt"));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("MergeTheirsTitle"))->text(),
                 QStringLiteral("对方 (theirs)：theirs.txt"));
        // The panes above take more room than the result below; the two panes share alike.
        QVERIFY(f.mineEdit()->height() > f.resultEdit()->height());
        // The tolerance covers a width that cannot be split evenly.
        QVERIFY(qAbs(f.mineEdit()->width() - f.theirsEdit()->width()) <= 2);
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QString>("language");
        QTest::newRow("light-zh") << int(TestTheme::Light) << "zh_CN";
        QTest::newRow("dark-en") << int(TestTheme::Dark) << "en";
    }
    // The tab with changes, conflicts and the current one, CJK names in the titles.
    void screenshots()
    {
        QFETCH(int, theme);
        QFETCH(QString, language);
        // When this variable is set, the environment decides theme and language, and the test must
        // not set its own. Both rows would then give the same picture, so only the first one runs.
        const bool fromEnvironment = !qEnvironmentVariableIsEmpty("VX_SCREENSHOTS");
        if (fromEnvironment && QTest::currentDataTag() != QLatin1String("light-zh"))
            QSKIP("the look comes from the environment: one screenshot is enough");
        // Declared before the fixture and so destroyed after it: the look stays in force as long
        // as the widget lives.
        std::unique_ptr<ThemeAndLanguage> look;
        if (!fromEnvironment)
            look = std::make_unique<ThemeAndLanguage>(TestTheme(theme), language);
        QByteArray base, mine, theirs;
        for (int i = 0; i < 40; ++i) {
            const QByteArray n = QByteArray::number(i);
            base += "    value_" + n + " = compute(" + n + ");\n";
            const QByteArray same = "    value_" + n + " = compute(" + n + ");\n";
            mine += i % 9 == 2 ? QByteArray("    value_" + n + " = compute(" + n + ") * 2;  // 我的修改\n")
                               : i % 7 == 3 ? QByteArray("    value_" + n + " = mine(" + n + ");\n") : same;
            theirs += i % 9 == 2 ? QByteArray("    value_" + n + " = compute(" + n + ") + 1;  // 对方的修改\n")
                                 : i % 11 == 6 ? QByteArray("    value_" + n + " = theirs(" + n + ");\n") : same;
        }
        MergeFixture f(base, mine, theirs, QStringLiteral("out.txt"), QStringLiteral("我的版本.cpp"),
                       QStringLiteral("对方版本.cpp"));
        MergeWidget* w = f.open();
        QVERIFY(w);
        // Moves to the second conflict and decides it, so the picture shows a decided current
        // conflict among undecided ones.
        w->goNextConflict();
        w->applyTheirs();
        QCOMPARE(w->width(), 1200);  // the button row and the status fit
        saveScreenshot(w, QStringLiteral("merge"));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included here, after the class.
VX_GUI_TEST_MAIN(TestMergeWidget)
#include "tst_mergewidget.moc"
