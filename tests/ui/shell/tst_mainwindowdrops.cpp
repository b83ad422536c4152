/*
 * Feeds dropped paths to a main window and checks which comparison tabs come of them. Most tests
 * call handleDroppedPaths() directly, and drop() sends the Qt drag events for the few that need a
 * real drop. One path opens a half-open tab that pendingTab points to; the next single path fills
 * its right side, replaces it with a document comparison, or is refused. Each test gets a fresh
 * window from init(), with the welcome page as tab 0, so the first comparison is at index 1.
 */
#include "mainwindowfixture.h"

#include "platform/phaselog.h"
#include "tests/ui/support/scriptedprompts.h"
#include "ui/folder/foldercomparewidget.h"
#include "ui/shell/comparisonpages.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

using namespace vexalo;
using namespace vexalo::test;

class TestMainWindowDrops : public QObject {
    Q_OBJECT

    std::unique_ptr<TestWindow> window;
    // Neither init() nor cleanup() touches this, so the tests share one folder and reuse names
    // such as l.txt with different content.
    FixtureFolder files;

    QString put(const QString& name, const QByteArray& bytes = "line\n") { return files.put(name, bytes); }
    QString folder(const QString& name)
    {
        // The folder comes into being through the file put in it; callers get the folder's path,
        // not the file's.
        files.put(name + QStringLiteral("/f.txt"), "x\n");
        return files.path(name);
    }
    // Null when the page at index is not a text comparison, so a tab that may still be changing
    // needs a null check first.
    TextCompareWidget* text(int index) const { return qobject_cast<TextCompareWidget*>(window->page(index)); }
    FolderCompareWidget* folderPage(int index) const
    {
        return qobject_cast<FolderCompareWidget*>(window->page(index));
    }

    // Delivers a real drop of urls onto the window; whether the drop was accepted.
    bool drop(const QList<QUrl>& urls)
    {
        // The events only borrow the mime data, so it is deleted here, after both have been
        // delivered. The window must take the URLs out while it handles the drop, because the
        // comparison itself is opened later (see realDropIsDeferred()).
        auto* mime = new QMimeData;
        mime->setUrls(urls);
        const QPoint at(window->width() / 2, window->height() / 2);
        // Enter comes before drop, as in a real drag. Its own answer is not looked at: the result
        // is that of the drop event alone.
        QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        QDropEvent event(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &event);
        delete mime;
        return event.isAccepted();
    }

private slots:
    // The phase log is switched on for this whole process (the switch is read at its first use).
    void initTestCase() { qputenv("VX_DEBUG", "1"); }

    void init()
    {
        // Must come before the window is built, since the constructor reads the settings, such as
        // the recent files.
        clearSettings();
        window = std::make_unique<TestWindow>();
        QVERIFY(showAndWait(window.get()));
    }
    // Destroys the window with all its tabs even after a failed test, so no pendingTab is carried
    // into the next one.
    void cleanup() { window.reset(); }

    // One folder waits; a file is refused and it keeps waiting; a second folder completes it.
    void folderWaitsForAFolder()
    {
        // Set for the whole test, as exact Chinese status and prompt texts are compared below.
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        const QString a = folder(QStringLiteral("A"));
        window->handleDroppedPaths({a});
        QCOMPARE(window->count(), 2);
        QCOMPARE(window->tabText(1), QStringLiteral("📁 A ↔ ? (等待拖入右侧目录)"));
        QCOMPARE(window->tabs()->currentIndex(), 1);
        QCOMPARE(window->status(), QStringLiteral("已拖入 目录，等待拖入右侧 目录 ..."));
        QCOMPARE(window->lastLog(), QStringLiteral("half-open pending: %1").arg(a));
        {
            // The answer has to be queued before the drop, because the message box opens inside
            // handleDroppedPaths().
            ScriptedPrompts prompts;
            prompts.answer(QStringLiteral("类型不匹配"), QStringLiteral("pending tab 是 目录 对比，但你拖入了 文件"),
                           okButtonText());
            window->handleDroppedPaths({put(QStringLiteral("x.txt"))});
        }
        QCOMPARE(window->count(), 2);
        // The refusal must not end the waiting: with pendingTab cleared, folder B would open a
        // third tab instead of completing tab 1.
        QVERIFY(window->pendingTab);
        const QString b = folder(QStringLiteral("B"));
        window->handleDroppedPaths({b});
        // Still the welcome page and one comparison: the waiting tab itself was completed and
        // renamed.
        QCOMPARE(window->count(), 2);
        QCOMPARE(window->tabText(1), QStringLiteral("A ↔ B"));
        QCOMPARE(folderPage(1)->rightPath, b);
        QVERIFY(!window->pendingTab);
        QCOMPARE(window->status(), QStringLiteral("对比已开始"));
        QCOMPARE(window->lastLog(), QStringLiteral("补齐右侧: %1").arg(b));
    }

    void fileWaitsForAFile()
    {
        const QString l = put(QStringLiteral("l.txt"), "one\n");
        window->handleDroppedPaths({l});
        QCOMPARE(window->tabText(1), QStringLiteral("📄 l.txt ↔ ? (等待拖入右侧文件)"));
        // A patch file dropped now is the waiting tab's right file, not a patch viewer.
        const QString r = put(QStringLiteral("r.diff"), "two\n");
        // The waiting state is looked at before the file's extension, so the count stays at 2 and
        // the .diff lands on the right of l.txt.
        window->handleDroppedPaths({r});
        QCOMPARE(window->count(), 2);
        QCOMPARE(text(1)->rightPath(), r);
        QCOMPARE(window->tabText(1), QStringLiteral("l.txt ↔ r.diff"));
    }

    // A second .docx onto a half-open .docx tab: a new document comparison takes the tab's place.
    void documentWaitsForADocument()
    {
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        const QString other = put(QStringLiteral("other.txt"));
        // One tab before and one after the waiting tab make its position checkable: welcome 0,
        // other 1, half-open 2, later 3.
        window->openTextCompare(other, put(QStringLiteral("other2.txt")));
        // Four bytes are enough here: only the mode, the paths and the tab order are checked, not
        // any document text.
        const QString l = put(QStringLiteral("l.docx"), QByteArray("PK\3\4", 4));
        window->handleDroppedPaths({l});
        QCOMPARE(window->count(), 3);
        // Becomes null when the page is destroyed, which tells a replaced page from one that was
        // reused.
        QPointer<QWidget> halfOpen = window->page(2);
        QVERIFY(text(2)->isDocumentMode());
        // Opening a pair with openTextCompare() leaves the waiting in place, unlike dropping a
        // pair (see aPairEndsTheWaiting()): the next single drop still goes to tab 2.
        window->openTextCompare(put(QStringLiteral("later.txt")), put(QStringLiteral("later2.txt")));
        window->tabs()->setCurrentIndex(2);

        const QString r = put(QStringLiteral("r.docx"), QByteArray("PK\3\4", 4));
        window->handleDroppedPaths({r});
        QCOMPARE(window->count(), 4);
        // The old page may outlive the call that took it out of the tabs, so its end is waited
        // for.
        QTRY_VERIFY(halfOpen.isNull());
        QCOMPARE(window->tabs()->currentIndex(), 2);
        QVERIFY(text(2)->isDocumentMode());
        QCOMPARE(text(2)->leftPath(), l);
        QCOMPARE(text(2)->rightPath(), r);
        QCOMPARE(window->tabText(2), QStringLiteral("文档: l.docx - r.docx"));
        // The later tab is still at 3, so the new comparison was inserted at the old one's index
        // and not added at the end.
        QCOMPARE(text(3)->leftPath(), files.path(QStringLiteral("later.txt")));
        QVERIFY(!window->pendingTab);
    }

    void textWaitsThenADocumentArrives()
    {
        const QString l = put(QStringLiteral("l.txt"));
        window->handleDroppedPaths({l});
        window->handleDroppedPaths({put(QStringLiteral("r.pdf"), "%PDF-1.4\n")});
        QCOMPARE(window->count(), 2);
        // One document is enough for document mode, even with plain text on the left. The null
        // check is part of the wait because the page may be exchanged meanwhile.
        QTRY_VERIFY(text(1) && text(1)->isDocumentMode());
        QCOMPARE(text(1)->rightPath(), files.path(QStringLiteral("r.pdf")));
    }

    // A waiting tab completed through its own path bar waits no more: a later single drop starts a
    // new waiting tab instead of replacing its right side and the edits made there.
    void waitingTabCompletedByItsPathBar()
    {
        const QString l = put(QStringLiteral("l.txt"), "one\n");
        const QString r = put(QStringLiteral("r.txt"), "two\n");
        window->handleDroppedPaths({l});
        QPointer<TextCompareWidget> waiting = text(1);
        QVERIFY(waiting);
        waiting->rightPathEdit()->setText(r);
        // Sets the right side without passing through handleDroppedPaths(), so pendingTab has to
        // be cleared on this way too.
        waiting->onApplyPaths();
        QTRY_COMPARE(waiting->rightPath(), r);
        QVERIFY(!window->pendingTab);
        // An empty editor has one block and "two\n" gives two, so more than one means the file has
        // been loaded. An edit made earlier could be overwritten by the load.
        QTRY_VERIFY(waiting->rightPane()->document()->blockCount() > 1);
        waiting->rightPane()->moveCursor(QTextCursor::Start);
        waiting->rightPane()->textCursor().insertText(QStringLiteral("edit "));
        QTRY_VERIFY(waiting->isRightModified());

        window->handleDroppedPaths({put(QStringLiteral("n.txt"))});
        QCOMPARE(window->count(), 3);
        QCOMPARE(waiting->rightPath(), r);
        QVERIFY(waiting->isRightModified());
        // The waiting has moved on to the new tab: 0 is the welcome page, 1 the completed pair, 2
        // the tab for n.txt.
        QCOMPARE(window->pendingTab.data(), window->page(2));
    }

    // The waiting tab gives way to a document comparison: its unsaved left text is asked for
    // first, and a cancel keeps it waiting with the edit.
    void editedWaitingTabAsksBeforeADocumentReplacesIt()
    {
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        const QString l = put(QStringLiteral("l.txt"), "one\n");
        window->handleDroppedPaths({l});
        QPointer<TextCompareWidget> waiting = text(1);
        QVERIFY(waiting);
        QTRY_VERIFY(waiting->leftPane()->document()->blockCount() > 1);
        waiting->leftPane()->moveCursor(QTextCursor::Start);
        waiting->leftPane()->textCursor().insertText(QStringLiteral("edit "));
        QTRY_VERIFY(waiting->isLeftModified());
        // A document on the right needs another page, so the edited left text would be lost with
        // the old one. A text file would just fill the right side.
        const QString r = put(QStringLiteral("r.pdf"), "%PDF-1.4\n");
        {
            ScriptedPrompts prompts;
            prompts.answer(QStringLiteral("保存修改"), QStringLiteral("是否保存"), QStringLiteral("取消"));
            window->handleDroppedPaths({r});
            QCOMPARE(prompts.records().size(), 1);
        }
        QCOMPARE(window->count(), 2);
        QVERIFY(waiting);
        // After the cancel the very same page is still in place and still waiting, so the
        // identical drop can be tried again below.
        QCOMPARE(window->page(1), waiting.data());
        QVERIFY(waiting->isLeftModified());
        QCOMPARE(window->pendingTab.data(), waiting.data());
        {
            ScriptedPrompts prompts;
            prompts.answer(QStringLiteral("保存修改"), QStringLiteral("是否保存"), QStringLiteral("保存"));
            window->handleDroppedPaths({r});
        }
        // The edit went in at the start, so "one\n" is saved as "edit one\n". This happens before
        // the page is destroyed, which is waited for next.
        QCOMPARE(files.bytes(QStringLiteral("l.txt")), QByteArray("edit one\n"));
        QTRY_VERIFY(waiting.isNull());
        QCOMPARE(window->count(), 2);
        QVERIFY(text(1)->isDocumentMode());
        QCOMPARE(text(1)->rightPath(), r);
        QVERIFY(!window->pendingTab);
    }

    void pairsOfPaths()
    {
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        const QString a = folder(QStringLiteral("A"));
        const QString f = put(QStringLiteral("f.txt"));
        {
            ScriptedPrompts prompts;
            prompts.answer(QStringLiteral("类型不匹配"),
                           QStringLiteral("目录只能与目录比较，文件只能与文件比较。\n\n左侧：%1\n右侧：%2").arg(a, f),
                           okButtonText());
            window->handleDroppedPaths({a, f});
        }
        // The mixed pair opened nothing, not even a half-open tab for its first path.
        QCOMPARE(window->count(), 1);

        const QString g = put(QStringLiteral("g.txt"));
        // Only the first two paths count: f and g make the pair, and the folder in third place is
        // ignored without a type mismatch question.
        window->handleDroppedPaths({f, g, folder(QStringLiteral("C"))});
        QCOMPARE(window->count(), 2);
        QCOMPARE(text(1)->leftPath(), f);
        QCOMPARE(text(1)->rightPath(), g);

        window->handleDroppedPaths({a, folder(QStringLiteral("B"))});
        QCOMPARE(window->count(), 3);
        QCOMPARE(folderPage(2)->rightPath, files.path(QStringLiteral("B")));
    }

    // Two paths at once end the waiting: the half-open tab stays as it is.
    void aPairEndsTheWaiting()
    {
        window->handleDroppedPaths({put(QStringLiteral("l.txt"))});
        window->handleDroppedPaths({put(QStringLiteral("a.txt")), put(QStringLiteral("b.txt"))});
        QCOMPARE(window->count(), 3);
        QVERIFY(!window->pendingTab);
        // With the waiting over, this file starts a fourth tab; otherwise it would have become the
        // right side of tab 1.
        window->handleDroppedPaths({put(QStringLiteral("c.txt"))});
        QCOMPARE(window->count(), 4);
        QVERIFY(text(1)->rightPath().isEmpty());
    }

    void closingTheWaitingTabStartsAfresh()
    {
        const ThemeAndLanguage zh(TestTheme::Light, QStringLiteral("zh_CN"));
        window->handleDroppedPaths({folder(QStringLiteral("A"))});
        window->onTabCloseRequested(1);
        QCOMPARE(window->status(), QStringLiteral("pending tab 已关闭"));
        QVERIFY(!window->pendingTab);
        // A file after a waiting folder would be a type mismatch. Here it opens its own tab,
        // because closing the folder's tab has cleared pendingTab.
        window->handleDroppedPaths({put(QStringLiteral("x.txt"))});
        QCOMPARE(window->count(), 2);
        QCOMPARE(window->tabText(1), QStringLiteral("📄 x.txt ↔ ? (等待拖入右侧文件)"));
    }

    // A real drop returns at once; the comparison follows.
    void realDropIsDeferred()
    {
        const QString l = put(QStringLiteral("l.txt"));
        const QString r = put(QStringLiteral("r.txt"));
        QVERIFY(drop({QUrl::fromLocalFile(l), QUrl::fromLocalFile(r)}));
        // Nothing has been opened when the drop event returns; the next line runs the event loop,
        // in which the second tab appears.
        QCOMPARE(window->count(), 1);
        QTRY_COMPARE(window->count(), 2);
        QCOMPARE(text(1)->rightPath(), r);
    }

    void webUrlsAreRefused()
    {
        // The path ends in .txt, but the URL names no local file, so the drop event itself is left
        // unaccepted.
        QVERIFY(!drop({QUrl(QStringLiteral("https://example.org/a.txt"))}));
        QCOMPARE(window->count(), 1);
    }

    // The phase log keeps CJK paths readable (UTF-8).
    void phaseLogTakesUtf8()
    {
        const QString path = put(QStringLiteral("报告/文件一.txt"));
        window->handleDroppedPaths({path});
        QFile log(phaseLogFilePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        // The log may hold lines of earlier tests as well, so a failure prints just its last 400
        // characters.
        QVERIFY2(text.contains(QStringLiteral("drop path: ") + path), qPrintable(text.right(400)));
    }
};

VX_GUI_TEST_MAIN(TestMainWindowDrops)
#include "tst_mainwindowdrops.moc"
