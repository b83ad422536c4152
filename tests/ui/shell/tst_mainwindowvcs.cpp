/*
 * Runs the main window's shell-extension registration, Tortoise integration and version comparison
 * from the action down to its effect on disk or on the open tabs. Message boxes are mostly
 * answered by a queue in ScriptedPrompts, commands are captured by RecordingRunner, and the viewer
 * programs are files laid out by TortoiseFixture. Where a real dialog has to appear, whenModal
 * must be armed before the call that opens it, because that call blocks until the dialog closes.
 * The steps inside one test build on each other's files, so their order matters.
 */
#include "tests/platform/recordingrunner.h"
#include "tests/platform/tortoisefixture.h"

#include "platform/elevatedlauncher.h"
#include "platform/shellextension.h"
#include "platform/tortoisefiles.h"
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"
#include "ui/folder/foldercomparewidget.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/vcsexportfolders.h"
#include "ui/shell/versioncomparedialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// The window with its folder opener recorded; the page it opens is a real folder page.
class RecordingWindow : public MainWindow {
public:
    // One "left|right|new" or "left|right|reuse" string per call, which
    // versionCompareOpensAFolderTab splits again at the bars.
    QStringList opened;
    // A QPointer, because the page can be deleted while the window lives; it then reads as null
    // instead of dangling.
    QPointer<FolderCompareWidget> page;

    // Replaces the base implementation without calling it, so the arguments arrive here unchanged
    // and each call adds a tab, whatever forceNew says.
    void openFolderCompare(const QString& left, const QString& right, bool forceNew) override
    {
        opened << left + "|" + right + "|" + (forceNew ? "new" : "reuse");
        page = new FolderCompareWidget(left, right, this);
        tabWidget->setCurrentIndex(tabWidget->addTab(page, "folder"));
    }
    QStringList log() const { return eventLog; }
};

// Runs step on the modal window as soon as one of type T shows.
template <typename T>
void whenModal(std::function<void(T*)> step)
{
    // The timer fires inside the nested event loop of the modal dialog, which is how step gets to
    // run while the caller is still blocked in its own call.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, step] {
        if (T* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before step runs: step may spin the event loop itself, and another tick
            // would then run it a second time. Deletion is deferred because this code is still
            // inside the timer's own signal.
            poll->stop();
            poll->deleteLater();
            step(w);
        }
    });
    poll->start();
}

// Looked up at each call, so the text follows the language in force at that moment and equals the
// label on the button.
QString yes()
{
    return QCoreApplication::translate("vexalo::Prompts", "是");
}
QString no()
{
    return QCoreApplication::translate("vexalo::Prompts", "否");
}

} // namespace

class TestMainWindowVcs : public QObject {
    Q_OBJECT
private slots:
    void registerAsksBeforeRestartingExplorer_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("no restart") << false;
        QTest::newRow("restart") << true;
    }
    // Registration issues one command and then asks. No leaves it at that one call; Yes adds three
    // more, the first of which ends explorer.exe.
    void registerAsksBeforeRestartingExplorer()
    {
        QFETCH(bool, restart);
        // The language is pinned because the prompts below are matched by their Chinese text.
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        TortoiseFixture fx;
        // The library file has to exist, or registration stops at the "not found" message that
        // registrationFailures checks.
        TortoiseFixture::write(shellExtensionDllPath(), "so");
        RecordingWindow w;
        QVERIFY(showAndWait(&w));
        RecordingRunner runner;
        ScriptedPrompts prompts;
        // The scripted text is only a part of the question: the full text starts with the success
        // message checked below.
        prompts.answer("右键菜单", "是否现在重启资源管理器？", restart ? yes() : no());
        w.registerShellExtension();
        QCOMPARE(prompts.records().size(), 1);
        const PromptRecord question = prompts.records().first();
        QVERIFY(question.text.startsWith("已注册到Windows 资源管理器。\n\n在资源管理器中："));
        QVERIFY(question.text.contains("Shift+F10"));
        // Restarting closes every Explorer window: Return answers No.
        QCOMPARE(question.buttons.value(question.defaultButton), no());
        QCOMPARE(runner.calls().first().arguments, (QStringList{"/s", shellExtensionDllPath()}));
        if (restart) {
            // value(1) yields an empty call when there is no second one, so a missing command
            // fails the comparison instead of reading out of range.
            QCOMPARE(runner.calls().value(1).arguments, (QStringList{"/f", "/im", "explorer.exe"}));
            // The first two calls are there on return; the rest may arrive through the event loop,
            // so this waits for a total of four.
            QTRY_COMPARE(runner.calls().size(), 4);
            QCOMPARE(runner.calls().at(2).arguments.value(1), QStringLiteral("imagename eq explorer.exe"));
        } else {
            QCOMPARE(runner.calls().size(), 1);
        }
    }

    // Walks through a missing library, a command that cannot start and a successful
    // unregistration. The inner braces end each prompt script before the next one begins.
    void registrationFailures()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        TortoiseFixture fx;
        RecordingWindow w;
        QVERIFY(showAndWait(&w));
        {
            ScriptedPrompts prompts;
            prompts.answer("右键菜单", "未找到 VexaloShellExt64.so。", okButtonText());
            w.registerShellExtension();
        }
        TortoiseFixture::write(shellExtensionDllPath(), "so");
        {
            // No regsvr32 here: the real runner starts nothing.
            ScriptedPrompts prompts;
            prompts.answer("右键菜单", "regsvr32 执行失败（返回码 -2）。", okButtonText());
            prompts.answer("右键菜单", "regsvr32 执行失败（返回码 -2）。", okButtonText());
            w.registerShellExtension();
            w.unregisterShellExtension();
        }
        // From here the recorder takes the place of the real runner, so the same unregistration
        // that failed above now succeeds.
        RecordingRunner runner;
        ScriptedPrompts prompts;
        prompts.answer("右键菜单", "已取消注册。", okButtonText());
        w.unregisterShellExtension();
        QCOMPARE(runner.calls().first().arguments, (QStringList{"/u", "/s", shellExtensionDllPath()}));
    }

    // One full cycle on the same files: nothing installed, refused, replaced, restored, and
    // finally a restore that has no backup to use.
    void integrateAndRestore()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        TortoiseFixture fx;
        RecordingWindow w;
        QVERIFY(showAndWait(&w));
        {
            ScriptedPrompts prompts;
            prompts.answer("Tortoise 集成", "未检测到 TortoiseSVN 或 TortoiseGit 安装。\n\n请确认已安装后重试。", okButtonText());
            w.integrateTortoise();
            prompts.answer("Tortoise 集成", "未检测到 TortoiseSVN 或 TortoiseGit 安装。", okButtonText());
            w.restoreTortoise();
        }
        // Installed only now, since the block above needs a machine without either program.
        fx.installShim();
        fx.installViewers();
        const QString merge = fx.svnBin() + "/TortoiseMerge.exe";
        {
            ScriptedPrompts prompts;
            prompts.answer("Tortoise 集成", fx.svnBin() + "\n" + fx.gitBin(), no());
            w.integrateTortoise();
            // Yes is the default here, unlike the Explorer restart question; answering No must
            // leave the viewer's bytes as they were.
            QCOMPARE(prompts.records().first().buttons.value(prompts.records().first().defaultButton), yes());
            QCOMPARE(TortoiseFixture::read(merge), TortoiseFixture::viewerBytes("TortoiseMerge.exe"));
        }
        {
            ScriptedPrompts prompts;
            prompts.answer("Tortoise 集成", "将备份并替换以下目录中的", yes());
            prompts.answer("Tortoise 集成", "已完成自动备份和替换：\n\n已替换：" + merge, okButtonText());
            w.integrateTortoise();
            // Equal hashes show that the viewer now has the content of the shim.
            QCOMPARE(TortoiseFixture::hash(merge), TortoiseFixture::hash(fx.shim()));
        }
        {
            ScriptedPrompts prompts;
            prompts.answer("Tortoise 集成", "将从 *.orig.exe 备份恢复以下目录中的 Tortoise 比较程序：\n\n" + fx.svnBin(), yes());
            prompts.answer("Tortoise 集成", "恢复完成：\n\n已恢复：" + merge, okButtonText());
            w.restoreTortoise();
            QCOMPARE(TortoiseFixture::read(merge), TortoiseFixture::viewerBytes("TortoiseMerge.exe"));
        }
        // A failure shows every error line.
        QFile::remove(backupPathFor(merge));
        // The restore above brought the original back, so the shim is written over it again: a
        // replaced program whose backup is gone.
        TortoiseFixture::write(merge, TortoiseFixture::read(fx.shim()));
        ScriptedPrompts prompts;
        prompts.answer("Tortoise 集成", "将从", yes());
        prompts.answer("Tortoise 集成", "恢复失败：\n\n找不到备份，无法恢复：" + merge, okButtonText());
        w.restoreTortoise();
    }

    // The question as the user sees it (a real box), for the screenshots; Esc answers No.
    void tortoiseQuestionLooks()
    {
        TortoiseFixture fx;
        fx.installShim();
        fx.installViewers();
        RecordingWindow w;
        QVERIFY(showAndWait(&w));
        bool seen = false;
        whenModal<QMessageBox>([&seen](QMessageBox* box) {
            seen = true;
            saveScreenshot(box, "tortoise-question");
            QTest::keyClick(box, Qt::Key_Escape);
        });
        w.integrateTortoise();
        // Without this check the test would also pass if no box had appeared, since the viewer is
        // untouched in that case too.
        QVERIFY(seen);
        QCOMPARE(TortoiseFixture::read(fx.svnBin() + "/TortoiseMerge.exe"), TortoiseFixture::viewerBytes("TortoiseMerge.exe"));
    }

    void versionCompareOpensAFolderTab()
    {
        QTemporaryDir repo;
        // The branch name and the identity are set for this repository, so neither the branch
        // lookup nor the commit depends on the machine's git configuration.
        for (const QStringList& args : {QStringList{"init", "-q", "-b", "main"}, {"config", "user.email", "t@example.org"},
                                        {"config", "user.name", "T"}}) {
            QProcess p;
            p.setWorkingDirectory(repo.path());
            p.start("git", args);
            QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        }
        TortoiseFixture::write(repo.filePath("a.txt"), "a\n");
        for (const QStringList& args : {QStringList{"add", "-A"}, {"commit", "-q", "-m", "one"}}) {
            QProcess p;
            p.setWorkingDirectory(repo.path());
            p.start("git", args);
            QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        }
        // Left uncommitted. The committed text has 2 bytes and this one 10, so the two sides
        // differ in size as well as content.
        TortoiseFixture::write(repo.filePath("a.txt"), "b, longer\n");

        RecordingWindow w;
        QVERIFY(showAndWait(&w));
        // Cancelled: nothing opens.
        whenModal<VersionCompareDialog>([](VersionCompareDialog* d) { d->findChild<QPushButton*>("cancelButton")->click(); });
        w.onVersionCompare();
        QVERIFY(w.opened.isEmpty());

        QString left;
        whenModal<VersionCompareDialog>([&](VersionCompareDialog* d) {
            d->findChild<QLineEdit*>("repositoryEdit")->setText(repo.path());
            d->findChild<QComboBox*>("leftRevisionBox")->setCurrentText("main");
            d->findChild<QComboBox*>("rightRevisionBox")->setCurrentText(VcsTools::workingTreeWord());
            d->findChild<QPushButton*>("compareButton")->click();
        });
        w.onVersionCompare();
        QCOMPARE(w.opened.size(), 1);
        const QStringList parts = w.opened.first().split('|');
        QCOMPARE(parts.value(2), QStringLiteral("new"));
        // Both sides share one parent, as in root/x/left and root/x/right, and that parent lies
        // directly below the export root.
        const QString folder = QFileInfo(parts.value(0)).path();
        QCOMPARE(parts.value(0), folder + "/left");
        QCOMPARE(parts.value(1), folder + "/right");
        QCOMPARE(QFileInfo(folder).path(), VcsExportFolders::root());
        QVERIFY(w.log().last().endsWith(MainWindow::tr("版本库比较: %1 ↔ %2").arg(parts.value(0), parts.value(1))));
        // The comparison starts by itself; the export goes with its tab.
        QVERIFY(w.page);
        // The content comparison tells the edited file from the committed one.
        auto statusOfA = [&w] {
            for (const CompareResult& child : w.page->result().children) {
                if (child.left.fileName == QLatin1String("a.txt"))
                    return int(child.status);
            }
            // No entry for a.txt yet, as while the comparison is still running; the wait below
            // then simply tries again.
            return -1;
        };
        QTRY_COMPARE_WITH_TIMEOUT(statusOfA(), int(Different), 20000);
        // Stands in for closing the tab. The export folder may be removed a little later, hence
        // the wait.
        delete w.page.data();
        QTRY_VERIFY(!QFileInfo::exists(folder));
    }
};

VX_GUI_TEST_MAIN(TestMainWindowVcs)
#include "tst_mainwindowvcs.moc"
