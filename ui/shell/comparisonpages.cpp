/*
 * Answers questions about a tab's page by casting it to its concrete class, so that a caller needs
 * only a QWidget pointer. A page of a class not asked for gets a neutral answer: Other, false, an
 * empty string, or true from promptSavePage. pageHasUnsavedChanges and promptSavePage cover the
 * same three classes and have to stay in step, because the main window asks the first to decide
 * whether to call the second.
 */
#include "ui/shell/comparisonpages.h"

#include "ui/folder/foldercomparewidget.h"
#include "ui/image/imagecomparewidget.h"
#include "ui/merge/mergewidget.h"
#include "ui/patch/diffviewwidget.h"
#include "ui/sync/foldersyncwidget.h"
#include "ui/table/tablecomparewidget.h"
#include "ui/text/syncedplaintextedit.h"  // textcomparewidget.h reads its panes inline
#include "ui/text/textcomparewidget.h"

#include <QCoreApplication>
#include <QFileInfo>


namespace vexalo {
namespace {

// "C:/a/b.txt" gives "b.txt"; a path that ends in a slash gives an empty name.
QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

} // namespace

// The first cast that succeeds names the kind. A new page class needs a case here and in those
// functions below that should know it.
PageKind pageKind(QWidget* page)
{
    if (!page)
        return PageKind::Other;
    if (qobject_cast<FolderCompareWidget*>(page))
        return PageKind::Folder;
    if (qobject_cast<TextCompareWidget*>(page))
        return PageKind::Text;
    if (qobject_cast<ImageCompareWidget*>(page))
        return PageKind::Image;
    if (qobject_cast<TableCompareWidget*>(page))
        return PageKind::Table;
    if (qobject_cast<FolderSyncWidget*>(page))
        return PageKind::Sync;
    if (qobject_cast<MergeWidget*>(page))
        return PageKind::Merge;
    if (qobject_cast<DiffViewWidget*>(page))
        return PageKind::Patch;
    return PageKind::Other;
}

bool pagePairPaths(QWidget* page, QString* left, QString* right)
{
    if (auto* folder = qobject_cast<FolderCompareWidget*>(page)) {
        *left = folder->leftPath;
        *right = folder->rightPath;
    } else if (auto* text = qobject_cast<TextCompareWidget*>(page)) {
        *left = text->leftPath();
        *right = text->rightPath();
    } else if (auto* image = qobject_cast<ImageCompareWidget*>(page)) {
        *left = image->leftPath;
        *right = image->rightPath;
    } else if (auto* table = qobject_cast<TableCompareWidget*>(page)) {
        *left = table->leftPath;
        *right = table->rightPath;
    } else {
        // left and right are not written on this way out, so they keep what the caller put in
        // them.
        return false;
    }
    return true;
}

void pageTitleNames(QWidget* page, QString* first, QString* second)
{
    // Cleared first, so that a kind without a branch below leaves both names empty instead of old
    // ones.
    first->clear();
    second->clear();
    QString left;
    QString right;
    // The pair kinds are settled by one call; merge and patch pages have branches of their own. A
    // patch page sets only first: "d/fix.patch" gives "diff: fix.patch".
    if (pagePairPaths(page, &left, &right)) {
        *first = fileName(left);
        *second = fileName(right);
    } else if (auto* merge = qobject_cast<MergeWidget*>(page)) {
        *first = QCoreApplication::translate("vexalo::MainWindow", "合并: ") + fileName(merge->minePath());
        *second = fileName(merge->theirsPath());
    } else if (pageKind(page) == PageKind::Patch) {
        *first = QStringLiteral("diff: ") + fileName(patchViewerPath(page));
    }
}

bool pageHasUnsavedChanges(QWidget* page)
{
    if (auto* text = qobject_cast<TextCompareWidget*>(page))
        return text->isLeftModified() || text->isRightModified();
    if (auto* merge = qobject_cast<MergeWidget*>(page))
        return merge->isModified();
    if (auto* patch = qobject_cast<DiffViewWidget*>(page))
        return patch->hasUnsavedChanges();
    return false;
}

bool promptSavePage(QWidget* page, QWidget* parent)
{
    if (auto* text = qobject_cast<TextCompareWidget*>(page))
        return text->promptSaveChanges(parent);
    if (auto* merge = qobject_cast<MergeWidget*>(page))
        return merge->promptSaveChanges(parent);
    if (auto* patch = qobject_cast<DiffViewWidget*>(page))
        return patch->promptSaveChanges(parent);
    // A page without edits of its own never holds up closing.
    return true;
}

QString patchViewerPath(QWidget* page)
{
    if (auto* patch = qobject_cast<DiffViewWidget*>(page))
        return patch->patchPath();
    return QString();
}

QWidget* createPatchViewer(const QString& diffPath, const QString& patchpath, QWidget* parent)
{
    return new DiffViewWidget(diffPath, patchpath, parent);
}

} // namespace vexalo
