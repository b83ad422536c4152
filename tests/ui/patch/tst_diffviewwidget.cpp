/*
 * Drives the patch viewer as a user would: a fixture writes a working copy and a patch into a
 * folder, opens the widget, and the tests select rows, click buttons and read back texts and saved
 * bytes. For each file in the patch the viewer either rebuilds the history version and shows it
 * beside the working copy, or falls back to the raw diff with a notice that gives the reason. The
 * comparison loads through the event loop, so tests wait for it before reading the page. Tests
 * that compare interface texts switch the language to Chinese first and hold that setting until
 * they end.
 */
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"
#include "ui/patch/diffviewwidget.h"
#include "ui/patch/zoomplaintextedit.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// The title by which the scripted answers recognise the question about unsaved changes.
const QString saveTitle = QStringLiteral("保存修改");
// Ends the notices that first name a reason for showing the raw diff.
const QString shownSuffix = QStringLiteral("，已显示统一 diff 文本");

// The values are indexes into the viewer's list of buttons, so their order has to follow that
// list.
enum Button { Previous, Next, TakeHistory, CopyToLeft, TakeAll, SaveWorkingCopy };

// A working-copy folder, a patch file beside it and the viewer over both.
struct ViewerFixture {
    // Declared before the viewer and so destroyed after it: the widget is gone before the folder
    // object it reads from.
    FixtureFolder dir;
    std::unique_ptr<DiffViewWidget> viewer;

    QString work(const QString& name, const QByteArray& bytes) { return dir.put("wc/" + name, bytes); }

    // The returned pointer belongs to the fixture and is valid until the next open() or reset of
    // the viewer. The result is null if the window does not appear, so callers check it first. An
    // empty workingCopyDir stands for a start without a working-copy folder.
    DiffViewWidget* open(const QByteArray& patch, const QString& workingCopyDir = QStringLiteral("wc"))
    {
        const QString patchPath = dir.put(QStringLiteral("change.diff"), patch);
        // The folder has to exist even when a test puts no file into it, as in the case of a
        // deleted file.
        QDir().mkpath(dir.path(QStringLiteral("wc")));
        viewer = std::make_unique<DiffViewWidget>(
            patchPath, workingCopyDir.isEmpty() ? QString() : dir.path(workingCopyDir), nullptr);
        if (!showAndWait(viewer.get(), QSize(1300, 640)))
            return nullptr;
        return viewer.get();
    }

    // Returns null when the viewer shows the raw form, which has no compare page, or when loading
    // takes too long.
    TextCompareWidget* compareLoaded()
    {
        TextCompareWidget* page = viewer->compare();
        if (!page)
            return nullptr;
        // The page reads both files on the next turns of the event loop.
        if (!QTest::qWaitFor([page] { return !page->hunks().isEmpty() || page->leftText() == page->rightText(); }))
            return nullptr;
        // One more turn of the event loop, so that work queued during loading is done before the
        // test acts on the page.
        QTest::qWait(0);
        return page;
    }

    // A disabled button ignores click(), so a test that clicks also relies on the button being
    // enabled.
    void click(Button b) { viewer->buttons().at(b)->click(); }

    // The two-file patch over working copies that hold its new side.
    DiffViewWidget* openTwoFiles(const QByteArray& extra = QByteArray());
};

// The first file goes from three lines to five, with three added and one removed; the second
// replaces its only line.
const QByteArray twoFiles = "diff --git a/src/a.c b/src/a.c\n--- a/src/a.c\n+++ b/src/a.c\n@@ -1,3 +1,5 @@\n"
                            " one\n-two\n+TWO\n+2a\n+2b\n three\n"
                            "diff --git a/b.txt b/b.txt\n--- a/b.txt\n+++ b/b.txt\n@@ -1 +1 @@\n-b\n+B\n";

// Extra patch text goes to the end, so the two files keep rows 0 and 1 whatever a test adds.
DiffViewWidget* ViewerFixture::openTwoFiles(const QByteArray& extra)
{
    work("src/a.c", "one\nTWO\n2a\n2b\nthree\n");
    work("b.txt", "B\n");
    return open(twoFiles + extra);
}

QString rawText(DiffViewWidget* v)
{
    return v->rawView()->toPlainText();
}

// Asks for both: the raw page in front and no compare page left over from a row shown before.
bool rawShown(DiffViewWidget* v)
{
    return v->pages()->currentWidget() == v->rawPage() && !v->compare();
}

// The index of the first change block of the page's hunks, or -1.
int firstChange(TextCompareWidget* page)
{
    // The page's blocks include unchanged stretches too, so the first block is not necessarily a
    // change.
    for (int i = 0; i < page->hunks().size(); ++i)
        if (page->hunks().at(i).isChange)
            return i;
    return -1;
}

// True only if all buttons share the given state, so a mixture fails for either value of on.
bool buttonsEnabled(DiffViewWidget* v, bool on)
{
    for (QPushButton* b : v->buttons())
        if (b->isEnabled() != on)
            return false;
    return true;
}

} // namespace

class TestDiffViewWidget : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row. It drops the stored viewer settings, so the font
    // size saved by zoom() does not reach a later test.
    void init() { QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).remove(QStringLiteral("diff")); }
    void listAndSideBySide();
    void direction_data();
    void direction();
    void unsafePaths_data();
    void unsafePaths();
    void linkLeadingOut();
    void rawNotices_data();
    void rawNotices();
    void missingPatchPath();
    void parseErrors_data();
    void parseErrors();
    void rowSwitchWithEdits();
    void deletedFileComesBack_data();
    void deletedFileComesBack();
    void addedFile();
    void crlfWorkingCopyKeepsItsLineEnds();
    void navigationAndShortcuts();
    void zoom();
    void rawColours();
    void screenshots();
};

void TestDiffViewWidget::listAndSideBySide()
{
    // Lives until the end of the test; the texts compared below are those of this language.
    ThemeAndLanguage zh(currentTheme(), QStringLiteral("zh_CN"));
    ViewerFixture f;
    DiffViewWidget* v = f.openTwoFiles();
    QVERIFY(v);
    QCOMPARE(v->fileList()->count(), 2);
    QCOMPARE(v->fileList()->item(0)->text(), QStringLiteral("[M]  src/a.c    +3  -1"));
    QCOMPARE(v->fileList()->item(0)->toolTip(), QStringLiteral("src/a.c"));
    QCOMPARE(v->fileList()->currentRow(), 0);
    QCOMPARE(v->headerLabel()->text(), QStringLiteral("src/a.c    [M]    新增 3 行，删除 1 行"));
    TextCompareWidget* page = f.compareLoaded();
    QVERIFY(page);
    QCOMPARE(v->pages()->currentWidget(), v->comparePage());
    // Nothing on disk holds this text: it is the working copy with the hunks undone, so TWO, 2a
    // and 2b have become "two" again.
    QCOMPARE(page->leftText(), QStringLiteral("one\ntwo\nthree\n"));
    // Compared in canonical form, because the path of the temporary folder may itself lead through
    // a link.
    QCOMPARE(page->rightPath(), QDir(f.dir.path("wc")).canonicalPath() + "/src/a.c");
    QCOMPARE(v->infoLabel()->text(), QStringLiteral("src/a.c    历史版本 3 行 ↔ 工作副本 5 行"));
    QVERIFY(buttonsEnabled(v, true));
    QVERIFY(!page->pathBar()->isVisible());
    QVERIFY(!page->isMiniMapVisible());
    QVERIFY(page->lineAlignment());
    QVERIFY(!v->hasUnsavedChanges());

    v->fileList()->setCurrentRow(1);
    page = f.compareLoaded();
    QVERIFY(page);
    QCOMPARE(page->leftText(), QStringLiteral("b\n"));
    QCOMPARE(v->currentFile(), 1);
    // The history files of the two rows stay apart, in the viewer's private folder.
    QVERIFY(page->leftPath().contains("/hist_1/b.txt"));
    QVERIFY(page->leftPath().startsWith(QDir::tempPath()));
    // From .../hist_1/b.txt, dir() gives hist_1 and one step up from there is the folder that
    // belongs to this viewer.
    const QString historyRoot = QDir::cleanPath(QFileInfo(page->leftPath()).dir().absolutePath() + "/..");
    QVERIFY(QFileInfo(historyRoot).fileName().startsWith("patchview-"));
    // The first row's history file is still there after the switch to the second row.
    QVERIFY(QFileInfo::exists(historyRoot + "/hist_0/a.c"));
    // Destroying the viewer must remove its folder with the history files. v and page point to
    // nothing valid from here on.
    f.viewer.reset();
    QVERIFY(!QFileInfo::exists(historyRoot));
}

void TestDiffViewWidget::direction_data()
{
    QTest::addColumn<QByteArray>("workingCopy");
    // An empty value also selects the raw branch of the test, so a history that is really empty is
    // checked elsewhere, in addedFile().
    QTest::addColumn<QString>("left");     // empty: raw form
    QTest::addColumn<QString>("notice");
    QTest::newRow("working copy is new") << QByteArray("a\nB\nc\n") << "a\nb\nc\n" << "";
    // When the working copy still holds the old side, the left side shows the result of the patch
    // instead, so the change is visible in this case too.
    QTest::newRow("working copy is old") << QByteArray("a\nb\nc\n") << "a\nB\nc\n" << "";
    // The context lines fit, but "X" is neither "b" nor "B", and one such line is enough to give
    // up the rebuild.
    QTest::newRow("partial") << QByteArray("a\nX\nc\n") << ""
                             << "工作副本与补丁的两侧都不能逐行对上，无法重建历史版本" + shownSuffix;
    QTest::newRow("shorter") << QByteArray("a\n") << "" << "工作副本与补丁的两侧都不能逐行对上，无法重建历史版本" + shownSuffix;
}

void TestDiffViewWidget::direction()
{
    ThemeAndLanguage zh(currentTheme(), QStringLiteral("zh_CN"));
    QFETCH(QByteArray, workingCopy);
    QFETCH(QString, left);
    QFETCH(QString, notice);
    ViewerFixture f;
    f.work("t.txt", workingCopy);
    DiffViewWidget* v = f.open("--- a/t.txt\n+++ b/t.txt\n@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n");
    QVERIFY(v);
    if (left.isEmpty()) {
        QVERIFY(rawShown(v));
        QCOMPARE(v->infoLabel()->text(), notice);
        // The raw text starts at the hunk header; the path lines above it and the final newline
        // are not shown.
        QCOMPARE(rawText(v), QStringLiteral("@@ -1,3 +1,3 @@\n a\n-b\n+B\n c"));
        // With no compare page there is nothing to move in, copy or save, so the whole row of
        // buttons is off.
        QVERIFY(buttonsEnabled(v, false));
        return;
    }
    TextCompareWidget* page = f.compareLoaded();
    QVERIFY(page);
    QCOMPARE(page->leftText(), left);
    QCOMPARE(page->rightText(), QString::fromUtf8(workingCopy));
}

void TestDiffViewWidget::unsafePaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("parent") << "../x.txt";
    QTest::newRow("absolute") << "/etc/x.txt";
    // Starts inside the folder but resolves to ../x.txt, so looking at the first part alone would
    // not be enough.
    QTest::newRow("climbing out") << "sub/../../x.txt";
}

void TestDiffViewWidget::unsafePaths()
{
    ThemeAndLanguage zh(currentTheme(), QStringLiteral("zh_CN"));
    QFETCH(QString, path);
    ViewerFixture f;
    // Its content fits the old side of the patch. If the path were followed, the comparison would
    // succeed, so the raw form shows that the path was what stopped it.
    f.dir.put("x.txt", "old\n");  // beside the working copy, where "../x.txt" leads
    const QByteArray patch = "--- " + path.toUtf8() + "\n+++ " + path.toUtf8() + "\n@@ -1 +1 @@\n-old\n+new\n";
    DiffViewWidget* v = f.open(patch);
    QVERIFY(v);
    QVERIFY(rawShown(v));
    QCOMPARE(v->infoLabel()->text(), "路径指向工作副本文件夹之外：" + path + shownSuffix);
    QCOMPARE(f.dir.bytes("x.txt"), QByteArray("old\n"));
}

void TestDiffViewWidget::linkLeadingOut()
{
    ThemeAndLanguage zh(currentTheme(), QStringLiteral("zh_CN"));
    ViewerFixture f;
    f.dir.put("outside/x.txt", "old\n");
    QDir().mkpath(f.dir.path("wc"));
    // Both patch paths look harmless as text and lead outside only once the link is resolved, here
    // through a linked folder and below through the file itself.
    QVERIFY(QFile::link(f.dir.path("outside"), f.dir.path("wc/linked")));
    QVERIFY(QFile::link(f.dir.path("outside/x.txt"), f.dir.path("wc/file.txt")));
    for (const QByteArray& path : {QByteArray("linked/x.txt"), QByteArray("file.txt")}) {
        // Each pass replaces the viewer of the pass before, so v must not be kept beyond the loop
        // body.
        DiffViewWidget* v = f.open("--- a/" + path + "\n+++ b/" + path + "\n@@ -1 +1 @@\n-old\n+new\n");
        QVERIFY(v);
        QVERIFY2(rawShown(v), path.constData());
        QCOMPARE(v->infoLabel()->text(), "路径指向工作副本文件夹之外：" + QString::fromUtf8(path) + shownSuffix);
    }
    // A link that stays inside is followed.
    f.work("real.txt", "old\n");
    QVERIFY(QFile::link(f.dir.path("wc/real.txt"), f.dir.path("wc/inner.txt")));
    DiffViewWidget* v = f.open("--- a/inner.txt\n+++ b/inner.txt\n@@ -1 +1 @@\n-old\n+new\n");
    QVERIFY(v);
    QVERIFY(f.compareLoaded());
    // The real file holds the old side, so the left shows "new", which proves that its content was
    // read through the link.
    QCOMPARE(f.viewer->compare()->leftText(), QStringLiteral("new\n"));
}

void TestDiffViewWidget::rawNotices_data()
{
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QByteArray>("workingCopy");  // of t.txt; empty: none
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("raw");
    const QByteArray modify = "--- a/t.txt\n+++ b/t.txt\n@@ -1 +1 @@\n-a\n+b\n";
    // The length is given because the bytes contain a zero, at which the constructor for plain
    // strings would stop. That zero is also what makes the file binary.
    QTest::newRow("binary working copy") << modify << QByteArray("a\0b\n", 4) << "文件是二进制，无法并列比较" + shownSuffix
                                         << "@@ -1 +1 @@\n-a\n+b";
    // The folder's path is known only at run time, so the row carries %wc% and the test puts the
    // path in.
    QTest::newRow("missing working copy") << modify << QByteArray() << "无法打开工作副本文件：%wc%/t.txt" + shownSuffix
                                          << "@@ -1 +1 @@\n-a\n+b";
    // The patch has no hunks, so a sentence takes the place of the diff and the notice names no
    // reason.
    QTest::newRow("mode only") << QByteArray("diff --git a/t.txt b/t.txt\nold mode 100644\nnew mode 100755\n")
                               << QByteArray("a\n") << "已显示统一 diff 文本"
                               << "（此文件没有可显示的文本差异，可能是二进制文件或仅属性/模式变化）";
    // "zzz" fits neither side, which forces the raw form, and there the marker line must still be
    // visible.
    QTest::newRow("no newline marker") << QByteArray("--- a/t.txt\n+++ b/t.txt\n@@ -1 +1 @@\n-a\n\\ No newline at end of file\n+a\n")
                                       << QByteArray("zzz\n") << "工作副本与补丁的两侧都不能逐行对上，无法重建历史版本" + shownSuffix
                                       << "@@ -1 +1 @@\n-a\n\\ No newline at end of file\n+a";
}

void TestDiffViewWidget::rawNotices()
{
    ThemeAndLanguage zh(currentTheme(), QStringLiteral("zh_CN"));
    QFETCH(QByteArray, patch);
    QFETCH(QByteArray, workingCopy);
    QFETCH(QString, notice);
    QFETCH(QString, raw);
    ViewerFixture f;
    if (!workingCopy.isEmpty())
        f.work("t.txt", workingCopy);
    DiffViewWidget* v = f.open(patch);
    QVERIFY(v);
    QVERIFY(rawShown(v));
    notice.replace("%wc%", QDir(f.dir.path("wc")).canonicalPath());
    QCOMPARE(v->infoLabel()->text(), notice);
    // The tool tip repeats the whole notice, so a long path can be read in full.
    QCOMPARE(v->infoLabel()->toolTip(), notice);
    QCOMPARE(rawText(v), raw);
    // The cursor is at the start, so the view opens at the top of the diff.
    QCOMPARE(v->rawView()->textCursor().position(), 0);
}

void TestDiffViewWidget::missingPatchPath()
{
    ThemeAndLanguage zh(currentTheme(), QStringLiteral("zh_CN"));
    ViewerFixture f;
    const QString before = QDir::currentPath();
    // Patch paths are looked up from the current folder when no working-copy folder is given, so
    // the test moves into the fixture.
    QVERIFY(QDir::setCurrent(f.dir.path("")));
    DiffViewWidget* v = f.open("--- a/nowhere.txt\n+++ b/nowhere.txt\n@@ -1 +1 @@\n-a\n+b\n", QString());
    QVERIFY(v);
    QVERIFY(rawShown(v));
    QCOMPARE(v->infoLabel()->text(), QStringLiteral("缺少 /patchpath，无法定位工作副本文件，已显示统一 diff 文本"));
    // Without /patchpath a path found from the current folder is used.
    f.dir.put("here.txt", "a\n");
    v = f.open("--- a/here.txt\n+++ b/here.txt\n@@ -1 +1 @@\n-a\n+b\n", QString());
    QVERIFY(v);
    QVERIFY(f.compareLoaded());
    // The file holds the old side "a", so the left side shows the patched "b".
    QCOMPARE(f.viewer->compare()->leftText(), QStringLiteral("b\n"));
    f.viewer.reset();
    // The current folder belongs to the whole process and would otherwise carry over into the
    // tests that follow.
    QDir::setCurrent(before);
}

void TestDiffViewWidget::parseErrors_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("header");
    QTest::newRow("unreadable") << false << "无法解析补丁：无法打开文件：%1";
    QTest::newRow("no files") << true << "无法解析补丁：该文件不包含可识别的 unified diff 内容。";
}

void TestDiffViewWidget::parseErrors()
{
    ThemeAndLanguage zh(currentTheme(), QStringLiteral("zh_CN"));
    QFETCH(bool, exists);
    QFETCH(QString, header);
    FixtureFolder dir;
    const QString path = exists ? dir.put("notes.diff", "hello\nworld\n") : dir.path("gone.diff");
    DiffViewWidget v(path, dir.path(""), nullptr);
    QVERIFY(showAndWait(&v));
    // Only one of the texts has a place for the path; calling arg() on the other would print a Qt
    // warning.
    const QString expected = header.contains("%1") ? header.arg(path) : header;
    QCOMPARE(v.headerLabel()->text(), expected);
    // parseError() is the header text without its leading phrase, and the raw view shows the same
    // message.
    QCOMPARE(v.parseError(), expected.mid(QStringLiteral("无法解析补丁：").size()));
    QCOMPARE(v.rawView()->toPlainText(), v.parseError());
    QCOMPARE(v.fileList()->count(), 0);
    QVERIFY(buttonsEnabled(&v, false));
    QCOMPARE(v.patchPath(), path);
    // With nothing edited the prompt returns true at once, which lets the caller go on and close.
    QVERIFY(v.promptSaveChanges(&v));
    v.nextDiff();  // nothing to move in
}

void TestDiffViewWidget::rowSwitchWithEdits()
{
    ThemeAndLanguage zh(currentTheme(), QStringLiteral("zh_CN"));
    ViewerFixture f;
    DiffViewWidget* v = f.openTwoFiles();
    QVERIFY(v);
    TextCompareWidget* page = f.compareLoaded();
    QVERIFY(page);
    // The button works on the current block, so a changed one has to be selected first.
    page->goToDiffBlock(firstChange(page));
    f.click(TakeHistory);
    QTRY_VERIFY(page->isRightModified());
    QVERIFY(v->hasUnsavedChanges());
    {
        // The answer has to be in place before the row changes, because the question about saving
        // comes up during that call.
        ScriptedPrompts prompts;
        prompts.answer(saveTitle, QStringLiteral("是否保存"), QStringLiteral("取消"));
        v->fileList()->setCurrentRow(1);
    }
    // Cancelling has to undo the selection as well: the list is back on row 0, and the same page
    // is still there with its edit.
    QCOMPARE(v->fileList()->currentRow(), 0);
    QCOMPARE(v->currentFile(), 0);
    QCOMPARE(v->compare(), page);
    QVERIFY(page->isRightModified());
    {
        // Now the edit is given up. The switch goes through, and the file on disk keeps its old
        // bytes, as the last check shows.
        ScriptedPrompts prompts;
        prompts.answer(saveTitle, QStringLiteral("是否保存"), QStringLiteral("不保存"));
        v->fileList()->setCurrentRow(1);
    }
    QCOMPARE(v->currentFile(), 1);
    QVERIFY(f.compareLoaded());
    QCOMPARE(v->compare()->leftText(), QStringLiteral("b\n"));
    QCOMPARE(f.dir.bytes("wc/src/a.c"), QByteArray("one\nTWO\n2a\n2b\nthree\n"));
}

void TestDiffViewWidget::deletedFileComesBack_data()
{
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("restored");
    // The second removed line reads "--- a comment" in the patch. The count of 3 keeps it in the
    // body, and it comes back as "-- a comment".
    QTest::newRow("final newline")
        << QByteArray("diff --git a/gone.txt b/gone.txt\ndeleted file mode 100644\n--- a/gone.txt\n+++ /dev/null\n"
                      "@@ -1,3 +0,0 @@\n-first\n--- a comment\n-中文\n")
        << "gone.txt" << QByteArray("first\n-- a comment\n中文\n");
    // The marker after the last removed line has to reach the saved file: "last" is written
    // without a newline.
    QTest::newRow("no final newline")
        << QByteArray("--- a/gone.txt\n+++ /dev/null\n@@ -1,2 +0,0 @@\n-first\n-last\n\\ No newline at end of file\n")
        << "gone.txt" << QByteArray("first\nlast");
    // Removing a folder's last file removes the folder too; restoring the file brings it back.
    QTest::newRow("its folder gone too")
        << QByteArray("--- a/old/docs/gone.txt\n+++ /dev/null\n@@ -1 +0,0 @@\n-first\n")
        << "old/docs/gone.txt" << QByteArray("first\n");
}

void TestDiffViewWidget::deletedFileComesBack()
{
    ThemeAndLanguage zh(currentTheme(), QStringLiteral("zh_CN"));
    QFETCH(QByteArray, patch);
    QFETCH(QString, path);
    QFETCH(QByteArray, restored);
    ViewerFixture f;
    DiffViewWidget* v = f.open(patch);
    QVERIFY(v);
    // The working copy has no such file, and still the side-by-side page opens, since a deletion
    // carries the whole old text in its hunks.
    QCOMPARE(v->fileList()->item(0)->text().left(3), QStringLiteral("[D]"));
    QVERIFY(v->compare());
    QTRY_COMPARE(v->compare()->leftText(), QString::fromUtf8(restored));
    QCOMPARE(v->infoLabel()->text(), path + QStringLiteral("（文件已删除，可采用历史版本并保存来恢复）"));
    QTest::qWait(0);
    f.click(TakeAll);
    QTRY_COMPARE(v->compare()->rightText(), QString::fromUtf8(restored));
    {
        // No answer is scripted, as saving a restored file is expected to ask nothing.
        ScriptedPrompts noFailure;
        f.click(SaveWorkingCopy);
    }
    // The file did not exist before, and in the third row neither did old/docs, so saving has to
    // create the folders as well.
    QCOMPARE(f.dir.bytes("wc/" + path), restored);
    QVERIFY(!v->hasUnsavedChanges());
}

void TestDiffViewWidget::addedFile()
{
    ThemeAndLanguage zh(currentTheme(), QStringLiteral("zh_CN"));
    ViewerFixture f;
    f.work("n.txt", "1\n2\n");
    DiffViewWidget* v = f.open("--- /dev/null\n+++ b/n.txt\n@@ -0,0 +1,2 @@\n+1\n+2\n");
    QVERIFY(v);
    TextCompareWidget* page = f.compareLoaded();
    QVERIFY(page);
    // Undoing an addition leaves no lines, so the left side is empty while the right shows the
    // whole file.
    QCOMPARE(page->leftText(), QString());
    QCOMPARE(page->rightText(), QStringLiteral("1\n2\n"));
    QCOMPARE(v->infoLabel()->text(), QStringLiteral("n.txt（新增文件）"));
}

void TestDiffViewWidget::crlfWorkingCopyKeepsItsLineEnds()
{
    ViewerFixture f;
    f.work("w.txt", "keep\r\nNEW\r\nmore\r\nend\r\n");
    // The patch uses plain LF and the working copy CRLF, so the lines have to be matched without
    // their line ends.
    DiffViewWidget* v = f.open("--- a/w.txt\n+++ b/w.txt\n@@ -1,4 +1,4 @@\n keep\n-old\n-old2\n+NEW\n more\n+end\n");
    QVERIFY(v);
    TextCompareWidget* page = f.compareLoaded();
    QVERIFY(page);
    // The page works on text with LF only; the file's own line ends come back when it is saved.
    QCOMPARE(page->leftText(), QStringLiteral("keep\nold\nold2\nmore\n"));
    f.click(TakeAll);
    QTRY_VERIFY(page->isRightModified());
    f.click(SaveWorkingCopy);
    // "old" and "old2" come from the patch and had no CR there, but are written with CRLF like the
    // rest of the file.
    QCOMPARE(f.dir.bytes("wc/w.txt"), QByteArray("keep\r\nold\r\nold2\r\nmore\r\n"));
}

void TestDiffViewWidget::navigationAndShortcuts()
{
    ViewerFixture f;
    f.work("n.txt", "a\nB\nc\nd\ne\nf\ng\nh\ni\nJ\nk\n");
    DiffViewWidget* v = f.open("--- a/n.txt\n+++ b/n.txt\n@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n@@ -9,3 +9,3 @@\n i\n-j\n+J\n k\n");
    QVERIFY(v);
    TextCompareWidget* page = f.compareLoaded();
    QVERIFY(page);
    QCOMPARE(page->hunks().size() >= 2, true);
    // The page selects a block by itself some time after loading; the moves below are measured
    // from that one.
    QTRY_VERIFY(page->currentBlock() >= 0);
    const int first = page->currentBlock();
    v->nextDiff();
    QVERIFY(page->currentBlock() != first);
    v->prevDiff();
    QCOMPARE(page->currentBlock(), first);
    // The keys are pressed inside the editor, which has the focus in normal use, and must still
    // move through the changes.
    page->rightPane()->setFocus();
    QTest::keyClick(page->rightPane(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(page->currentBlock() != first);
    QTest::keyClick(page->rightPane(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(page->currentBlock(), first);
    f.click(Next);
    QVERIFY(page->currentBlock() != first);
    f.click(Previous);
    QCOMPARE(page->currentBlock(), first);
    // Copying a working-copy block into the history side changes only this view.
    const QString working = page->rightText();
    f.click(CopyToLeft);
    QTRY_VERIFY(page->isLeftModified());
    // The right side is what gets saved, so copying to the left must leave it alone.
    QCOMPARE(page->rightText(), working);
}

void TestDiffViewWidget::zoom()
{
    ViewerFixture f;
    DiffViewWidget* v = f.open("--- a/t.txt\n+++ b/t.txt\n@@ -1 +1 @@\n-a\n+b\n");
    QVERIFY(v);
    ZoomPlainTextEdit* raw = v->rawView();
    // The size used when nothing is stored, as init() has removed the setting.
    QCOMPARE(raw->fontPx(), 14);
    QCOMPARE(raw->font().pixelSize(), 14);
    // Sends one event straight to the viewport, where a scroll area receives its wheel events. A
    // dy of 120 is one notch of a common wheel.
    const auto wheel = [raw](int dy, Qt::KeyboardModifiers mods) {
        const QPointF at(raw->viewport()->rect().center());
        QWheelEvent event(at, raw->viewport()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, dy), Qt::NoButton,
                          mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(raw->viewport(), &event);
    };
    const QSettings settings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
    wheel(120, Qt::ControlModifier);
    QCOMPARE(raw->fontPx(), 15);
    QCOMPARE(settings.value("diff/fontPx").toInt(), 15);
    // Without Ctrl the wheel only scrolls, so the size stays at 15.
    wheel(120, Qt::NoModifier);
    QCOMPARE(raw->fontPx(), 15);
    for (int i = 0; i < 40; ++i)
        wheel(120, Qt::ControlModifier);
    // 40 more notches would lead from 15 to 55, but the size stops at 40; going back by 40 it
    // stops at 9 instead of 0.
    QCOMPARE(raw->fontPx(), 40);
    for (int i = 0; i < 40; ++i)
        wheel(-120, Qt::ControlModifier);
    QCOMPARE(raw->fontPx(), 9);
    QCOMPARE(QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).value("diff/fontPx").toInt(), 9);
    // The next viewer starts at the stored size, clamped.
    QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo")).setValue("diff/fontPx", 99);
    // Never shown: the stored 99 has to be read and limited to 40 during construction.
    DiffViewWidget second(v->patchPath(), QString(), nullptr);
    QCOMPARE(second.rawView()->fontPx(), 40);
}

void TestDiffViewWidget::rawColours()
{
    ViewerFixture f;
    DiffViewWidget* v = f.open("diff --git a/t.txt b/t.txt\n--- a/t.txt\n+++ b/t.txt\n@@ -1,2 +1,2 @@\n ctx\n-a\n"
                               "\\ No newline at end of file\n+b\n");
    QVERIFY(v);
    // No t.txt exists in the working copy, so the viewer shows the raw form that this test needs.
    QVERIFY(rawShown(v));
    // The raw view holds the hunk lines; colour every line kind through a document of all of them.
    v->rawView()->setPlainText("diff --git a/t b/t\n+++ b/t\n--- a/t\n@@ -1 +1 @@\n+added\n-removed\n"
                               "\\ No newline at end of file\n context");
    // What one line should look like; an invalid colour means that the property must not be set at
    // all.
    struct Expect {
        QColor fg;  // invalid: unchanged
        bool bold;
        QColor bg;  // invalid: none
        bool italic;
    };
    const QColor hunkFg = isDarkTheme() ? QColor("#64B5F6") : QColor("#1565C0");
    // One entry per line of the text set above, in the same order, so a line added there needs an
    // entry here.
    const QVector<Expect> expect{
        {mutedTextColor(), true, QColor(), false},          {mutedTextColor(), true, addedLineColor(), false},
        {mutedTextColor(), true, removedLineColor(), false}, {hunkFg, true, QColor(33, 150, 243, 32), false},
        {QColor(), false, addedLineColor(), false},         {QColor(), false, removedLineColor(), false},
        {mutedTextColor(), false, QColor(), true},          {QColor(), false, QColor(), false},
    };
    QTextBlock block = v->rawView()->document()->firstBlock();
    for (int i = 0; i < expect.size(); ++i, block = block.next()) {
        QVERIFY(block.isValid());
        // Highlighting lies over the text in the block's layout and does not change the character
        // formats of the document, so it has to be read from here.
        const QVector<QTextLayout::FormatRange> formats = block.layout()->formats();
        const Expect& e = expect[i];
        // A context line has nothing to set and must carry no format range, not even an empty one.
        if (!e.fg.isValid() && !e.bg.isValid() && !e.bold && !e.italic) {
            QVERIFY2(formats.isEmpty(), qPrintable(block.text()));
            continue;
        }
        QCOMPARE(formats.size(), 1);
        const QTextCharFormat& fmt = formats[0].format;
        QCOMPARE(formats[0].length, block.text().size());
        // Asked through the property, because an unset brush also returns a colour and would look
        // like black.
        QCOMPARE(fmt.hasProperty(QTextFormat::ForegroundBrush), e.fg.isValid());
        if (e.fg.isValid())
            QCOMPARE(fmt.foreground().color(), e.fg);
        QCOMPARE(fmt.hasProperty(QTextFormat::BackgroundBrush), e.bg.isValid());
        if (e.bg.isValid())
            QCOMPARE(fmt.background().color(), e.bg);
        QCOMPARE(fmt.fontWeight() == QFont::Bold, e.bold);
        QCOMPARE(fmt.fontItalic(), e.italic);
    }
}

void TestDiffViewWidget::screenshots()
{
    ViewerFixture f;
    // Adds rows 2 to 4: a mode change, a deleted file, and a file that is missing from the working
    // copy.
    const QByteArray extra = "diff --git a/run.sh b/run.sh\nold mode 100644\nnew mode 100755\n"
             "diff --git a/gone.sql b/gone.sql\ndeleted file mode 100644\n--- a/gone.sql\n+++ /dev/null\n"
             "@@ -1,2 +0,0 @@\n-select 1;\n--- 注释\n"
             "--- a/c.txt\n+++ b/c.txt\n@@ -1,3 +1,3 @@\n 上下文\n-旧的一行\n+新的一行\n 末尾\n";
    DiffViewWidget* v = f.openTwoFiles(extra);
    QVERIFY(v);
    QVERIFY(f.compareLoaded());
    f.viewer->compare()->goToDiffBlock(firstChange(f.viewer->compare()));
    saveScreenshot(v, QStringLiteral("side-by-side"));
    // c.txt is never written to the working copy, so this row falls back to the raw form with a
    // non-English diff.
    v->fileList()->setCurrentRow(4);
    QVERIFY(rawShown(v));
    saveScreenshot(v, QStringLiteral("raw"));
    // The deleted file needs no working copy and opens side by side again.
    v->fileList()->setCurrentRow(3);
    QVERIFY(f.compareLoaded());
    saveScreenshot(v, QStringLiteral("deleted"));
}

VX_GUI_TEST_MAIN(TestDiffViewWidget)
#include "tst_diffviewwidget.moc"
