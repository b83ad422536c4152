/*
 * Runs a duplicate check over three file lists from a modeless dialog. The edits and combo boxes
 * are copied into the parameter members, either checked when a run starts or leniently when the
 * dialog closes, and the settings are written from those members. A run works on copies in a pool
 * thread; the watcher brings its result back to the dialog's thread, where it replaces the last
 * result and updates the links. The viewers are created on demand from that stored result.
 */
#include "duplicates/widgets/duplicatedetectmultidialog.h"

#include "duplicates/configfile.h"
#include "duplicates/detectduplicates.h"
#include "duplicates/textfile.h"
#include "duplicates/widgets/detectstatus.h"
#include "duplicates/widgets/duplicatefilelistpanel.h"
#include "duplicates/widgets/duplicateimageresultviewer.h"
#include "duplicates/widgets/duplicatetextresultviewer.h"
#include "duplicates/widgets/filedialogfilters.h"
#include "duplicates/widgets/inputchecks.h"
#include "duplicates/widgets/multidetectsettings.h"
#include "duplicates/widgets/panelconfig.h"
#include "duplicates/widgets/samplingchoices.h"
#include "duplicates/widgets/showwindow.h"
#include "ui/common/prompts.h"
#include "ui/theme/toolbaricons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace vexalo::dupdetect {

DuplicateDetectMultiDialog::DuplicateDetectMultiDialog(QWidget* parent)
    : QDialog(parent), m_engine([](const DuplicateDetectFilesConfig& config, int precision, int interpolation,
                                   int hashKind, int threshold, int textMinLen, const StopToken& stop) {
          return detectDuplicates(config, precision, interpolation, hashKind, threshold, textMinLen, stop);
      })
{
    setWindowTitle(tr("多文件图文查重"));
    // Added to the existing flags, so the window stays a dialog.
    setWindowFlags(windowFlags() | kDetectWindowHints);
    resize(1123, 940);
    setSizeGripEnabled(true);
    setModal(false);

    buildUi();

    // The watcher lives in the dialog's thread, so finished arrives there and onDetectFinished may
    // touch widgets. As a child it goes with the dialog, and no slot is called afterwards.
    m_watcher = new QFutureWatcher<DuplicateResult>(this);
    connect(m_watcher, &QFutureWatcher<DuplicateResult>::finished, this,
            &DuplicateDetectMultiDialog::onDetectFinished);

    // Has to follow buildUi: it writes into the edits and clamps the stored indexes against the
    // filled combo boxes.
    loadSettings();
}

DuplicateDetectMultiDialog::~DuplicateDetectMultiDialog()
{
    // The task ends at its next step; the pool no longer keeps the program alive for a result
    // nobody will see.
    m_stop = true;
    // Stores the parameter members, not the edits; text typed since the last keepInputs or
    // validateInputs is not read here.
    saveSettings();
}

void DuplicateDetectMultiDialog::setEngineForTest(Engine engine)
{
    // A run copies the engine when it starts, so one in progress keeps the engine it began with.
    m_engine = std::move(engine);
}

void DuplicateDetectMultiDialog::buildUi()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);

    // Exclusions beside the run's settings.
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    m_exclusions = new DuplicateFileListPanel(tr("排除文件列表(允许重复的内容)"), this);
    m_exclusions->setObjectName(QStringLiteral("DupExclusionsPanel"));
    top->addWidget(m_exclusions, 1);

    auto* settingsArea = new QWidget(this);
    auto* settingsLayout = new QVBoxLayout(settingsArea);
    settingsLayout->setContentsMargins(4, 4, 4, 4);
    settingsLayout->setSpacing(6);

    auto* row1 = new QHBoxLayout;
    row1->setSpacing(6);
    auto* openButton = new QPushButton(settingsArea);
    openButton->setObjectName(QStringLiteral("DupOpenConfigButton"));
    openButton->setIcon(openIcon());
    openButton->setIconSize(QSize(20, 20));
    openButton->setFixedSize(52, 36);
    openButton->setToolTip(tr("打开查重配置文件"));
    auto* saveButton = new QPushButton(settingsArea);
    saveButton->setObjectName(QStringLiteral("DupSaveConfigButton"));
    saveButton->setIcon(saveIcon());
    saveButton->setIconSize(QSize(20, 20));
    saveButton->setFixedSize(52, 36);
    saveButton->setToolTip(tr("另存查重配置文件"));
    m_runButton = new QPushButton(tr("开始运行"), settingsArea);
    m_runButton->setObjectName(QStringLiteral("DupRunButton"));
    m_runButton->setFixedSize(160, 36);
    m_runButton->setToolTip(tr("开始查重，结果在右侧显示"));
    // Return in a field starts the run, never a file chooser.
    openButton->setAutoDefault(false);
    saveButton->setAutoDefault(false);
    m_runButton->setDefault(true);
    row1->addWidget(openButton);
    row1->addWidget(saveButton);
    row1->addWidget(m_runButton);
    auto* links = new QVBoxLayout;
    links->setSpacing(2);
    m_textLink = new QLabel(resultLinkText(tr("文本查重结果(点击查看)")), settingsArea);
    m_textLink->setObjectName(QStringLiteral("DupTextResultLink"));
    m_imageLink = new QLabel(resultLinkText(tr("图像查重结果(点击查看)")), settingsArea);
    m_imageLink->setObjectName(QStringLiteral("DupImageResultLink"));
    // Both labels stay hidden until a run has found pairs. The format is set to rich text rather
    // than left to detection, and LinksAccessibleByMouse makes the link clickable without making
    // the text selectable.
    for (QLabel* link : {m_textLink, m_imageLink}) {
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        link->hide();
        links->addWidget(link);
    }
    links->addStretch();
    row1->addLayout(links);
    row1->addStretch();
    settingsLayout->addLayout(row1);

    auto centredEdit = [settingsArea](const char* name, int width) {
        auto* edit = new QLineEdit(settingsArea);
        edit->setObjectName(QLatin1String(name));
        edit->setFixedWidth(width);
        edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        return edit;
    };
    auto* row2 = new QHBoxLayout;
    row2->setSpacing(6);
    m_minLengthEdit = centredEdit("DupMinLengthEdit", 90);
    m_thresholdEdit = centredEdit("DupThresholdEdit", 48);
    m_precisionEdit = centredEdit("DupPrecisionEdit", 63);
    row2->addWidget(new QLabel(tr("文本采样最小长度"), settingsArea));
    row2->addWidget(m_minLengthEdit);
    row2->addSpacing(8);
    row2->addWidget(new QLabel(tr("图文相似度阈值"), settingsArea));
    row2->addWidget(m_thresholdEdit);
    row2->addWidget(new QLabel(QStringLiteral("%"), settingsArea));
    row2->addSpacing(8);
    row2->addWidget(new QLabel(tr("图采样精度"), settingsArea));
    row2->addWidget(m_precisionEdit);
    row2->addStretch();
    settingsLayout->addLayout(row2);

    auto* row3 = new QHBoxLayout;
    row3->setSpacing(6);
    m_interpolationCombo = new QComboBox(settingsArea);
    m_interpolationCombo->setObjectName(QStringLiteral("DupInterpolationCombo"));
    // The position of an entry is itself the value that is stored and passed to the engine, so
    // reordering the names changes what saved settings mean. The same holds for the hash box.
    fillChoiceCombo(m_interpolationCombo, interpolationModeNames(), 170);
    m_hashCombo = new QComboBox(settingsArea);
    m_hashCombo->setObjectName(QStringLiteral("DupHashCombo"));
    fillChoiceCombo(m_hashCombo, hashKindNames(), 167);
    row3->addWidget(new QLabel(tr("图采样插值模式"), settingsArea));
    row3->addWidget(m_interpolationCombo);
    row3->addSpacing(8);
    row3->addWidget(new QLabel(tr("图采样哈希算法"), settingsArea));
    row3->addWidget(m_hashCombo);
    row3->addStretch();
    settingsLayout->addLayout(row3);
    settingsLayout->addStretch();
    top->addWidget(settingsArea, 1);
    outer->addLayout(top);

    auto* sides = new QHBoxLayout;
    sides->setSpacing(6);
    m_left = new DuplicateFileListPanel(tr("左侧文件列表"), this);
    m_left->setObjectName(QStringLiteral("DupLeftPanel"));
    m_right = new DuplicateFileListPanel(tr("右侧文件列表"), this);
    m_right->setObjectName(QStringLiteral("DupRightPanel"));
    sides->addWidget(m_left, 1);
    sides->addWidget(m_right, 1);
    outer->addLayout(sides, 1);

    m_status = new QLabel(tr("请添加左侧/右侧文件后点击“开始运行”。"), this);
    m_status->setObjectName(QStringLiteral("DupStatusLabel"));
    outer->addWidget(m_status);

    m_busyBar = new QProgressBar(this);
    m_busyBar->setObjectName(QStringLiteral("DupBusyBar"));
    // A range of 0 to 0 turns the bar into a busy indicator, as the engine call has no way to
    // report progress.
    m_busyBar->setRange(0, 0);
    m_busyBar->setTextVisible(false);
    m_busyBar->setFixedHeight(12);
    m_busyBar->hide();
    outer->addWidget(m_busyBar);

    connect(openButton, &QPushButton::clicked, this, &DuplicateDetectMultiDialog::openConfig);
    connect(saveButton, &QPushButton::clicked, this, &DuplicateDetectMultiDialog::saveConfigAs);
    connect(m_runButton, &QPushButton::clicked, this, &DuplicateDetectMultiDialog::startDetect);
    // The slots take no argument, so the "view" target of the link is dropped; each label has its
    // own slot instead.
    connect(m_textLink, &QLabel::linkActivated, this, &DuplicateDetectMultiDialog::showTextResults);
    connect(m_imageLink, &QLabel::linkActivated, this, &DuplicateDetectMultiDialog::showImageResults);
}

void DuplicateDetectMultiDialog::loadSettings()
{
    const MultiDetectSettings s = loadMultiDetectSettings();
    m_precision = s.precision;
    m_threshold = s.threshold;
    m_textMinLen = s.textMinLen;
    m_precisionEdit->setText(QString::number(m_precision));
    m_thresholdEdit->setText(QString::number(m_threshold));
    m_minLengthEdit->setText(QString::number(m_textMinLen));
    // The indexes are kept as the boxes show them, so that only valid entries are stored again.
    m_hashEnum = clampedIndex(s.hashEnum, m_hashCombo->count());
    m_interpolationMode = clampedIndex(s.interpolationMode, m_interpolationCombo->count());
    m_hashCombo->setCurrentIndex(m_hashEnum);
    m_interpolationCombo->setCurrentIndex(m_interpolationMode);
}

void DuplicateDetectMultiDialog::saveSettings()
{
    MultiDetectSettings s;
    s.precision = m_precision;
    s.threshold = m_threshold;
    s.textMinLen = m_textMinLen;
    s.hashEnum = m_hashEnum;
    s.interpolationMode = m_interpolationMode;
    saveMultiDetectSettings(s);
}

void DuplicateDetectMultiDialog::reject()
{
    // A running task is not stopped here. It goes on while the dialog is hidden, and its result is
    // there when the dialog is shown again.
    keepInputs();
    QDialog::reject();
}

// The lenient counterpart of validateInputs: no message and no reset of a field. With "abc" in the
// threshold edit and m_threshold at 85, 85 stays and is saved.
void DuplicateDetectMultiDialog::keepInputs()
{
    bool ok = false;
    int value = m_precisionEdit->text().toInt(&ok, 10);
    // toInt gives 0 when it fails, so without the test an empty field would overwrite the
    // parameter with 0.
    if (ok)
        m_precision = value;
    value = m_thresholdEdit->text().toInt(&ok, 10);
    if (ok)
        m_threshold = value;
    value = m_minLengthEdit->text().toInt(&ok, 10);
    if (ok)
        m_textMinLen = value;
    m_interpolationMode = m_interpolationCombo->currentIndex();
    m_hashEnum = m_hashCombo->currentIndex();
    saveSettings();
}

// Returns condition unchanged, so that a caller can show the message and branch in one expression.
bool DuplicateDetectMultiDialog::confirmOrWarn(bool condition, const QString& text)
{
    if (!condition)
        Prompts::information(this, tr("提示"), text);
    return condition;
}

bool DuplicateDetectMultiDialog::validateInputs()
{
    const MultiInputs in = checkMultiInputs(m_precisionEdit->text(), m_thresholdEdit->text(), m_minLengthEdit->text());
    // The members take these values before the verdict is looked at, so they change even when the
    // check fails and no run starts.
    m_precision = in.precision;
    m_threshold = in.threshold;
    m_textMinLen = in.textMinLen;
    m_interpolationMode = m_interpolationCombo->currentIndex();
    m_hashEnum = m_hashCombo->currentIndex();
    if (confirmOrWarn(in.verdict.ok, in.verdict.message))
        return true;
    // Only the field the verdict names is reset; the others keep what was typed. None and Folder
    // have no edit in this dialog. They are listed instead of a default so that compilers can warn
    // when InputField gains a value.
    switch (in.verdict.field) {
    case InputField::Precision:
        m_precisionEdit->setText(in.verdict.resetText);
        break;
    case InputField::Threshold:
        m_thresholdEdit->setText(in.verdict.resetText);
        break;
    case InputField::MinLength:
        m_minLengthEdit->setText(in.verdict.resetText);
        break;
    case InputField::None:
    case InputField::Folder:
        break;
    }
    return false;
}

DuplicateDetectFilesConfig DuplicateDetectMultiDialog::gatherConfig() const
{
    // The lists are passed by position: exclusions, left, right. All three have the same type, so
    // a swapped pair would still compile.
    return configFromPanels({m_exclusions->paths(), m_left->paths(), m_right->paths()});
}

// The reverse of gatherConfig; it sets the three lists and leaves the sampling parameters alone.
void DuplicateDetectMultiDialog::applyConfig(const DuplicateDetectFilesConfig& config)
{
    const PanelPaths panels = panelsFromConfig(config);
    m_exclusions->setPaths(panels.exclusions);
    m_left->setPaths(panels.left);
    m_right->setPaths(panels.right);
}

void DuplicateDetectMultiDialog::openConfig()
{
    const QString path = Prompts::current().openFileName(this, tr("查重配置文件"), QString(), configFileFilter());
    if (path.isEmpty())
        return;
    // Parsed into a local first, so a file with a wrong format leaves the lists in the panels as
    // they were.
    DuplicateDetectFilesConfig config;
    if (configFromJson(readTextFile(path), &config))
        applyConfig(config);
    else
        Prompts::warning(this, tr("提示"), tr("查重配置文件格式不正确。"));
}

void DuplicateDetectMultiDialog::saveConfigAs()
{
    // Taken before the chooser opens, so the file gets the lists as they were at the click.
    const DuplicateDetectFilesConfig config = gatherConfig();
    const QString chosen = Prompts::current().saveFileName(this, tr("另存查重配置文件"), QString(), configFileFilter());
    if (chosen.isEmpty())
        return;
    const QString path = withConfigSuffix(chosen);
    // The warning names path rather than chosen, since that is the file the write was tried on.
    if (!writeTextFile(path, configToJson(config)))
        Prompts::warning(this, tr("提示"), tr("保存文件失败：%1").arg(path));
}

void DuplicateDetectMultiDialog::startDetect()
{
    // The running test comes first, so that a second start neither shows messages nor changes
    // parameters, and cannot make the watcher drop the run it is following.
    if (m_watcher->isRunning() || !validateInputs())
        return;
    // A snapshot: changes to the lists during the run count only for the next one.
    const DuplicateDetectFilesConfig config = gatherConfig();
    m_status->setText(tr("正在查重…"));
    m_busyBar->show();
    m_runButton->setEnabled(false);

    // Everything is captured by value and this is not, because the dialog may be destroyed while
    // the task runs. The shared stop token is the one link left, through which the destructor's
    // m_stop reaches the engine.
    m_watcher->setFuture(QtConcurrent::run(
        [engine = m_engine, config, precision = m_precision, interpolation = m_interpolationMode,
         hashKind = m_hashEnum, threshold = m_threshold, textMinLen = m_textMinLen, stop = m_stop.share()] {
            // An exception that left the task would be thrown again by result() in
            // onDetectFinished. A failed run therefore ends as a default DuplicateResult and is
            // reported like any other finished run.
            try {
                return engine(config, precision, interpolation, hashKind, threshold, textMinLen, stop);
            } catch (...) {
                return DuplicateResult();
            }
        }));
}

void DuplicateDetectMultiDialog::onDetectFinished()
{
    m_busyBar->hide();
    m_runButton->setEnabled(true);
    // Replaces the previous result even when the new one is empty. A viewer that is already open
    // is not told; it gets the new pairs at the next click on its link.
    m_lastResult = m_watcher->result();
    const DetectOutcome out = detectOutcome(m_lastResult);
    // A null text marks a phase that was not checked. Its label keeps the old words but is hidden
    // below, so no link to an earlier run stays on show.
    if (!out.textLink.isNull())
        m_textLink->setText(out.textLink);
    m_textLink->setVisible(out.textLinkVisible);
    if (!out.imageLink.isNull())
        m_imageLink->setText(out.imageLink);
    m_imageLink->setVisible(out.imageLinkVisible);
    m_status->setText(out.status);
}

void DuplicateDetectMultiDialog::showTextResults()
{
    if (m_lastResult.textResults.isEmpty())
        return;
    // The viewer deletes itself when closed, which sets the QPointer to null, so the next click
    // builds a new one. While it is still there, the same window is refilled and raised. With a
    // plain pointer this test would read a dangling address after the first close.
    if (!m_textViewer) {
        m_textViewer = new DuplicateTextResultViewer(this);
        m_textViewer->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_textViewer->setResults(m_lastResult.textResults);
    showToFront(m_textViewer);
}

void DuplicateDetectMultiDialog::showImageResults()
{
    if (m_lastResult.imageResults.isEmpty())
        return;
    // Same life cycle as the text viewer, but independent of it, so both can be open at once.
    if (!m_imageViewer) {
        m_imageViewer = new DuplicateImageResultViewer(this);
        m_imageViewer->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_imageViewer->setResults(m_lastResult.imageResults);
    showToFront(m_imageViewer);
}

} // namespace vexalo::dupdetect
