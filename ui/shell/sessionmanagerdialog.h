#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QTabWidget;

namespace vexalo {

// Lists the comparison tabs (every tab after the welcome tab 0) and activates or closes them.
// Tabs are closed through closeTab, the window's own tab-close path, which may ask about unsaved
// changes and keep the tab; a row goes only when its tab has gone.
class SessionManagerDialog : public QDialog {
    Q_OBJECT
public:
    SessionManagerDialog(QTabWidget* tabs, std::function<void(int index)> closeTab, QWidget* parent = nullptr);

    void activateSelected();
    void closeSelected();
    // Closes the tabs from the last one down; stops at the first tab that stays open.
    void closeAll();

private:
    // The current row when it is selected, else -1.
    int selectedRow() const;
    // Closes tab index through closeTab; true when its page has left the tab widget.
    bool closeTabAt(int index);
    void fillRows();
    void updateCount();

    QTabWidget* m_tabs;
    std::function<void(int)> m_closeTab;
    QLabel* m_countLabel = nullptr;
    QListWidget* m_list = nullptr;
};

} // namespace vexalo
