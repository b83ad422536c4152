/*
 * Drives the dialog for finding duplicates across several files through its widgets: fields,
 * lists, links and buttons are found by object name and used as a user would use them. Most runs
 * go to a fake engine that records what it was given and can be held at a gate, so that the busy
 * state can be looked at; a few use the real engine on small fixtures. Runs work on the global
 * thread pool, so tests wait for the run button to be enabled again or for the status text before
 * they read results. File choosers and message boxes are answered by a script set up before the
 * click that opens them. The tests share one stored settings group, which is emptied before and
 * after each of them.
 */
#include "duplicates/configfile.h"
#include "duplicates/textfile.h"
#include "duplicates/widgets/duplicatedetectmultidialog.h"
#include "duplicates/widgets/duplicatefilelistpanel.h"
#include "duplicates/widgets/duplicateimageresultviewer.h"
#include "duplicates/widgets/duplicatetextresultviewer.h"
#include "tests/core/testfiles.h"
#include "tests/ui/support/guitest.h"
#include "tests/ui/support/scriptedprompts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSettings>
#include <QTableWidget>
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

// Title of the message boxes that the scripted prompts wait for.
const QString kNote = QStringLiteral("提示");

// The literals are joined at compile time, so the source folder macro has to be a string literal
// itself. The path does not depend on the folder the test is started from.
QString fixtureImage(const char* name)
{
    return QStringLiteral(VEXALO_SOURCE_DIR "/tests/duplicates/data/images/base/") + QLatin1String(name);
}

// QSettings cannot be copied; returning it by value works because C++17 builds the object directly
// in the caller. Organization and application must be those the dialog uses, or the tests would
// read another store.
QSettings store()
{
    return QSettings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
}

// Opens the store anew for each read, so it sees what the dialog has written by then. A key that
// was never written gives an invalid QVariant, which destructorSaves uses to tell "not saved" from
// "saved as zero".
QVariant stored(const char* key)
{
    return store().value(QStringLiteral("duplicateDetect/multi/") + QLatin1String(key));
}

// What the engine of the last run was given.
struct EngineCall {
    // A copy of the lists, so it can still be read after the engine has returned.
    DuplicateDetectFilesConfig config;
    int precision = 0;
    int interpolation = 0;
    int hashKind = 0;
    int threshold = 0;
    int textMinLen = 0;
};

// A run's engine under the test's control: it records its calls, waits for the gate when asked
// to, and returns the result in force.
struct FakeEngine {
    // This state is held by shared pointers because the engine keeps its own copies of them: the
    // test and a run on a pool thread work on the same objects, whichever of them ends last.
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>(0);
    // Atomic because the pool thread counts while the test's thread reads.
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<EngineCall> last = std::make_shared<EngineCall>();
    // Fill this before the run starts; the engine reads it on the pool thread when it returns.
    std::shared_ptr<DuplicateResult> result = std::make_shared<DuplicateResult>();
    // Copied into the engine when engine() is called, so it has to be set before that. Setting it
    // afterwards has no effect on an engine already handed out.
    bool waits = false;

    DuplicateDetectMultiDialog::Engine engine() const
    {
        // The stop token has no name because this engine ignores it. A held run ends only when the
        // gate is released, and a test that forgets to do so makes the pool wait in cleanup run
        // out.
        return [gate = gate, calls = calls, last = last, result = result, waits = waits](
                   const DuplicateDetectFilesConfig& config, int precision, int interpolation, int hashKind,
                   int threshold, int textMinLen, const StopToken&) {
            *last = EngineCall{config, precision, interpolation, hashKind, threshold, textMinLen};
            // Counted after the call has been recorded, so a test that sees the new count also
            // finds the recorded values complete.
            ++*calls;
            if (waits)
                gate->acquire();
            // Returns a copy, so the same prepared result can serve several runs.
            return *result;
        };
    }
};

// Builds a result with the wanted numbers of pairs. The text part always counts as checked, while
// the image part can be marked as unchecked to imitate a run without pictures.
DuplicateResult resultWith(int texts, int images, bool imageChecked = true)
{
    DuplicateResult r;
    r.textChecked = true;
    r.imageChecked = imageChecked;
    for (int i = 0; i < texts; ++i) {
        DuplicateTextPair p;
        // The index in the sentence makes the pairs differ, so resultWith(7, 0) gives seven
        // distinct rows.
        p.textA = QStringLiteral("句子 %1").arg(i);
        p.textB = p.textA;
        p.fileA = QStringLiteral("/l/a.txt");
        p.fileB = QStringLiteral("/r/b.txt");
        p.lineA = i;
        p.lineB = i;
        p.similarity = 1.0;
        r.textResults << p;
    }
    // The image pairs are all alike but name real fixture files. The tests that use them look at
    // the number of pairs.
    for (int i = 0; i < images; ++i)
        r.imageResults << DuplicateImagePair{fixtureImage("plasma7.png"), fixtureImage("plasma7_copy.png"), 0.9};
    return r;
}

} // namespace

// Each test builds its own dialog with shownDialog and leaves it in m_dialog, from where cleanup
// removes it. The accessors look widgets up anew on every call, so they always refer to the
// current dialog.
class TestDuplicateDetectMultiDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<DuplicateDetectMultiDialog> m_dialog;

    // Looks for a child by type and object name. A missing widget ends the whole program at once,
    // because callers use the pointer without a check; renaming a widget in the dialog therefore
    // shows up here.
    template <class T>
    T* part(const char* name) const
    {
        T* found = m_dialog->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }
    QPushButton* runButton() const { return part<QPushButton>("DupRunButton"); }
    QLineEdit* precisionEdit() const { return part<QLineEdit>("DupPrecisionEdit"); }
    QLineEdit* thresholdEdit() const { return part<QLineEdit>("DupThresholdEdit"); }
    QLineEdit* minLengthEdit() const { return part<QLineEdit>("DupMinLengthEdit"); }
    QComboBox* interpolationCombo() const { return part<QComboBox>("DupInterpolationCombo"); }
    QComboBox* hashCombo() const { return part<QComboBox>("DupHashCombo"); }
    QLabel* textLink() const { return part<QLabel>("DupTextResultLink"); }
    QLabel* imageLink() const { return part<QLabel>("DupImageResultLink"); }
    QString status() const { return part<QLabel>("DupStatusLabel")->text(); }
    QProgressBar* busyBar() const { return part<QProgressBar>("DupBusyBar"); }
    DuplicateFileListPanel* panel(const char* name) const { return part<DuplicateFileListPanel>(name); }

    // The engine is put in before the dialog is shown; without an argument the dialog keeps its
    // own, real one. The returned pointer stays owned by m_dialog and must not be deleted.
    DuplicateDetectMultiDialog* shownDialog(const FakeEngine* engine = nullptr)
    {
        m_dialog = std::make_unique<DuplicateDetectMultiDialog>();
        if (engine)
            m_dialog->setEngineForTest(engine->engine());
        if (!showAndWait(m_dialog.get()))
            qFatal("the dialog was not shown");
        return m_dialog.get();
    }

    // Clicks run and waits for the run to end.
    void runToEnd()
    {
        // When the inputs are refused no run starts, the button is enabled after the click and the
        // wait ends at once. That is why this helper also serves the rows that expect a message
        // box.
        QTest::mouseClick(runButton(), Qt::LeftButton);
        QTRY_VERIFY(runButton()->isEnabled());
    }

private slots:
    // Without stored values the dialog starts from its defaults, which many tests rely on, such as
    // 20, 85 and 16 in the fields.
    void init() { store().remove(QStringLiteral("duplicateDetect")); }
    void cleanup()
    {
        // The dialog has to go first: its destructor tells a run to stop and also saves the
        // parameters. Emptying the store before this would leave those values behind for the next
        // test.
        m_dialog.reset();
        // A task still in the pool could otherwise run on into the next test.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        store().remove(QStringLiteral("duplicateDetect"));
    }

    void window()
    {
        DuplicateDetectMultiDialog* dialog = shownDialog();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("多文件图文查重"));
        QCOMPARE(dialog->size(), QSize(1123, 940));
        QVERIFY(dialog->isSizeGripEnabled());
        QVERIFY(!dialog->isModal());
        for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                    Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
            QVERIFY(dialog->windowFlags().testFlag(hint));
        // Closing must not delete the dialog; closeDuringRun depends on it living on while hidden.
        QVERIFY(!dialog->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(status(), QStringLiteral("请添加左侧/右侧文件后点击“开始运行”。"));
        QVERIFY(textLink()->isHidden());
        QVERIFY(imageLink()->isHidden());
        QVERIFY(busyBar()->isHidden());
        // Before the first run the links carry no number. A finished run puts the count after a
        // colon, as finishedRun checks.
        QCOMPARE(textLink()->text(), QStringLiteral("<a href=\"view\">文本查重结果(点击查看)</a>"));
        QCOMPARE(imageLink()->text(), QStringLiteral("<a href=\"view\">图像查重结果(点击查看)</a>"));
        QCOMPARE(precisionEdit()->text(), QStringLiteral("20"));
        QCOMPARE(thresholdEdit()->text(), QStringLiteral("85"));
        QCOMPARE(minLengthEdit()->text(), QStringLiteral("16"));
        for (QLineEdit* edit : {precisionEdit(), thresholdEdit(), minLengthEdit()})
            QCOMPARE(edit->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
        QCOMPARE(minLengthEdit()->width(), 90);
        QCOMPARE(thresholdEdit()->width(), 48);
        QCOMPARE(precisionEdit()->width(), 63);
        QCOMPARE(interpolationCombo()->width(), 170);
        QCOMPARE(hashCombo()->width(), 167);
        QCOMPARE(runButton()->size(), QSize(160, 36));
        QCOMPARE(runButton()->text(), QStringLiteral("开始运行"));
        QCOMPARE(part<QPushButton>("DupOpenConfigButton")->toolTip(), QStringLiteral("打开查重配置文件"));
        QCOMPARE(part<QPushButton>("DupSaveConfigButton")->toolTip(), QStringLiteral("另存查重配置文件"));
        QVERIFY(!part<QPushButton>("DupOpenConfigButton")->icon().isNull());
        QCOMPARE(interpolationCombo()->count(), 4);
        QCOMPARE(interpolationCombo()->itemText(3), QStringLiteral("高质量双立方 - 慢"));
        QCOMPARE(hashCombo()->count(), 3);
        QCOMPARE(hashCombo()->itemText(2), QStringLiteral("感知哈希"));
    }

    // Field texts -> the box, the field put back, and whether the engine ran with the values.
    void validateInputs_data()
    {
        // An empty box text means that the inputs are accepted and the engine runs; the last three
        // columns are what the fields show afterwards.
        QTest::addColumn<QString>("precision");
        QTest::addColumn<QString>("threshold");
        QTest::addColumn<QString>("minLength");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("precisionAfter");
        QTest::addColumn<QString>("thresholdAfter");
        QTest::addColumn<QString>("minLengthAfter");

        // 8 and 256 are both accepted, so the limits belong to the range; 7 and 257 are the
        // nearest refused values.
        QTest::newRow("precision 8 runs") << "8" << "85" << "16" << QString() << "8" << "85" << "16";
        QTest::newRow("precision 256 runs") << "256" << "85" << "16" << QString() << "256" << "85" << "16";
        QTest::newRow("precision 257") << "257" << "85" << "16" << QStringLiteral("精度值不能大于 256。") << "20"
                                       << "85" << "16";
        QTest::newRow("precision 7") << "7" << "85" << "16" << QStringLiteral("精度值需要大于 8。") << "20" << "85"
                                     << "16";
        QTest::newRow("precision letters") << "abc" << "85" << "16" << QStringLiteral("请输入合适的精度值。") << "20"
                                           << "85" << "16";
        QTest::newRow("threshold 1 runs") << "20" << "1" << "16" << QString() << "20" << "1" << "16";
        QTest::newRow("threshold 99 runs") << "20" << "99" << "16" << QString() << "20" << "99" << "16";
        // A refused threshold is replaced by 89, not by the 85 the field starts with. Precision
        // and length, in contrast, go back to their starting values of 20 and 16.
        QTest::newRow("threshold 0") << "20" << "0" << "16" << QStringLiteral("请输入合适的阈值 (0,99)。") << "20"
                                     << "89" << "16";
        QTest::newRow("threshold 100") << "20" << "100" << "16" << QStringLiteral("请输入合适的阈值 (0,99)。")
                                       << "20" << "89" << "16";
        QTest::newRow("threshold empty") << "20" << "" << "16" << QStringLiteral("请输入合适的阈值 (0,99)。") << "20"
                                         << "89" << "16";
        // The length only has to be a number. No lower limit is applied, so -5 reaches the engine
        // as it is.
        QTest::newRow("length -5 runs") << "20" << "85" << "-5" << QString() << "20" << "85" << "-5";
        QTest::newRow("length letters") << "20" << "85" << "ab" << QStringLiteral("请输入合适的文本采样最小长度。")
                                        << "20" << "85" << "16";
    }
    void validateInputs()
    {
        QFETCH(QString, precision);
        QFETCH(QString, threshold);
        QFETCH(QString, minLength);
        QFETCH(QString, box);
        QFETCH(QString, precisionAfter);
        QFETCH(QString, thresholdAfter);
        QFETCH(QString, minLengthAfter);
        FakeEngine engine;
        shownDialog(&engine);
        precisionEdit()->setText(precision);
        thresholdEdit()->setText(threshold);
        minLengthEdit()->setText(minLength);
        // Both boxes are moved away from their first entry, so the checks at the end can tell a
        // passed index from a default of 0.
        interpolationCombo()->setCurrentIndex(2);
        hashCombo()->setCurrentIndex(1);
        // The script must be in place before the click, because the message box opens while the
        // click is being handled.
        ScriptedPrompts prompts;
        if (!box.isEmpty())
            prompts.answer(kNote, box, okButtonText());
        runToEnd();

        QCOMPARE(precisionEdit()->text(), precisionAfter);
        QCOMPARE(thresholdEdit()->text(), thresholdAfter);
        QCOMPARE(minLengthEdit()->text(), minLengthAfter);
        QCOMPARE(prompts.records().size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) {
            QCOMPARE(prompts.records().first().text, box);
            // Refused inputs never reach the engine, and the status line still shows the opening
            // hint.
            QCOMPARE(*engine.calls, 0);
            QCOMPARE(status(), QStringLiteral("请添加左侧/右侧文件后点击“开始运行”。"));
            return;
        }
        QCOMPARE(*engine.calls, 1);
        QCOMPARE(engine.last->precision, precision.toInt());
        QCOMPARE(engine.last->threshold, threshold.toInt());
        QCOMPARE(engine.last->textMinLen, minLength.toInt());
        QCOMPARE(engine.last->interpolation, 2);
        QCOMPARE(engine.last->hashKind, 1);
    }

    // The run takes the lists as they are at the start, each split into its images and texts.
    void runTakesTheLists()
    {
        FakeEngine engine;
        shownDialog(&engine);
        // None of these files exists. The lists are split by suffix alone, and "/x/e.doc", which
        // is neither text nor image, ends up in no list.
        panel("DupExclusionsPanel")->setPaths({"/x/e.txt", "/x/e.png", "/x/e.doc"});
        panel("DupLeftPanel")->setPaths({"/l/a.png", "/l/b.qzm"});
        panel("DupRightPanel")->setPaths({"/r/c.txt"});
        runToEnd();
        QCOMPARE(engine.last->config.excludeTxtList, QStringList{"/x/e.txt"});
        QCOMPARE(engine.last->config.excludeImageList, QStringList{"/x/e.png"});
        QCOMPARE(engine.last->config.lImageList, QStringList{"/l/a.png"});
        QCOMPARE(engine.last->config.lTxtList, QStringList{"/l/b.qzm"});
        QCOMPARE(engine.last->config.rTxtList, QStringList{"/r/c.txt"});
        QVERIFY(engine.last->config.rImageList.isEmpty());
    }

    // (text pairs, image pairs, images checked) -> status line and links.
    void finishedRun_data()
    {
        QTest::addColumn<int>("texts");
        QTest::addColumn<int>("images");
        QTest::addColumn<bool>("imageChecked");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("textShown");
        QTest::addColumn<bool>("imageShown");
        QTest::newRow("3 texts, no image pair") << 3 << 0 << true << QStringLiteral("查重完成：文本结果 3 条，图像结果 0 组")
                                                << true << false;
        QTest::newRow("both") << 2 << 5 << true << QStringLiteral("查重完成：文本结果 2 条，图像结果 5 组") << true
                              << true;
        // When nothing is found, the counts give way to a hint to lower the threshold. Images were
        // not checked here, so the image link must also keep its text without a number.
        QTest::newRow("no images") << 0 << 0 << false
                                   << QStringLiteral("查重完成：未找到相似内容（可尝试降低相似度阈值）。") << false
                                   << false;
        QTest::newRow("only images") << 0 << 1 << true << QStringLiteral("查重完成：文本结果 0 条，图像结果 1 组")
                                     << false << true;
    }
    void finishedRun()
    {
        QFETCH(int, texts);
        QFETCH(int, images);
        QFETCH(bool, imageChecked);
        QFETCH(QString, status);
        QFETCH(bool, textShown);
        QFETCH(bool, imageShown);
        FakeEngine engine;
        // Has to be set before shownDialog, which calls engine() and so copies the flag.
        engine.waits = true;
        *engine.result = resultWith(texts, images, imageChecked);
        shownDialog(&engine);
        QTest::mouseClick(runButton(), Qt::LeftButton);
        // The local variable hides the method of the same name, hence "this". The gate holds the
        // engine, so the busy state cannot pass before these checks are done.
        QCOMPARE(this->status(), QStringLiteral("正在查重…"));
        QVERIFY(busyBar()->isVisible());
        QVERIFY(!runButton()->isEnabled());
        // One release lets exactly one call through.
        engine.gate->release();
        QTRY_VERIFY(runButton()->isEnabled());
        QVERIFY(busyBar()->isHidden());
        QCOMPARE(this->status(), status);
        QCOMPARE(textLink()->isVisible(), textShown);
        QCOMPARE(imageLink()->isVisible(), imageShown);
        // The count is written into the link even when it is 0 and the link stays hidden.
        QCOMPARE(textLink()->text(),
                 QStringLiteral("<a href=\"view\">文本查重结果:%1(点击查看)</a>").arg(texts));
        // Only a checked image part gets a number. An unchecked one keeps the plain text, so "0
        // found" and "not looked for" stay apart.
        if (imageChecked)
            QCOMPARE(imageLink()->text(), QStringLiteral("<a href=\"view\">图像查重结果:%1(点击查看)</a>").arg(images));
        else
            QCOMPARE(imageLink()->text(), QStringLiteral("<a href=\"view\">图像查重结果(点击查看)</a>"));
    }

    // Return in a field starts the run; it opens no file chooser.
    void returnRuns()
    {
        FakeEngine engine;
        shownDialog(&engine);
        ScriptedPrompts prompts;
        thresholdEdit()->setFocus();
        // In a QDialog, Return presses the default button. If that were the button for opening a
        // configuration, a file chooser would appear and be recorded.
        QTest::keyClick(thresholdEdit(), Qt::Key_Return);
        // The count is awaited first because the button is also enabled before the run begins;
        // waiting for the button alone could succeed too early.
        QTRY_COMPARE(engine.calls->load(), 1);
        QTRY_VERIFY(runButton()->isEnabled());
        QCOMPARE(prompts.records().size(), 0);
    }

    // A start while a run goes on is ignored, also when the button could be clicked.
    void secondStartIgnored()
    {
        FakeEngine engine;
        engine.waits = true;
        *engine.result = resultWith(1, 0);
        shownDialog(&engine);
        QTest::mouseClick(runButton(), Qt::LeftButton);
        // The first run is now surely inside the engine and held at the gate, so the second click
        // falls into a run that is going on.
        QTRY_COMPARE(engine.calls->load(), 1);
        // Enabling the button by hand takes away the first barrier, so that the dialog's own check
        // for a running task is what gets tested.
        runButton()->setEnabled(true);
        precisionEdit()->setText(QStringLiteral("x"));  // no box either: nothing is checked
        ScriptedPrompts prompts;
        QTest::mouseClick(runButton(), Qt::LeftButton);
        QCOMPARE(prompts.records().size(), 0);
        engine.gate->release();
        // The button was enabled by hand and says nothing about the end of the run any more, so
        // the status text is awaited instead.
        QTRY_COMPARE(status(), QStringLiteral("查重完成：文本结果 1 条，图像结果 0 组"));
        QCOMPARE(engine.calls->load(), 1);
    }

    // An engine that throws leaves the dialog idle with an empty result.
    void throwingEngine()
    {
        shownDialog();
        // The return type has to be written out, because the body only throws and the compiler
        // would deduce void.
        m_dialog->setEngineForTest([](const DuplicateDetectFilesConfig&, int, int, int, int, int,
                                      const StopToken&) -> DuplicateResult { throw std::bad_alloc(); });
        runToEnd();
        QVERIFY(busyBar()->isHidden());
        // This text lacks the hint about the threshold that a completed run without finds shows,
        // so the two outcomes can be told apart.
        QCOMPARE(status(), QStringLiteral("查重完成：未找到相似内容。"));
        QVERIFY(textLink()->isHidden());
        QVERIFY(imageLink()->isHidden());
        // A later run works as before.
        FakeEngine engine;
        *engine.result = resultWith(2, 0);
        // The engine can be exchanged on a living dialog while no run goes on; the next run takes
        // the new one.
        m_dialog->setEngineForTest(engine.engine());
        runToEnd();
        QCOMPARE(status(), QStringLiteral("查重完成：文本结果 2 条，图像结果 0 组"));
    }

    // Closing hides the dialog; the run goes on and its result is there when it shows again.
    void closeDuringRun()
    {
        FakeEngine engine;
        engine.waits = true;
        *engine.result = resultWith(4, 0);
        DuplicateDetectMultiDialog* dialog = shownDialog(&engine);
        // The guarded pointer turns null if the dialog is deleted, which tells a hidden dialog
        // from one that is gone.
        QPointer<DuplicateDetectMultiDialog> alive(dialog);
        QTest::mouseClick(runButton(), Qt::LeftButton);
        QVERIFY(dialog->close());
        QVERIFY(alive);
        QVERIFY(dialog->isHidden());
        engine.gate->release();
        // The end of the run is handled although the window is hidden; isEnabled does not depend
        // on visibility.
        QTRY_VERIFY(runButton()->isEnabled());
        QVERIFY(showAndWait(dialog));
        QCOMPARE(status(), QStringLiteral("查重完成：文本结果 4 条，图像结果 0 组"));
        QVERIFY(textLink()->isVisible());
    }

    // Deleting the dialog mid-run stops the task at its next step; the pool empties.
    void deleteDuringRun()
    {
        // Both flags are shared with the engine, because the task may still be using them while
        // the dialog is being taken down.
        auto sawStop = std::make_shared<std::atomic<bool>>(false);
        auto running = std::make_shared<QSemaphore>(0);
        shownDialog();
        m_dialog->setEngineForTest([sawStop, running](const DuplicateDetectFilesConfig&, int, int, int, int, int,
                                                      const StopToken& stop) {
            // Reports that the task has really begun. Without it the dialog might be deleted
            // before the pool started the engine, and the stop would not be tested in the middle
            // of a run.
            running->release();
            // Nothing but a stop request ends this loop, so a dialog that did not send one would
            // make the pool wait below fail.
            while (!stopRequested(stop))
                QThread::yieldCurrentThread();
            *sawStop = true;
            return resultWith(1, 1);
        });
        QTest::mouseClick(runButton(), Qt::LeftButton);
        // This blocks the test's thread without handling events, so the task has to start straight
        // from the click. The time limit turns a run that never starts into a failure instead of a
        // hang.
        QVERIFY(running->tryAcquire(1, 5000));
        m_dialog.reset();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        // Read after the pool is empty, when the task has surely finished writing it.
        QVERIFY(sawStop->load());
    }

    // The real engine through the pool: similar texts and images of two sides, each viewer with its
    // pairs; a second click on a link brings the same viewer, refreshed.
    void endToEnd()
    {
        // The two texts share their first line and differ in the second, so the real engine has at
        // least one pair to report.
        FixtureFolder dir;
        const QString left = dir.put(QStringLiteral("左/a.txt"), "这一句在两边都出现过了。\n左边独有的一行字。\n");
        const QString right = dir.put(QStringLiteral("右/b.txt"), "这一句在两边都出现过了。\n完全不一样的内容呀。\n");
        shownDialog();
        panel("DupLeftPanel")->setPaths({left, fixtureImage("plasma7.png")});
        panel("DupRightPanel")->setPaths({right, fixtureImage("plasma7_copy.png")});
        runToEnd();
        // Only the beginning is compared, because the number of text pairs is left to the real
        // engine. The rows of the viewer are compared with the link further down.
        QVERIFY2(status().startsWith(QStringLiteral("查重完成：文本结果 ")), qPrintable(status()));
        QVERIFY(textLink()->isVisible());
        QVERIFY(imageLink()->isVisible());

        // The signal is sent directly instead of clicking on the anchor inside the label, whose
        // position depends on font and layout.
        emit textLink()->linkActivated(QStringLiteral("view"));
        const QList<DuplicateTextResultViewer*> textViewers = m_dialog->findChildren<DuplicateTextResultViewer*>();
        QCOMPARE(textViewers.size(), 1);
        QVERIFY(QTest::qWaitForWindowExposed(textViewers.first()));
        // Kept to show later that an open viewer does not change until its link is used again.
        const int textRows = textViewers.first()->findChild<QTableWidget*>()->rowCount();
        QVERIFY(textRows >= 1);
        // The number in the link and the rows in the viewer have to come from the same result.
        QVERIFY(textLink()->text().contains(QStringLiteral("文本查重结果:%1(").arg(textRows)));
        QVERIFY(textViewers.first()->testAttribute(Qt::WA_DeleteOnClose));

        emit imageLink()->linkActivated(QStringLiteral("view"));
        const QList<DuplicateImageResultViewer*> imageViewers = m_dialog->findChildren<DuplicateImageResultViewer*>();
        QCOMPARE(imageViewers.size(), 1);
        QVERIFY(QTest::qWaitForWindowExposed(imageViewers.first()));
        QCOMPARE(imageViewers.first()->findChild<QListWidget*>()->count(), 1);

        // A new run with more pairs; the viewer takes them at the next click, in the same window.
        FakeEngine engine;
        *engine.result = resultWith(7, 0);
        m_dialog->setEngineForTest(engine.engine());
        runToEnd();
        // The second run has finished with 7 pairs, yet the open viewer still shows the rows of
        // the first.
        QCOMPARE(textViewers.first()->findChild<QTableWidget*>()->rowCount(), textRows);
        emit textLink()->linkActivated(QStringLiteral("view"));
        // Comparing the lists of pointers shows that the same window was used again, and not
        // closed and replaced by another.
        QCOMPARE(m_dialog->findChildren<DuplicateTextResultViewer*>(), textViewers);
        QCOMPARE(textViewers.first()->findChild<QTableWidget*>()->rowCount(), 7);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(textViewers.first()));

        // Closed, the viewer goes; the link makes a new one.
        QPointer<DuplicateTextResultViewer> closed(textViewers.first());
        // The viewer deletes itself on closing, but only once events are handled, hence the wait.
        // From here on textViewers holds a dangling pointer and must not be used.
        closed->close();
        QTRY_VERIFY(closed.isNull());
        emit textLink()->linkActivated(QStringLiteral("view"));
        QCOMPARE(m_dialog->findChildren<DuplicateTextResultViewer*>().size(), 1);
    }

    // Empty lists: the engine still runs and reports that nothing was found.
    void emptyListsRun()
    {
        shownDialog();
        runToEnd();
        // The real engine completes normally here, so this is the long text with the hint, unlike
        // after an exception.
        QCOMPARE(status(), QStringLiteral("查重完成：未找到相似内容（可尝试降低相似度阈值）。"));
        QVERIFY(textLink()->isHidden());
        QVERIFY(imageLink()->isHidden());
        // With nothing found the link does nothing.
        emit textLink()->linkActivated(QStringLiteral("view"));
        QVERIFY(m_dialog->findChildren<DuplicateTextResultViewer*>().isEmpty());
    }

    void settingsLoaded_data()
    {
        QTest::addColumn<int>("hashEnum");
        QTest::addColumn<int>("interpolationMode");
        QTest::addColumn<QString>("hashText");
        QTest::addColumn<QString>("interpolationText");
        // Values out of range move to the nearest entry: 7 becomes the last of three hash kinds,
        // index 2, and -3 becomes the first interpolation, index 0.
        QTest::newRow("above and below") << 7 << -3 << QStringLiteral("感知哈希") << QStringLiteral("默认 - 快");
        QTest::newRow("inside") << 1 << 2 << QStringLiteral("均值哈希") << QStringLiteral("高质量双线性 - 慢");
        // 4 is one past the end of the four interpolation entries, whose indexes run from 0 to 3,
        // so it loads as 3.
        QTest::newRow("last and past") << 2 << 4 << QStringLiteral("感知哈希") << QStringLiteral("高质量双立方 - 慢");
    }
    void settingsLoaded()
    {
        QFETCH(int, hashEnum);
        QFETCH(int, interpolationMode);
        QFETCH(QString, hashText);
        QFETCH(QString, interpolationText);
        {
            // The inner block ends the settings object, which writes its values out before the
            // dialog is built and reads them.
            QSettings s = store();
            s.setValue(QStringLiteral("duplicateDetect/multi/hashEnum"), hashEnum);
            s.setValue(QStringLiteral("duplicateDetect/multi/interpolationMode"), interpolationMode);
            s.setValue(QStringLiteral("duplicateDetect/multi/precisionImage"), 30);
            s.setValue(QStringLiteral("duplicateDetect/multi/threshold"), 70);
            s.setValue(QStringLiteral("duplicateDetect/multi/textMinLen"), 5);
        }
        shownDialog();
        QCOMPARE(hashCombo()->currentText(), hashText);
        QCOMPARE(interpolationCombo()->currentText(), interpolationText);
        QCOMPARE(precisionEdit()->text(), QStringLiteral("30"));
        QCOMPARE(thresholdEdit()->text(), QStringLiteral("70"));
        QCOMPARE(minLengthEdit()->text(), QStringLiteral("5"));
        // Only entries the boxes have are stored again.
        m_dialog.reset();
        // In the first row 7 was stored, the box showed its third entry, and 2 is written back, so
        // a bad value does not survive one showing.
        QCOMPARE(stored("hashEnum").toInt(), hashIndexOf(hashText));
        QCOMPARE(stored("interpolationMode").toInt(), interpolationIndexOf(interpolationText));
    }

    // Closing takes what parses; an edit that does not parse keeps the old value.
    void closeSaves()
    {
        // Differs from the default of 20, so the check below can tell a kept stored value from a
        // reset to the default.
        store().setValue(QStringLiteral("duplicateDetect/multi/precisionImage"), 30);
        DuplicateDetectMultiDialog* dialog = shownDialog();
        precisionEdit()->setText(QStringLiteral("abc"));
        thresholdEdit()->setText(QStringLiteral("40"));
        minLengthEdit()->setText(QStringLiteral("-2"));
        hashCombo()->setCurrentIndex(2);
        interpolationCombo()->setCurrentIndex(1);
        QVERIFY(dialog->close());
        // The dialog still exists at this point, so closing alone has saved the values and not the
        // destructor.
        QCOMPARE(stored("precisionImage").toInt(), 30);
        QCOMPARE(stored("threshold").toInt(), 40);
        QCOMPARE(stored("textMinLen").toInt(), -2);
        QCOMPARE(stored("hashEnum").toInt(), 2);
        QCOMPARE(stored("interpolationMode").toInt(), 1);
        // The dialog keeps its inputs for the next showing.
        QVERIFY(showAndWait(dialog));
        // The unreadable text stays in the field although 30 is what was stored; saving does not
        // rewrite what the user typed.
        QCOMPARE(precisionEdit()->text(), QStringLiteral("abc"));
    }

    // The destructor saves the parameters as the last run took them.
    void destructorSaves()
    {
        FakeEngine engine;
        shownDialog(&engine);
        precisionEdit()->setText(QStringLiteral("12"));
        thresholdEdit()->setText(QStringLiteral("60"));
        hashCombo()->setCurrentIndex(1);
        runToEnd();
        // A run takes the parameters over but does not store them. Until the dialog is closed or
        // destroyed the key does not exist.
        QVERIFY(!stored("precisionImage").isValid());
        m_dialog.reset();
        QCOMPARE(stored("precisionImage").toInt(), 12);
        QCOMPARE(stored("threshold").toInt(), 60);
        // This field was not touched, so its default is written along with the changed values.
        QCOMPARE(stored("textMinLen").toInt(), 16);
        QCOMPARE(stored("hashEnum").toInt(), 1);
        QCOMPARE(stored("interpolationMode").toInt(), 0);
    }

    // A configuration puts each side's texts before its images; an invalid one changes nothing.
    void openConfig()
    {
        FixtureFolder dir;
        DuplicateDetectFilesConfig config;
        config.excludeImageList = QStringList{"/x/1.png"};
        config.excludeTxtList = QStringList{"/x/2.txt"};
        config.lImageList = QStringList{"/l/a.png", "/l/b.jpg"};
        config.lTxtList = QStringList{"/l/c.txt"};
        config.rTxtList = QStringList{"/r/d.qzm"};
        const QString good = dir.path(QStringLiteral("good.dupcfg"));
        QVERIFY(writeTextFile(good, configToJson(config)));
        // One file is not JSON at all; the next one is valid JSON but holds an array where a
        // configuration is expected. A missing file is the third case in the loop, and all three
        // give the same message.
        const QString bad = dir.put(QStringLiteral("bad.dupcfg"), "{ not json");
        const QString array = dir.put(QStringLiteral("array.dupcfg"), "[1, 2]");

        shownDialog();
        ScriptedPrompts prompts;
        prompts.answerFiles(QStringLiteral("查重配置文件"), {good});
        QTest::mouseClick(part<QPushButton>("DupOpenConfigButton"), Qt::LeftButton);
        QCOMPARE(prompts.records().first().filter, QStringLiteral("查重配置文件 (*.dupcfg);;全部文件类型 (*)"));
        // Images were set in the configuration before texts, yet the text comes first in the
        // panel. The order follows from the kind and not from the file.
        QCOMPARE(panel("DupExclusionsPanel")->paths(), (QStringList{"/x/2.txt", "/x/1.png"}));
        QCOMPARE(panel("DupLeftPanel")->paths(), (QStringList{"/l/c.txt", "/l/a.png", "/l/b.jpg"}));
        QCOMPARE(panel("DupRightPanel")->paths(), QStringList{"/r/d.qzm"});

        for (const QString& invalid : {bad, array, dir.path(QStringLiteral("missing.dupcfg"))}) {
            prompts.answerFiles(QStringLiteral("查重配置文件"), {invalid});
            prompts.answer(kNote, QStringLiteral("查重配置文件格式不正确。"), okButtonText());
            QTest::mouseClick(part<QPushButton>("DupOpenConfigButton"), Qt::LeftButton);
            QCOMPARE(panel("DupLeftPanel")->paths(), (QStringList{"/l/c.txt", "/l/a.png", "/l/b.jpg"}));
        }
        // One chooser for the good file, then a chooser and a message for each of the three
        // invalid ones: 1 + 3 * 2 = 7.
        QCOMPARE(prompts.records().size(), 7);
        // Records are kept in order of appearance: 0 is the good chooser, 1 the first invalid one,
        // and 2 the message that follows it.
        QCOMPARE(prompts.records().at(2).kind, PromptKind::Message);

        // A cancelled chooser must leave the lists alone and open no message.
        prompts.cancel(QStringLiteral("查重配置文件"));
        QTest::mouseClick(part<QPushButton>("DupOpenConfigButton"), Qt::LeftButton);
        QCOMPARE(panel("DupRightPanel")->paths(), QStringList{"/r/d.qzm"});
    }

    void saveConfig_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // The suffix is added only when the chosen name has none; "run.json" keeps its own.
        QTest::newRow("no suffix") << "run" << "run.dupcfg";
        QTest::newRow("json kept") << "run.json" << "run.json";
        QTest::newRow("dupcfg") << "run.dupcfg" << "run.dupcfg";
    }
    void saveConfig()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        FixtureFolder dir;
        shownDialog();
        panel("DupExclusionsPanel")->setPaths({"/x/e.png"});
        // The .docx entry can be in the panel but fits neither the image nor the text list, so it
        // is missing when the file is read back.
        panel("DupLeftPanel")->setPaths({"/l/a.png", "/l/b.txt", "/l/skip.docx"});
        panel("DupRightPanel")->setPaths({"/r/c.qzm"});
        ScriptedPrompts prompts;
        prompts.answerFiles(QStringLiteral("另存查重配置文件"), {dir.path(chosen)});
        QTest::mouseClick(part<QPushButton>("DupSaveConfigButton"), Qt::LeftButton);
        QCOMPARE(prompts.records().size(), 1);
        QCOMPARE(prompts.records().first().filter, QStringLiteral("查重配置文件 (*.dupcfg);;全部文件类型 (*)"));
        // Comparing the whole folder also shows that no file called plain "run" and no temporary
        // file is left beside the result.
        QCOMPARE(QDir(dir.path(QString())).entryList(QDir::Files), QStringList{written});
        const QByteArray bytes = dir.bytes(written);
        // The file starts with the UTF-8 byte order mark. Reading it back below shows that the
        // mark does not get in the way of the JSON parser.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        DuplicateDetectFilesConfig back;
        QVERIFY(configFromJson(readTextFile(dir.path(written)), &back));
        QCOMPARE(back.excludeImageList, QStringList{"/x/e.png"});
        QCOMPARE(back.lImageList, QStringList{"/l/a.png"});
        QCOMPARE(back.lTxtList, QStringList{"/l/b.txt"});
        QCOMPARE(back.rTxtList, QStringList{"/r/c.qzm"});
        QVERIFY(back.rImageList.isEmpty() && back.excludeTxtList.isEmpty());
    }

    // A configuration that cannot be written says so; an old file stays as it was.
    void failedSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing folder") << "no/such/folder/run.dupcfg";
        // No room beside the name for the temporary file of an atomic write.
        QTest::newRow("old file, no temporary") << QString(247, QLatin1Char('r')) + QStringLiteral(".dupcfg");
    }
    void failedSave()
    {
        QFETCH(QString, name);
        FixtureFolder dir;
        const QString target = dir.path(name);
        // The slash marks the row with the missing folder. In the other row the target is created
        // first, so that its old content can be checked.
        const bool old = !name.contains(QLatin1Char('/'));
        if (old)
            dir.put(name, "old bytes");
        shownDialog();
        panel("DupLeftPanel")->setPaths({"/l/a.png"});
        ScriptedPrompts prompts;
        prompts.answerFiles(QStringLiteral("另存查重配置文件"), {target});
        prompts.answer(kNote, QStringLiteral("保存文件失败：") + target, okButtonText());
        QTest::mouseClick(part<QPushButton>("DupSaveConfigButton"), Qt::LeftButton);
        QCOMPARE(prompts.records().size(), 2);
        QCOMPARE(prompts.records().last().text, QStringLiteral("保存文件失败：") + target);
        // For the missing folder the fixture's own text for an absent file is expected, which
        // shows that nothing was created there.
        QCOMPARE(dir.bytes(name), old ? QByteArray("old bytes") : QByteArray("<missing>"));
        QCOMPARE(QDir(dir.path(QString())).entryList(QDir::Files).size(), old ? 1 : 0);
    }

    // Takes pictures of the dialog in three states: untouched, after a real run with finds, and
    // while a run is held.
    void look()
    {
        FixtureFolder dir;
        // This sentence opens both texts below as well, which gives the exclusion list something
        // to match.
        const QString exclusion = dir.put(QStringLiteral("排除/共同的开头.txt"), "大家都会写的一句开场白。\n");
        const QString left = dir.put(QStringLiteral("左/第一章.txt"),
                                     "大家都会写的一句开场白。\n这一句在两边都出现过了。\n左边独有的一行字。\n");
        // The second line differs from the left one only in its final mark, so the pair is similar
        // without being equal.
        const QString right = dir.put(QStringLiteral("右/第一章改.txt"),
                                      "大家都会写的一句开场白。\n这一句在两边都出现过了！\n完全不一样的内容呀。\n");
        shownDialog();
        saveScreenshot(m_dialog.get(), QStringLiteral("idle"));
        panel("DupExclusionsPanel")->setPaths({exclusion});
        panel("DupLeftPanel")->setPaths({left, fixtureImage("plasma7.png"), fixtureImage("gradient.png")});
        panel("DupRightPanel")->setPaths({right, fixtureImage("plasma7_copy.png"), fixtureImage("plasma7_q70.jpg")});
        runToEnd();
        QVERIFY(textLink()->isVisible());
        QVERIFY(imageLink()->isVisible());
        QVERIFY(busyBar()->isHidden());
        saveScreenshot(m_dialog.get(), QStringLiteral("after-run"));

        FakeEngine engine;
        engine.waits = true;
        m_dialog->setEngineForTest(engine.engine());
        QTest::mouseClick(runButton(), Qt::LeftButton);
        QVERIFY(busyBar()->isVisible());
        saveScreenshot(m_dialog.get(), QStringLiteral("running"));
        // The held run has to be let go before the test ends, since this engine does not react to
        // a stop and cleanup waits for the pool.
        engine.gate->release();
        QTRY_VERIFY(runButton()->isEnabled());
    }

private:
    // The texts have to stand in the same order as in the box, because the index is compared with
    // the stored number. An unknown text gives -1, which matches no stored entry.
    static int hashIndexOf(const QString& text)
    {
        return QStringList{"差值哈希", "均值哈希", "感知哈希"}.indexOf(text);
    }
    static int interpolationIndexOf(const QString& text)
    {
        return QStringList{"默认 - 快", "最邻近 - 快", "高质量双线性 - 慢", "高质量双立方 - 慢"}.indexOf(text);
    }
};

VX_GUI_TEST_MAIN(TestDuplicateDetectMultiDialog)
#include "tst_duplicatedetectmultidialog.moc"
