/*
 * Checks that the main window makes each of its two duplicate-detection dialogs on request, keeps
 * it, and shows the same one again later. Each test starts with shownWindow(), which builds a
 * window into m_window, and then calls the window's onShow slots and reads its dialog pointers.
 * The dialogs are children of the window: closing one only hides it with its state, and destroying
 * the window destroys both. cleanup() drops the window first and then waits for background work to
 * end.
 */
#include "duplicates/widgets/duplicatedetectmultidialog.h"
#include "duplicates/widgets/duplicatefilelistpanel.h"
#include "duplicates/widgets/similarimagesdialog.h"
#include "tests/ui/support/guitest.h"
#include "ui/shell/mainwindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThreadPool>
#include <QtTest>

#include <memory>

using namespace vexalo;
using namespace vexalo::dupdetect;
using namespace vexalo::test;

namespace {

// The window with its dialog holders in reach.
class Window : public MainWindow {
public:
    using MainWindow::duplicateDialog;
    using MainWindow::similarImagesDialog;
};

} // namespace

// The main window keeps one instance of each duplicate-detection dialog.
class TestMainWindowDuplicates : public QObject {
    Q_OBJECT

    std::unique_ptr<Window> m_window;

    // Builds the window for one test. m_window keeps the ownership, so the returned pointer is
    // good until m_window is reset.
    Window* shownWindow()
    {
        m_window = std::make_unique<Window>();
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // pointer; qFatal ends the run instead.
        if (!showAndWait(m_window.get()))
            qFatal("the window was not shown");
        return m_window.get();
    }

private slots:
    void cleanup()
    {
        m_window.reset();
        // Work still in the global pool gets up to 5000 ms to finish after the window and its
        // dialogs are gone, so that none of it reaches into the next test.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
    }

    void multiDialogIsOneInstance()
    {
        Window* window = shownWindow();
        // The dialog is made at the first request, not together with the window.
        QVERIFY(!window->duplicateDialog);
        window->onShowDuplicateDetectMulti();
        QPointer<DuplicateDetectMultiDialog> first = window->duplicateDialog;
        QVERIFY(first);
        QCOMPARE(first->parentWidget(), static_cast<QWidget*>(window));
        QVERIFY(QTest::qWaitForWindowExposed(first));
        // Activation arrives through the event loop, so it is waited for and not read once.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(first.data()));

        // The window takes the focus back first. Without this the last check would pass even if
        // the second request did not bring the dialog to the front.
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window));
        window->onShowDuplicateDetectMulti();
        QCOMPARE(window->duplicateDialog, first);
        // Counting the children also finds a second dialog that was made without being stored in
        // duplicateDialog.
        QCOMPARE(window->findChildren<DuplicateDetectMultiDialog*>().size(), 1);
        QVERIFY(first->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(first.data()));
    }

    void similarDialogIsOneInstance()
    {
        Window* window = shownWindow();
        window->onShowSimilarImagesDetect();
        QPointer<SimilarImagesDialog> first = window->similarImagesDialog;
        QVERIFY(first);
        QCOMPARE(first->parentWidget(), static_cast<QWidget*>(window));
        QVERIFY(QTest::qWaitForWindowExposed(first));
        // Asked for while the dialog is still open: the pointer stays the same and no second child
        // appears.
        window->onShowSimilarImagesDetect();
        QCOMPARE(window->similarImagesDialog, first);
        QCOMPARE(window->findChildren<SimilarImagesDialog*>().size(), 1);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(first.data()));
    }

    // Closed and shown again, each dialog has its inputs and its last result.
    void reopenKeepsState()
    {
        Window* window = shownWindow();
        window->onShowDuplicateDetectMulti();
        DuplicateDetectMultiDialog* multi = window->duplicateDialog;
        // Stands in for the real comparison and must be set before the run button is clicked. It
        // returns two empty text results at once, so /l/a.txt need not exist, and the status label
        // later reads 2 text results.
        multi->setEngineForTest([](const DuplicateDetectFilesConfig&, int, int, int, int, int, const StopToken&) {
            DuplicateResult r;
            r.textChecked = true;
            r.textResults.resize(2);
            return r;
        });
        auto* left = multi->findChild<DuplicateFileListPanel*>(QStringLiteral("DupLeftPanel"));
        left->setPaths({QStringLiteral("/l/a.txt")});
        auto* run = multi->findChild<QPushButton*>(QStringLiteral("DupRunButton"));
        QTest::mouseClick(run, Qt::LeftButton);
        // The run button being enabled again is taken as the end of the run; only then is there a
        // result to keep.
        QTRY_VERIFY(run->isEnabled());
        // Closing must not delete the dialog: multi, left and run are plain pointers, and the
        // first two are used again below.
        QVERIFY(multi->close());

        window->onShowSimilarImagesDetect();
        SimilarImagesDialog* similar = window->similarImagesDialog;
        similar->findChild<QLineEdit*>(QStringLiteral("SimilarFolderEdit"))->setText(QStringLiteral("/some/folder"));
        QVERIFY(similar->close());

        window->onShowDuplicateDetectMulti();
        window->onShowSimilarImagesDetect();
        // The same objects are shown again, so the inputs and results checked next were kept and
        // not restored into new dialogs.
        QCOMPARE(window->duplicateDialog.data(), multi);
        QCOMPARE(window->similarImagesDialog.data(), similar);
        QVERIFY(multi->isVisible() && similar->isVisible());
        QCOMPARE(left->paths(), QStringList{QStringLiteral("/l/a.txt")});
        QCOMPARE(multi->findChild<QLabel*>(QStringLiteral("DupStatusLabel"))->text(),
                 QStringLiteral("查重完成：文本结果 2 条"));
        // A child counts as visible only while its dialog is shown, so this can be checked only
        // after the reopening.
        QVERIFY(multi->findChild<QLabel*>(QStringLiteral("DupTextResultLink"))->isVisible());
        QCOMPARE(similar->findChild<QLineEdit*>(QStringLiteral("SimilarFolderEdit"))->text(),
                 QStringLiteral("/some/folder"));
    }

    void windowTakesTheDialogs()
    {
        Window* window = shownWindow();
        window->onShowDuplicateDetectMulti();
        window->onShowSimilarImagesDetect();
        QPointer<DuplicateDetectMultiDialog> multi = window->duplicateDialog;
        QPointer<SimilarImagesDialog> similar = window->similarImagesDialog;
        // Deletes the child dialogs at once, with no event loop needed, so both guarded pointers
        // are null right away. The plain pointer window dangles from here on; cleanup() resets an
        // already empty m_window, which does nothing.
        m_window.reset();
        QVERIFY(multi.isNull());
        QVERIFY(similar.isNull());
    }
};

VX_GUI_TEST_MAIN(TestMainWindowDuplicates)
#include "tst_mainwindowduplicates.moc"
