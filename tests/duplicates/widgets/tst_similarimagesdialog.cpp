/*
 * Drives the similar-images dialog as a user would: it fills in fields, clicks, presses Return or
 * drops URLs, then reads the labels, the result list and the preview. Where a test must fix the
 * results or the timing, it injects its own scan function through setEngineForTest; realScans
 * keeps the dialog's own. Scans run on a pool thread, so a test has to wait for the dialog to
 * finish before it reads results. Each test creates its dialog with shownDialog, and cleanup
 * destroys it and waits for the global pool before the next test or data row.
 */
#include "duplicates/widgets/duplicateimagepairpreview.h"
#include "duplicates/widgets/similarimagesdialog.h"
#include "tests/duplicates/widgets/windowdrop.h"
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <memory>
#include <new>

using namespace vexalo;
using namespace vexalo::dupdetect;
using namespace vexalo::test;

namespace {

// Passed to ScriptedPrompts as the title of the dialog's message boxes.
const QString kNote = QStringLiteral("提示");

// The path is built on the source directory macro, so the images are found whatever the working
// directory is.
QString fixtureImage(const char* name)
{
    return QStringLiteral(VEXALO_SOURCE_DIR "/tests/duplicates/data/images/base/") + QLatin1String(name);
}

// Copies a committed image into dir under name; returns its path.
QString copyImage(FixtureFolder& dir, const char* fixture, const QString& name)
{
    const QString path = dir.path(name);
    // The name may contain folders, such as "sub/b.png", and QFile::copy does not create them. It
    // also refuses to overwrite, so a name can be used only once in a folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!QFile::copy(fixtureImage(fixture), path))
        qFatal("cannot copy %s", fixture);
    return path;
}

// The arguments of the latest scan, copied by value so that they can be read after the call has
// returned. The zeros stand until a scan has run.
struct ScanCall {
    QString folder;
    int precision = 0;
    int interpolation = 0;
    int hashKind = 0;
    int threshold = 0;
};

// A scan under the test's control: it records its calls, waits for the gate when asked to, and
// answers with the result in force.
struct FakeScan {
    // The state is shared by pointer because the dialog keeps the engine longer than the test
    // keeps its FakeScan: that local dies when the test returns, the dialog only in cleanup. The
    // gate starts at 0, so a waiting scan blocks until release is called.
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>(0);
    // Atomic because the pool thread raises it while the test's thread polls it.
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    // Not synchronised by itself: read it only after the run has ended.
    std::shared_ptr<ScanCall> last = std::make_shared<ScanCall>();
    // Read when a scan runs, not when the engine is made, so a test can assign new results between
    // two runs without injecting the engine again.
    std::shared_ptr<SimilarImagesDialog::FolderResult> result = std::make_shared<SimilarImagesDialog::FolderResult>();
    // Copied into the engine, unlike the shared members: it must be set before engine() is called,
    // and a later change has no effect on that engine.
    bool waits = false;

    // The returned function does not look at its stop token, so a scan held at the gate ends only
    // through a release, not through the dialog's request to stop.
    SimilarImagesDialog::Engine engine() const
    {
        return [gate = gate, calls = calls, last = last, result = result, waits = waits](
                   const QString& folder, int* count, int precision, int interpolation, int hashKind, int threshold,
                   QVector<DuplicateImagePair>* out, const StopToken&) {
            *last = ScanCall{folder, precision, interpolation, hashKind, threshold};
            // Counted before the gate: once calls reads 1, the test knows that the scan has
            // started and, when waits is set, that it cannot finish yet.
            ++*calls;
            if (waits)
                gate->acquire();
            *count = result->validImageCount;
            *out = result->pairs;
            return result->ok;
        };
    }
};

// Builds a successful result with one pair per similarity, each naming the same two files. The
// image count is independent of the pairs, so an empty list stands for a scan that found images
// but nothing alike.
SimilarImagesDialog::FolderResult pairsOf(int count, const QVector<double>& similarities, const QString& a,
                                          const QString& b)
{
    SimilarImagesDialog::FolderResult r;
    r.ok = true;
    r.validImageCount = count;
    for (double s : similarities)
        r.pairs << DuplicateImagePair{a, b, s};
    return r;
}

} // namespace

// The helpers look widgets up again at each call instead of storing pointers, so they follow
// whichever dialog m_dialog holds and nothing dangles after a reset.
class TestSimilarImagesDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<SimilarImagesDialog> m_dialog;

    // Finds a widget by its object name and type. A missing one aborts the run with qFatal,
    // because QVERIFY expands to a plain return and cannot be used in a function that returns a
    // value.
    template <class T>
    T* part(const char* name) const
    {
        T* found = m_dialog->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }
    QLineEdit* folderEdit() const { return part<QLineEdit>("SimilarFolderEdit"); }
    QLineEdit* precisionEdit() const { return part<QLineEdit>("SimilarPrecisionEdit"); }
    QLineEdit* thresholdEdit() const { return part<QLineEdit>("SimilarThresholdEdit"); }
    QPushButton* runButton() const { return part<QPushButton>("SimilarRunButton"); }
    QListWidget* resultList() const { return part<QListWidget>("SimilarResultList"); }
    QLabel* emptyPage() const { return part<QLabel>("SimilarEmptyPage"); }
    // Looked up by type alone, so this relies on the results pages being the first stacked widget
    // found in the dialog.
    QStackedWidget* pages() const { return m_dialog->findChild<QStackedWidget*>(); }
    // Asks which page is current, which holds even while the dialog itself is hidden.
    bool emptyPageShown() const { return pages()->currentWidget() == emptyPage(); }
    QString status() const { return part<QLabel>("SimilarStatusLabel")->text(); }
    QString count() const { return part<QLabel>("SimilarCountLabel")->text(); }
    QProgressBar* busyBar() const { return part<QProgressBar>("SimilarBusyBar"); }
    DuplicateImagePairPreview* preview() const { return m_dialog->findChild<DuplicateImagePairPreview*>(); }
    // The two captions of the preview: the paths it shows.
    QStringList previewPaths() const
    {
        // Only labels that start with a slash count, which leaves out the preview's other texts.
        // The order is the one in which findChildren meets the labels; resultsAndSelection relies
        // on it being first image, then second.
        QStringList paths;
        for (QLabel* label : preview()->findChildren<QLabel*>()) {
            if (label->text().startsWith(QLatin1Char('/')))
                paths << label->text();
        }
        return paths;
    }

    // Replaces any earlier dialog and returns the new one, still owned by m_dialog. With a null
    // scan the dialog keeps its own engine. Settings of the FakeScan that are copied, such as
    // waits, must be in place before this call.
    SimilarImagesDialog* shownDialog(const FakeScan* scan = nullptr)
    {
        m_dialog = std::make_unique<SimilarImagesDialog>();
        if (scan)
            m_dialog->setEngineForTest(scan->engine());
        if (!showAndWait(m_dialog.get()))
            qFatal("the dialog was not shown");
        return m_dialog.get();
    }
    // The wait keeps events running, which lets the scan's outcome reach the dialog. When a check
    // refuses the input, the button is enabled at once and this returns without a scan. A timeout
    // leaves only this function: the calling test carries on, already marked as failed.
    void runToEnd()
    {
        QTest::mouseClick(runButton(), Qt::LeftButton);
        QTRY_VERIFY(runButton()->isEnabled());
    }

private slots:
    // Runs after each test and each data row, also after a failure. The dialog goes first because
    // its destruction asks a running scan to stop; waiting first could use up the five seconds on
    // a scan that nobody has told to end.
    void cleanup()
    {
        m_dialog.reset();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
    }

    void window()
    {
        SimilarImagesDialog* dialog = shownDialog();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("重复图像文件检测"));
        QCOMPARE(dialog->size(), QSize(900, 627));
        QVERIFY(dialog->acceptDrops());
        QVERIFY(!dialog->isModal());
        for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                    Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
            QVERIFY(dialog->windowFlags().testFlag(hint));
        // The dialog belongs to a unique_ptr; if closing also deleted it, closeDuringScan would
        // use a dead object and the pointer would delete it twice.
        QVERIFY(!dialog->testAttribute(Qt::WA_DeleteOnClose));
        // The desktop location can be empty on some systems, in which case the home folder is
        // expected.
        QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        QCOMPARE(folderEdit()->text(), desktop.isEmpty() ? QDir::homePath() : desktop);
        QCOMPARE(count(), QStringLiteral("N/A"));
        QCOMPARE(precisionEdit()->text(), QStringLiteral("20"));
        QCOMPARE(thresholdEdit()->text(), QStringLiteral("80"));
        QCOMPARE(part<QComboBox>("SimilarInterpolationCombo")->currentText(), QStringLiteral("默认 - 快"));
        QCOMPARE(part<QComboBox>("SimilarInterpolationCombo")->width(), 130);
        QCOMPARE(part<QComboBox>("SimilarHashCombo")->currentText(), QStringLiteral("差值哈希"));
        QCOMPARE(part<QComboBox>("SimilarHashCombo")->width(), 100);
        QCOMPARE(runButton()->size(), QSize(79, 27));
        QCOMPARE(part<QPushButton>("SimilarChooseButton")->size(), QSize(100, 27));
        QVERIFY(emptyPageShown());
        QCOMPARE(emptyPage()->text(), QStringLiteral("空"));
        QCOMPARE(status(), QStringLiteral("请选择包含图片的目录，然后点击“运行”。"));
        QVERIFY(busyBar()->isHidden());
        // A range from 0 to 0 makes a QProgressBar show an endless busy animation instead of a
        // percentage.
        QCOMPARE(busyBar()->maximum(), 0);
        QCOMPARE(precisionEdit()->toolTip(),
                 QStringLiteral("范围：大于 8。\n用途：采样时将图片缩放至 “精度 * 精度”。\n注意：不要设置得太大以免耗尽内存。"));
        QCOMPARE(thresholdEdit()->toolTip(),
                 QStringLiteral("范围：0-99%。\n用途：返回大于阈值的结果。\n注意：当图片数量较多时，不要使用低阈值，以免耗时太长。"));
        // The preview has no locate buttons.
        for (QPushButton* b : preview()->findChildren<QPushButton*>())
            QVERIFY(!b->text().startsWith(QStringLiteral("定位")) || b->isHidden());
    }

    // Field texts -> box, fields put back, and the scan's arguments.
    void startScan_data()
    {
        QTest::addColumn<QString>("precision");
        QTest::addColumn<QString>("threshold");
        QTest::addColumn<QString>("folder");  // "<dir>" and "<file>" stand for fixture paths
        // The message expected; an empty one means that the input passes and the scan runs.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("precisionAfter");
        QTest::addColumn<QString>("thresholdAfter");

        const QString folderBox = QStringLiteral("请输入合适的文件夹路径。");
        const QString thresholdBox = QStringLiteral("请输入合适的阈值 (0,99)。");
        // The limits on precision are inclusive: 8 and 256 run, while 7 and 257 each bring their
        // own message and put the field back to 20.
        QTest::newRow("precision 8 runs") << "8" << "80" << "<dir>" << QString() << "8" << "80";
        QTest::newRow("precision 256 runs") << "256" << "80" << "<dir>" << QString() << "256" << "80";
        QTest::newRow("precision 257") << "257" << "80" << "<dir>" << QStringLiteral("精度值不能大于 256。") << "20"
                                       << "80";
        QTest::newRow("precision 7") << "7" << "80" << "<dir>" << QStringLiteral("精度值需要大于 8。") << "20"
                                     << "80";
        // A text that is no number gets a message of its own; the 9 in it is not picked out.
        QTest::newRow("precision x9") << "x9" << "80" << "<dir>" << QStringLiteral("请输入合适的精度值。") << "20"
                                      << "80";
        QTest::newRow("threshold 1 runs") << "20" << "1" << "<dir>" << QString() << "20" << "1";
        QTest::newRow("threshold 99 runs") << "20" << "99" << "<dir>" << QString() << "20" << "99";
        // Thresholds 1 and 99 run, 0 and 100 do not. A refused threshold goes back to 80 and
        // leaves the precision alone.
        QTest::newRow("threshold 0") << "20" << "0" << "<dir>" << thresholdBox << "20" << "80";
        QTest::newRow("threshold 100") << "20" << "100" << "<dir>" << thresholdBox << "20" << "80";
        QTest::newRow("threshold x") << "20" << "x" << "<dir>" << thresholdBox << "20" << "80";
        // Spaces around the path are removed for the scan but remain in the field, as the checks
        // in startScan() show.
        QTest::newRow("folder with spaces runs") << "20" << "80" << "  <dir>  " << QString() << "20" << "80";
        QTest::newRow("folder is a file") << "20" << "80" << "<file>" << folderBox << "20" << "80";
        QTest::newRow("folder missing") << "20" << "80" << "<dir>/missing" << folderBox << "20" << "80";
    }
    void startScan()
    {
        QFETCH(QString, precision);
        QFETCH(QString, threshold);
        QFETCH(QString, folder);
        QFETCH(QString, box);
        QFETCH(QString, precisionAfter);
        QFETCH(QString, thresholdAfter);
        FixtureFolder dir;
        // The content is no picture, which does not matter because the fake engine never opens it.
        const QString file = dir.put(QStringLiteral("a.png"), "x");
        const QString root = QFileInfo(file).absolutePath();
        // The placeholders are filled in here because the fixture folder does not exist yet when
        // the data rows are made: "<dir>/missing" becomes a path below root that was never
        // created.
        folder.replace(QStringLiteral("<dir>"), root).replace(QStringLiteral("<file>"), file);

        FakeScan scan;
        *scan.result = pairsOf(2, {1.0}, file, file);
        shownDialog(&scan);
        folderEdit()->setText(folder);
        precisionEdit()->setText(precision);
        thresholdEdit()->setText(threshold);
        // The two indexes differ from each other and from the defaults, so swapped arguments or a
        // combo box that is not read would show up in scan.last.
        part<QComboBox>("SimilarInterpolationCombo")->setCurrentIndex(3);
        part<QComboBox>("SimilarHashCombo")->setCurrentIndex(2);
        // Must exist before the run starts, since the message box opens during the click and has
        // to find its answer ready.
        ScriptedPrompts prompts;
        if (!box.isEmpty())
            prompts.answer(kNote, box, okButtonText());
        runToEnd();

        // One box at most: the checks stop at the first one that fails.
        QCOMPARE(prompts.records().size(), box.isEmpty() ? 0 : 1);
        QCOMPARE(precisionEdit()->text(), precisionAfter);
        QCOMPARE(thresholdEdit()->text(), thresholdAfter);
        QCOMPARE(folderEdit()->text(), folder);
        if (!box.isEmpty()) {
            // Refused input never reaches the engine, and the count label keeps its initial text.
            QCOMPARE(*scan.calls, 0);
            QCOMPARE(count(), QStringLiteral("N/A"));
            return;
        }
        QCOMPARE(*scan.calls, 1);
        // Also holds for the row with spaces: the engine receives the bare path.
        QCOMPARE(scan.last->folder, root);
        QCOMPARE(scan.last->precision, precision.toInt());
        QCOMPARE(scan.last->threshold, threshold.toInt());
        QCOMPARE(scan.last->interpolation, 3);
        QCOMPARE(scan.last->hashKind, 2);
    }

    // An existing folder in the field becomes the current one even when a later check fails: the
    // folder chooser starts there.
    void folderTakenBeforeChecks()
    {
        FixtureFolder dir;
        // A subfolder is used so that root differs from dir.path(QString()), which the chooser
        // returns further down.
        const QString root = QFileInfo(dir.put(QStringLiteral("sub/a.png"), "x")).absolutePath();
        shownDialog();
        folderEdit()->setText(root);
        // The precision is invalid so that the run ends at its message box and no scan starts,
        // although the folder has been taken by then.
        precisionEdit()->setText(QStringLiteral("x"));
        ScriptedPrompts prompts;
        prompts.answer(kNote, QStringLiteral("请输入合适的精度值。"), okButtonText());
        QTest::mouseClick(runButton(), Qt::LeftButton);
        // Cancelling must leave the field as it was; the recorded prompt still tells in which
        // folder the chooser opened.
        prompts.cancel(QStringLiteral("选择图像文件所在的目录"));
        QTest::mouseClick(part<QPushButton>("SimilarChooseButton"), Qt::LeftButton);
        QCOMPARE(prompts.records().size(), 2);
        QCOMPARE(prompts.records().last().kind, PromptKind::Directory);
        QCOMPARE(prompts.records().last().directory, root);
        QCOMPARE(folderEdit()->text(), root);

        // An answer becomes the field's text.
        const QString other = dir.path(QString());
        prompts.answerFiles(QStringLiteral("选择图像文件所在的目录"), {other});
        QTest::mouseClick(part<QPushButton>("SimilarChooseButton"), Qt::LeftButton);
        QCOMPARE(folderEdit()->text(), other);
    }

    void drops_data()
    {
        // The field is tried separately because a QLineEdit handles drops itself and would by
        // default insert the dropped text.
        QTest::addColumn<bool>("onField");
        QTest::newRow("on the dialog") << false;
        QTest::newRow("on the folder field") << true;
    }
    // A dropped file gives its folder, a dropped folder itself; a web link changes nothing.
    void drops()
    {
        QFETCH(bool, onField);
        FixtureFolder dir;
        const QString file = dir.put(QStringLiteral("pics/a.png"), "x");
        const QString folder = QFileInfo(file).absolutePath();
        FakeScan scan;
        shownDialog(&scan);
        // The status label stands for the dialog's surface outside the field.
        QWidget* target = onField ? static_cast<QWidget*>(folderEdit()) : part<QLabel>("SimilarStatusLabel");
        const QString before = folderEdit()->text();
        // With nothing but a web link the drop must be refused, not merely ignored after being
        // accepted.
        const bool accepted = dropUrls(target, {QUrl(QStringLiteral("https://example.org/a.png"))});
        QCOMPARE(folderEdit()->text(), before);
        QVERIFY(!accepted);

        // In a mixed drop the web link is passed over and the local file after it is used; the
        // field receives that file's folder.
        QVERIFY(dropUrls(target, {QUrl(QStringLiteral("https://example.org/a.png")), QUrl::fromLocalFile(file)}));
        QCOMPARE(folderEdit()->text(), folder);
        // The dropped folder is the one a scan takes, also when the field was not edited since.
        folderEdit()->setText(QStringLiteral("  ") + folder);
        // The field was changed in code just before, so this also shows that a drop replaces the
        // text instead of adding to it.
        QVERIFY(dropUrls(target, {QUrl::fromLocalFile(dir.path(QString()))}));
        QCOMPARE(folderEdit()->text(), QFileInfo(dir.path(QString())).absoluteFilePath());
        // The field showing the right folder is not enough; the scan has to be given the same one.
        runToEnd();
        QCOMPARE(scan.last->folder, QFileInfo(dir.path(QString())).absoluteFilePath());
    }

    // Return in a field starts the scan; it opens no folder chooser.
    void returnScans()
    {
        FixtureFolder dir;
        dir.put(QStringLiteral("a.png"), "x");
        FakeScan scan;
        shownDialog(&scan);
        folderEdit()->setText(dir.path(QString()));
        ScriptedPrompts prompts;
        // In a QDialog, Return goes to a default button, and push buttons become candidates by
        // themselves, so the folder chooser could take the key. The empty list of prompts at the
        // end shows that it did not.
        precisionEdit()->setFocus();
        QTest::keyClick(precisionEdit(), Qt::Key_Return);
        // The counter rises on the pool thread, so it is polled; once it reads 1, the wait for the
        // button covers a scan that really began.
        QTRY_COMPARE(scan.calls->load(), 1);
        QTRY_VERIFY(runButton()->isEnabled());
        QCOMPARE(prompts.records().size(), 0);
    }

    void secondStartIgnored()
    {
        FixtureFolder dir;
        dir.put(QStringLiteral("a.png"), "x");
        FakeScan scan;
        // Set before shownDialog, which makes the engine and copies this flag.
        scan.waits = true;
        *scan.result = pairsOf(3, {0.9}, dir.path("a.png"), dir.path("a.png"));
        shownDialog(&scan);
        folderEdit()->setText(dir.path(QString()));
        QTest::mouseClick(runButton(), Qt::LeftButton);
        // The gate is still closed, so the scan cannot have finished and the running state can be
        // read without a race.
        QCOMPARE(status(), QStringLiteral("正在检测…"));
        QVERIFY(busyBar()->isVisible());
        QVERIFY(emptyPageShown());
        // Waits until the pool thread is inside the engine; a second call would then push the
        // counter to 2.
        QTRY_COMPARE(scan.calls->load(), 1);
        // Enabled by hand so that the second click gets past the disabled button and meets the
        // dialog's own guard against a second start.
        runButton()->setEnabled(true);
        // A 1 would bring up the precision message if the second start got as far as the checks.
        precisionEdit()->setText(QStringLiteral("1"));  // not even checked
        ScriptedPrompts prompts;
        QTest::mouseClick(runButton(), Qt::LeftButton);
        QCOMPARE(prompts.records().size(), 0);
        scan.gate->release();
        // The busy bar is the signal here because the button was enabled by hand: waiting for the
        // button, as runToEnd does, would succeed at once.
        QTRY_VERIFY(busyBar()->isHidden());
        QCOMPARE(scan.calls->load(), 1);
        QCOMPARE(resultList()->count(), 1);
    }

    // Rows by similarity; the selected row's pair in the preview; a new scan replaces the rows.
    void resultsAndSelection()
    {
        FixtureFolder dir;
        // The scan is faked but the files are real images, since the preview is given their paths.
        const QString a = copyImage(dir, "plasma7.png", QStringLiteral("a.png"));
        const QString b = copyImage(dir, "plasma7_copy.png", QStringLiteral("b.png"));
        const QString c = copyImage(dir, "gradient.png", QStringLiteral("c.png"));
        FakeScan scan;
        *scan.result = pairsOf(3, {}, a, b);
        // Two pairs lie below the default threshold of 80 and still get rows: the threshold is
        // only handed to the engine, and the dialog does not filter its answer again.
        scan.result->pairs = {{a, b, 0.9375}, {a, c, 0.75}, {b, c, 0.7}};
        shownDialog(&scan);
        folderEdit()->setText(dir.path(QString()));
        runToEnd();
        QCOMPARE(count(), QStringLiteral("3"));
        QVERIFY(!emptyPageShown());
        QCOMPARE(resultList()->count(), 3);
        // 0.9375 is 93.75 percent, rounded to one decimal as 93.8.
        QCOMPARE(resultList()->item(0)->text(), QStringLiteral("结果 1 - 93.8%"));
        QCOMPARE(resultList()->item(1)->text(), QStringLiteral("结果 2 - 75.0%"));
        QCOMPARE(resultList()->item(2)->text(), QStringLiteral("结果 3 - 70.0%"));
        // The first row is selected without a click, which is what fills the preview after a run.
        QCOMPARE(resultList()->currentRow(), 0);
        QCOMPARE(previewPaths(), (QStringList{a, b}));
        QCOMPARE(status(), QStringLiteral("有效图片 3 张（含子目录），找到 3 组相似图像。"));
        // Polled because the focus may arrive only after further events have been handled.
        QTRY_VERIFY(resultList()->hasFocus());

        resultList()->setCurrentRow(2);
        QCOMPARE(previewPaths(), (QStringList{b, c}));

        *scan.result = pairsOf(3, {0.8}, c, a);
        // The same engine serves this run: it reads the result that was just replaced through the
        // shared pointer.
        runToEnd();
        QCOMPARE(resultList()->count(), 1);
        QCOMPARE(resultList()->item(0)->text(), QStringLiteral("结果 1 - 80.0%"));
        // The preview keeps the order inside the pair, c before a, and does not sort the two
        // paths.
        QCOMPARE(previewPaths(), (QStringList{c, a}));

        // No pair above the threshold: the preview is cleared, the page stays.
        *scan.result = pairsOf(3, {}, a, b);
        // Three valid images without a match are a finished scan, so the empty list stays in view.
        // Fewer than two images lead back to the empty page, as realScans shows.
        runToEnd();
        QCOMPARE(resultList()->count(), 0);
        QVERIFY(!emptyPageShown());
        QVERIFY(previewPaths().isEmpty());
        QCOMPARE(status(), QStringLiteral("有效图片 3 张（含子目录），未找到相似度达到阈值的图像（可尝试降低阈值）。"));
    }

    // The real scan through the pool on the committed images.
    void realScans_data()
    {
        QTest::addColumn<QStringList>("images");  // fixture name => name in the folder
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("rows");
        // The only image lies in a subfolder, so a count of 1 shows that the scan descends into
        // folders.
        QTest::newRow("one image") << QStringList{"plasma7.png=>deep/a.png"} << "1"
                                   << QStringLiteral("有效图片不足 2 张（当前 1 张），无法查重。") << QStringList();
        QTest::newRow("two identical") << QStringList{"plasma7.png=>a.png", "plasma7_copy.png=>sub/b.png"} << "2"
                                       << QStringLiteral("有效图片 2 张（含子目录），找到 1 组相似图像。")
                                       << QStringList{QStringLiteral("结果 1 - 100.0%")};
        // The folder still holds notes.txt, written in realScans() for each row, so this also
        // shows that a text file is not counted as an image.
        QTest::newRow("empty folder") << QStringList() << "0"
                                      << QStringLiteral("有效图片不足 2 张（当前 0 张），无法查重。") << QStringList();
    }
    void realScans()
    {
        QFETCH(QStringList, images);
        QFETCH(QString, count);
        QFETCH(QString, status);
        QFETCH(QStringList, rows);
        FixtureFolder dir;
        dir.put(QStringLiteral("notes.txt"), "not a picture");
        QStringList paths;
        for (const QString& spec : images) {
            // Splits "plasma7.png=>deep/a.png" into the fixture to copy and the name it gets in
            // the folder.
            const QStringList names = spec.split(QStringLiteral("=>"));
            paths << copyImage(dir, qPrintable(names.at(0)), names.at(1));
        }
        shownDialog();
        folderEdit()->setText(dir.path(QString()));
        runToEnd();
        // Written with this-> because the fetched variables hide the member functions of the same
        // names.
        QCOMPARE(this->count(), count);
        QCOMPARE(this->status(), status);
        QCOMPARE(resultList()->count(), rows.size());
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(resultList()->item(i)->text(), rows.at(i));
        QCOMPARE(emptyPageShown(), rows.isEmpty());
        if (!rows.isEmpty()) {
            // The scan may name the two files in either order, so the captions are sorted. The
            // list they are compared with is already in order, a.png before sub/b.png.
            QStringList shown = previewPaths();
            shown.sort();
            QCOMPARE(shown, paths);
        }
    }

    void throwingScan()
    {
        FixtureFolder dir;
        dir.put(QStringLiteral("a.png"), "x");
        shownDialog();
        folderEdit()->setText(dir.path(QString()));
        // The engine sets a count of 40 before it throws, to show that output from a failed scan
        // is discarded: the label must read 0. The run must also end normally, with the button
        // enabled again and the busy bar hidden.
        m_dialog->setEngineForTest([](const QString&, int* count, int, int, int, int, QVector<DuplicateImagePair>*,
                                      const StopToken&) -> bool {
            *count = 40;
            throw std::bad_alloc();
        });
        runToEnd();
        QVERIFY(busyBar()->isHidden());
        QVERIFY(emptyPageShown());
        QCOMPARE(count(), QStringLiteral("0"));
        QCOMPARE(status(), QStringLiteral("有效图片不足 2 张（当前 0 张），无法查重。"));
    }

    void closeDuringScan()
    {
        FixtureFolder dir;
        const QString a = dir.put(QStringLiteral("a.png"), "x");
        FakeScan scan;
        scan.waits = true;
        *scan.result = pairsOf(2, {1.0}, a, a);
        SimilarImagesDialog* dialog = shownDialog(&scan);
        folderEdit()->setText(dir.path(QString()));
        QTest::mouseClick(runButton(), Qt::LeftButton);
        // Closing only hides the dialog; the object lives on and can still receive the outcome of
        // the scan.
        QVERIFY(dialog->close());
        QVERIFY(dialog->isHidden());
        // Released only after the dialog is hidden, so the result is certain to arrive while
        // nobody sees it.
        scan.gate->release();
        QTRY_VERIFY(runButton()->isEnabled());
        QCOMPARE(resultList()->count(), 1);
        // Showing the dialog again must not reset it: the status still reports the scan that ended
        // while it was hidden.
        QVERIFY(showAndWait(dialog));
        QCOMPARE(status(), QStringLiteral("有效图片 2 张（含子目录），找到 1 组相似图像。"));
    }

    void deleteDuringScan()
    {
        FixtureFolder dir;
        dir.put(QStringLiteral("a.png"), "x");
        // Shared with the engine, which may still be running on the pool thread once the dialog is
        // gone.
        auto sawStop = std::make_shared<std::atomic<bool>>(false);
        auto running = std::make_shared<QSemaphore>(0);
        shownDialog();
        folderEdit()->setText(dir.path(QString()));
        // This engine returns only after a stop request. If destroying the dialog did not raise
        // one, the loop would go on and the wait for the pool below would run out.
        m_dialog->setEngineForTest([sawStop, running](const QString&, int*, int, int, int, int,
                                                      QVector<DuplicateImagePair>*, const StopToken& stop) {
            running->release();
            while (!stopRequested(stop))
                QThread::yieldCurrentThread();
            *sawStop = true;
            return true;
        });
        QTest::mouseClick(runButton(), Qt::LeftButton);
        // The dialog may be deleted only once the engine is really running; a task still in the
        // queue would not test the stop. The limit of five seconds keeps a scan that never starts
        // from hanging the test.
        QVERIFY(running->tryAcquire(1, 5000));
        m_dialog.reset();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        // The pool has finished by now, so the flag is final.
        QVERIFY(sawStop->load());
    }

    // Takes screenshots of the idle, finished and running states, on a folder with an image,
    // altered copies of it and an unrelated one. The assertions are loose, since the pictures are
    // the point.
    void look()
    {
        FixtureFolder dir;
        copyImage(dir, "plasma7.png", QStringLiteral("风景/原图.png"));
        copyImage(dir, "plasma7_half.png", QStringLiteral("风景/缩小.png"));
        copyImage(dir, "plasma7_q70.jpg", QStringLiteral("风景/压缩.jpg"));
        copyImage(dir, "plasma7_bright.png", QStringLiteral("调亮.png"));
        copyImage(dir, "checkerboard.png", QStringLiteral("棋盘.png"));
        shownDialog();
        saveScreenshot(m_dialog.get(), QStringLiteral("idle"));
        folderEdit()->setText(dir.path(QString()));
        // Lowered from 80 so that copies that were scaled, compressed or brightened have more room
        // to match; the test asks only for at least two pairs, not for an exact count.
        thresholdEdit()->setText(QStringLiteral("60"));
        runToEnd();
        QVERIFY(resultList()->count() >= 2);
        QVERIFY(busyBar()->isHidden());
        saveScreenshot(m_dialog.get(), QStringLiteral("results"));

        FakeScan scan;
        scan.waits = true;
        // The real engine could finish before the picture is taken; the gated one holds the dialog
        // in its running state until the release.
        m_dialog->setEngineForTest(scan.engine());
        QTest::mouseClick(runButton(), Qt::LeftButton);
        saveScreenshot(m_dialog.get(), QStringLiteral("running"));
        // Without this release the scan would stay blocked in the pool, and the wait in cleanup
        // would fail.
        scan.gate->release();
        QTRY_VERIFY(runButton()->isEnabled());
    }
};

VX_GUI_TEST_MAIN(TestSimilarImagesDialog)
#include "tst_similarimagesdialog.moc"
