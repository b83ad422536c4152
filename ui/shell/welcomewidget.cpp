#include "ui/shell/welcomewidget.h"

namespace vexalo {

WelcomeWidget::WelcomeWidget(QWidget* parent)
    : QWidget(parent)
{
}

void WelcomeWidget::setRecentSessions(const QVector<RecentSessionEntry>& sessions)
{
    Q_UNUSED(sessions);
}

void WelcomeWidget::setRecentFolders(const QStringList& folders)
{
    m_recentFolders = folders;
}

void WelcomeWidget::setRecentFiles(const QStringList& files)
{
    m_recentFiles = files;
}

void WelcomeWidget::onFolderCompareClicked()
{
    emit requestNewFolderCompare();
}

void WelcomeWidget::onTextCompareClicked()
{
    emit requestNewTextCompare();
}

void WelcomeWidget::onImageCompareClicked()
{
    emit requestNewImageCompare();
}

void WelcomeWidget::onTableCompareClicked()
{
    emit requestNewTableCompare();
}

void WelcomeWidget::onFolderSyncClicked()
{
    emit requestNewFolderSync();
}

void WelcomeWidget::onSettingsClicked()
{
    emit requestSettings();
}

void WelcomeWidget::onReopenSelected()
{
}

void WelcomeWidget::onRecentItemActivated()
{
}

void WelcomeWidget::onRecentContextMenu(const QPoint& pos)
{
    Q_UNUSED(pos);
}

} // namespace vexalo
