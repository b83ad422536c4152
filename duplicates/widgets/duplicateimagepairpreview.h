#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace vexalo::dupdetect {

class ScaledImageLabel;

// Two images side by side, scaled to fit, each with its path, its size in pixels (the larger one
// in green) and the commands open, locate (optional) and move to the recycle bin.
class DuplicateImagePairPreview : public QWidget {
    Q_OBJECT
public:
    explicit DuplicateImagePairPreview(bool showLocateButtons, QWidget* parent = nullptr);

    // Reads both files again and shows them; a path that gives no picture shows "已删除".
    void setPair(const QString& pathA, const QString& pathB);
    // Both sides empty.
    void clear();

private:
    struct Side {
        ScaledImageLabel* view = nullptr;
        QLabel* caption = nullptr;
        QLabel* sizeLabel = nullptr;
        QPushButton* open = nullptr;
        QPushButton* locate = nullptr;
        QPushButton* remove = nullptr;
        QPixmap pixmap;
        bool loaded = false;
        QString path;
    };

    void loadSide(int side);
    void highlightLarger();
    void openSide(int side);
    void locateSide(int side);
    void deleteSide(int side);
    // Shows side as holding no picture, its caption reading caption.
    void showEmpty(int side, const QString& caption);
    void setButtonsEnabled(int side);
    QString sideTitle(int side) const;

    bool m_showLocateButtons = true;
    Side m_sides[2];
};

} // namespace vexalo::dupdetect
