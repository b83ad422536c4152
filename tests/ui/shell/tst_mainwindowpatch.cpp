/*
 * Runs the window's patch command from start to end: scripted prompts choose the patch file and
 * then the target directory, the patch is applied to a real tree on disk, and the result box, the
 * tree and the status text are compared. Text tabs on patched files are then checked for the new
 * content, or for a question when they hold edits. The last two tests skip the patching, change a
 * file by hand and reach the reload step through reloadTabsUnder() or a folder tab's signal.
 * Windows are local to a test, while init() and cleanup() set and release the language around it.
 */
#include "tests/ui/shell/shellwindowfixture.h"
#include "tests/ui/support/scriptedprompts.h"
#include "ui/folder/foldercomparewidget.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTextCursor>
#include <QtTest>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// The scripted answers are matched by title. This one belongs both to the result box and to the
// reload questions, so their answers are told apart by a piece of the text.
const QString applyTitle = QStringLiteral("应用补丁");
const QString chooseTitle = QStringLiteral("选择补丁文件");
const QString targetTitle = QStringLiteral("选择要更新的目标目录");

// git's patch of folder a against folder b (both in parent), with paths as "a/..." and "b/...".
QByteArray gitPatch(const QString& parent)
{
    QProcess git;
    git.setWorkingDirectory(parent);
    // With --no-prefix the folder names themselves stand where git normally writes its a/ and b/
    // prefixes. The exit code is not looked at, since git diff --no-index returns 1 when the
    // folders differ. If git cannot be started the result is empty.
    git.start(QStringLiteral("git"), {"diff", "--no-index", "--no-prefix", "a", "b"});
    git.waitForFinished(30000);
    return git.readAllStandardOutput();
}

// Relative path -> bytes of every file below folder.
QMap<QString, QByteArray> treeOf(const QString& folder)
{
    QMap<QString, QByteArray> tree;
    // Hidden files count too, but directories do not: an empty folder left behind does not make
    // two trees differ.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        // Keys are relative, so trees under different roots can be compared directly.
        tree.insert(QDir(folder).relativeFilePath(path), f.readAll());
    }
    return tree;
}

// Adds to or overwrites what is in the destination and removes nothing there. Empty folders are
// not carried over, because treeOf() does not report them.
void copyTree(const QString& from, const QString& to)
{
    const QMap<QString, QByteArray> tree = treeOf(from);
    for (auto it = tree.begin(); it != tree.end(); ++it) {
        const QString path = to + QLatin1Char('/') + it.key();
        // QFile creates the file but not its directories.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(it.value());
    }
}

// Adds a text page directly, without the window's openers, and returns when its first
// modificationChanged has come or five seconds have passed.
TextCompareWidget* openText(TestWindow& window, const QString& left, const QString& right)
{
    auto* page = new TextCompareWidget(left, right, &window, 0);
    // The spy must be listening before addPage(), or a signal sent during that call would be
    // missed. wait() looks for a further signal, so it is skipped when one has already been
    // counted.
    QSignalSpy ready(page, &TextCompareWidget::modificationChanged);
    window.addPage(page);
    if (!ready.count())
        ready.wait(5000);
    return page;
}

} // namespace

class TestMainWindowPatch : public QObject {
    Q_OBJECT

private slots:
    // Set before a test builds its window and released after that local window is gone, so the
    // window lives entirely in one language.
    void init() { m_zh.reset(new ThemeAndLanguage(TestTheme::Light, QStringLiteral("zh_CN"))); }
    void cleanup() { m_zh.reset(); }

    // A patch of git's own making, applied to a generated tree: the box counts what the tree shows.
    void appliesAGitPatch()
    {
        FixtureFolder files;
        for (int i = 0; i < 4; ++i) {
            const QByteArray same = "unchanged " + QByteArray::number(i) + "\n";
            // Identical on both sides and therefore not in the patch; these four must not show up
            // in the counts.
            files.put(QStringLiteral("a/keep%1.txt").arg(i), same);
            files.put(QStringLiteral("b/keep%1.txt").arg(i), same);
        }
        for (int i = 0; i < 3; ++i) {
            files.put(QStringLiteral("a/sub/mod%1.txt").arg(i), "line 1\nline 2\nline 3\n");
            // One line replaced and one added. Three such files, two new ones and one missing from
            // b give the expected counts 3, 2, 1 and 0.
            files.put(QStringLiteral("b/sub/mod%1.txt").arg(i), "line 1\nline two\nline 3\nline 4\n");
        }
        files.put("b/new1.txt", "fresh\n");
        files.put("b/deeper/new2.txt", "also fresh\n");
        files.put("a/gone.txt", "to be removed\n");
        const QByteArray patch = gitPatch(files.path(""));
        // Stops here when git gave no output, before an empty patch can fail further on in a less
        // obvious way.
        QVERIFY(patch.contains("diff --git"));
        const QString patchFile = files.put("changes.patch", patch);
        const QString target = files.path("target");
        // The target is a copy of a, so "a/sub/mod0.txt" in the patch has to land on
        // target/sub/mod0.txt, with the first path part removed.
        copyTree(files.path("a"), target);

        TestWindow window;
        ScriptedPrompts prompts;
        prompts.answerFiles(chooseTitle, {patchFile});
        prompts.answerFiles(targetTitle, {target});
        prompts.answer(applyTitle, QStringLiteral("已更新"), okButtonText());
        window.onApplyPatch();
        // One prompt for the file, one for the directory and one for the result. No text tab is
        // open, so nothing more may be asked.
        QCOMPARE(prompts.records().size(), 3);
        QCOMPARE(prompts.records()[0].filter, QStringLiteral("补丁文件 (*.patch *.diff);;所有文件 (*)"));
        QCOMPARE(prompts.records()[1].kind, PromptKind::Directory);
        const PromptRecord& box = prompts.records()[2];
        QCOMPARE(box.text, QStringLiteral("已更新: 3    新增: 2    删除: 1    失败: 0"));
        QCOMPARE(box.icon, PromptIcon::Information);
        // Equality with b covers the edits, the new file in a folder that did not exist, the
        // removed file and the untouched ones together.
        QCOMPARE(treeOf(target), treeOf(files.path("b")));
        QCOMPARE(window.status(), QStringLiteral("已应用补丁到：%1").arg(target));
    }

    void failuresShowTwelveMessages_data()
    {
        // The limit is 12 messages. At 13 the list still shows 12 and a closing "…" stands for the
        // rest; 14 looks the same.
        QTest::addColumn<int>("failing");
        QTest::addColumn<int>("listed");
        QTest::addColumn<bool>("ellipsis");
        QTest::newRow("one") << 1 << 1 << false;
        QTest::newRow("twelve") << 12 << 12 << false;
        QTest::newRow("thirteen") << 13 << 12 << true;
        QTest::newRow("fourteen") << 14 << 12 << true;
    }

    void failuresShowTwelveMessages()
    {
        QFETCH(int, failing);
        QFETCH(int, listed);
        QFETCH(bool, ellipsis);
        FixtureFolder files;
        QByteArray patch;
        for (int i = 0; i < failing; ++i) {
            const QByteArray name = "missing" + QByteArray::number(i) + ".txt";
            // Each section changes a file that the target does not have, so it fails and yields
            // one message: failing sections give failing messages.
            patch += "--- a/" + name + "\n+++ b/" + name + "\n@@ -1,1 +1,1 @@\n-old\n+new\n";
        }
        const QString patchFile = files.put("broken.patch", patch);
        files.put("target/other.txt", "x\n");

        TestWindow window;
        ScriptedPrompts prompts;
        prompts.answerFiles(chooseTitle, {patchFile});
        prompts.answerFiles(targetTitle, {files.path("target")});
        prompts.answer(applyTitle, QStringLiteral("失败: %1").arg(failing), okButtonText());
        window.onApplyPatch();
        const PromptRecord& box = prompts.records().last();
        QCOMPARE(box.icon, PromptIcon::Warning);
        // A blank line separates the counts from the messages. Exactly two parts also means that
        // no message contains a blank line itself.
        const QStringList parts = box.text.split(QStringLiteral("\n\n"));
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0], QStringLiteral("已更新: 0    新增: 0    删除: 0    失败: %1").arg(failing));
        QStringList lines = parts[1].split(QLatin1Char('\n'));
        // Looked at before the "…" line is taken off, so that the remaining lines can be counted
        // as messages.
        QCOMPARE(lines.last() == QStringLiteral("…"), ellipsis);
        if (ellipsis)
            lines.removeLast();
        QCOMPARE(lines.size(), listed);
        // Messages keep the order of the patch, so the ones left out come from its end.
        QVERIFY(lines.first().contains(QStringLiteral("missing0.txt")));
    }

    // Goes through the command's early ends in turn: the file dialog cancelled, the directory
    // dialog cancelled, and a patch with nothing in it. None of them may touch the status text.
    void cancelledOrRefused()
    {
        FixtureFolder files;
        const QString empty = files.put("empty.patch", "");
        TestWindow window;
        const QString before = window.status();
        {
            ScriptedPrompts prompts;
            prompts.cancel(chooseTitle);
            window.onApplyPatch();
            QCOMPARE(prompts.records().size(), 1);
        }
        {
            ScriptedPrompts prompts;
            prompts.answerFiles(chooseTitle, {empty});
            prompts.cancel(targetTitle);
            window.onApplyPatch();
            // The patch chosen here is empty, yet the directory was still asked for: its content
            // is not judged before both paths are known.
            QCOMPARE(prompts.records().size(), 2);
        }
        QCOMPARE(window.status(), before);
        ScriptedPrompts prompts;
        prompts.answerFiles(chooseTitle, {empty});
        prompts.answerFiles(targetTitle, {files.path("")});
        prompts.answer(applyTitle, QString(), okButtonText());
        window.onApplyPatch();
        QCOMPARE(prompts.records().last().icon, PromptIcon::Warning);
        QVERIFY(!prompts.records().last().text.isEmpty());
        QCOMPARE(window.status(), before);
    }

    // Open text tabs of patched files show the new text, or ask first when they hold edits, so that
    // a later save cannot undo the patch.
    void openTabsFollowThePatch()
    {
        FixtureFolder files;
        files.put("a/clean.txt", "old clean\n");
        files.put("b/clean.txt", "new clean\n");
        files.put("a/edited.txt", "old edited\n");
        files.put("b/edited.txt", "new edited\n");
        files.put("a/kept.txt", "old kept\n");
        files.put("b/kept.txt", "new kept\n");
        const QString patchFile = files.put("p.patch", gitPatch(files.path("")));
        const QString target = files.path("target");
        copyTree(files.path("a"), target);
        const QString outside = files.put("elsewhere/clean.txt", "old clean\n");
        const QString neighbour = files.put("target2/clean.txt", "old clean\n");  // shares the prefix only
        // A second way to the same directory, so that a tab opened through the link must be
        // recognised as lying under the target.
        QVERIFY(QFile::link(target, files.path("alias")));
        const QString other = files.put("other.txt", "other\n");

        TestWindow window;
        QVERIFY(showAndWait(&window));
        TextCompareWidget* clean = openText(window, target + "/clean.txt", other);
        // The patched file is on the right here, so both sides of a page have to be looked at.
        TextCompareWidget* viaLink = openText(window, other, files.path("alias/clean.txt"));
        TextCompareWidget* edited = openText(window, target + "/edited.txt", other);
        TextCompareWidget* kept = openText(window, other, target + "/kept.txt");
        // Neither file is under the target. This tab gets edits as well, so a wrong match would
        // show as an extra question or as lost text.
        TextCompareWidget* away = openText(window, outside, neighbour);
        for (TextCompareWidget* page : {edited, away})
            page->leftPane()->textCursor().insertText(QStringLiteral("typed "));
        kept->rightPane()->textCursor().insertText(QStringLiteral("typed "));
        QTRY_VERIFY(edited->isLeftModified() && kept->isRightModified() && away->isLeftModified());

        ScriptedPrompts prompts;
        prompts.answerFiles(chooseTitle, {patchFile});
        prompts.answerFiles(targetTitle, {target});
        prompts.answer(applyTitle, QStringLiteral("已更新: 3"), okButtonText());
        prompts.answer(applyTitle, QStringLiteral("edited.txt"), QStringLiteral("重新加载"));
        prompts.answer(applyTitle, QStringLiteral("kept.txt"), QStringLiteral("保留当前文本"));
        window.onApplyPatch();
        // File, directory, result box, and one question each for edited.txt and kept.txt. The
        // clean tabs reload silently, and the tab outside the target is not asked about.
        QCOMPARE(prompts.records().size(), 5);
        QCOMPARE(prompts.records()[3].icon, PromptIcon::Question);
        // Escape and Enter lead to the same button, so dismissing the question either way gives
        // one answer.
        QCOMPARE(prompts.records()[3].escapeButton, 1);
        QCOMPARE(prompts.records()[3].defaultButton, 1);

        QCOMPARE(clean->leftText(), QStringLiteral("new clean\n"));
        QCOMPARE(viaLink->rightText(), QStringLiteral("new clean\n"));
        QCOMPARE(edited->leftText(), QStringLiteral("new edited\n"));
        // A reload replaces the typed text and also clears the modified mark.
        QVERIFY(!edited->isLeftModified());
        QCOMPARE(kept->rightText(), QStringLiteral("typed old kept\n"));
        QVERIFY(kept->isRightModified());
        // This file did not change on disk, so the surviving "typed " is what shows that the tab
        // was not reloaded.
        QCOMPARE(away->leftText(), QStringLiteral("typed old clean\n"));
        QVERIFY(away->isLeftModified());
    }

    // The one handler also serves the folder tab's own patch application.
    void reloadHandlerAlone()
    {
        FixtureFolder files;
        const QString file = files.put("t/f.txt", "before\n");
        const QString other = files.put("o.txt", "other\n");
        TestWindow window;
        QVERIFY(showAndWait(&window));
        TextCompareWidget* page = openText(window, file, other);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("after\n");
        // Closed before the reload, so that the new bytes have left the buffer and are there to be
        // read.
        f.close();
        ScriptedPrompts prompts;  // nothing to ask: the tab holds no edits
        window.reloadTabsUnder(files.path("t"));
        // Read without waiting: the new text has to be in place when reloadTabsUnder() returns.
        QCOMPARE(page->leftText(), QStringLiteral("after\n"));
        // A folder that was never created and has no tabs must simply be accepted.
        window.reloadTabsUnder(files.path("elsewhere"));
    }

    // A patch applied from a folder tab the window opened reloads the text tabs under its target.
    void folderTabPatchReachesTheHandler()
    {
        FixtureFolder files;
        const QString file = files.put("t/f.txt", "before\n");
        const QString other = files.put("o.txt", "other\n");
        files.put("r/f.txt", "before\n");
        TestWindow window;
        // Turned off before the opener is called, since the test needs the real folder page in the
        // tab widget.
        window.recordOpeners = false;
        QVERIFY(showAndWait(&window));
        TextCompareWidget* page = openText(window, file, other);
        window.openFolderCompare(files.path("t"), files.path("r"), true);
        auto* folder = qobject_cast<FolderCompareWidget*>(window.tabWidget->currentWidget());
        QVERIFY(folder);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("after\n");
        f.close();
        ScriptedPrompts prompts;
        // No patch runs here. The file was changed by hand above, and the signal alone must lead
        // from the folder page to the reload.
        emit folder->patchApplied(files.path("t"));
        QCOMPARE(page->leftText(), QStringLiteral("after\n"));
    }

private:
    std::unique_ptr<ThemeAndLanguage> m_zh;
};

VX_GUI_TEST_MAIN(TestMainWindowPatch)
#include "tst_mainwindowpatch.moc"
