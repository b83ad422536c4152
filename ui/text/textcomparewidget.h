#pragma once

#include "core/diff/diffhunk.h"
#include "core/diff/linediffengine.h"
#include "core/structured/structurednormalizer.h"
#include "core/text/textformat.h"
#include "ui/text/splicediff.h"
#include "ui/text/texthistory.h"

#include <QMap>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTextDocument;
class QToolButton;

namespace vexalo {

class Automation;
class CodeSyntaxHighlighter;
class DiffContextPanel;
class DiffGutter;
class DiffMiniMap;
class DocumentLines;
class SyncedPlainTextEdit;

// The page's mode, fixed at construction.
enum class TextCompareMode { Text = 0, Hex = 1, Document = 2 };

// The text comparison page: two editable panes side by side, coloured by their line differences,
// with a path bar, encoding boxes, a status line, a find bar, a mini map, two gutters and a
// context panel. The files are read on the next turn of the event loop after construction.
//
// Both panes' line lists follow the documents' changes; after an edit only the span between the
// unchanged equal runs around it is diffed again.
class TextCompareWidget : public QWidget {
    Q_OBJECT
public:
    TextCompareWidget(const QString& leftPath, const QString& rightPath, QWidget* parent, int mode);
    ~TextCompareWidget() override;

    QString leftPath() const { return m_leftPath; }
    QString rightPath() const { return m_rightPath; }
    bool isLeftModified() const { return m_leftModified; }
    bool isRightModified() const { return m_rightModified; }
    bool isHexMode() const { return m_isHex; }
    bool isDocumentMode() const { return m_isDocument; }
    QString leftText() const;
    QString rightText() const;
    QString leftEncoding() const { return m_leftFormat.encoding; }
    QString rightEncoding() const { return m_rightFormat.encoding; }
    bool isLeftReadOnly() const { return m_leftReadOnly; }
    bool isRightReadOnly() const { return m_rightReadOnly; }

    void loadRightFile(const QString& path);
    bool promptSaveChanges(QWidget* parent);
    QString fileInfoText() const;

    void runDiff();
    int algorithm() const { return m_algorithm; }
    void setAlgorithm(int algorithm);
    bool ignoreWhitespace() const { return m_ignoreWhitespace; }
    bool ignoreLineEndings() const { return m_ignoreLineEndings; }
    void setIgnoreWhitespace(bool on);
    void setIgnoreLineEndings(bool on);
    bool syntaxHighlight() const { return m_syntaxHighlight; }
    void setSyntaxHighlight(bool on);
    void disableSyntaxHighlight();
    void refreshThemeColors();
    const QVector<DiffHunk>& hunks() const { return m_hunks; }

    void setLineAlignment(bool on);
    bool lineAlignment() const { return m_lineAlignment; }
    bool alignmentAborted() const { return m_alignmentAborted; }
    // Pads the shorter side of every difference block so that the lines after it line up.
    void alignPanes();
    void goToDiffBlock(int index);
    int currentBlock() const { return m_currentBlock; }

    void nextDiff();
    void prevDiff();
    void copyCurrentLineToLeft();
    void copyCurrentLineToRight();
    void copyAllLeftToRight();
    void undo();
    void redo();
    // Records a pending edit as the newest undo step.
    void commitSnapshot();
    const TextHistory& history() const { return m_history; }

    bool isStructuredCompare() const { return m_structured; }
    StructuredFormat structuredFormat() const { return m_structuredFormat; }
    // Structured mode on or off (the check box); formatting writes the canonical form into the
    // editable texts of the chosen sides.
    void setStructuredCompare(bool on);
    void formatStructured(bool left, bool right);
    bool canCompareInOffice() const;
    void compareInOffice();
    // The automation behind the Word/WPS button; null is the system's. Set before the first load.
    void setOfficeAutomation(Automation* automation);

    void showFindBar(bool withReplace);
    void findNext();
    void findPrevious();
    // F3: steps from the active pane's cursor; with takeSelection its selection becomes the search text.
    void findFromCursor(bool forward, bool takeSelection);
    void replaceCurrent();
    void replaceAll();
    void closeFindBar();
    const QVector<QPair<int, int>>& findResults() const { return m_findResults; }
    int currentResult() const { return m_currentResult; }
    SyncedPlainTextEdit* findTargetPane() const { return m_findTargetPane; }
    void nextBookmark();
    void prevBookmark();
    void toggleBookmark();
    void clearBookmarks();
    void setLineNumbersVisible(bool visible);
    bool lineNumbersVisible() const;
    void setWordWrap(bool on);
    bool wordWrap() const;
    void setVerticalLayout(bool on);
    bool isVerticalLayout() const;
    void setMiniMapVisible(bool visible);
    bool isMiniMapVisible() const;
    void setColumnRulerVisible(bool visible);
    bool isColumnRulerVisible() const;
    void setWhitespaceMarks(bool spaces, bool tabs, bool cr, bool lf);
    bool showSpaces() const { return m_showSpaces; }
    bool showTabs() const { return m_showTabs; }
    bool showCr() const { return m_showCr; }
    bool showLf() const { return m_showLf; }
    void applyFontSettings();
    void setPathBarVisible(bool visible);
    void setFullScreenMode(bool on);
    bool isFullScreenMode() const { return m_fullScreen; }

    SyncedPlainTextEdit* leftPane() const { return m_leftPane; }
    SyncedPlainTextEdit* rightPane() const { return m_rightPane; }

    // Child widgets the main window and tests reach.
    QLabel* statusLabel() const { return m_statusLabel; }
    QLabel* readOnlyLabel() const { return m_readOnlyLabel; }
    QCheckBox* structuredCheck() const { return m_structuredCheck; }
    QToolButton* formatButton() const { return m_formatButton; }
    QPushButton* officeButton() const { return m_officeButton; }
    QComboBox* leftEncodingBox() const { return m_leftEncodingBox; }
    QComboBox* rightEncodingBox() const { return m_rightEncodingBox; }
    QLineEdit* leftPathEdit() const { return m_leftPathEdit; }
    QLineEdit* rightPathEdit() const { return m_rightPathEdit; }
    DiffGutter* leftGutter() const { return m_leftGutter; }
    DiffGutter* rightGutter() const { return m_rightGutter; }
    DiffMiniMap* miniMap() const { return m_miniMap; }
    DiffContextPanel* contextPanel() const { return m_contextPanel; }
    QWidget* findBar() const { return m_findBar; }
    QWidget* replaceRow() const { return m_replaceRow; }
    QLineEdit* findEdit() const { return m_findEdit; }
    QLineEdit* replaceEdit() const { return m_replaceEdit; }
    QCheckBox* matchCaseCheck() const { return m_matchCaseCheck; }
    QLabel* matchCountLabel() const { return m_matchCountLabel; }
    QWidget* fullScreenNav() const { return m_fullScreenNav; }
    QWidget* bottomBar() const { return m_bottomBar; }
    QTimer* alignTimer() { return &m_alignTimer; }
    QTimer* navHideTimer() { return &m_navHideTimer; }
    QTimer* wordTimer() { return &m_wordTimer; }
    QTimer* snapshotTimer() { return &m_snapshotTimer; }
    QWidget* pathBar() const { return m_pathBar; }
    QTimer* diffTimer() { return &m_diffTimer; }
    CodeSyntaxHighlighter* leftHighlighter() const { return m_leftHighlighter; }
    CodeSyntaxHighlighter* rightHighlighter() const { return m_rightHighlighter; }
    // Whether the next run diffs the edited span only (no full diff is due).
    bool nextRunSplices() const { return !m_fullDiffDue; }

signals:
    void modificationChanged(bool modified);
    void pathsChanged(QString left, QString right);
    void exitFullScreenRequested();
    void requestFolderCompare(QString left, QString right);
    void structuredCompareChanged();
    void columnRulerChanged(bool on);

public slots:
    void reloadFromFiles();
    // Reads both files again, dropping unsaved edits without asking.
    void reloadDiscardingEdits();
    void saveLeft();
    void saveRight();
    void copyBlockLeftToRight(int blockIndex);
    void copyBlockRightToLeft(int blockIndex);
    void onApplyPaths();
    void onBrowseLeftPath();
    void onBrowseRightPath();
    void onSwapPaths();
    void onLeftScroll(int value);
    void onRightScroll(int value);
    void onLeftTextChanged();
    void onRightTextChanged();
    void onAlgorithmChanged(int idx);
    void onIgnoreOptionsChanged();
    void onDiffTimeout();

private:
    // What the page keeps of one side.
    struct Side {
        QString* path = nullptr;
        SyncedPlainTextEdit* pane = nullptr;
        DocumentLines* lines = nullptr;
        QComboBox* encodingBox = nullptr;
        TextFormat* format = nullptr;
        bool* modified = nullptr;
        bool* readOnly = nullptr;
        bool* unreadable = nullptr;   // an existing file that could not be read, or too large
        QStringList* baseLines = nullptr;  // as last loaded or saved
        DirtySpan* dirty = nullptr;
        bool isLeft = true;
    };
    Side side(bool left);

    void setupUI();
    void deferredInit();
    void deferredInit2();
    void loadFromFiles();
    // Reads the side's file with the encoding choice into its pane; the side becomes unmodified.
    void readSide(bool left, const QString& choice);
    // Replaces a pane's text; as loaded, the text also becomes the side's unmodified state.
    void setPaneText(bool left, const QString& text, bool asLoaded = true);
    // Hex and Document pages: both panes from their files.
    void loadFixedSides();
    void showDropHint();
    void reloadSideWithEncoding(bool left);
    void browsePath(bool left);
    void selectEncodingInBox(bool left, const QString& name);
    void updateReadOnlyState();
    void updateCrLines();
    void updateSyntaxHighlighters();
    void applyDiffColors();
    void updateStatus();
    void resetAlignment();
    // Takes every padding away: block margins, top margins and fillers.
    void clearAlignment();
    bool applyBlockPaddings(SyncedPlainTextEdit* pane, const QMap<int, int>& pads);
    void setTopPadding(SyncedPlainTextEdit* pane, int px);
    // Gives the other pane's scroll bar the value on the next turn of the event loop.
    void followScroll(SyncedPlainTextEdit* other, int value);
    void updateStructuredControls();
    // Ends structured mode for a reload: the files are read again, the saved texts are dropped.
    void dropStructuredMode();

    // Navigation, partner lines and cursors.
    int changeBlockAtCursor() const;
    void moveCursorToLine(SyncedPlainTextEdit* pane, int line);
    void updatePartnerLines(SyncedPlainTextEdit* pane, int line);
    void mirrorSelection(SyncedPlainTextEdit* pane);
    void onCursorMoved(bool left);
    void onSelectionChanged(bool left);

    // Programmatic edits; each refuses a side that cannot be edited.
    bool sideEditable(bool left) const;
    void copyBlock(bool toRight, int blockIndex);
    void copyCurrentLine(bool toLeft);
    void afterCopy(bool left);
    void onPanelLineEdited(bool isLeft, int lineNo, const QString& text);

    TextState captureSnapshot() const;
    void restoreSnapshot(const TextSnapshot& step);
    void stepHistory(bool back);

    // Find and replace, word marks.
    void rerunSearch();
    bool searchStale() const;
    void findStep(bool forward);
    void updateFindMarks();
    void selectCurrentMatch(bool centre);
    SyncedPlainTextEdit* otherPane(SyncedPlainTextEdit* pane) const;
    void markWordOccurrences();

    // Full screen.
    void showNavBar();
    void positionNavBar();
    void onNavHideTimeout();
    void onLinesEdited(bool left, int first, int removed, int added);
    void onHoverLine(bool left, int line);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void saveSide(bool left);
    // Writes text as the side's file; the side is unmodified afterwards when that worked.
    void saveSideText(bool left, const QString& text);
    // The diff of left [lb, le) against right [rb, re) with the page's options, counted from lb, rb.
    QVector<DiffHunk> diffRange(int lb, int le, int rb, int re) const;
    void scheduleFullDiff() { m_fullDiffDue = true; }
    bool sideModified(bool left) const;
    void setModifiedFlag(bool left, bool on);
    SyncedPlainTextEdit* activePane() const;
    void saveFocused();

    // Mode and files.
    bool m_isHex = false;
    bool m_isDocument = false;
    QString m_leftPath;
    QString m_rightPath;

    // Child widgets.
    SyncedPlainTextEdit* m_leftPane = nullptr;
    SyncedPlainTextEdit* m_rightPane = nullptr;
    QSplitter* m_splitter = nullptr;
    DiffMiniMap* m_miniMap = nullptr;
    DiffGutter* m_leftGutter = nullptr;
    DiffGutter* m_rightGutter = nullptr;
    DiffContextPanel* m_contextPanel = nullptr;
    QWidget* m_pathBar = nullptr;
    QWidget* m_bottomBar = nullptr;
    QWidget* m_fullScreenNav = nullptr;
    QWidget* m_findBar = nullptr;
    QWidget* m_replaceRow = nullptr;
    QLineEdit* m_findEdit = nullptr;
    QLineEdit* m_replaceEdit = nullptr;
    QCheckBox* m_matchCaseCheck = nullptr;
    QLabel* m_matchCountLabel = nullptr;
    QPushButton* m_replaceToggle = nullptr;

    // View flags.
    bool m_pathBarVisible = true;
    bool m_alignmentAborted = false;
    bool m_lineAlignment = true;
    bool m_syntaxLocked = false;
    bool m_fullScreen = false;

    QLineEdit* m_leftPathEdit = nullptr;
    QLineEdit* m_rightPathEdit = nullptr;
    QPushButton* m_leftBrowseButton = nullptr;
    QPushButton* m_rightBrowseButton = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_officeButton = nullptr;
    QLabel* m_statusLabel = nullptr;
    QComboBox* m_leftEncodingBox = nullptr;
    QComboBox* m_rightEncodingBox = nullptr;
    QLabel* m_readOnlyLabel = nullptr;

    // Encodings, line ends and marks of each side as last read or saved.
    TextFormat m_leftFormat;
    TextFormat m_rightFormat;
    bool m_leftReadOnly = false;
    bool m_rightReadOnly = false;
    bool m_leftUnreadable = false;
    bool m_rightUnreadable = false;
    bool m_leftHexCut = false;   // the hex view holds only the file's first bytes
    bool m_rightHexCut = false;
    bool m_updatingEncodingBox = false;

    // Diff options.
    int m_algorithm = 0;
    bool m_ignoreWhitespace = false;
    bool m_ignoreLineEndings = false;
    bool m_syntaxHighlight = true;
    bool m_bigFile = false;
    bool m_showSpaces = false;
    bool m_showTabs = false;
    bool m_showCr = false;
    bool m_showLf = false;

    CodeSyntaxHighlighter* m_leftHighlighter = nullptr;
    CodeSyntaxHighlighter* m_rightHighlighter = nullptr;

    // Diff state.
    LineDiffEngine m_diffEngine;
    QVector<DiffHunk> m_hunks;
    int m_currentBlock = -1;
    bool m_jumpToFirstDiff = true;
    bool m_fullDiffDue = true;
    int m_hunkLeftCount = 0;   // line counts the hunks were made for
    int m_hunkRightCount = 0;
    DirtySpan m_leftDirty;
    DirtySpan m_rightDirty;

    QTimer m_diffTimer;
    QTimer m_alignTimer;
    QTimer m_snapshotTimer;

    bool m_loading = false;
    bool m_syncingScroll = false;
    int m_lastActiveSide = 1;

    DocumentLines* m_leftLines = nullptr;
    DocumentLines* m_rightLines = nullptr;
    QStringList m_leftBaseLines;
    QStringList m_rightBaseLines;
    bool m_leftModified = false;
    bool m_rightModified = false;

    // Structured mode.
    QCheckBox* m_structuredCheck = nullptr;
    QToolButton* m_formatButton = nullptr;
    StructuredFormat m_structuredFormat = StructuredFormat::None;
    bool m_structuredAvailable = false;
    bool m_structured = false;
    bool m_structureSame = false;
    QString m_savedLeftText;
    QString m_savedRightText;
    QString m_structuredNote;
    Automation* m_automation = nullptr;

    bool m_snapshotPending = false;
    bool m_restoring = false;
    TextHistory m_history;

    // Find and replace.
    QPointer<SyncedPlainTextEdit> m_findTargetPane;
    QVector<QPair<int, int>> m_findResults;
    int m_currentResult = -1;
    QString m_lastFindText;
    bool m_lastFindCase = false;
    QTimer m_wordTimer;
    QPointer<SyncedPlainTextEdit> m_wordSourcePane;

    // Full screen.
    QPushButton* m_navPrevButton = nullptr;
    QPushButton* m_navNextButton = nullptr;
    QTimer m_navHideTimer;
    bool m_findBarWasVisible = false;
};

} // namespace vexalo
