/*
 * Drives a folder comparison tab through exporting and applying patches, and checks the result by
 * the files on disk, the recorded prompts, the status text and the patchApplied signal. Each test
 * builds small left and right trees in a temporary directory of its own and opens a tab on them.
 * It then queues the answers to the coming dialogs in a ScriptedPrompts object, since the command
 * runs through its dialogs before it returns. Exported patches are judged by outside tools where
 * the format allows it; binary ones go back through the tab itself.
 */
#include "tests/core/comparefixture.h"
#include "tests/ui/folder/filecommandtab.h"
#include "tests/ui/folder/filecommandtestutil.h"
#include "tests/ui/support/scriptedprompts.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace vexalo;
using filetest::manifest;
using filetest::run;
using namespace filetab;
using vexalo::test::PromptKind;
using vexalo::test::ScriptedPrompts;
using vexalo::test::TestTheme;
using vexalo::test::ThemeAndLanguage;

namespace {

// Entries are path=content joined by '|', and the two characters backslash and n in the content
// become a line feed when the tree is built. gone.txt exists on this side only, so a full export
// has to delete it.
const char* kLeft = "a.txt=one\\ntwo\\nthree\\n|sub/b.txt=alpha\\nbeta\\n|gone.txt=old\\n|with space.txt=x\\n|same.txt=s\\n";
// Against kLeft this holds a change inside a file, an appended last line without a line feed, an
// added file, a changed file with a space in its name, and one identical file. Each is a separate
// case for the patch format.
const char* kRight = "a.txt=one\\n2\\nthree\\nfour\\n|sub/b.txt=alpha\\nbeta\\ngamma|new.txt=fresh\\n|with space.txt=y\\n|same.txt=s\\n";

QString ok()
{
    return vexalo::test::okButtonText();
}

// The destination must not exist yet: cp would otherwise put the copy inside it as a subfolder,
// and the patch would be applied one level too high.
bool copyTree(const QString& from, const QString& to)
{
    return run("cp", {"-a", from, to}) == 0;
}

// A file that cannot be opened yields a marker, so that it is not mistaken for an empty file in a
// comparison.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The message prompt of a title among the records.
const vexalo::test::PromptRecord* messageOf(const ScriptedPrompts& prompts, const QString& title)
{
    // Returns the first match in the order of the records, or null when no message with that title
    // came up.
    for (const auto& r : prompts.records()) {
        if (r.kind == PromptKind::Message && r.title == title)
            return &r;
    }
    return nullptr;
}

} // namespace

// The slots share no members, so they can run singly and in any order. A slot whose name ends in
// _data supplies the rows for the slot it is named after.
class TestFolderPatchCommands : public QObject {
    Q_OBJECT

private slots:
    // Everything exported (nothing selected): GNU patch and git apply take it on a copy of the
    // left, which then equals the right.
    void exportEverythingRoundTrip()
    {
        // Prompt titles and texts are compared in Chinese below, so the language is set before the
        // tab is made. Being declared first, the object is also destroyed after the tab.
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R"), out = dir.filePath("all.patch");
        QVERIFY(fixture::buildTree(L, kLeft));
        QVERIFY(fixture::buildTree(R, kRight));
        auto w = open(L, R);
        QVERIFY(w);
        treeOf(*w)->clearSelection();
        ScriptedPrompts prompts;
        prompts.answerFiles("导出补丁", {out});
        prompts.answer("导出补丁", "补丁已保存：\n" + out, ok());
        w->exportPatchToFile();
        // The first record is the file dialog, so this is the name it proposes: vexalo.patch in
        // the left folder.
        QCOMPARE(prompts.records().first().directory, L + "/vexalo.patch");
        QCOMPARE(prompts.records().first().filter, QStringLiteral("补丁文件 (*.patch *.diff);;所有文件 (*)"));
        QCOMPARE(messageOf(prompts, "导出补丁")->text, "补丁已保存：\n" + out);
        QCOMPARE(statusOf(*w), "已导出补丁：" + out);

        const QString gnu = dir.filePath("gnu"), viaGit = dir.filePath("git");
        QVERIFY(copyTree(L, gnu));
        QVERIFY(copyTree(L, viaGit));
        QByteArray log;
        // -p1 strips the leading a/ and b/ from the paths in the patch, so they resolve directly
        // inside the copied tree.
        QCOMPARE(run("patch", {"-p1", "-d", gnu, "-i", out}, &log), 0);
        QVERIFY2(filetest::sameByDiff(gnu, R), log.constData());
        // --check tests the patch without writing, so a refusal here is told apart from a failure
        // during the real run on the next line. Git runs inside the copy because it resolves paths
        // from its working directory.
        QCOMPARE(run("git", {"apply", "--check", out}, &log, viaGit), 0);
        QCOMPARE(run("git", {"apply", out}, &log, viaGit), 0);
        QVERIFY2(filetest::sameByDiff(viaGit, R), log.constData());
    }

    // A selected row that exists on the right only is exported by its right path; the rest stays out.
    void exportSelection()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R"), out = dir.filePath("sel.patch");
        QVERIFY(fixture::buildTree(L, kLeft));
        QVERIFY(fixture::buildTree(R, kRight));
        auto w = open(L, R);
        QVERIFY(w);
        // One row is a file, the other a folder; the folder stands for what lies below it, which
        // is why sub/b.txt is expected in the patch.
        QVERIFY(select(*w, {"new.txt", "sub"}));
        ScriptedPrompts prompts;
        prompts.answerFiles("导出补丁", {out});
        prompts.answer("导出补丁", "补丁已保存", ok());
        w->exportPatchToFile();
        const QByteArray patch = readAll(out);
        QVERIFY(patch.contains("+++ b/new.txt"));
        QVERIFY(patch.contains("+++ b/sub/b.txt"));
        QVERIFY(!patch.contains("a.txt"));
        QVERIFY(!patch.contains("gone.txt"));
    }

    // The patch file is left out of an export that would contain it: a second export into the
    // left tree does not describe the first.
    void patchFileLeftOut()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R"), out = L + "/vexalo.patch";
        QVERIFY(fixture::buildTree(L, kLeft));
        QVERIFY(fixture::buildTree(R, kRight));
        auto w = open(L, R);
        QVERIFY(w);
        // The first pass writes the patch into the left tree and compares again, so the second
        // pass exports while that file is itself a left-only difference. Both passes write to the
        // same path, so the content read after the loop is the second export.
        for (int i = 0; i < 2; ++i) {
            ScriptedPrompts prompts;
            prompts.answerFiles("导出补丁", {out});
            prompts.answer("导出补丁", "补丁已保存", ok());
            w->exportPatchToFile();
            QVERIFY(settle(*w));
            if (i == 1) {  // the first export now lies in the tree and in the shown comparison
                QVERIFY(modelOf(*w)->findNodeByPath("vexalo.patch"));
            }
            w->startCompare();
            QVERIFY(settle(*w));
        }
        const QByteArray patch = readAll(out);
        QVERIFY(!patch.contains("vexalo.patch"));
        const QString gnu = dir.filePath("gnu");
        QVERIFY(copyTree(L, gnu));
        QCOMPARE(run("patch", {"-p1", "-d", gnu, "-i", out}), 0);
        // The copy was taken from the left tree with the patch file in it. The right tree has no
        // such file, so it has to go before the two can be equal.
        QVERIFY(QFile::remove(gnu + "/vexalo.patch"));
        QVERIFY(filetest::sameByDiff(gnu, R));
    }

    // Files left out of the patch: at most twelve names, then a line with "…".
    void skippedFiles_data()
    {
        // The two rows sit on either side of the limit: 12 names are listed in full, while 13 give
        // 12 names and the closing "…".
        QTest::addColumn<int>("count");
        QTest::newRow("twelve") << 12;
        QTest::newRow("thirteen") << 13;
    }
    void skippedFiles()
    {
        QFETCH(int, count);
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R"), out = dir.filePath("p.patch");
        QVERIFY(fixture::buildTree(L, "a.txt=1\\n"));
        QVERIFY(fixture::buildTree(R, "a.txt=2\\n"));
        // The line feed in the name is what keeps these files out of the patch. The number is
        // padded to two digits, so i = 7 gives "bad", a line feed and "07.txt".
        for (int i = 0; i < count; ++i)
            filetest::writeFile(L + QStringLiteral("/bad\n%1.txt").arg(i, 2, 10, QLatin1Char('0')), "x");
        auto w = open(L, R);
        QVERIFY(w);
        treeOf(*w)->clearSelection();
        ScriptedPrompts prompts;
        prompts.answerFiles("导出补丁", {out});
        prompts.answer("导出补丁", "补丁已保存", ok());
        w->exportPatchToFile();
        const QString text = messageOf(prompts, "导出补丁")->text;
        QVERIFY(text.contains(QStringLiteral("以下文件未能写入补丁（共 %1 个）：").arg(count)));
        QCOMPARE(text.endsWith(QStringLiteral("\n\u2026")), count > 12);
        // Each listed name contains "bad" and a line feed once, so this counts the names shown.
        // The total in the line checked above still says 13 in the second row.
        QCOMPARE(text.count("bad\n"), 12);
        QVERIFY(readAll(out).contains("+++ b/a.txt"));
    }

    // A binary file through our own application, checked with cmp; the tab reports, says which
    // folder was patched and compares again.
    void applyBinary()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R"), out = dir.filePath("bin.patch"),
                      target = dir.filePath("T");
        QVERIFY(fixture::buildTree(L, "t.txt=a\\n"));
        QVERIFY(fixture::buildTree(R, "t.txt=b\\n"));
        // Different lengths make the patch change the size as well as the bytes. Both steps, 5 and
        // 7, are odd, so each pattern runs through all 256 byte values before it repeats, zero
        // bytes and line feeds included: left[0] and right[219] are both 0.
        QByteArray left(3000, '\0'), right(3100, '\0');
        for (int i = 0; i < right.size(); ++i) {
            right[i] = char(i * 7 + 3);
            if (i < left.size())
                left[i] = char(i * 5);
        }
        filetest::writeFile(L + "/data.bin", left);
        filetest::writeFile(R + "/data.bin", right);
        auto w = open(L, R);
        QVERIFY(w);
        treeOf(*w)->clearSelection();
        // The patch goes to a third folder, so the tab's own left and right stay different and the
        // target can be checked against the right.
        QVERIFY(copyTree(L, target));
        // Both spies are made after the tab has opened, so the single compareFinished expected at
        // the end belongs to the comparison that follows the patch.
        QSignalSpy applied(w.get(), &FolderCompareWidget::patchApplied);
        QSignalSpy compared(w.get(), &FolderCompareWidget::compareFinished);
        ScriptedPrompts prompts;
        prompts.answerFiles("导出补丁", {out});
        prompts.answer("导出补丁", "补丁已保存", ok());
        prompts.answerFiles("选择补丁文件", {out}, R);
        prompts.answerFiles("选择要更新的目标目录", {target}, R);
        // The two updates are t.txt, as a text change, and data.bin.
        prompts.answer("应用补丁", "已更新: 2    新增: 0    删除: 0    失败: 0", ok());
        w->exportPatchToFile();
        QVERIFY(readAll(out).contains("vexalo-binary-base64"));
        w->applyPatchFromFile();
        QCOMPARE(messageOf(prompts, "应用补丁")->icon, PromptIcon::Information);
        QCOMPARE(run("cmp", {target + "/data.bin", R + "/data.bin"}), 0);
        QVERIFY(filetest::sameByDiff(target, R));
        QCOMPARE(applied.count(), 1);
        QCOMPARE(applied.first().first().toString(), target);
        // Has to be read before settle(): the text belongs to a comparison that has started and
        // not yet ended.
        QCOMPARE(statusOf(*w), "正在对比...");  // the tab's own folders compared again
        QVERIFY(settle(*w));
        QCOMPARE(compared.count(), 1);
    }

    // A failure in an applied patch: the Warning icon and the message; the rest is applied.
    void applyWithAFailure()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R"), target = dir.filePath("T"),
                      patchFile = dir.filePath("p.diff");
        QVERIFY(fixture::buildTree(L, "a=1"));
        QVERIFY(fixture::buildTree(R, "a=2"));
        QVERIFY(fixture::buildTree(target, "ok.txt=one\\n|bad.txt=something else\\n"));
        // The first hunk fits ok.txt. The second wants to replace "expected", but bad.txt holds
        // "something else", so it has to fail and leave that file as it was.
        filetest::writeFile(patchFile, "diff --git a/ok.txt b/ok.txt\n--- a/ok.txt\n+++ b/ok.txt\n@@ -1 +1 @@\n-one\n+ONE\n"
                                       "diff --git a/bad.txt b/bad.txt\n--- a/bad.txt\n+++ b/bad.txt\n@@ -1 +1 @@\n-expected\n+new\n");
        auto w = open(L, R);
        QVERIFY(w);
        QSignalSpy applied(w.get(), &FolderCompareWidget::patchApplied);
        ScriptedPrompts prompts;
        prompts.answerFiles("选择补丁文件", {patchFile});
        prompts.answerFiles("选择要更新的目标目录", {target});
        prompts.answer("应用补丁", "失败: 1", ok());
        w->applyPatchFromFile();
        const auto* box = messageOf(prompts, "应用补丁");
        QCOMPARE(box->icon, PromptIcon::Warning);
        // The counts come first, then an empty line, then the details that name the failed file.
        QVERIFY(box->text.startsWith("已更新: 1    新增: 0    删除: 0    失败: 1\n\n"));
        QVERIFY(box->text.contains("bad.txt"));
        QCOMPARE(readAll(target + "/ok.txt"), QByteArray("ONE\n"));
        QCOMPARE(readAll(target + "/bad.txt"), QByteArray("something else\n"));
        // The signal is sent once for the whole patch, even though one of its files failed.
        QCOMPARE(applied.count(), 1);
        QVERIFY(settle(*w));
    }

    // A patch naming "../x" writes nothing outside the folder it is applied to.
    void applyStaysInsideItsTarget()
    {
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R"), target = dir.filePath("T"),
                      patchFile = dir.filePath("evil.diff");
        QVERIFY(fixture::buildTree(L, "a=1"));
        QVERIFY(fixture::buildTree(R, "a=2"));
        QVERIFY(fixture::buildTree(target, "in.txt=1\\n"));
        // With the b/ prefix stripped the first path is "../x", which from T would land beside it
        // in the temporary directory. The second file is an ordinary change that must still go
        // through.
        filetest::writeFile(patchFile, "diff --git a/../x b/../x\nnew file mode 100644\n--- /dev/null\n+++ b/../x\n"
                                       "@@ -0,0 +1 @@\n+evil\n"
                                       "diff --git a/in.txt b/in.txt\n--- a/in.txt\n+++ b/in.txt\n@@ -1 +1 @@\n-1\n+2\n");
        auto w = open(L, R);
        QVERIFY(w);
        // Covers the whole temporary directory and not just the target, so a file written beside T
        // would show up as an extra entry.
        const auto before = manifest(dir.path());
        QSignalSpy applied(w.get(), &FolderCompareWidget::patchApplied);
        ScriptedPrompts prompts;
        prompts.answerFiles("选择补丁文件", {patchFile});
        prompts.answerFiles("选择要更新的目标目录", {target});
        prompts.answer("应用补丁", "跳过非法路径", ok());
        w->applyPatchFromFile();
        auto after = manifest(dir.path());
        // Keys are relative to the folder listed, so T/in.txt and in.txt are the same file. take()
        // also removes the entry from after; once expected loses it too, the two lists must agree
        // in everything else.
        QCOMPARE(after.take("T/in.txt"), manifest(target).value("in.txt"));
        auto expected = before;
        expected.remove("T/in.txt");
        QCOMPARE(after, expected);
        QCOMPARE(readAll(target + "/in.txt"), QByteArray("2\n"));
        QCOMPARE(applied.count(), 1);
        QCOMPARE(applied.first().first().toString(), target);
        QVERIFY(settle(*w));
    }

    // Refusals and cancelled dialogs: nothing written, nothing applied, no comparison.
    void refusedAndCancelled_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::newRow("export without a right folder") << "oneSide";
        QTest::newRow("export cancelled") << "exportCancelled";
        QTest::newRow("no difference selected") << "sameOnly";
        QTest::newRow("patch file cancelled") << "patchCancelled";
        QTest::newRow("target cancelled") << "targetCancelled";
        QTest::newRow("empty patch") << "emptyPatch";
    }
    void refusedAndCancelled()
    {
        QFETCH(QString, scene);
        ThemeAndLanguage tl(TestTheme::Light, "zh_CN");
        QTemporaryDir dir;
        const QString L = dir.filePath("L"), R = dir.filePath("R"), out = dir.filePath("o.patch"),
                      empty = dir.filePath("empty.patch");
        QVERIFY(fixture::buildTree(L, "same.txt=s|d.txt=1"));
        QVERIFY(fixture::buildTree(R, "same.txt=s|d.txt=2"));
        filetest::writeFile(empty, "");
        std::unique_ptr<FolderCompareWidget> w;
        if (scene == "oneSide") {
            // Built directly with an empty right path, because the scene needs a tab with one
            // folder missing.
            w = std::make_unique<FolderCompareWidget>(L, QString());
            QVERIFY(vexalo::test::showAndWait(w.get()));
        } else {
            w = open(L, R);
            QVERIFY(w);
        }
        // Taken after the trees and the empty patch are in place, so any later difference was made
        // by the command under test.
        const auto before = manifest(dir.path());
        QSignalSpy applied(w.get(), &FolderCompareWidget::patchApplied);
        ScriptedPrompts prompts;
        if (scene == "oneSide") {
            // No file dialog is scripted here: the refusal comes before a file name is asked for.
            prompts.answer("导出补丁", "请先打开左右两个目录。", ok());
            w->exportPatchToFile();
        } else if (scene == "exportCancelled") {
            prompts.cancel("导出补丁");
            w->exportPatchToFile();
        } else if (scene == "sameOnly") {
            // Here the file name is asked for first and the refusal follows. The manifest check
            // below also proves that no empty o.patch is left behind.
            QVERIFY(select(*w, {"same.txt"}));
            prompts.answerFiles("导出补丁", {out});
            prompts.answer("导出补丁", "选中的内容没有可导出的文本差异。", ok());
            w->exportPatchToFile();
        } else if (scene == "patchCancelled") {
            prompts.cancel("选择补丁文件");
            w->applyPatchFromFile();
        } else if (scene == "targetCancelled") {
            // The chosen patch is empty, yet no message about that is scripted: the target is
            // asked for first, and cancelling there ends the command.
            prompts.answerFiles("选择补丁文件", {empty});
            prompts.cancel("选择要更新的目标目录");
            w->applyPatchFromFile();
        } else {
            prompts.answerFiles("选择补丁文件", {empty});
            prompts.answerFiles("选择要更新的目标目录", {L});
            prompts.answer("应用补丁", "补丁文件为空或无法读取。", ok());
            w->applyPatchFromFile();
            QCOMPARE(messageOf(prompts, "应用补丁")->icon, PromptIcon::Warning);
        }
        QCOMPARE(manifest(dir.path()), before);
        QCOMPARE(applied.count(), 0);
        // An idle tab shows that no new comparison was started.
        QVERIFY(!w->isBusy());
    }
};

VX_GUI_TEST_MAIN(TestFolderPatchCommands)
#include "tst_folderpatchcommands.moc"
