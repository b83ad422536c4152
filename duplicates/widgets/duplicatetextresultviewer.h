#pragma once

#include "duplicates/records.h"

#include <QDialog>
#include <QVector>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace vexalo::dupdetect {

// The text pairs of a duplicate check: a table of pairs sortable by each column, the two texts of
// the selected pair side by side, buttons that show each side's file at the pair's line, and a
// context-menu command that saves all pairs as a text report.
class DuplicateTextResultViewer : public QDialog {
    Q_OBJECT
public:
    explicit DuplicateTextResultViewer(QWidget* parent = nullptr);

    // Shows the pairs in the order given, no column sorted.
    void setResults(const QVector<DuplicateTextPair>& pairs);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillTable();
    void sortByColumn(int column);
    void showSelectedPair();
    void locateLeft();
    void locateRight();
    void openAtLocation(const QString& path, int line);
    void showContextMenu(const QPoint& pos);
    void saveResults();
    // The pair of the table's current row, or null.
    const DuplicateTextPair* currentPair() const;

    QTableWidget* m_table = nullptr;
    QPlainTextEdit* m_leftText = nullptr;
    QPlainTextEdit* m_rightText = nullptr;
    QPushButton* m_locateLeft = nullptr;
    QPushButton* m_locateRight = nullptr;
    QVector<DuplicateTextPair> m_pairs;
    bool m_descending[4] = {false, false, false, false};
    // The text column was sized while the table had no width of its own yet.
    bool m_textColumnUnsized = false;
};

} // namespace vexalo::dupdetect
