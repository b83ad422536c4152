/*
 * Lets a test drive the real main window and read back what it did as plain strings. FakePage sits
 * in a tab and appends a line to calls for each command the window sends it, while its public
 * state, files and modified fields are its answers to queries. TestWindow opens up members of the
 * window, and its overridden openers write to opened instead of creating pages while recordOpeners
 * is set. A typical test builds a window, puts a page in with addPage, runs a handler and compares
 * calls, opened or status().
 */
#pragma once

#include "tests/ui/support/guitest.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/pagecommands.h"

#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QWidget>

namespace vexalo::test {

// A tab page that records every window command it receives.
class FakePage : public QWidget, public PageCommands {
public:
    // The page is built without a parent; addPage hands it to the tab widget, which then owns and
    // deletes it. A test must therefore not read calls once its window is gone.
    explicit FakePage(PageKind kind, const TextPageState& state = TextPageState())
        : state(state)
        , m_kind(kind)
    {
    }

    // The queries kind(), textState(), shownFiles() and hasUnsavedEdits() leave no trace in calls,
    // so a test can compare calls exactly, however often the window asks.
    PageKind kind() const override { return m_kind; }
    TextPageState textState() const override { return state; }

    void refresh() override { calls << QStringLiteral("refresh"); }
    void nextDiff() override { calls << QStringLiteral("next"); }
    void prevDiff() override { calls << QStringLiteral("prev"); }
    void find() override { calls << QStringLiteral("find"); }
    void replace() override { calls << QStringLiteral("replace"); }
    void undo() override { calls << QStringLiteral("undo"); }
    void redo() override { calls << QStringLiteral("redo"); }
    void reloadFromFiles() override { calls << QStringLiteral("reload"); }
    void saveLeft() override { calls << QStringLiteral("saveLeft"); }
    void saveRight() override { calls << QStringLiteral("saveRight"); }
    void compareInOffice() override { calls << QStringLiteral("office"); }
    void setAlgorithm(int algorithm) override { calls << QStringLiteral("algorithm %1").arg(algorithm); }
    // A bool is written as a number, on as 1 and off as 0: setIgnoreWhitespace(true) records
    // "ignoreWs 1".
    void setIgnoreWhitespace(bool on) override { calls << QStringLiteral("ignoreWs %1").arg(on); }
    void setIgnoreLineEndings(bool on) override { calls << QStringLiteral("ignoreLe %1").arg(on); }
    void copyToRight() override { calls << QStringLiteral("copyRight"); }
    void copyToLeft() override { calls << QStringLiteral("copyLeft"); }
    void moveToRight() override { calls << QStringLiteral("moveRight"); }
    void moveToLeft() override { calls << QStringLiteral("moveLeft"); }
    void toggleBookmark() override { calls << QStringLiteral("toggleBookmark"); }
    void nextBookmark() override { calls << QStringLiteral("nextBookmark"); }
    void prevBookmark() override { calls << QStringLiteral("prevBookmark"); }
    void clearBookmarks() override { calls << QStringLiteral("clearBookmarks"); }
    QString fileInfoText() const override
    {
        // The one const method that records, which is why calls has to be mutable. The fixed text
        // it returns can be looked for in the prompt that shows it.
        calls << QStringLiteral("fileInfo");
        return QStringLiteral("file information");
    }
    void exportPatch() override { calls << QStringLiteral("exportPatch"); }
    void applyPatch() override { calls << QStringLiteral("applyPatch"); }
    void applySettings() override { calls << QStringLiteral("applySettings"); }
    void setLineNumbersVisible(bool on) override { calls << QStringLiteral("lineNumbers %1").arg(on); }
    void setWordWrap(bool on) override { calls << QStringLiteral("wordWrap %1").arg(on); }
    void setMiniMapVisible(bool on) override { calls << QStringLiteral("miniMap %1").arg(on); }
    void setSyntaxHighlight(bool on) override { calls << QStringLiteral("syntax %1").arg(on); }
    void setVerticalLayout(bool on) override { calls << QStringLiteral("vertical %1").arg(on); }
    void setColumnRulerVisible(bool on) override { calls << QStringLiteral("ruler %1").arg(on); }
    void setWhitespaceMarks(bool spaces, bool tabs, bool cr, bool lf) override
    {
        // Each arg fills the lowest-numbered marker still left, so the digits follow the order
        // spaces, tabs, CR, LF: (true, false, false, true) gives "marks 1001".
        calls << QStringLiteral("marks %1%2%3%4").arg(spaces).arg(tabs).arg(cr).arg(lf);
    }
    QStringList shownFiles() const override { return files; }
    bool hasUnsavedEdits() const override { return modified; }
    void reloadDiscardingEdits() override { calls << QStringLiteral("reloadDiscarding"); }

    // Kept in order of arrival and not cleared by the page itself, so a test that counts entries
    // must allow for earlier commands.
    mutable QStringList calls;
    // Returned as it stands at each query, so a change made after construction is seen by the next
    // textState().
    TextPageState state;
    // The answers of shownFiles() and hasUnsavedEdits(): empty and false unless a test sets them.
    QStringList files;
    bool modified = false;

private:
    PageKind m_kind;
};

// The main window with its state open to the test; the openers record their calls instead of
// opening pages unless told otherwise.
class TestWindow : public MainWindow {
public:
    using MainWindow::actColumnRuler;
    using MainWindow::actFullScreen;
    using MainWindow::actIgnoreWhitespace;
    using MainWindow::actLineNumbers;
    using MainWindow::actMiniMap;
    using MainWindow::actNextDiff;
    using MainWindow::actPrevDiff;
    using MainWindow::actReload;
    using MainWindow::actSaveLeft;
    using MainWindow::actSaveRight;
    using MainWindow::actShowCr;
    using MainWindow::actShowLf;
    using MainWindow::actShowSpaces;
    using MainWindow::actShowTabs;
    using MainWindow::actShowToolBar;
    using MainWindow::actSideBySide;
    using MainWindow::actSyntaxHighlight;
    using MainWindow::actTopBottom;
    using MainWindow::actWordCompare;
    using MainWindow::actWordWrap;
    using MainWindow::algorithmCombo;
    using MainWindow::algorithmComboAction;
    using MainWindow::eventLog;
    using MainWindow::hiddenWidgetActions;
    using MainWindow::ignoreLineEndingsAction;
    using MainWindow::ignoreLineEndingsBox;
    using MainWindow::ignoreWhitespaceAction;
    using MainWindow::ignoreWhitespaceBox;
    using MainWindow::mainToolBar;
    using MainWindow::overflowActions;
    using MainWindow::overflowButton;
    using MainWindow::overflowMenu;
    using MainWindow::relayoutTimer;
    using MainWindow::relayoutToolbarOverflow;
    using MainWindow::statusLabel;
    using MainWindow::syntaxHighlightAction;
    using MainWindow::syntaxHighlightBox;
    using MainWindow::tabWidget;
    using MainWindow::themeGroup;
    using MainWindow::toolbarActions;
    using MainWindow::copyToRight;
    using MainWindow::copyToLeft;
    using MainWindow::moveToRight;
    using MainWindow::moveToLeft;
    using MainWindow::onClearBookmarks;
    using MainWindow::onNextBookmark;
    using MainWindow::onOpenPatchFile;
    using MainWindow::onPrevBookmark;
    using MainWindow::onShowFileInfo;
    using MainWindow::onToggleBookmark;
    using MainWindow::onToggleMaximized;

    // While this is true the openers do not reach MainWindow, so they add no tab and the paths
    // need not exist. Set it to false before the command when a test wants the real page.
    bool recordOpeners = true;
    // One line per recorded call: a word for the opener, then its arguments joined by "|".
    QStringList opened;

    // Default arguments come from the static type at the call, so a call through a TestWindow
    // takes the ones written here.
    void openPaths(const QString& left, const QString& right, bool forceNew = false) override
    {
        if (!recordOpeners)
            return MainWindow::openPaths(left, right, forceNew);
        // Both paths go in with one arg call, so a "%2" inside the left path is not filled with
        // the right one. With an empty right path the line reads "paths a||0".
        opened << QStringLiteral("paths %1|%2|%3").arg(left, right).arg(forceNew);
    }
    void openTextCompare(const QString& left, const QString& right, bool hexMode = false, bool forceNew = false) override
    {
        if (!recordOpeners)
            return MainWindow::openTextCompare(left, right, hexMode, forceNew);
        // hexMode comes before forceNew, so a plain call ends in "|0|0", where the folder, image
        // and table lines end in a single flag.
        opened << QStringLiteral("text %1|%2|%3|%4").arg(left, right).arg(hexMode).arg(forceNew);
    }
    void openFolderCompare(const QString& left, const QString& right, bool forceNew = false) override
    {
        if (!recordOpeners)
            return MainWindow::openFolderCompare(left, right, forceNew);
        opened << QStringLiteral("folder %1|%2|%3").arg(left, right).arg(forceNew);
    }
    void openImageCompare(const QString& left, const QString& right, bool forceNew = false) override
    {
        if (!recordOpeners)
            return MainWindow::openImageCompare(left, right, forceNew);
        opened << QStringLiteral("image %1|%2|%3").arg(left, right).arg(forceNew);
    }
    void openTableCompare(const QString& left, const QString& right, bool forceNew = false) override
    {
        if (!recordOpeners)
            return MainWindow::openTableCompare(left, right, forceNew);
        opened << QStringLiteral("table %1|%2|%3").arg(left, right).arg(forceNew);
    }
    void openFolderSync(const QString& left, const QString& right) override
    {
        if (!recordOpeners)
            return MainWindow::openFolderSync(left, right);
        // There is no forceNew here, so the line stops after the right path.
        opened << QStringLiteral("sync %1|%2").arg(left, right);
    }
    void openDiffView(const QString& diffPath, const QString& patchpath) override
    {
        if (!recordOpeners)
            return MainWindow::openDiffView(diffPath, patchpath);
        // An empty patchpath leaves the line ending in "|".
        opened << QStringLiteral("diff %1|%2").arg(diffPath, patchpath);
    }

    // Adds page as a tab and makes it current, with the controls following it.
    int addPage(QWidget* page, const QString& title = QStringLiteral("page"))
    {
        const int index = tabWidget->addTab(page, title);
        tabWidget->setCurrentIndex(index);
        // Called directly so that the controls match the new tab by the time addPage returns,
        // whatever the tab change itself has set off.
        updateActions();
        return index;
    }
    // Tests read this before and after a command to see whether the command reported anything.
    QString status() const { return statusLabel->text(); }
};

} // namespace vexalo::test
