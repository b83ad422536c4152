#pragma once

#include "ui/shell/recentsessions.h"

#include <QHash>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vexalo {

// The start page in tab 0: one card per kind of comparison, the web-site link and the recent
// sessions with a search field and a kind filter. Every command leaves the page as a signal.
class WelcomeWidget : public QWidget {
    Q_OBJECT
public:
    // Roles of a recent row's data.
    static constexpr int LeftPathRole = Qt::UserRole;
    static constexpr int RightPathRole = Qt::UserRole + 1;
    static constexpr int TypeRole = Qt::UserRole + 2;

    explicit WelcomeWidget(QWidget* parent = nullptr);

    // Stores the entries and rebuilds the list.
    void setRecentSessions(const QVector<RecentSessionEntry>& sessions);
    // Kept, not shown.
    void setRecentFolders(const QStringList& folders);
    void setRecentFiles(const QStringList& files);

signals:
    void requestNewFolderCompare();
    void requestNewTextCompare();
    void requestNewImageCompare();
    void requestNewTableCompare();
    void requestNewFolderSync();
    void requestOpenFiles();
    void requestOpenFolder(QString path);
    void requestOpenFile(QString path);
    void requestSettings();
    void requestHelp();
    void requestReopenSession(QString left, QString right, QString type, bool forceNew);
    void requestClearRecentSessions();

public slots:
    void onFolderCompareClicked();
    void onTextCompareClicked();
    void onImageCompareClicked();
    void onTableCompareClicked();
    void onFolderSyncClicked();
    void onSettingsClicked();
    void onReopenSelected();
    void onRecentItemActivated();
    void onRecentContextMenu(const QPoint& pos);

private:
    QPushButton* makeCard(const QString& icon, const QString& title, const QString& description);
    void rebuildRecentList();
    void addMessageRow(const QString& text);
    void reopenCurrent(bool forceNew);

    QStringList m_recentFolders;
    QStringList m_recentFiles;
    QVector<RecentSessionEntry> m_recentSessions;
    QHash<QString, QString> m_missingPaths;  // "left\nright" of each session: its first missing path
    QListWidget* m_recentList = nullptr;
    QLineEdit* m_searchEdit = nullptr;
    QComboBox* m_kindFilter = nullptr;
};

} // namespace vexalo
