/*
 * Decides which window commands a page kind takes and gives each tab page an object that carries
 * them out. pageCommandsFor picks an adapter by kind; the adapter forwards each call to its
 * widget's own method, and operations it does not override fall to the empty defaults of
 * PageCommands. pageTakes is a separate table that the adapters do not consult, so a command given
 * to a kind must be added in both places. The adapters hold nothing but a weak page pointer, so
 * making a new one loses no state.
 */
#include "ui/shell/pagecommands.h"

#include "ui/folder/foldercomparewidget.h"
#include "ui/image/imagecomparewidget.h"
#include "ui/patch/diffviewwidget.h"
#include "ui/table/tablecomparewidget.h"
#include "ui/text/syncedplaintextedit.h"
#include "ui/text/textcomparewidget.h"

#include <QPointer>

namespace vexalo {

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a PageCommand is added. Sync, Merge and Other appear in no case and get false for each command.
bool pageTakes(PageKind kind, PageCommand command)
{
    switch (command) {
    case PageCommand::Refresh:
        return kind == PageKind::Folder || kind == PageKind::Text || kind == PageKind::Image ||
               kind == PageKind::Table;
    // The widest group, and the only one with Patch: a patch page steps between differences but
    // has nothing to refresh through the window.
    case PageCommand::NextDiff:
    case PageCommand::PrevDiff:
        return kind == PageKind::Text || kind == PageKind::Folder || kind == PageKind::Table ||
               kind == PageKind::Image || kind == PageKind::Patch;
    // Folder pages answer Find by focusing their search field; Replace stays with text pages.
    case PageCommand::Find:
        return kind == PageKind::Text || kind == PageKind::Folder;
    case PageCommand::CopyToRight:
    case PageCommand::CopyToLeft:
        return kind == PageKind::Text || kind == PageKind::Folder;
    // Unlike copying, moving is for folders only, and so are the patch commands, which go to the
    // page's own export and application.
    case PageCommand::MoveToRight:
    case PageCommand::MoveToLeft:
    case PageCommand::ExportPatch:
    case PageCommand::ApplyPatch:
        return kind == PageKind::Folder;
    case PageCommand::ApplySettings:
        return kind == PageKind::Text || kind == PageKind::Folder || kind == PageKind::Image ||
               kind == PageKind::Table;
    // Some of these stand for several adapter methods: DiffOptions for setAlgorithm and the two
    // ignore setters, Bookmarks for the toggle, next, previous and clear calls, ViewOptions for
    // the display setters.
    case PageCommand::Replace:
    case PageCommand::Undo:
    case PageCommand::Redo:
    case PageCommand::Reload:
    case PageCommand::SaveLeft:
    case PageCommand::SaveRight:
    case PageCommand::CompareInOffice:
    case PageCommand::DiffOptions:
    case PageCommand::Bookmarks:
    case PageCommand::FileInfo:
    case PageCommand::ViewOptions:
        return kind == PageKind::Text;
    }
    return false;
}

namespace {

// Each adapter holds its page weakly: a page may go while a command still runs a prompt.
template <typename Page>
class PageAdapter : public PageCommands {
public:
    // page may be null, as after a failed cast; each call through with() then does nothing.
    explicit PageAdapter(Page* page)
        : m_page(page)
    {
    }

protected:
    // The one way to the page for the derived adapters. The pointer is tested once, before f runs,
    // and f gets it raw, so an f whose call may destroy the page must not use it afterwards. The
    // method is const so that queries can use it, yet f receives a non-const page.
    template <typename F>
    void with(F f) const
    {
        if (m_page)
            f(m_page.data());
    }
    // Qt clears it when the page is destroyed, which is what with() tests; Page must therefore be
    // a QObject type.
    QPointer<Page> m_page;
};

// The fullest adapter, and the one that answers queries. Each query starts from a default and
// fills it inside with(), so a page that has gone gives that default and not an error.
class TextPageCommands final : public PageAdapter<TextCompareWidget> {
public:
    using PageAdapter::PageAdapter;
    PageKind kind() const override { return PageKind::Text; }

    TextPageState textState() const override
    {
        // A copy taken at this moment; later changes on the page do not reach it. Without a page
        // the struct's own defaults are returned, for example algorithm 0, lineNumbers true and
        // empty paths.
        TextPageState s;
        with([&s](TextCompareWidget* p) {
            s.hexMode = p->isHexMode();
            s.documentMode = p->isDocumentMode();
            s.structured = p->isStructuredCompare();
            s.algorithm = p->algorithm();
            s.ignoreWhitespace = p->ignoreWhitespace();
            s.ignoreLineEndings = p->ignoreLineEndings();
            s.syntaxHighlight = p->syntaxHighlight();
            s.canCompareInOffice = p->canCompareInOffice();
            s.lineNumbers = p->lineNumbersVisible();
            s.wordWrap = p->wordWrap();
            s.miniMap = p->isMiniMapVisible();
            s.columnRuler = p->isColumnRulerVisible();
            s.verticalLayout = p->isVerticalLayout();
            s.showSpaces = p->showSpaces();
            s.showTabs = p->showTabs();
            s.showCr = p->showCr();
            s.showLf = p->showLf();
            s.leftPath = p->leftPath();
            s.rightPath = p->rightPath();
            s.leftModified = p->isLeftModified();
            s.rightModified = p->isRightModified();
        });
        return s;
    }

    // Calls the page's timeout handler directly, without waiting for a timer. Reading the files
    // again is a separate command, reloadFromFiles.
    void refresh() override { with([](TextCompareWidget* p) { p->onDiffTimeout(); }); }
    void nextDiff() override { with([](TextCompareWidget* p) { p->nextDiff(); }); }
    void prevDiff() override { with([](TextCompareWidget* p) { p->prevDiff(); }); }
    // find and replace open the same bar; the flag is false for find and true for replace.
    void find() override { with([](TextCompareWidget* p) { p->showFindBar(false); }); }
    void replace() override { with([](TextCompareWidget* p) { p->showFindBar(true); }); }
    void undo() override { with([](TextCompareWidget* p) { p->undo(); }); }
    void redo() override { with([](TextCompareWidget* p) { p->redo(); }); }
    void reloadFromFiles() override { with([](TextCompareWidget* p) { p->reloadFromFiles(); }); }
    void saveLeft() override { with([](TextCompareWidget* p) { p->saveLeft(); }); }
    void saveRight() override { with([](TextCompareWidget* p) { p->saveRight(); }); }
    void compareInOffice() override { with([](TextCompareWidget* p) { p->compareInOffice(); }); }
    void setAlgorithm(int algorithm) override { with([algorithm](TextCompareWidget* p) { p->setAlgorithm(algorithm); }); }
    void setIgnoreWhitespace(bool on) override { with([on](TextCompareWidget* p) { p->setIgnoreWhitespace(on); }); }
    void setIgnoreLineEndings(bool on) override { with([on](TextCompareWidget* p) { p->setIgnoreLineEndings(on); }); }
    // Copies the current line, whereas the folder adapter hands the same command to its page's
    // copy handler.
    void copyToRight() override { with([](TextCompareWidget* p) { p->copyCurrentLineToRight(); }); }
    void copyToLeft() override { with([](TextCompareWidget* p) { p->copyCurrentLineToLeft(); }); }
    void toggleBookmark() override { with([](TextCompareWidget* p) { p->toggleBookmark(); }); }
    void nextBookmark() override { with([](TextCompareWidget* p) { p->nextBookmark(); }); }
    void prevBookmark() override { with([](TextCompareWidget* p) { p->prevBookmark(); }); }
    void clearBookmarks() override { with([](TextCompareWidget* p) { p->clearBookmarks(); }); }
    QString fileInfoText() const override
    {
        QString text;
        with([&text](TextCompareWidget* p) { text = p->fileInfoText(); });
        return text;
    }
    void applySettings() override
    {
        // Fonts and colours are separate steps on a text page, so both are needed for one
        // ApplySettings.
        with([](TextCompareWidget* p) {
            p->applyFontSettings();
            p->refreshThemeColors();
        });
    }
    void setLineNumbersVisible(bool on) override { with([on](TextCompareWidget* p) { p->setLineNumbersVisible(on); }); }
    void setWordWrap(bool on) override { with([on](TextCompareWidget* p) { p->setWordWrap(on); }); }
    void setMiniMapVisible(bool on) override { with([on](TextCompareWidget* p) { p->setMiniMapVisible(on); }); }
    void setSyntaxHighlight(bool on) override { with([on](TextCompareWidget* p) { p->setSyntaxHighlight(on); }); }
    void setVerticalLayout(bool on) override { with([on](TextCompareWidget* p) { p->setVerticalLayout(on); }); }
    void setColumnRulerVisible(bool on) override { with([on](TextCompareWidget* p) { p->setColumnRulerVisible(on); }); }
    void setWhitespaceMarks(bool spaces, bool tabs, bool cr, bool lf) override
    {
        // The four marks go in one call, so the page gets them as a set; a caller that changes one
        // must pass the other three as they stand.
        with([=](TextCompareWidget* p) { p->setWhitespaceMarks(spaces, tabs, cr, lf); });
    }
    QStringList shownFiles() const override
    {
        // Left comes before right and empty paths are skipped: with a.txt on the left and nothing
        // on the right the list has one entry. The same path on both sides is listed twice.
        QStringList files;
        with([&files](TextCompareWidget* p) {
            for (const QString& path : {p->leftPath(), p->rightPath()}) {
                if (!path.isEmpty())
                    files << path;
            }
        });
        return files;
    }
    bool hasUnsavedEdits() const override
    {
        // One modified side is enough. A page that has gone counts as having no edits.
        bool modified = false;
        with([&modified](TextCompareWidget* p) { modified = p->isLeftModified() || p->isRightModified(); });
        return modified;
    }
    void reloadDiscardingEdits() override { with([](TextCompareWidget* p) { p->reloadDiscardingEdits(); }); }
};

// Overrides the operations that pageTakes grants to folders. shownFiles and hasUnsavedEdits keep
// their defaults, so a folder page reports no files and no edits.
class FolderPageCommands final : public PageAdapter<FolderCompareWidget> {
public:
    using PageAdapter::PageAdapter;
    PageKind kind() const override { return PageKind::Folder; }
    void refresh() override { with([](FolderCompareWidget* p) { p->refreshCompare(); }); }
    void nextDiff() override { with([](FolderCompareWidget* p) { p->goNextDiff(); }); }
    void prevDiff() override { with([](FolderCompareWidget* p) { p->goPrevDiff(); }); }
    void find() override { with([](FolderCompareWidget* p) { p->focusSearch(); }); }
    // Right names the target: copyToRight and moveToRight go to the left-to-right handlers, the
    // other two to the opposite ones.
    void copyToRight() override { with([](FolderCompareWidget* p) { p->onLeftToRightCopy(); }); }
    void copyToLeft() override { with([](FolderCompareWidget* p) { p->onRightToLeftCopy(); }); }
    void moveToRight() override { with([](FolderCompareWidget* p) { p->onLeftToRightMove(); }); }
    void moveToLeft() override { with([](FolderCompareWidget* p) { p->onRightToLeftMove(); }); }
    void exportPatch() override { with([](FolderCompareWidget* p) { p->exportPatchToFile(); }); }
    void applyPatch() override { with([](FolderCompareWidget* p) { p->applyPatchFromFile(); }); }
    void applySettings() override { with([](FolderCompareWidget* p) { p->applySettings(); }); }
};

class ImagePageCommands final : public PageAdapter<ImageCompareWidget> {
public:
    using PageAdapter::PageAdapter;
    PageKind kind() const override { return PageKind::Image; }
    void refresh() override { with([](ImageCompareWidget* p) { p->refreshCompare(); }); }
    void nextDiff() override { with([](ImageCompareWidget* p) { p->goNextDiff(); }); }
    void prevDiff() override { with([](ImageCompareWidget* p) { p->goPrevDiff(); }); }
    // Changed settings go to refreshView and not to refreshCompare, which is kept for the Refresh
    // command.
    void applySettings() override { with([](ImageCompareWidget* p) { p->refreshView(); }); }
};

class TablePageCommands final : public PageAdapter<TableCompareWidget> {
public:
    using PageAdapter::PageAdapter;
    PageKind kind() const override { return PageKind::Table; }
    void refresh() override { with([](TableCompareWidget* p) { p->refreshCompare(); }); }
    void nextDiff() override { with([](TableCompareWidget* p) { p->goNextDiff(); }); }
    void prevDiff() override { with([](TableCompareWidget* p) { p->goPrevDiff(); }); }
    // As on the image page, settings do not ask for a new comparison; only the colours are
    // refreshed.
    void applySettings() override { with([](TableCompareWidget* p) { p->refreshColors(); }); }
};

// The sync page takes no command of the window.
class SyncPageCommands final : public PageCommands {
public:
    PageKind kind() const override { return PageKind::Sync; }
};

// The merge page moves between its conflicts with its own keys and takes no command of the window.
class MergePageCommands final : public PageCommands {
public:
    PageKind kind() const override { return PageKind::Merge; }
};

// Offers movement only, in line with pageTakes, where Patch appears for NextDiff and PrevDiff
// alone.
class PatchPageCommands final : public PageAdapter<DiffViewWidget> {
public:
    using PageAdapter::PageAdapter;
    PageKind kind() const override { return PageKind::Patch; }
    void nextDiff() override { with([](DiffViewWidget* p) { p->nextDiff(); }); }
    void prevDiff() override { with([](DiffViewWidget* p) { p->prevDiff(); }); }
};

// Gives callers an object to call for pages without an adapter, so they need no null test.
class OtherPageCommands final : public PageCommands {
public:
    PageKind kind() const override { return PageKind::Other; }
};

} // namespace

// The result is never null. A page with its own PageCommands is tested first and so bypasses
// pageKind.
std::shared_ptr<PageCommands> pageCommandsFor(QWidget* page)
{
    // PageCommands is not a QObject, so dynamic_cast is needed to cross over from QWidget; a null
    // page gives null and goes on to the switch. The shared_ptr built on an empty one owns nothing
    // and deletes nothing, so unlike the adapters, which notice a destroyed page, this result must
    // not be used after the page has gone.
    if (auto* own = dynamic_cast<PageCommands*>(page))
        return std::shared_ptr<PageCommands>(std::shared_ptr<void>(), own);
    // Each cast must match the class behind its kind. A mismatch gives a null page, and the
    // adapter then still reports its kind while its commands do nothing.
    switch (pageKind(page)) {
    case PageKind::Folder: return std::make_shared<FolderPageCommands>(qobject_cast<FolderCompareWidget*>(page));
    case PageKind::Text: return std::make_shared<TextPageCommands>(qobject_cast<TextCompareWidget*>(page));
    case PageKind::Image: return std::make_shared<ImagePageCommands>(qobject_cast<ImageCompareWidget*>(page));
    case PageKind::Table: return std::make_shared<TablePageCommands>(qobject_cast<TableCompareWidget*>(page));
    case PageKind::Sync: return std::make_shared<SyncPageCommands>();
    case PageKind::Merge: return std::make_shared<MergePageCommands>();
    case PageKind::Patch: return std::make_shared<PatchPageCommands>(qobject_cast<DiffViewWidget*>(page));
    case PageKind::Other: break;
    }
    // Reached for PageKind::Other, the kind that pageKind gives when there is no page.
    return std::make_shared<OtherPageCommands>();
}

} // namespace vexalo
