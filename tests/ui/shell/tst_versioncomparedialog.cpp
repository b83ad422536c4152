/*
 * Drives the version comparison dialog through its child widgets against real git repositories,
 * and checks its lists, exports, refusals and the life of the export folders. Listings and exports
 * finish in their own time, so the tests fire the refresh timer by hand and then poll until the
 * dialog has settled. GatedRunner holds chosen git runs so that a moment in the middle of the work
 * can be examined. The two repositories are made once and shared, and the export root is shared as
 * well, so leftovers are found by counting its entries before and after.
 */
#include "platform/processrunner.h"
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"
#include "ui/shell/vcsexportfolders.h"
#include "ui/shell/versioncomparedialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>

using namespace vexalo;
using namespace vexalo::test;

namespace {

// The real runner, except that runs whose arguments hold gateOn wait until the test opens the gate.
class GatedRunner : public ProcessRunner {
public:
    // Takes the place of the current runner and remembers it for the destructor. The tests create
    // it before the dialog, so it is destroyed after the dialog and outlives the runs that the
    // dialog starts.
    explicit GatedRunner(const QString& on)
        : gateOn(on)
    {
        m_previous = ProcessRunner::install(this);
    }
    // Opens the gate first, so that a test ending early through a failed check does not leave a
    // run waiting forever.
    ~GatedRunner() override
    {
        open();
        ProcessRunner::install(m_previous);
    }
    // The permits add up and are not given back, so the gate stays open for the next 1000 matching
    // runs and not just for those waiting now.
    void open() { gate.release(1000); }

    // Blocks the calling thread at the gate. The test opens the gate from the GUI thread, so a
    // matching run must come from another thread or nothing could ever open it.
    ProcessResult run(const QString& program, const QStringList& arguments, const QString& folder, int start,
                      int finish) override
    {
        // The arguments are joined with blanks first, so gateOn may be a whole argument or only
        // part of one, such as a path.
        if (arguments.join(QLatin1Char(' ')).contains(gateOn)) {
            // Raised before blocking, so the test can see that a run has reached the gate. It is
            // never lowered and therefore counts arrivals, not the runs still waiting.
            waiting.ref();
            gate.acquire();
        }
        return ProcessRunner::run(program, arguments, folder, start, finish);
    }

    QString gateOn;
    QSemaphore gate;
    QAtomicInt waiting;

private:
    ProcessRunner* m_previous = nullptr;
};

// A failing check in here leaves only this function. The test is marked as failed, but the caller
// carries on with its next step.
void runGit(const QString& folder, const QStringList& arguments)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral("git"), arguments);
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The extra branches are created without being checked out, so all of them point to the first
// commit and main stays current.
void makeRepository(const QString& folder, const QStringList& branches)
{
    QDir().mkpath(folder);
    runGit(folder, {"init", "-q", "-b", "main"});
    runGit(folder, {"config", "user.email", "t@example.org"});
    runGit(folder, {"config", "user.name", "T"});
    writeFile(folder + "/a.txt", "one\n");
    runGit(folder, {"add", "-A"});
    runGit(folder, {"commit", "-q", "-m", "first"});
    for (const QString& b : branches)
        runGit(folder, {"branch", b});
}

QStringList items(QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Hidden entries count too, so a leftover is noticed whatever its name. A folder that does not
// exist counts as 0.
int entriesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size();
}

mode_t modeOf(const QString& path)
{
    // lstat describes a link itself and not its target. The mask keeps only the permission bits,
    // and the value for a failed call cannot equal any of them.
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : mode_t(-1);
}

} // namespace

class TestVersionCompareDialog : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_box;
    QString m_git;
    QString m_other;

    // Plain pointers to widgets the dialog owns, so they are good only while that dialog lives.
    // partsOf fills them by position, so the order here and there must stay the same.
    struct Parts {
        QLineEdit* repository;
        QComboBox* kind;
        QComboBox* left;
        QComboBox* right;
        QLabel* hint;
        QPushButton* compare;
        QPushButton* cancel;
        QPushButton* browse;
        QTimer* refresh;
    };
    // Looks the widgets up by object name, except for the timer, which has none: the first QTimer
    // child found is taken as the refresh timer.
    static Parts partsOf(VersionCompareDialog& d)
    {
        return {d.findChild<QLineEdit*>("repositoryEdit"), d.findChild<QComboBox*>("kindBox"),
                d.findChild<QComboBox*>("leftRevisionBox"), d.findChild<QComboBox*>("rightRevisionBox"),
                d.findChild<QLabel*>("hintLabel"),          d.findChild<QPushButton*>("compareButton"),
                d.findChild<QPushButton*>("cancelButton"),  d.findChild<QPushButton*>("browseButton"),
                d.findChild<QTimer*>()};
    }
    // Types the repository and waits for its lists.
    static void chooseRepository(VersionCompareDialog& d, const QString& folder)
    {
        const Parts p = partsOf(d);
        p.repository->setText(folder);
        // Firing the pause timer by hand starts the listing without waiting out its interval.
        QVERIFY(fireTimer(p.refresh));
        QTRY_VERIFY(!d.isListing());
    }

private slots:
    // Leaves main and v1 on the first commit, feature one commit ahead with c.txt, and an
    // uncommitted edit of a.txt on main, so each kind of revision has content of its own.
    void initTestCase()
    {
        QVERIFY(m_box.isValid());
        m_git = m_box.filePath("repo");
        makeRepository(m_git, {"feature"});
        runGit(m_git, {"tag", "v1"});
        runGit(m_git, {"checkout", "-q", "feature"});
        writeFile(m_git + "/c.txt", "sea\n");
        runGit(m_git, {"add", "-A"});
        runGit(m_git, {"commit", "-q", "-m", "second"});
        runGit(m_git, {"checkout", "-q", "main"});
        writeFile(m_git + "/a.txt", "edited\n");
        m_other = m_box.filePath("other");
        // The branch "solo" exists only here, which lets a test see from the list alone which
        // repository it came from.
        makeRepository(m_other, {"solo"});
    }

    // Runs after each test and each data row. It removes only folders handed to keep(); others
    // must be removed by the test that made them.
    void cleanup() { VcsExportFolders::removeKept(); }

    void layoutAndLists()
    {
        // The texts below are compared as Chinese literals, so the language is fixed before the
        // dialog is built.
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        VersionCompareDialog d;
        QVERIFY(showAndWait(&d));
        const Parts p = partsOf(d);
        QCOMPARE(d.windowTitle(), QStringLiteral("版本库比较（Git / SVN）"));
        QVERIFY(d.minimumWidth() >= 560);
        QCOMPARE(items(p.kind), (QStringList{"自动识别", "Git", "SVN"}));
        QVERIFY(p.left->isEditable() && p.right->isEditable());
        QCOMPARE(p.hint->text(), QStringLiteral("版本可填分支 / 标签 / 提交号，或“工作区”（含未提交修改）。"));
        chooseRepository(d, m_git);
        // The working tree comes first, followed by branches and tags in the order git lists them.
        QCOMPARE(items(p.left), (QStringList{"工作区", "feature", "main", "v1"}));
        QCOMPARE(items(p.right), items(p.left));
        QCOMPARE(p.left->currentText(), QStringLiteral("工作区"));
        QCOMPARE(p.right->currentText(), QStringLiteral("main"));
        // SVN chosen: only the right side offers HEAD; the chosen texts stay.
        p.kind->setCurrentIndex(2);
        QVERIFY(fireTimer(p.refresh));
        QTRY_COMPARE(items(p.right), (QStringList{"工作区", "HEAD"}));
        QCOMPARE(items(p.left), QStringList{"工作区"});
        // "main" is no longer among the items, but the box is editable and must not lose what the
        // user chose when its list is replaced.
        QCOMPARE(p.right->currentText(), QStringLiteral("main"));
    }

    // Typing waits for a pause: no listing per keystroke; a folder that does not exist changes nothing.
    void listingWaitsForAPause()
    {
        VersionCompareDialog d;
        QVERIFY(showAndWait(&d));
        const Parts p = partsOf(d);
        // Types the path one character at a time. Some of the beginnings, such as "/", are folders
        // that exist, and even they must not start a listing before the pause.
        for (int i = 1; i <= m_git.size(); ++i) {
            p.repository->setText(m_git.left(i));
            QVERIFY(p.refresh->isActive());
            QVERIFY(!d.isListing());
        }
        QCOMPARE(p.refresh->interval(), 300);
        p.repository->setText(m_box.filePath("missing"));
        QVERIFY(fireTimer(p.refresh));
        QVERIFY(!d.isListing());
        // No valid folder was ever listed in this dialog, so the box is still as empty as at the
        // start.
        QCOMPARE(p.left->count(), 0);
    }

    // A listing overtaken by a newer one is dropped when it comes.
    void staleListsAreDropped()
    {
        // The gate matches the path of the first repository only; runs for the second one pass
        // straight through.
        GatedRunner runner(m_git);
        VersionCompareDialog d;
        QVERIFY(showAndWait(&d));
        const Parts p = partsOf(d);
        p.repository->setText(m_git);
        QVERIFY(fireTimer(p.refresh));
        // The first listing is now known to be held inside its git run, so the second one is sure
        // to overtake it.
        QTRY_COMPARE(runner.waiting.loadAcquire(), 1);
        p.repository->setText(m_other);
        QVERIFY(fireTimer(p.refresh));
        const QStringList others{VcsTools::workingTreeWord(), "main", "solo"};
        QTRY_COMPARE(items(p.left), others);
        runner.open();
        // The dialog counts as listing until the held run has ended too, so after this wait the
        // late result has arrived and had its chance to do harm.
        QTRY_VERIFY(!d.isListing());
        QCOMPARE(items(p.left), others);
    }

    void compareExportsBothSides()
    {
        VersionCompareDialog d;
        QVERIFY(showAndWait(&d));
        const Parts p = partsOf(d);
        chooseRepository(d, m_git);
        p.left->setCurrentText("v1");
        p.right->setCurrentText(VcsTools::workingTreeWord());
        p.compare->click();
        // The click only starts the export. The dialog accepts itself once both sides are done.
        QTRY_COMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.leftDir(), d.exportFolder() + "/left");
        QCOMPARE(d.rightDir(), d.exportFolder() + "/right");
        QCOMPARE(QFileInfo(d.exportFolder()).path(), VcsExportFolders::root());
        // Exports may hold private sources, so the root and each export folder are open to their
        // owner alone.
        QCOMPARE(modeOf(VcsExportFolders::root()), mode_t(0700));
        QCOMPARE(modeOf(d.exportFolder()), mode_t(0700));
        QFile a(d.leftDir() + "/a.txt");
        QVERIFY(a.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), QByteArray("one\n"));
        QFile edited(d.rightDir() + "/a.txt");
        QVERIFY(edited.open(QIODevice::ReadOnly));
        QCOMPARE(edited.readAll(), QByteArray("edited\n"));
        QVERIFY(!QFileInfo::exists(d.rightDir() + "/.git"));
        QVERIFY(!QFileInfo::exists(d.leftDir() + ".tar"));
        // Accepting the dialog leaves the exported files in place for the caller, who has to
        // remove them.
        VcsExportFolders::remove(d.exportFolder());
        QVERIFY(!QFileInfo::exists(d.exportFolder()));
    }

    // While an export runs the buttons are off and the dialog stays.
    void exportingLocksTheDialog()
    {
        // Matches the export's git archive run but not the runs of the listing, so choosing the
        // repository below still completes.
        GatedRunner runner("archive");
        VersionCompareDialog d;
        QVERIFY(showAndWait(&d));
        const Parts p = partsOf(d);
        chooseRepository(d, m_git);
        p.left->setCurrentText("v1");
        p.right->setCurrentText("feature");
        p.compare->click();
        QTRY_COMPARE(runner.waiting.loadAcquire(), 1);
        QVERIFY(d.isExporting());
        QVERIFY(!p.compare->isEnabled() && !p.cancel->isEnabled() && !p.browse->isEnabled());
        QCOMPARE(p.hint->text(), VersionCompareDialog::tr("正在导出 %1 与 %2 ...").arg("v1", "feature"));
        saveScreenshot(&d, "exporting");
        // Three ways of closing are tried: the direct call, the Escape key and the window's close
        // request. None may hide the dialog while files are still being written.
        d.reject();
        QTest::keyClick(&d, Qt::Key_Escape);
        d.close();
        QVERIFY(d.isVisible());
        runner.open();
        QTRY_COMPARE(d.result(), int(QDialog::Accepted));
        // c.txt exists only on feature, so finding it shows that the right side was exported from
        // the right revision.
        QVERIFY(QFileInfo::exists(d.rightDir() + "/c.txt"));
        QVERIFY(p.compare->isEnabled());
    }

    void aFailedExportLeavesNoFolder()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        VersionCompareDialog d;
        QVERIFY(showAndWait(&d));
        const Parts p = partsOf(d);
        chooseRepository(d, m_git);
        // Counted after the listing and before the click, so a difference at the end can only come
        // from the failed export.
        const int before = entriesIn(VcsExportFolders::root());
        p.left->setCurrentText("main");
        p.right->setCurrentText("no-such-branch");
        ScriptedPrompts prompts;
        // The answer is prepared before the click, because the message appears while the export is
        // being handled and would otherwise wait for a user.
        prompts.answer(d.windowTitle(), "git 执行失败：\n", okButtonText());
        p.compare->click();
        QTRY_COMPARE(prompts.records().size(), 1);
        QVERIFY(prompts.records().first().text.size() > QStringLiteral("git 执行失败：\n").size());
        QVERIFY(d.isVisible());
        // Rejected is also the value a dialog starts with, so this says that it was not accepted,
        // while the visible window shows that it was not closed.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(p.hint->text(), QStringLiteral("导出失败。"));
        QCOMPARE(entriesIn(VcsExportFolders::root()), before);
        QVERIFY(p.compare->isEnabled());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("repository");  // "git", "plain", "" or "missing"
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("warning");
        QTest::newRow("no repository") << "" << "main" << "main" << "请选择有效的仓库目录。";
        QTest::newRow("a missing folder") << "missing" << "main" << "main" << "请选择有效的仓库目录。";
        // A revision of blanks only counts as not filled in.
        QTest::newRow("no right revision") << "git" << "main" << " " << "请填写左右两侧的版本。";
        QTest::newRow("an option") << "git" << "--output=/tmp/x" << "main" << "版本不能以“-”开头：--output=/tmp/x";
        // The plain folder exists but is no repository itself, and the kind is left on automatic,
        // so detection has nothing to go by.
        QTest::newRow("unknown kind") << "plain" << "工作区" << "工作区" << "无法识别仓库类型（未找到 .git / .svn），请手动选择类型。";
    }
    void refusals()
    {
        QFETCH(QString, repository);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, warning);
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        VersionCompareDialog d;
        QVERIFY(showAndWait(&d));
        const Parts p = partsOf(d);
        if (repository == "git")
            chooseRepository(d, m_git);
        else if (repository == "plain")
            chooseRepository(d, m_box.path());
        else if (repository == "missing")
            p.repository->setText(m_box.filePath("missing"));
        // Set after the repository, because the first listing puts its own defaults into both
        // boxes.
        p.left->setCurrentText(left);
        p.right->setCurrentText(right);
        const int before = entriesIn(VcsExportFolders::root());
        ScriptedPrompts prompts;
        prompts.answer(d.windowTitle(), warning, okButtonText());
        p.compare->click();
        // Compared at once and without polling: a refusal comes within the click, before any work
        // is started.
        QCOMPARE(prompts.records().size(), 1);
        QCOMPARE(prompts.records().first().text, warning);
        QVERIFY(!d.isExporting());
        QCOMPARE(entriesIn(VcsExportFolders::root()), before);
    }

    void browsing()
    {
        ThemeAndLanguage zh(currentTheme(), "zh_CN");
        VersionCompareDialog d;
        QVERIFY(showAndWait(&d));
        const Parts p = partsOf(d);
        ScriptedPrompts prompts;
        prompts.answerFiles("选择仓库目录", {m_other});
        p.browse->click();
        QCOMPARE(p.repository->text(), QDir::toNativeSeparators(m_other));
        // Browsing takes the same way as typing: it sets the text and leaves the listing to the
        // pause timer.
        QVERIFY(p.refresh->isActive());
    }

    // Exports older than a day go; newer ones and what is not an export stay.
    void staleExports()
    {
        QString error;
        const QString old = VcsExportFolders::create(&error);
        const QString fresh = VcsExportFolders::create(&error);
        QVERIFY(!old.isEmpty() && !fresh.isEmpty());
        // A link inside an old export is removed, not followed.
        writeFile(m_box.filePath("outside/keep.txt"), "keep");
        // create() has already made the "left" subfolder; without it the link could not be placed
        // there.
        QVERIFY(QFile::link(m_box.filePath("outside"), old + "/left/link"));
        struct timespec times[2];
        // Two days back, 172800 seconds, is clearly past the limit of one day. The times are set
        // after the link is in place, so preparing the folder cannot make it look new again.
        times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - 2 * 24 * 3600;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(old).constData(), times, 0), 0);
        VcsExportFolders::removeStale();
        QVERIFY(!QFileInfo::exists(old));
        QVERIFY(QFileInfo::exists(fresh + "/left"));
        QVERIFY(QFileInfo::exists(m_box.filePath("outside/keep.txt")));
        // Only folders directly in the export root are ever removed.
        VcsExportFolders::remove(m_box.filePath("outside"));
        QVERIFY(QFileInfo::exists(m_box.filePath("outside/keep.txt")));
        VcsExportFolders::keep(fresh);
        // The folder is only moments old, so it goes because it was handed to keep() and not
        // because of its age.
        VcsExportFolders::removeKept();
        QVERIFY(!QFileInfo::exists(fresh));
    }

    void screenshotFilled()
    {
        VersionCompareDialog d;
        QVERIFY(showAndWait(&d));
        const Parts p = partsOf(d);
        chooseRepository(d, m_git);
        p.left->setCurrentText("v1");
        saveScreenshot(&d, "filled");
    }
};

VX_GUI_TEST_MAIN(TestVersionCompareDialog)
#include "tst_versioncomparedialog.moc"
