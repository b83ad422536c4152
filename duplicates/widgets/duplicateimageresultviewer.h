#pragma once

#include "duplicates/records.h"

#include <QDialog>
#include <QVector>

class QListWidget;

namespace vexalo::dupdetect {

class DuplicateImagePairPreview;

// The image pairs of a duplicate check: a list of pairs with their similarity and the selected
// pair side by side.
class DuplicateImageResultViewer : public QDialog {
    Q_OBJECT
public:
    explicit DuplicateImageResultViewer(QWidget* parent = nullptr);

    // Lists the pairs and shows the first.
    void setResults(const QVector<DuplicateImagePair>& pairs);

private:
    void fillList();
    void showCurrentPair();

    QListWidget* m_list = nullptr;
    DuplicateImagePairPreview* m_preview = nullptr;
    QVector<DuplicateImagePair> m_pairs;
};

} // namespace vexalo::dupdetect
