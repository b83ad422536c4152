#pragma once

#include "ui/shell/comparisonpages.h"

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace vexalo {

// The commands of the window that go to the current page.
enum class PageCommand {
    Refresh,
    NextDiff,
    PrevDiff,
    Find,
    Replace,
    Undo,
    Redo,
    Reload,
    SaveLeft,
    SaveRight,
    CompareInOffice,
    DiffOptions,  // algorithm and the two ignore options
    CopyToRight,
    CopyToLeft,
    MoveToRight,
    MoveToLeft,
    Bookmarks,
    FileInfo,
    ExportPatch,  // the page's own export
    ApplyPatch,   // the page's own application
    ApplySettings,
    ViewOptions,  // line numbers, wrap, mini map, highlighting, layout, marks, ruler
};

// Whether a page of this kind takes the command; a command a page does not take does nothing
// there (or says so, where the window has a text for it).
bool pageTakes(PageKind kind, PageCommand command);

// What the window's controls show of a text page.
struct TextPageState {
    bool hexMode = false;
    bool documentMode = false;
    bool structured = false;
    int algorithm = 0;  // 0 Myers, 1 Patience
    bool ignoreWhitespace = false;
    bool ignoreLineEndings = false;
    bool syntaxHighlight = true;
    bool canCompareInOffice = false;
    bool lineNumbers = true;
    bool wordWrap = true;
    bool miniMap = true;
    bool columnRuler = true;
    bool verticalLayout = false;
    bool showSpaces = false;
    bool showTabs = false;
    bool showCr = false;
    bool showLf = false;
    QString leftPath;
    QString rightPath;
    bool leftModified = false;
    bool rightModified = false;
};

// The window's commands on one tab page. Each page kind has a thin adapter onto its own class;
// an operation the kind lacks does nothing.
class PageCommands {
public:
    virtual ~PageCommands() = default;

    virtual PageKind kind() const = 0;
    // Text pages only; other kinds answer the defaults.
    virtual TextPageState textState() const { return {}; }

    virtual void refresh() {}
    virtual void nextDiff() {}
    virtual void prevDiff() {}
    virtual void find() {}
    virtual void replace() {}
    virtual void undo() {}
    virtual void redo() {}
    virtual void reloadFromFiles() {}
    virtual void saveLeft() {}
    virtual void saveRight() {}
    virtual void compareInOffice() {}
    virtual void setAlgorithm(int algorithm) { Q_UNUSED(algorithm); }
    virtual void setIgnoreWhitespace(bool on) { Q_UNUSED(on); }
    virtual void setIgnoreLineEndings(bool on) { Q_UNUSED(on); }
    virtual void copyToRight() {}
    virtual void copyToLeft() {}
    virtual void moveToRight() {}
    virtual void moveToLeft() {}
    virtual void toggleBookmark() {}
    virtual void nextBookmark() {}
    virtual void prevBookmark() {}
    virtual void clearBookmarks() {}
    virtual QString fileInfoText() const { return QString(); }
    virtual void exportPatch() {}
    virtual void applyPatch() {}
    // Theme colours and font settings again.
    virtual void applySettings() {}

    virtual void setLineNumbersVisible(bool on) { Q_UNUSED(on); }
    virtual void setWordWrap(bool on) { Q_UNUSED(on); }
    virtual void setMiniMapVisible(bool on) { Q_UNUSED(on); }
    virtual void setSyntaxHighlight(bool on) { Q_UNUSED(on); }
    virtual void setVerticalLayout(bool on) { Q_UNUSED(on); }
    virtual void setColumnRulerVisible(bool on) { Q_UNUSED(on); }
    virtual void setWhitespaceMarks(bool spaces, bool tabs, bool cr, bool lf)
    {
        Q_UNUSED(spaces);
        Q_UNUSED(tabs);
        Q_UNUSED(cr);
        Q_UNUSED(lf);
    }

    // The files the page shows, for pages that hold file texts; whether it has unsaved edits; and
    // reading the files again without asking, edits dropped.
    virtual QStringList shownFiles() const { return QStringList(); }
    virtual bool hasUnsavedEdits() const { return false; }
    virtual void reloadDiscardingEdits() {}
};

// The commands of a page: the adapter of its kind (pageKind); a page that implements PageCommands
// itself is used as it is (not owned); anything else, and no page (the welcome page among them),
// gives PageKind::Other.
std::shared_ptr<PageCommands> pageCommandsFor(QWidget* page);

} // namespace vexalo
