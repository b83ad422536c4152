#pragma once

#include <QStringList>
#include <QVector>
#include <QWidget>

class QPoint;

namespace vexalo {

struct RecentSessionEntry;

// The start page in tab 0: one card per kind of comparison and the recent sessions. Every command
// leaves the page as a signal; the main window does the work.
class WelcomeWidget : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeWidget(QWidget* parent = nullptr);

    void setRecentSessions(const QVector<RecentSessionEntry>& sessions);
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
    QStringList m_recentFolders;
    QStringList m_recentFiles;
};

} // namespace vexalo
