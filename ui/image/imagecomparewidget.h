#pragma once

// The tab page that compares two image files: path row, display mode and tolerance, zoom and
// region navigation around one ImageCompareView, and two lines of status below it.

#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimer;

namespace vexalo {

class ImageCompareView;

class ImageCompareWidget : public QWidget {
    Q_OBJECT
public:
    // Loads both files once control is back in the event loop; load errors show in the page.
    ImageCompareWidget(const QString& leftFile, const QString& rightFile, QWidget* parent = nullptr);

    // The current image paths, read by the main window (tab reuse, titles).
    QString leftPath;
    QString rightPath;

    // Zoom to the next / previous region of differing pixels, wrapping around.
    void goNextDiff();
    void goPrevDiff();
    // Loads both images again and compares them again.
    void refreshCompare();
    // Repaints with the theme's current colours.
    void refreshView();

    // True when the lower-case suffix is one of supportedImageSuffixes().
    static bool isSupportedImageFile(const QString& path);
    static const QStringList& supportedImageSuffixes();

signals:
    void pathsChanged(QString left, QString right);

public slots:
    void browseLeft();
    void browseRight();
    void applyPaths();
    void onModeChanged();
    void updateStatus(int diffPixels, int comparedPixels, bool sizeMismatch);

private:
    void buildUi();
    void reloadImages();
    void updateZoomLabel();
    void applyTolerance();
    void browse(QLineEdit* edit, QLineEdit* other, const QString& title);

    QLineEdit* m_leftEdit = nullptr;
    QLineEdit* m_rightEdit = nullptr;
    QComboBox* m_modeBox = nullptr;
    QSpinBox* m_toleranceBox = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QLabel* m_cursorLabel = nullptr;
    ImageCompareView* m_view = nullptr;
    QTimer* m_toleranceTimer = nullptr;
};

} // namespace vexalo
