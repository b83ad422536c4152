#pragma once

// Driving a folder tab the way a user does for the file commands: open it on two folders and wait
// for the comparison, select rows by key, pick context-menu entries, read the notice tooltip.

#include "ui/folder/foldercomparemodel.h"
#include "ui/folder/foldercomparewidget.h"
#include "ui/folder/foldernotice.h"

#include "tests/ui/support/guitest.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <memory>

namespace filetab {

inline QTreeView* treeOf(vexalo::FolderCompareWidget& w)
{
    return w.findChild<QTreeView*>();
}

inline vexalo::FolderCompareModel* modelOf(vexalo::FolderCompareWidget& w)
{
    return qobject_cast<vexalo::FolderCompareModel*>(treeOf(w)->model());
}

inline QTimer* copyTimerOf(vexalo::FolderCompareWidget& w)
{
    return w.findChild<QTimer*>(QStringLiteral("copyTimer"));
}

inline QProgressBar* barOf(vexalo::FolderCompareWidget& w)
{
    return w.findChild<QProgressBar*>();
}

inline QString statusOf(vexalo::FolderCompareWidget& w)
{
    return w.findChild<QLabel*>(QStringLiteral("statusLabel"))->text();
}

// Whether the tab is at rest: no request, no background comparison, no copy job.
inline bool idle(vexalo::FolderCompareWidget& w)
{
    return !w.isBusy() && !w.isBackgroundRunning() && !copyTimerOf(w)->isActive();
}

// Waits until every copy job of the tab is reported and the comparison after it has ended.
inline bool settle(vexalo::FolderCompareWidget& w)
{
    return QTest::qWaitFor([&] { return idle(w); }, 15000);
}

// A shown tab on two roots whose full comparison has arrived.
inline std::unique_ptr<vexalo::FolderCompareWidget> open(const QString& left, const QString& right)
{
    auto w = std::make_unique<vexalo::FolderCompareWidget>(left, right);
    if (!vexalo::test::showAndWait(w.get(), QSize(1100, 520)))
        return nullptr;
    if (!QTest::qWaitFor([&] { return !w->isBusy() && !w->isBackgroundRunning(); }, 10000))
        return nullptr;
    w->startCompare();
    if (!QTest::qWaitFor([&] { return idle(*w); }, 10000))
        return nullptr;
    return w;
}

// Selects the rows of these node keys (all other rows deselected); false when one has no row.
inline bool select(vexalo::FolderCompareWidget& w, const QStringList& keys)
{
    QTreeView* tree = treeOf(w);
    tree->clearSelection();
    for (const QString& key : keys) {
        const QModelIndex at = modelOf(w)->indexForPath(key);
        if (!at.isValid())
            return false;
        for (QModelIndex up = at.parent(); up.isValid(); up = up.parent())
            tree->expand(up);
        tree->selectionModel()->select(at, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    return true;
}

// Records the folder tabs' notices while it lives.
class Notices {
public:
    Notices()
    {
        m_previous = vexalo::FolderNotice::install([this](QWidget*, const QString& text) { texts << text; });
    }
    ~Notices() { vexalo::FolderNotice::install(m_previous); }
    Notices(const Notices&) = delete;
    Notices& operator=(const Notices&) = delete;

    QString last() const { return texts.isEmpty() ? QString() : texts.last(); }
    QStringList texts;

private:
    vexalo::FolderNotice::Sink m_previous;
};

constexpr const char* kNoNotice = "<no notice>";

// The notices `action` gave, one per line, or kNoNotice.
template <typename Action>
QString noticeOf(Action action)
{
    Notices notices;
    action();
    return notices.texts.isEmpty() ? QString::fromLatin1(kNoNotice) : notices.texts.join(QLatin1Char('\n'));
}

// Finds an entry of a menu by its text before the tab ("a/b" reaches entry b of submenu a).
inline QAction* menuEntry(QMenu* menu, const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    QMenu* in = menu;
    for (int i = 0; in && i < parts.size(); ++i) {
        QAction* found = nullptr;
        for (QAction* a : in->actions()) {
            if (a->text().section(QLatin1Char('\t'), 0, 0) == parts[i])
                found = a;
        }
        if (!found)
            return nullptr;
        if (i == parts.size() - 1)
            return found;
        in = found->menu();
    }
    return nullptr;
}

// Opens the tree's context menu and picks the entry; with `shot` set the menu is saved as that
// screenshot first. False when the menu or the entry did not appear.
inline bool pickMenuEntry(vexalo::FolderCompareWidget& w, const QString& path, const QString& shot = QString())
{
    bool picked = false;
    QTimer::singleShot(0, &w, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        if (!shot.isEmpty())
            vexalo::test::saveScreenshot(menu, shot);
        QAction* entry = menuEntry(menu, path);
        menu->close();
        if (entry && entry->isEnabled()) {
            entry->trigger();
            picked = true;
        }
    });
    emit treeOf(w)->customContextMenuRequested(QPoint(10, 10));
    return picked;
}

} // namespace filetab
