/*
 * Drives a main window through opening, reusing, replacing and closing comparison tabs, and checks
 * the tab count, titles, status text, log and stored settings that result. init() builds a fresh
 * window before a test function or data row and cleanup() destroys it; that window starts with one
 * tab that cannot be closed, so a count of 2 means one opened page. Input files come from a folder
 * fixture that outlives the windows. Questions are answered by a ScriptedPrompts object, filled
 * before the call that asks, and FakeOffice takes the place of the external Word/WPS comparison.
 * Tests that expect Chinese text hold a ThemeAndLanguage object until they return.
 */
#include "mainwindowfixture.h"

#include "tests/ui/support/scriptedprompts.h"
#include "ui/folder/foldercomparewidget.h"
#include "ui/image/imagecomparewidget.h"
#include "ui/merge/mergewidget.h"
#include "ui/shell/comparisonpages.h"
#include "ui/shell/officelayer.h"
#include "ui/sync/foldersyncwidget.h"
#include "ui/table/tablecomparewidget.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include <QTabBar>
#include <QToolButton>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// Word/WPS as a test wants them, recording the comparisons handed over.
class FakeOffice : public OfficeLayer {
public:
    bool available = true;
    bool succeeds = true;
    // One "left|right" entry per call, in call order, whether the call succeeded or not.
    QStringList compared;

    // Installs itself and keeps the layer it displaced. The destructor puts that one back, so
    // nested fakes must be destroyed in the reverse order of their creation.
    FakeOffice() { m_previous = OfficeLayer::install(this); }
    ~FakeOffice() override { OfficeLayer::install(m_previous); }

    bool isAvailable() override { return available; }
    // Records the pair before looking at succeeds, so a failed attempt leaves its trace too. The
    // error text is written on failure alone, and the pointer must then be valid.
    bool compare(const QString& left, const QString& right, QString* error) override
    {
        compared << left + QLatin1Char('|') + right;
        if (!succeeds)
            *error = QStringLiteral("Word 未响应");
        return succeeds;
    }

private:
    OfficeLayer* m_previous = nullptr;
};

// Null when the page is of another kind, so a caller that dereferences the result at once relies
// on the tab holding a text comparison.
TextCompareWidget* textPage(QWidget* page)
{
    return qobject_cast<TextCompareWidget*>(page);
}

} // namespace

class TestMainWindowOpen : public QObject {
    Q_OBJECT

    std::unique_ptr<TestWindow> window;
    // Qt Test runs all functions and rows on one object of this class, so this folder is not
    // renewed between them as the window is. Names written by an earlier row can still be there.
    FixtureFolder files;

    QString put(const QString& name, const QByteArray& bytes = "line\n") { return files.put(name, bytes); }
    // Puts one small file inside so that the directory exists on disk, then returns the path of
    // the directory, not of the file.
    QString folder(const QString& name)
    {
        files.put(name + QStringLiteral("/f.txt"), "x\n");
        return files.path(name);
    }

private slots:
    void init()
    {
        // Settings go first: the window must not be built while values from the previous test,
        // such as recent lists or doc/compareMode, are still stored.
        clearSettings();
        window = std::make_unique<TestWindow>();
        QVERIFY(showAndWait(window.get()));
    }
    // Runs even when a check made the test function return early, so a failed test does not leave
    // its window to the next one.
    void cleanup() { window.reset(); }

    // Opening twice: the same pair (up to cleaning the paths) reuses its tab; forceNew, another
    // letter case or an empty side open another.
    void reuse_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("secondLeft");
        QTest::addColumn<bool>("forceNew");
        // Expected tab count after the second open, with the starting tab included: 2 means the
        // first comparison was reused, 3 means another was added.
        QTest::addColumn<int>("tabs");
        QTest::newRow("text, same pair") << "text" << "a/L.txt" << false << 2;
        // Cleans to a/L.txt: "./" drops out and "sub/.." cancels itself, so this must count as the
        // same pair.
        QTest::newRow("text, uncleaned path") << "text" << "a/./sub/../L.txt" << false << 2;
        QTest::newRow("text, forceNew") << "text" << "a/L.txt" << true << 3;
        QTest::newRow("text, other letter case") << "text" << "a/l.txt" << false << 3;
        QTest::newRow("folder, same pair") << "folder" << "A" << false << 2;
        QTest::newRow("folder, other letter case") << "folder" << "a" << false << 3;
        QTest::newRow("image, same pair") << "image" << "a/L.png" << false << 2;
        QTest::newRow("table, same pair") << "table" << "a/L.csv" << false << 2;
        QTest::newRow("table, forceNew") << "table" << "a/L.csv" << true << 3;
    }
    void reuse()
    {
        // The window was built by init() before this line, so the status texts checked below must
        // come out in the language set here, not in the one the window started with.
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        QFETCH(QString, kind);
        QFETCH(QString, secondLeft);
        QFETCH(bool, forceNew);
        QFETCH(int, tabs);
        QString left;
        QString right;
        if (kind == QLatin1String("folder")) {
            left = folder(QStringLiteral("A"));
            // Creates the sibling that differs by letter case, so that the "other letter case" row
            // names an existing folder. The returned path is not needed.
            folder(QStringLiteral("a"));
            right = folder(QStringLiteral("B"));
        } else {
            const QString suffix = kind == QLatin1String("image") ? QStringLiteral(".png")
                                   : kind == QLatin1String("table") ? QStringLiteral(".csv")
                                                                    : QStringLiteral(".txt");
            left = put(QStringLiteral("a/L") + suffix);
            // As with the folders, the lower-case twin has to be a real file of its own next to L.
            put(QStringLiteral("a/l") + suffix);
            // Makes a/sub a real directory, because the uncleaned path "a/./sub/../L.txt" passes
            // through it.
            put(QStringLiteral("a/sub/keep"));
            right = put(QStringLiteral("b/R") + suffix);
        }
        // Maps the row's kind to its opener. The right side stays the same for both calls, so the
        // left path and force alone decide about reuse. The text opener takes one more flag, hex
        // mode, which is off here.
        const auto open = [&](const QString& l, bool force) {
            if (kind == QLatin1String("folder"))
                window->openFolderCompare(l, right, force);
            else if (kind == QLatin1String("image"))
                window->openImageCompare(l, right, force);
            else if (kind == QLatin1String("table"))
                window->openTableCompare(l, right, force);
            else
                window->openTextCompare(l, right, false, force);
        };
        open(left, false);
        QCOMPARE(window->count(), 2);
        // Leaves the comparison first. Otherwise its tab would still be current after the second
        // call, and the index check below could not tell a switch from doing nothing.
        window->tabs()->setCurrentIndex(0);
        const QString again = files.path(secondLeft);
        open(again, forceNew);
        QCOMPARE(window->count(), tabs);
        if (tabs == 2) {
            QCOMPARE(window->tabs()->currentIndex(), 1);
            // The expected message is built from the path given to the second call, the one the
            // user has just asked for.
            QCOMPARE(window->status(), QStringLiteral("已切换到已打开的比较：%1 ↔ %2").arg(again, right));
        } else {
            // A new tab goes to the end and becomes current: with 3 tabs that is index 2.
            QCOMPARE(window->tabs()->currentIndex(), tabs - 1);
        }
    }

    // Two identical calls with an empty right side give two tabs beside the starting one, hence 3.
    // The lookup must also answer -1, although two tabs with exactly these sides are open at that
    // moment.
    void emptySideNeverReused()
    {
        const QString left = put(QStringLiteral("l.txt"));
        window->openTextCompare(left, QString());
        window->openTextCompare(left, QString());
        QCOMPARE(window->count(), 3);
        QCOMPARE(window->findOpenTab(left, QString()), -1);
    }

    // The view follows the kinds of both files.
    void dispatch_data()
    {
        // Files are written with the default text "line\n" whatever their extension, so the
        // expected kinds follow from the names and not from the contents. An upper-case extension
        // counts as well (y.JPG).
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("kind");
        QTest::newRow("two images") << "x.png" << "y.JPG" << int(PageKind::Image);
        QTest::newRow("two tables") << "x.csv" << "y.tsv" << int(PageKind::Table);
        // Both sides must be of the same special kind. A mixed pair falls back to the text view,
        // as does a special file with an empty or folder partner.
        QTest::newRow("image and table") << "x.png" << "y.csv" << int(PageKind::Text);
        QTest::newRow("image and text") << "x.png" << "y.txt" << int(PageKind::Text);
        QTest::newRow("two texts") << "x.txt" << "y.cpp" << int(PageKind::Text);
        QTest::newRow("a folder and a file") << "dir" << "y.txt" << int(PageKind::Text);
        QTest::newRow("one side empty") << "x.png" << "" << int(PageKind::Text);
    }
    void dispatch()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, kind);
        folder(QStringLiteral("dir"));
        // "dir" is the folder made above and must not be written as a file; other names are
        // created on the spot.
        const QString l = left == QLatin1String("dir") ? files.path(left) : put(left);
        // An empty name must reach openPaths() as an empty side, so no file is put for it.
        const QString r = right.isEmpty() ? QString() : put(right);
        window->openPaths(l, r);
        QCOMPARE(window->count(), 2);
        QCOMPARE(int(pageKind(window->current())), kind);
    }

    // A diff file with an empty other side opens as a patch instead of as half a text comparison.
    // The second part opens the same file under another spelling and another base directory: the
    // existing tab is selected, which shows that the second argument plays no part in finding it.
    void patchFileAloneOpensTheViewer()
    {
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        const QString patch = put(QStringLiteral("change.diff"), "--- a/x\n+++ b/x\n@@ -1 +1 @@\n-a\n+b\n");
        window->openPaths(patch, QString());
        QCOMPARE(int(pageKind(window->current())), int(PageKind::Patch));
        QCOMPARE(window->tabText(1), QStringLiteral("diff: change.diff"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Vexalo - diff: change.diff"));
        // Selects the starting tab, so that index 1 being current afterwards can only come from
        // the second call.
        window->tabs()->setCurrentIndex(0);
        window->openDiffView(files.path(QStringLiteral("./change.diff")), QStringLiteral("/somewhere/else"));
        QCOMPARE(window->count(), 2);
        QCOMPARE(window->tabs()->currentIndex(), 1);
        QCOMPARE(window->status(), QStringLiteral("补丁文件：%1").arg(patch));
        QCOMPARE(window->lastLog(), QStringLiteral("打开补丁文件: %1").arg(patch));

        // Another letter case is another file on Linux.
        const QString other = put(QStringLiteral("Change.diff"), "--- a/y\n+++ b/y\n@@ -1 +1 @@\n-c\n+d\n");
        window->openDiffView(other, QString());
        QCOMPARE(window->count(), 3);
        QCOMPARE(window->tabText(2), QStringLiteral("diff: Change.diff"));
    }

    // The question names the binary file (the left one when both are); its answers.
    void binaryQuestion_data()
    {
        QTest::addColumn<bool>("leftBinary");
        QTest::addColumn<bool>("rightBinary");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("named");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QString>("title");
        // Two tabs mean that the comparison was opened. The title gains a prefix in hex mode and
        // stays plain for "纯文本比较"; a cancel leaves the starting tab alone.
        QTest::newRow("right binary, hex") << false << true << "十六进制比较" << "r.bin" << 2
                                           << "十六进制: l.bin - r.bin";
        QTest::newRow("both binary, text") << true << true << "纯文本比较" << "l.bin" << 2 << "l.bin - r.bin";
        QTest::newRow("left binary, cancel") << true << false << "取消" << "l.bin" << 1 << "";
    }
    void binaryQuestion()
    {
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        QFETCH(bool, leftBinary);
        QFETCH(bool, rightBinary);
        QFETCH(QString, button);
        QFETCH(QString, named);
        QFETCH(int, tabs);
        QFETCH(QString, title);
        // The length is given because the bytes hold a NUL: without it the array would end there
        // and contain just "a", which is no longer binary.
        const QString l = put(QStringLiteral("l.bin"), leftBinary ? QByteArray("a\0b", 3) : QByteArray("text\n"));
        // No NUL among these bytes, so control characters by themselves must also make a file
        // count as binary.
        const QString r = put(QStringLiteral("r.bin"), rightBinary ? QByteArray("\x01\x02\x03") : QByteArray("text\n"));
        ScriptedPrompts prompts;
        // The name is wrapped in line breaks because it has to stand on a line of its own in the
        // question. That also keeps a mention of the other file inside a sentence from matching.
        prompts.answer(QStringLiteral("二进制文件"), QStringLiteral("\n") + named + QStringLiteral("\n"), button);
        window->openPaths(l, r);
        QCOMPARE(prompts.records().size(), 1);
        QCOMPARE(prompts.records().first().buttons, (QStringList{"十六进制比较", "纯文本比较", "取消"}));
        QCOMPARE(window->count(), tabs);
        if (tabs > 1) {
            QCOMPARE(window->tabText(1), title);
            QCOMPARE(textPage(window->page(1))->isHexMode(), button == QStringLiteral("十六进制比较"));
        } else {
            // Cancelling must leave exactly one entry in the log.
            QVERIFY(window->eventLog.size() == 1);
        }
    }

    // The third argument asks for hex mode outright, so there is nothing left to choose. Both
    // files are binary and would raise the question if opened through openPaths().
    void hexModeAsksNothing()
    {
        const QString l = put(QStringLiteral("l.bin"), QByteArray("\0\0", 2));
        const QString r = put(QStringLiteral("r.bin"), QByteArray("\0\1", 2));
        ScriptedPrompts prompts;
        window->openTextCompare(l, r, true);
        QVERIFY(prompts.records().isEmpty());
        QVERIFY(textPage(window->current())->isHexMode());
    }

    void wordDocuments_data()
    {
        // Mode 1 asks for Word/WPS, mode 0 for the extracted text. A row without the fake runs on
        // whatever layer is installed by default. A row whose tab is false must have fake set,
        // since the test then reads the fake's record.
        QTest::addColumn<int>("compareMode");
        QTest::addColumn<bool>("fake");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("tab");
        QTest::addColumn<bool>("warned");
        QTest::newRow("in Word/WPS") << 1 << true << true << "r.docx" << false << false;
        // A failure is reported once and the documents still open, as extracted text in a tab.
        QTest::newRow("Word/WPS fails") << 1 << true << false << "r.docx" << true << true;
        QTest::newRow("the Linux layer") << 1 << false << false << "r.docx" << true << false;
        QTest::newRow("extracted text chosen") << 0 << true << true << "r.docx" << true << false;
        // Word/WPS gets the pair when both sides are Word documents; one PDF is enough for the
        // extracted text, even in mode 1 with the layer available.
        QTest::newRow("a PDF on one side") << 1 << true << true << "r.pdf" << true << false;
    }
    void wordDocuments()
    {
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        QFETCH(int, compareMode);
        QFETCH(bool, fake);
        QFETCH(bool, succeeds);
        QFETCH(QString, right);
        QFETCH(bool, tab);
        QFETCH(bool, warned);
        // Written after init() built the window, so the mode has to be picked up when the files
        // are opened. clearSettings() removes it again before the next row.
        appSettings().setValue(QStringLiteral("doc/compareMode"), compareMode);
        // The explicit length keeps the two trailing NUL bytes in the file.
        const QString l = put(QStringLiteral("l.docx"), QByteArray("PK\3\4\0\0", 6));
        const QString r = put(right, QByteArray("PK\3\4\0\0", 6));
        // Owned by the test function, so the previous layer returns even if a check below leaves
        // early.
        std::unique_ptr<FakeOffice> office;
        if (fake) {
            office = std::make_unique<FakeOffice>();
            office->succeeds = succeeds;
        }
        ScriptedPrompts prompts;
        // The expected text joins two parts: the error the fake wrote and the notice that the
        // extracted text is used instead.
        if (warned)
            prompts.answer(QStringLiteral("Word/WPS 比较"), QStringLiteral("Word 未响应\n\n将改用提取文本比较。"),
                           okButtonText());
        window->openPaths(l, r);
        QCOMPARE(window->count(), tab ? 2 : 1);
        if (tab) {
            QVERIFY(textPage(window->current())->isDocumentMode());
            QCOMPARE(window->tabText(1), QStringLiteral("文档: l.docx - %1").arg(right));
            QCOMPARE(window->lastLog(), QStringLiteral("打开文本对比: %1 ↔ %2").arg(l, r));
        } else {
            // Exactly one hand-over with left before right. The comparison happens outside the
            // window, so there is no new tab and no entry in the recent files.
            QCOMPARE(office->compared, QStringList{l + QLatin1Char('|') + r});
            QCOMPARE(window->status(), QStringLiteral("已用 Word/WPS 打开比较：%1 ↔ %2").arg(l, r));
            QCOMPARE(window->lastLog(), QStringLiteral("Word/WPS 比较: %1 ↔ %2").arg(l, r));
            QVERIFY(window->recentFiles.isEmpty());
        }
    }

    // Tab and window titles for every kind; the welcome and sync tabs leave plain "Vexalo".
    void titles()
    {
        // The tabs pile up in this test: each opener below adds one at the end, and the indexes 1
        // to 6 depend on that order.
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Vexalo"));
        const QString l = put(QStringLiteral("l.txt"));
        const QString r = put(QStringLiteral("r.txt"), "other\n");
        window->openTextCompare(l, r);
        QCOMPARE(window->tabText(1), QStringLiteral("l.txt - r.txt"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Vexalo - l.txt ↔ r.txt"));

        auto* text = textPage(window->page(1));
        // The text arrives after the tab does. "line\n" makes two blocks, so more than one block
        // means it is loaded; typing earlier would race with the load.
        QTRY_VERIFY(text->leftPane()->document()->blockCount() > 1);
        text->leftPane()->textCursor().insertText(QStringLiteral("edit "));
        // The star stands beside the side that changed, not at the end of the title.
        QTRY_COMPARE(window->tabText(1), QStringLiteral("l.txt * - r.txt"));

        window->openFolderCompare(folder(QStringLiteral("A")), folder(QStringLiteral("B")));
        QCOMPARE(window->tabText(2), QStringLiteral("A ↔ B"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Vexalo - A ↔ B"));

        window->openImageCompare(put(QStringLiteral("x.png")), put(QStringLiteral("y.png")));
        QCOMPARE(window->tabText(3), QStringLiteral("图像: x.png ↔ y.png"));
        // The window title leaves out the kind prefix that the tab shows; the merge title further
        // down keeps it.
        QCOMPARE(window->windowTitle(), QStringLiteral("Vexalo - x.png ↔ y.png"));

        window->openTableCompare(put(QStringLiteral("x.csv")), put(QStringLiteral("y.csv")));
        QCOMPARE(window->tabText(4), QStringLiteral("表格: x.csv ↔ y.csv"));
        QCOMPARE(window->status(), QStringLiteral("表格比较：%1 ↔ %2").arg(files.path("x.csv"), files.path("y.csv")));

        window->openMergeView(put(QStringLiteral("base.txt")), put(QStringLiteral("mine.txt")),
                              put(QStringLiteral("theirs.txt")), files.path(QStringLiteral("out.txt")));
        QCOMPARE(window->tabText(5), QStringLiteral("合并: mine.txt - theirs.txt"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Vexalo - 合并: mine.txt ↔ theirs.txt"));

        window->openFolderSync(files.path(QStringLiteral("A")), files.path(QStringLiteral("B")));
        QCOMPARE(window->tabText(6), QStringLiteral("同步: A ↔ B"));
        // The sync tab is current now, yet no pair is named, unlike after the openers before it.
        QCOMPARE(window->windowTitle(), QStringLiteral("Vexalo"));
        QCOMPARE(window->status(), QStringLiteral("文件夹同步：%1 ↔ %2").arg(files.path("A"), files.path("B")));

        // Going back to an older tab must bring its title back: the title follows the current
        // page, not the last one opened.
        window->tabs()->setCurrentIndex(2);
        QCOMPARE(window->windowTitle(), QStringLiteral("Vexalo - A ↔ B"));
        window->tabs()->setCurrentIndex(0);
        QCOMPARE(window->windowTitle(), QStringLiteral("Vexalo"));
    }

    // The tab starts with an empty right side and gets its second folder later. Both titles are
    // checked without waiting, so they have to be updated within setRightPath(). "A ↔ B" holds no
    // translated words, which is why no language is set.
    void folderTabRetitlesWhenItsPathsChange()
    {
        window->openFolderCompare(folder(QStringLiteral("A")), QString());
        auto* page = qobject_cast<FolderCompareWidget*>(window->page(1));
        page->setRightPath(folder(QStringLiteral("B")));
        QCOMPARE(window->tabText(1), QStringLiteral("A ↔ B"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Vexalo - A ↔ B"));
    }

    // A three-way merge of images becomes a comparison of two: after the notice, base goes left
    // and mine goes right, while theirs is not shown. The count of 2 confirms that no merge tab is
    // left beside it.
    void imagesInAMergeOpenTheImageComparison()
    {
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        ScriptedPrompts prompts;
        prompts.answer(QStringLiteral("图片合并"), QStringLiteral("base ↔ mine"), okButtonText());
        const QString base = put(QStringLiteral("base.png"));
        const QString mine = put(QStringLiteral("mine.png"));
        window->openMergeView(base, mine, put(QStringLiteral("theirs.png")), QString());
        QCOMPARE(window->count(), 2);
        auto* image = qobject_cast<ImageCompareWidget*>(window->current());
        QVERIFY(image);
        QCOMPARE(image->leftPath, base);
        QCOMPARE(image->rightPath, mine);
    }

    // Two file paths applied in a folder tab replace it by their comparison, and the reverse.
    void replacedFromInside()
    {
        window->openFolderCompare(folder(QStringLiteral("A")), folder(QStringLiteral("B")));
        // This second tab makes the order visible: the replaced tab sat at index 1, before this
        // one.
        window->openTextCompare(put(QStringLiteral("keep.txt")), put(QStringLiteral("keep2.txt")));
        // A QPointer turns null when its widget is destroyed, which is how the test sees that the
        // old page is gone.
        QPointer<QWidget> folderPage = window->page(1);
        const QString l = put(QStringLiteral("l.txt"));
        const QString r = put(QStringLiteral("r.txt"));
        // The signal is emitted directly, as the page would do when two file paths are applied in
        // it.
        emit qobject_cast<FolderCompareWidget*>(folderPage.data())->requestTextCompare(l, r);
        QCOMPARE(window->count(), 3);
        QCOMPARE(int(pageKind(window->page(1))), int(PageKind::Text));
        // The replacement is at the end. Removing the folder tab moves keep.txt from index 2 to 1,
        // and the new comparison takes index 2, so the count stays 3.
        QCOMPARE(textPage(window->page(2))->leftPath(), l);
        // Waits, because the page is still inside its own signal when the window drops it and may
        // be destroyed only after control is back in the event loop.
        QTRY_VERIFY(folderPage.isNull());

        QPointer<QWidget> textTab = window->page(2);
        emit textPage(textTab.data())->requestFolderCompare(files.path("A"), files.path("B"));
        QCOMPARE(window->count(), 3);
        QCOMPARE(int(pageKind(window->page(2))), int(PageKind::Folder));
        QTRY_VERIFY(textTab.isNull());
    }

    void closing()
    {
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        QTabBar* bar = window->tabs()->tabBar();
        QVERIFY(!bar->tabButton(0, QTabBar::RightSide));
        // Even a direct request to close the first tab has no effect; hiding its button is not the
        // sole guard.
        window->onTabCloseRequested(0);
        QCOMPARE(window->count(), 1);

        window->openTextCompare(put(QStringLiteral("a.txt")), put(QStringLiteral("b.txt")));
        window->openTextCompare(put(QStringLiteral("c.txt")), put(QStringLiteral("d.txt")));
        // Taken while a.txt is at index 1. The button belongs to that page and must keep doing so
        // after the move below.
        auto* close = qobject_cast<QToolButton*>(bar->tabButton(1, QTabBar::RightSide));
        QVERIFY(close);
        QCOMPARE(close->text(), QStringLiteral("✕"));
        QCOMPARE(close->toolTip(), QStringLiteral("关闭此会话"));
        // Tabs move: the button closes its own page wherever it now is.
        bar->moveTab(1, 2);
        QPointer<QWidget> first = window->page(2);
        QTest::mouseClick(close, Qt::LeftButton);
        QCOMPARE(window->count(), 2);
        // Checked without waiting: a page closed by its button is destroyed before the click
        // returns.
        QVERIFY(first.isNull());
        // The number is the index at the time of closing, 2 after the move, not the 1 at which the
        // tab was opened.
        QCOMPARE(window->lastLog(), QStringLiteral("关闭会话 Tab #2"));
    }

    void unsavedTabAsksBeforeClosing()
    {
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        window->openTextCompare(put(QStringLiteral("a.txt")), put(QStringLiteral("b.txt")));
        auto* text = textPage(window->page(1));
        // Edit only once the file is loaded, as in titles(); the modified flag is what makes
        // closing ask.
        QTRY_VERIFY(text->leftPane()->document()->blockCount() > 1);
        text->leftPane()->textCursor().insertText(QStringLiteral("edit "));
        QTRY_VERIFY(text->isLeftModified());
        {
            // Each attempt gets its own prompts in its own scope, so the same question can be
            // answered differently the second time.
            ScriptedPrompts prompts;
            prompts.answer(QStringLiteral("保存修改"), QStringLiteral("是否保存"), QStringLiteral("取消"));
            window->onTabCloseRequested(1);
        }
        QCOMPARE(window->count(), 2);
        {
            ScriptedPrompts prompts;
            prompts.answer(QStringLiteral("保存修改"), QStringLiteral("是否保存"), QStringLiteral("不保存"));
            window->onTabCloseRequested(1);
        }
        QCOMPARE(window->count(), 1);
        // Closing without saving must leave the file as it was first written, without "edit ".
        QCOMPARE(files.bytes(QStringLiteral("a.txt")), QByteArray("line\n"));
    }

    // Both lists put the newest entry first and are cut at a fixed length: 10 folders and 20
    // files. The folder part opens L0 to L11, then L3 again, which must move to the front ahead of
    // L11 and appear once. The right folder R, the same in all these calls, must not take one of
    // the first two places.
    void recentLists()
    {
        for (int i = 0; i < 12; ++i)
            window->openFolderCompare(folder(QStringLiteral("L%1").arg(i)), folder(QStringLiteral("R")), true);
        // The pair L3 and R is already open, so without forceNew this call would just switch to
        // its tab.
        window->openFolderCompare(files.path(QStringLiteral("L3")), files.path(QStringLiteral("R")), true);
        QCOMPARE(window->recentFolders.size(), 10);
        QCOMPARE(window->recentFolders.first(), files.path(QStringLiteral("L3")));
        QCOMPARE(window->recentFolders.at(1), files.path(QStringLiteral("L11")));
        QCOMPARE(window->recentFolders.count(files.path(QStringLiteral("L3"))), 1);
        // The stored list must match the one in memory straight after an open, not first when the
        // window closes.
        QCOMPARE(appSettings().value(QStringLiteral("recent/folders")).toStringList(), window->recentFolders);

        // 22 files against a limit of 20, with f21.txt, the last opened, in front.
        for (int i = 0; i < 22; ++i)
            window->openTextCompare(put(QStringLiteral("f%1.txt").arg(i)), QString());
        QCOMPARE(window->recentFiles.size(), 20);
        QCOMPARE(window->recentFiles.first(), files.path(QStringLiteral("f21.txt")));
        QCOMPARE(appSettings().value(QStringLiteral("recent/files")).toStringList(), window->recentFiles);
    }
};

// The class is declared with Q_OBJECT in a .cpp, so the moc output included below is needed for
// its signals and slots to link.
VX_GUI_TEST_MAIN(TestMainWindowOpen)
#include "tst_mainwindowopen.moc"
