/*
 * Searches a folder for similar pictures on a worker thread and lists the pairs found for viewing.
 * startScan checks the fields, puts the window into its busy state and starts a task with copies
 * of its inputs; the watcher then leads to onScanFinished on the dialog's thread, which ends the
 * busy state, fills the list and selects its first row. A change of row calls showCurrentPair,
 * which relies on the list and m_pairs having the same order. The folder lives both in the field
 * and in m_currentFolder; typed text reaches the member only when a scan is requested.
 */
#include "duplicates/widgets/similarimagesdialog.h"

#include "duplicates/folderimagescan.h"
#include "duplicates/widgets/detectstatus.h"
#include "duplicates/widgets/droppedpaths.h"
#include "duplicates/widgets/duplicateimagepairpreview.h"
#include "duplicates/widgets/imagepairsummary.h"
#include "duplicates/widgets/inputchecks.h"
#include "duplicates/widgets/samplingchoices.h"
#include "ui/common/prompts.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace vexalo::dupdetect {
namespace {

// The folder field: takes the folder of what is dropped on it.
class DropDirectoryLineEdit : public QLineEdit {
public:
    explicit DropDirectoryLineEdit(QWidget* parent) : QLineEdit(parent) { setAcceptDrops(true); }

    // Called after a folder was dropped and the field's text set; may be left empty. It keeps the
    // field independent of the dialog that owns it.
    std::function<void(const QString&)> onFolderDropped;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // Drags that are not taken as links go to QLineEdit, so plain text can still be dropped
        // into the field.
        if (!acceptUrlDrag(event))
            QLineEdit::dragEnterEvent(event);
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (!acceptUrlDrag(event))
            QLineEdit::dragMoveEvent(event);
    }
    void dropEvent(QDropEvent* event) override
    {
        const QMimeData* mime = event->mimeData();
        const QString folder = mime ? droppedFolder(mime->urls()) : QString();
        if (folder.isEmpty()) {
            // Links that name no local folder are not typed into the field as text.
            if (mime && mime->hasUrls())
                event->ignore();
            else
                QLineEdit::dropEvent(event);
            return;
        }
        setText(folder);
        if (onFolderDropped)
            onFolderDropped(folder);
        event->acceptProposedAction();
    }
};

// The style of the placeholder page: fixed greys in the light theme, the theme's own colours in
// the dark one. It is read once while the window is built.
QString emptyPageStyle()
{
    if (!isDarkTheme())
        return QStringLiteral("background:#f0f0f0;color:#666;font-size:20px;");
    return QStringLiteral("background:%1;color:%2;font-size:20px;")
        .arg(alignmentFillerColor().name(), mutedTextColor().name());
}

} // namespace

// The scan is held as a callable taking all its inputs as arguments, which lets setEngineForTest
// put another in its place without touching the rest of the dialog.
SimilarImagesDialog::SimilarImagesDialog(QWidget* parent)
    : QDialog(parent), m_engine([](const QString& folder, int* validImageCount, int precision, int interpolation,
                                   int hashKind, int threshold, QVector<DuplicateImagePair>* out,
                                   const StopToken& stop) {
          return findSimilarImagesInFolder(folder, validImageCount, precision, interpolation, hashKind, threshold,
                                           out, stop);
      })
{
    m_currentFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The platform may report no desktop folder; the chooser then starts in the home directory.
    if (m_currentFolder.isEmpty())
        m_currentFolder = QDir::homePath();

    setWindowTitle(tr("重复图像文件检测"));
    // Added to the present flags rather than replacing them, so the window remains a dialog.
    setWindowFlags(windowFlags() | kDetectWindowHints);
    setAcceptDrops(true);
    resize(900, 627);

    buildUi();

    m_watcher = new QFutureWatcher<FolderResult>(this);
    // Connected before any future is set, so that even a scan that ends at once is reported.
    connect(m_watcher, &QFutureWatcher<FolderResult>::finished, this, &SimilarImagesDialog::onScanFinished);

    m_folderEdit->setText(m_currentFolder);
    m_interpolationCombo->setCurrentIndex(0);
    m_hashCombo->setCurrentIndex(0);
    // The preview page was added first and is therefore the stack's initial page, so the empty one
    // has to be selected explicitly.
    m_pages->setCurrentWidget(m_emptyPage);
}

SimilarImagesDialog::~SimilarImagesDialog()
{
    // The scan ends at its next image; the pool no longer keeps the program alive for a result
    // nobody will see.
    m_stop = true;
}

// Takes effect with the next startScan; a running task keeps the copy of the engine it was started
// with.
void SimilarImagesDialog::setEngineForTest(Engine engine)
{
    m_engine = std::move(engine);
}

void SimilarImagesDialog::buildUi()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setFixedHeight(68);
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(12, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);

    auto* folderEdit = new DropDirectoryLineEdit(bar);
    // The field has already set its own text by then, so only the member remains to be updated.
    folderEdit->onFolderDropped = [this](const QString& folder) { m_currentFolder = folder; };
    m_folderEdit = folderEdit;
    m_folderEdit->setObjectName(QStringLiteral("SimilarFolderEdit"));
    auto* chooseButton = new QPushButton(tr("选择目录..."), bar);
    chooseButton->setObjectName(QStringLiteral("SimilarChooseButton"));
    chooseButton->setFixedSize(100, 27);
    chooseButton->setToolTip(tr("选择图像文件所在的目录"));
    // Stays at "N/A" until the first scan has finished.
    m_countLabel = new QLabel(QStringLiteral("N/A"), bar);
    m_countLabel->setObjectName(QStringLiteral("SimilarCountLabel"));
    m_countLabel->setMinimumWidth(40);
    grid->addWidget(new QLabel(tr("图片目录"), bar), 0, 0);
    grid->addWidget(m_folderEdit, 0, 1, 1, 2);
    grid->addWidget(chooseButton, 0, 3);
    grid->addWidget(new QLabel(tr("有效图片数："), bar), 0, 4);
    grid->addWidget(m_countLabel, 0, 5);

    m_precisionEdit = new QLineEdit(QStringLiteral("20"), bar);
    m_precisionEdit->setObjectName(QStringLiteral("SimilarPrecisionEdit"));
    m_precisionEdit->setToolTip(tr("范围：大于 8。") + QLatin1Char('\n') + tr("用途：采样时将图片缩放至 “精度 * 精度”。")
                                + QLatin1Char('\n') + tr("注意：不要设置得太大以免耗尽内存。"));
    m_interpolationCombo = new QComboBox(bar);
    m_interpolationCombo->setObjectName(QStringLiteral("SimilarInterpolationCombo"));
    fillChoiceCombo(m_interpolationCombo, interpolationModeNames(), 130);
    m_interpolationCombo->setToolTip(tr("图片缩放时的插值模式"));
    m_hashCombo = new QComboBox(bar);
    m_hashCombo->setObjectName(QStringLiteral("SimilarHashCombo"));
    fillChoiceCombo(m_hashCombo, hashKindNames(), 100);
    m_hashCombo->setToolTip(tr("计算图片哈希时使用的算法"));
    m_thresholdEdit = new QLineEdit(QStringLiteral("80"), bar);
    m_thresholdEdit->setObjectName(QStringLiteral("SimilarThresholdEdit"));
    // Two digits: the room goes to the folder field above the stretching columns.
    m_thresholdEdit->setMaximumWidth(60);
    m_thresholdEdit->setToolTip(tr("范围：0-99%。") + QLatin1Char('\n') + tr("用途：返回大于阈值的结果。")
                                + QLatin1Char('\n') + tr("注意：当图片数量较多时，不要使用低阈值，以免耗时太长。"));
    m_runButton = new QPushButton(tr("运行"), bar);
    m_runButton->setObjectName(QStringLiteral("SimilarRunButton"));
    m_runButton->setFixedSize(79, 27);
    // Return in a field starts the scan, never the folder chooser.
    chooseButton->setAutoDefault(false);
    m_runButton->setDefault(true);
    grid->addWidget(new QLabel(tr("采样精度"), bar), 1, 0);
    grid->addWidget(m_precisionEdit, 1, 1);
    grid->addWidget(new QLabel(tr("采样插值模式"), bar), 1, 2);
    grid->addWidget(m_interpolationCombo, 1, 3);
    grid->addWidget(new QLabel(tr("采样哈希算法"), bar), 1, 4);
    grid->addWidget(m_hashCombo, 1, 5);
    grid->addWidget(new QLabel(tr("相似度阈值"), bar), 1, 6);
    grid->addWidget(m_thresholdEdit, 1, 7);
    grid->addWidget(new QLabel(QStringLiteral("%"), bar), 1, 8);
    grid->addWidget(m_runButton, 1, 9);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addWidget(bar);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto* listPanel = new QWidget(this);
    listPanel->setFixedWidth(159);
    auto* listLayout = new QVBoxLayout(listPanel);
    listLayout->setContentsMargins(17, 12, 8, 8);
    m_resultList = new QListWidget(listPanel);
    m_resultList->setObjectName(QStringLiteral("SimilarResultList"));
    m_resultList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every entry is one short line: the list need not measure each of them.
    m_resultList->setUniformItemSizes(true);
    listLayout->addWidget(m_resultList);
    body->addWidget(listPanel);

    m_pages = new QStackedWidget(this);
    m_previewPage = new QWidget(m_pages);
    auto* previewLayout = new QVBoxLayout(m_previewPage);
    previewLayout->setContentsMargins(6, 6, 6, 6);
    m_preview = new DuplicateImagePairPreview(false, m_previewPage);
    previewLayout->addWidget(m_preview);
    m_emptyPage = new QLabel(tr("空"), m_pages);
    m_emptyPage->setObjectName(QStringLiteral("SimilarEmptyPage"));
    m_emptyPage->setAlignment(Qt::AlignCenter);
    m_emptyPage->setStyleSheet(emptyPageStyle());
    m_pages->addWidget(m_previewPage);
    m_pages->addWidget(m_emptyPage);
    body->addWidget(m_pages, 1);
    outer->addLayout(body, 1);

    auto* statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(8, 4, 8, 0);
    m_status = new QLabel(tr("请选择包含图片的目录，然后点击“运行”。"), this);
    m_status->setObjectName(QStringLiteral("SimilarStatusLabel"));
    m_status->setAlignment(Qt::AlignCenter);
    statusRow->addStretch();
    statusRow->addWidget(m_status);
    statusRow->addStretch();
    outer->addLayout(statusRow);

    auto* busyRow = new QHBoxLayout;
    busyRow->setContentsMargins(0, 4, 0, 8);
    m_busyBar = new QProgressBar(this);
    m_busyBar->setObjectName(QStringLiteral("SimilarBusyBar"));
    // An empty range makes the bar run without a percentage, as the scan reports no progress.
    m_busyBar->setRange(0, 0);
    m_busyBar->setTextVisible(false);
    m_busyBar->setFixedSize(590, 30);
    m_busyBar->hide();
    busyRow->addStretch();
    busyRow->addWidget(m_busyBar);
    busyRow->addStretch();
    outer->addLayout(busyRow);

    connect(chooseButton, &QPushButton::clicked, this, &SimilarImagesDialog::chooseFolder);
    connect(m_runButton, &QPushButton::clicked, this, &SimilarImagesDialog::startScan);
    // Fires for clicks and keys as well as for the setCurrentRow call in onScanFinished, so the
    // preview has a single path to its update.
    connect(m_resultList, &QListWidget::currentRowChanged, this, &SimilarImagesDialog::showCurrentPair);
}

// Changes the member and the field together, so that the chooser opens where the field points.
void SimilarImagesDialog::setCurrentFolder(const QString& folder)
{
    m_currentFolder = folder;
    m_folderEdit->setText(folder);
}

void SimilarImagesDialog::chooseFolder()
{
    const QString folder = Prompts::current().existingDirectory(this, tr("选择图像文件所在的目录"), m_currentFolder);
    // An empty answer leaves the folder as it was.
    if (!folder.isEmpty())
        setCurrentFolder(folder);
}

// Hands the condition back, so that a caller can test, inform and leave in one statement.
bool SimilarImagesDialog::warnUnless(bool condition, const QString& text)
{
    if (!condition)
        Prompts::information(this, tr("提示"), text);
    return condition;
}

void SimilarImagesDialog::startScan()
{
    // One scan at a time: setting a second future would detach the watcher from the first, whose
    // result would then be lost.
    if (m_watcher->isRunning())
        return;
    const ScanInputs in = checkScanInputs(m_precisionEdit->text(), m_thresholdEdit->text(), m_folderEdit->text());
    // Done before the verdict is looked at: a valid folder is remembered even if the precision is
    // rejected. Once the verdict is ok, the folder is known to be set, so the task below can use
    // the member.
    if (!in.folder.isEmpty())
        m_currentFolder = in.folder;
    if (!warnUnless(in.verdict.ok, in.verdict.message)) {
        // A rejected folder matches neither branch, and its text stays for correction.
        if (in.verdict.field == InputField::Precision)
            m_precisionEdit->setText(in.verdict.resetText);
        else if (in.verdict.field == InputField::Threshold)
            m_thresholdEdit->setText(in.verdict.resetText);
        return;
    }

    m_status->setText(tr("正在检测…"));
    m_busyBar->show();
    // Only the preview is hidden here; the previous entries stay in the list until onScanFinished
    // clears them.
    m_pages->setCurrentWidget(m_emptyPage);
    m_runButton->setEnabled(false);

    // Everything the task needs is copied on this thread, since widgets must not be read from
    // another one. It does not capture the dialog, and its share of the stop flag lets it notice
    // the destructor's request even after the dialog is gone.
    m_watcher->setFuture(QtConcurrent::run(
        [engine = m_engine, folder = m_currentFolder, precision = in.precision,
         interpolation = m_interpolationCombo->currentIndex(), hashKind = m_hashCombo->currentIndex(),
         threshold = in.threshold, stop = m_stop.share()] {
            FolderResult result;
            try {
                result.ok = engine(folder, &result.validImageCount, precision, interpolation, hashKind, threshold,
                                   &result.pairs, stop);
            } catch (...) {
                // Drops a count or pairs filled in before the exception, and keeps the exception
                // from being thrown again by result() on the dialog's thread.
                result = FolderResult();
            }
            return result;
        }));
}

// Runs on the dialog's thread through the watcher's signal, so it may touch the widgets freely.
void SimilarImagesDialog::onScanFinished()
{
    const FolderResult result = m_watcher->result();
    {
        // Quiet: the preview follows the rows once they are all in.
        const QSignalBlocker quiet(m_resultList);
        m_resultList->clear();
    }
    // Ends the busy state before the outcome is examined, so that the early return below also
    // leaves the window ready for another scan.
    m_busyBar->hide();
    m_runButton->setEnabled(true);
    m_countLabel->setText(QString::number(result.validImageCount));

    const ScanOutcome out = scanOutcome(result.ok, result.validImageCount, result.pairs.size());
    m_status->setText(out.status);
    if (!out.showPreview) {
        m_pages->setCurrentWidget(m_emptyPage);
        return;
    }
    // Must precede the filling of the list: selecting a row calls showCurrentPair, which would
    // otherwise look up the previous scan's pairs.
    m_pairs = result.pairs;
    m_pages->setCurrentWidget(m_previewPage);
    m_resultList->addItems(imagePairEntries(m_pairs));
    // Without pairs no row becomes current and no signal comes, so an old preview has to be
    // cleared here. Otherwise row 0 differs from the cleared list's -1, and the change loads the
    // first pair.
    if (m_pairs.isEmpty())
        m_preview->clear();
    else
        m_resultList->setCurrentRow(0);
    // Lets the arrow keys step through the pairs straight away.
    m_resultList->setFocus();
}

void SimilarImagesDialog::showCurrentPair()
{
    const int row = m_resultList->currentRow();
    // The row is -1 while nothing is selected. Row n belongs to m_pairs[n], because
    // imagePairEntries keeps the order.
    if (row >= 0 && row < m_pairs.size())
        m_preview->setPair(m_pairs.at(row).pathA, m_pairs.at(row).pathB);
}

// Covers the window outside the folder field, which handles drags over itself.
void SimilarImagesDialog::dragEnterEvent(QDragEnterEvent* event)
{
    if (!acceptUrlDrag(event))
        QWidget::dragEnterEvent(event);
}

void SimilarImagesDialog::dragMoveEvent(QDragMoveEvent* event)
{
    // Judged again on each move with the same test as on entry, so both give the same answer.
    if (!acceptUrlDrag(event))
        QWidget::dragMoveEvent(event);
}

void SimilarImagesDialog::dropEvent(QDropEvent* event)
{
    const QString folder = event->mimeData() ? droppedFolder(event->mimeData()->urls()) : QString();
    // Links from which no folder can be taken leave the current folder unchanged.
    if (folder.isEmpty()) {
        QWidget::dropEvent(event);
        return;
    }
    // Only sets the folder; the scan still waits for the run button.
    setCurrentFolder(folder);
    event->acceptProposedAction();
}

} // namespace vexalo::dupdetect
