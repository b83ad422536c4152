/*
 * Wraps the image view in a tab with path fields, mode, tolerance, zoom and region controls, and a
 * status row. The stored paths are the pair being compared, while the fields may hold edits that
 * applyPaths has not yet accepted. Everything that loads ends in reloadImages, which hands the
 * stored pair to the view. The view answers through signals, and updateStatus and updateZoomLabel
 * rebuild their texts from its getters, so the view remains the one source of the results.
 */
#include "ui/image/imagecomparewidget.h"

#include "ui/common/filepairpaths.h"
#include "ui/common/prompts.h"
#include "ui/image/imagecompareview.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vexalo {

namespace {

const QString kStatusStyle = QStringLiteral("padding: 2px 4px;");
const QString kStatusErrorStyle = QStringLiteral("padding: 2px 4px; color:#C62828;");

QPushButton* button(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    // Inside a dialog an auto-default button would be pressed by Enter; here Enter in a path field
    // is meant to reach applyPaths alone.
    b->setAutoDefault(false);
    return b;
}

} // namespace

ImageCompareWidget::ImageCompareWidget(const QString& leftFile, const QString& rightFile, QWidget* parent)
    : QWidget(parent)
    , leftPath(leftFile)
    , rightPath(rightFile)
{
    buildUi();
    // The first load waits for the tab to be placed and sized: the fit needs the view's size.
    QTimer::singleShot(0, this, [this] { reloadImages(); });
}

// Lower case without the dot, the form in which isSupportedImageFile looks a suffix up.
const QStringList& ImageCompareWidget::supportedImageSuffixes()
{
    static const QStringList suffixes{
        QStringLiteral("png"), QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("bmp"),
        QStringLiteral("gif"), QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("webp"),
        QStringLiteral("ico"), QStringLiteral("pbm"),  QStringLiteral("pgm"),  QStringLiteral("ppm"),
        QStringLiteral("xpm"), QStringLiteral("svg")};
    return suffixes;
}

// Judges by the last suffix alone, without opening the file: "scan.PNG" matches as "png", while
// "scan.png.bak" does not.
bool ImageCompareWidget::isSupportedImageFile(const QString& path)
{
    return supportedImageSuffixes().contains(QFileInfo(path).suffix().toLower());
}

// Creates and lays out the controls first and connects them last, so the initial values set on the
// way trigger no slot of this class.
void ImageCompareWidget::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(4);
    auto pathEdit = [this](const char* name, const QString& placeholder) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setPlaceholderText(placeholder);
        edit->setClearButtonEnabled(true);
        return edit;
    };
    auto browseButton = [this](const char* name) {
        auto* b = button(tr("浏览..."), this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(76);
        return b;
    };
    m_leftEdit = pathEdit("leftPathEdit", tr("左侧图像路径"));
    auto* browseLeftButton = browseButton("browseLeftButton");
    auto* swapButton = button(tr("⇄"), this);
    swapButton->setObjectName(QStringLiteral("swapButton"));
    swapButton->setToolTip(tr("交换左右"));
    swapButton->setMinimumWidth(46);
    m_rightEdit = pathEdit("rightPathEdit", tr("右侧图像路径"));
    auto* browseRightButton = browseButton("browseRightButton");
    auto* compareButton = button(tr("重新对比"), this);
    compareButton->setObjectName(QStringLiteral("compareButton"));
    compareButton->setMinimumWidth(92);
    pathRow->addWidget(m_leftEdit, 1);
    pathRow->addWidget(browseLeftButton);
    pathRow->addWidget(swapButton);
    pathRow->addWidget(m_rightEdit, 1);
    pathRow->addWidget(browseRightButton);
    pathRow->addWidget(compareButton);
    layout->addLayout(pathRow);

    auto* controlRow = new QHBoxLayout;
    controlRow->setSpacing(6);
    m_modeBox = new QComboBox(this);
    m_modeBox->setObjectName(QStringLiteral("modeBox"));
    // The mode travels as item data, which onModeChanged reads, so the entries can be reordered or
    // translated without touching that slot.
    m_modeBox->addItem(tr("并排显示"), int(ImageViewMode::SideBySide));
    m_modeBox->addItem(tr("差异高亮"), int(ImageViewMode::Difference));
    m_toleranceBox = new QSpinBox(this);
    m_toleranceBox->setObjectName(QStringLiteral("toleranceBox"));
    m_toleranceBox->setRange(0, 255);
    // Equals the view's own initial threshold, so the first load does not have to compare a second
    // time for the tolerance.
    m_toleranceBox->setValue(16);
    m_toleranceBox->setToolTip(tr("像素差值小于该阈值的视为相同（0 表示严格比较）"));
    auto* fitButton = button(tr("适应窗口"), this);
    fitButton->setObjectName(QStringLiteral("fitButton"));
    auto* actualButton = button(tr("1:1"), this);
    actualButton->setObjectName(QStringLiteral("actualSizeButton"));
    auto* zoomOutButton = button(tr("−"), this);
    zoomOutButton->setObjectName(QStringLiteral("zoomOutButton"));
    zoomOutButton->setFixedWidth(34);
    auto* zoomInButton = button(tr("+"), this);
    zoomInButton->setObjectName(QStringLiteral("zoomInButton"));
    zoomInButton->setFixedWidth(34);
    auto* prevButton = button(tr("▲ 上一处差异"), this);
    prevButton->setObjectName(QStringLiteral("prevDiffButton"));
    prevButton->setToolTip(tr("定位到上一处差异区域（橙色框为当前处）"));
    auto* nextButton = button(tr("▼ 下一处差异"), this);
    nextButton->setObjectName(QStringLiteral("nextDiffButton"));
    nextButton->setToolTip(tr("定位到下一处差异区域（橙色框为当前处）"));
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    m_zoomLabel->setMinimumWidth(90);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    controlRow->addWidget(new QLabel(tr("模式:"), this));
    controlRow->addWidget(m_modeBox);
    controlRow->addWidget(new QLabel(tr("容差:"), this));
    controlRow->addWidget(m_toleranceBox);
    controlRow->addWidget(fitButton);
    controlRow->addWidget(actualButton);
    controlRow->addWidget(zoomOutButton);
    controlRow->addWidget(zoomInButton);
    controlRow->addWidget(prevButton);
    controlRow->addWidget(nextButton);
    controlRow->addWidget(m_zoomLabel);
    controlRow->addStretch();
    layout->addLayout(controlRow);

    m_view = new ImageCompareView(this);
    layout->addWidget(m_view, 1);

    auto* infoRow = new QHBoxLayout;
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setStyleSheet(kStatusStyle);
    // A long summary may be cut at the right rather than push the pixel text out of the row.
    m_statusLabel->setMinimumWidth(1);
    m_cursorLabel = new QLabel(this);
    m_cursorLabel->setObjectName(QStringLiteral("cursorLabel"));
    m_cursorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_cursorLabel->setStyleSheet(QStringLiteral("padding: 2px 4px; color: palette(mid);"));
    infoRow->addWidget(m_statusLabel, 1);
    infoRow->addWidget(m_cursorLabel);
    layout->addLayout(infoRow);

    m_toleranceTimer = new QTimer(this);
    m_toleranceTimer->setObjectName(QStringLiteral("toleranceTimer"));
    // Each change of the tolerance restarts this timer, so a run of quick steps causes one
    // comparison, 120 ms after the last step. For example, changes at 0, 50 and 100 ms lead to a
    // single run at about 220 ms.
    m_toleranceTimer->setSingleShot(true);
    m_toleranceTimer->setInterval(120);

    connect(browseLeftButton, &QPushButton::clicked, this, &ImageCompareWidget::browseLeft);
    connect(browseRightButton, &QPushButton::clicked, this, &ImageCompareWidget::browseRight);
    connect(compareButton, &QPushButton::clicked, this, &ImageCompareWidget::applyPaths);
    connect(m_leftEdit, &QLineEdit::returnPressed, this, &ImageCompareWidget::applyPaths);
    connect(m_rightEdit, &QLineEdit::returnPressed, this, &ImageCompareWidget::applyPaths);
    // Only the fields are exchanged here; the stored paths follow in applyPaths, under the same
    // check as typed input.
    connect(swapButton, &QPushButton::clicked, this, [this] {
        const QString left = m_leftEdit->text();
        m_leftEdit->setText(m_rightEdit->text());
        m_rightEdit->setText(left);
        applyPaths();
    });
    connect(m_modeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ImageCompareWidget::onModeChanged);
    connect(fitButton, &QPushButton::clicked, m_view, &ImageCompareView::fitToWindow);
    connect(actualButton, &QPushButton::clicked, this, [this] { m_view->setZoom(1.0); });
    // In and out use the reciprocal factors 1.25 and 0.8, so one click on each returns to the
    // former zoom unless the geometry adjusts it.
    connect(zoomInButton, &QPushButton::clicked, this, [this] { m_view->setZoom(m_view->zoom() * 1.25); });
    connect(zoomOutButton, &QPushButton::clicked, this, [this] { m_view->setZoom(m_view->zoom() * 0.8); });
    connect(prevButton, &QPushButton::clicked, this, &ImageCompareWidget::goPrevDiff);
    connect(nextButton, &QPushButton::clicked, this, &ImageCompareWidget::goNextDiff);
    connect(m_toleranceBox, QOverload<int>::of(&QSpinBox::valueChanged), m_toleranceTimer,
            QOverload<>::of(&QTimer::start));
    connect(m_toleranceTimer, &QTimer::timeout, this, &ImageCompareWidget::applyTolerance);
    connect(m_view, &ImageCompareView::zoomChanged, this, &ImageCompareWidget::updateZoomLabel);
    connect(m_view, &ImageCompareView::cursorInfo, m_cursorLabel, &QLabel::setText);
    connect(m_view, &ImageCompareView::statsChanged, this, &ImageCompareWidget::updateStatus);
    // The count and index are dropped because updateStatus ignores its arguments and asks the
    // view. This connection also refreshes the text when goNextDiff or goPrevDiff moves the
    // current region.
    connect(m_view, &ImageCompareView::regionsChanged, this, [this] { updateStatus(0, 0, false); });

    // Setting the text does not emit returnPressed, so filling the fields starts no load; the
    // constructor schedules the first one.
    m_leftEdit->setText(leftPath);
    m_rightEdit->setText(rightPath);
    updateZoomLabel();
}

// Loads the stored pair and settles the status row. The order matters: the view's signals run
// updateStatus directly during setImages and setThreshold, so an error message has to be written
// after both or it would be overwritten.
void ImageCompareWidget::reloadImages()
{
    QString error;
    const bool ok = m_view->setImages(leftPath, rightPath, &error);
    // Takes over a tolerance that is still waiting in the timer. When the timer then fires,
    // applyTolerance finds equal values and does nothing.
    const int tolerance = std::max(0, std::min(255, m_toleranceBox->value()));
    if (tolerance != m_view->threshold())
        m_view->setThreshold(tolerance);
    if (ok || error.isEmpty()) {
        // Only the style is restored here, since updateStatus has already written the text during
        // the load.
        m_statusLabel->setStyleSheet(kStatusStyle);
    } else {
        m_statusLabel->setText(error);
        m_statusLabel->setStyleSheet(kStatusErrorStyle);
    }
    updateZoomLabel();
}

// Accepts the contents of the fields as the new pair. A refused check returns before anything is
// stored, so the pair on display stays in force.
void ImageCompareWidget::applyPaths()
{
    QString left = m_leftEdit->text();
    QString right = m_rightEdit->text();
    if (!FilePairPaths::check(this, tr("图像比较"), tr("请填写左右两侧的图像文件。"), &left, &right))
        return;
    leftPath = left;
    rightPath = right;
    // The check receives both strings by pointer, so the fields are rewritten with whatever it
    // left in them.
    m_leftEdit->setText(leftPath);
    m_rightEdit->setText(rightPath);
    reloadImages();
    // Sent after the load whether or not it succeeded: listeners learn which pair is set, not that
    // it could be read.
    emit pathsChanged(leftPath, rightPath);
}

// Serves both sides: edit is the field to fill and other is the opposite one.
void ImageCompareWidget::browse(QLineEdit* edit, QLineEdit* other, const QString& title)
{
    static const QString filter =
        tr("图像文件 (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp *.ico *.svg);;所有文件 (*)");
    // The dialog starts in the folder of the path now in the field, so "/pics/a.png" opens
    // "/pics".
    const QString chosen =
        Prompts::current().openFileName(this, title, QFileInfo(edit->text()).absolutePath(), filter);
    // An empty result means that nothing was chosen, and the field keeps its text.
    if (chosen.isEmpty())
        return;
    edit->setText(chosen);
    // With the other field still blank, comparing would only run into the check for missing paths,
    // so the first choice of a new pair just fills its field.
    if (!other->text().trimmed().isEmpty())
        applyPaths();
}

void ImageCompareWidget::browseLeft()
{
    browse(m_leftEdit, m_rightEdit, tr("选择左侧图像"));
}

void ImageCompareWidget::browseRight()
{
    browse(m_rightEdit, m_leftEdit, tr("选择右侧图像"));
}

void ImageCompareWidget::onModeChanged()
{
    m_view->setMode(m_modeBox->currentData().toInt());
}

// Runs when the tolerance timer expires. An unchanged value is skipped because setThreshold always
// repeats the whole comparison.
void ImageCompareWidget::applyTolerance()
{
    const int tolerance = std::max(0, std::min(255, m_toleranceBox->value()));
    if (tolerance != m_view->threshold())
        m_view->setThreshold(tolerance);
}

void ImageCompareWidget::goNextDiff()
{
    if (!m_view || m_view->regions().isEmpty())
        return;
    const int count = m_view->regions().size();
    // Wraps around and also handles the start: with 3 regions, -1 (none current) leads to 0, 0 to
    // 1, and 2 back to 0.
    const int index = (m_view->currentRegion() + 1) % count;
    // The index is stored before the signal below because updateStatus reads it from the view to
    // show the position.
    m_view->setCurrentRegion(index);
    m_view->zoomToRegion(m_view->regions().at(index));
    // setCurrentRegion emits nothing, so the signal is raised on the view's behalf to bring the
    // status text up to date.
    emit m_view->regionsChanged(count, index);
}

void ImageCompareWidget::goPrevDiff()
{
    if (!m_view || m_view->regions().isEmpty())
        return;
    const int count = m_view->regions().size();
    const int current = m_view->currentRegion();
    // Both "none current" (-1) and the first region (0) lead to the last one: with 3 regions they
    // give 2, while 2 gives 1.
    const int index = (current <= 0 ? count : current) - 1;
    m_view->setCurrentRegion(index);
    m_view->zoomToRegion(m_view->regions().at(index));
    emit m_view->regionsChanged(count, index);
}

// Reads the files again from the stored paths; edits in the fields that were not applied are left
// out.
void ImageCompareWidget::refreshCompare()
{
    reloadImages();
}

// Repaints only, without loading or comparing; colours that the view fetches while painting are
// looked up again.
void ImageCompareWidget::refreshView()
{
    m_view->update();
}

void ImageCompareWidget::updateZoomLabel()
{
    if (m_zoomLabel)
        m_zoomLabel->setText(tr("缩放 %1%").arg(qRound(m_view->zoom() * 100)));
}

// Rebuilds the whole line from the view, which lets one slot serve signals with different
// arguments. While setImages clears the old pair, both images are null and the "nothing loaded"
// text appears until the new comparison reports.
void ImageCompareWidget::updateStatus(int, int, bool)
{
    if (!m_view || (m_view->leftImage().isNull() && m_view->rightImage().isNull())) {
        m_statusLabel->setText(tr("尚未加载图像"));
        return;
    }
    auto sizeOf = [](const QImage& image) { return image.isNull() ? QSize(0, 0) : image.size(); };
    const QSize left = sizeOf(m_view->leftImage());
    const QSize right = sizeOf(m_view->rightImage());
    QString text = tr("左 %1×%2 · 右 %3×%4").arg(left.width()).arg(left.height()).arg(right.width()).arg(right.height());
    const int compared = m_view->comparedPixels();
    // Also guards the division below: nothing compared means no percentage. With 1250 of 100000
    // pixels differing, the text shows 1.25%.
    if (compared > 0) {
        const double percent = double(m_view->differingPixels()) * 100.0 / double(compared);
        text += tr(" · 不同像素 %1 / %2（%3%）")
                    .arg(m_view->differingPixels())
                    .arg(compared)
                    .arg(QString::number(percent, 'f', 2));
    }
    const int regions = m_view->regions().size();
    if (regions > 0) {
        text += tr(" · 差异区域 %1 处").arg(regions);
        // The index counts from zero but is shown from one, so index 0 of 5 reads 1/5; at -1 the
        // position is left out.
        if (m_view->currentRegion() >= 0)
            text += tr("（第 %1/%2 处）").arg(m_view->currentRegion() + 1).arg(regions);
    }
    if (m_view->sizeMismatch())
        text += tr(" · 尺寸不同，仅比较重叠区域");
    text += tr(" · 红框=差异  橙框=当前处");
    m_statusLabel->setText(text);
}

} // namespace vexalo
