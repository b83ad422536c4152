/*
 * Builds the dialog and drives its two background jobs, listing revisions and exporting them. A
 * change of the repository text or the kind restarts a timer, whose timeout starts a listing in a
 * worker thread; the answer refills both revision boxes. compare() checks the input, creates the
 * export folder and copies the choices into members. exportNext() then exports left and right one
 * after the other, and exportFinished() accepts the dialog or removes the folder. During that
 * stretch m_exporting blocks a second compare and closing.
 */
#include "ui/shell/versioncomparedialog.h"

#include "ui/common/prompts.h"
#include "ui/shell/vcsexportfolders.h"
#include "ui/theme/theme.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace vexalo {

VersionCompareDialog::VersionCompareDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("版本库比较（Git / SVN）"));
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumWidth(560);

    auto* form = new QFormLayout;
    m_repositoryEdit = new QLineEdit(this);
    m_repositoryEdit->setObjectName(QStringLiteral("repositoryEdit"));
    m_repositoryEdit->setPlaceholderText(tr("仓库或工作副本的本地目录"));
    m_browseButton = new QPushButton(tr("浏览..."), this);
    m_browseButton->setObjectName(QStringLiteral("browseButton"));
    auto* repositoryRow = new QHBoxLayout;
    repositoryRow->addWidget(m_repositoryEdit, 1);
    repositoryRow->addWidget(m_browseButton);
    form->addRow(tr("仓库目录："), repositoryRow);

    m_kindBox = new QComboBox(this);
    m_kindBox->setObjectName(QStringLiteral("kindBox"));
    // The order matters: chosenIsGit() and compare() read index 1 as Git, 2 as SVN and the rest as
    // automatic.
    m_kindBox->addItems({tr("自动识别"), QStringLiteral("Git"), QStringLiteral("SVN")});
    form->addRow(tr("类型："), m_kindBox);

    m_leftRevisionBox = new QComboBox(this);
    m_leftRevisionBox->setObjectName(QStringLiteral("leftRevisionBox"));
    m_leftRevisionBox->setEditable(true);
    m_rightRevisionBox = new QComboBox(this);
    m_rightRevisionBox->setObjectName(QStringLiteral("rightRevisionBox"));
    m_rightRevisionBox->setEditable(true);
    // A typed revision isn't added to the list, and the width follows 24 characters rather than
    // the longest branch name.
    for (QComboBox* box : {m_leftRevisionBox, m_rightRevisionBox}) {
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(24);
    }
    form->addRow(tr("左侧版本："), m_leftRevisionBox);
    form->addRow(tr("右侧版本："), m_rightRevisionBox);

    m_hintLabel = new QLabel(tr("版本可填分支 / 标签 / 提交号，或“工作区”（含未提交修改）。"), this);
    m_hintLabel->setObjectName(QStringLiteral("hintLabel"));
    m_hintLabel->setWordWrap(true);
    // The light theme's muted colour is the usual grey; the dark one stays readable.
    m_hintLabel->setStyleSheet(QStringLiteral("color:%1;").arg(mutedTextColor().name()));

    auto* buttons = new QDialogButtonBox(this);
    m_compareButton = buttons->addButton(tr("比较"), QDialogButtonBox::AcceptRole);
    m_compareButton->setObjectName(QStringLiteral("compareButton"));
    m_cancelButton = buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The button box's accepted signal stays unconnected: this button starts an export, and
    // exportFinished() accepts the dialog once that succeeds.
    connect(m_compareButton, &QPushButton::clicked, this, [this] { compare(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_hintLabel);
    layout->addWidget(buttons);

    connect(m_browseButton, &QPushButton::clicked, this, [this] {
        const QString dir = Prompts::current().existingDirectory(this, tr("选择仓库目录"), m_repositoryEdit->text());
        if (!dir.isEmpty())
            m_repositoryEdit->setText(QDir::toNativeSeparators(dir));
    });

    // Each change waits 300 ms for the next, so typing a path lists only where it stops.
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setInterval(300);
    connect(m_refreshTimer, &QTimer::timeout, this, &VersionCompareDialog::refreshRevisions);
    connect(m_repositoryEdit, &QLineEdit::textChanged, m_refreshTimer, qOverload<>(&QTimer::start));
    // qOverload<> picks start() without an argument, which restarts a running timer. The int
    // overload would take the new kind index as the interval.
    connect(m_kindBox, qOverload<int>(&QComboBox::currentIndexChanged), m_refreshTimer, qOverload<>(&QTimer::start));

    connect(&m_export, &QFutureWatcher<ExportStep>::finished, this, [this] {
        // Copied out first, because exportNext() gives the watcher its next future.
        const ExportStep step = m_export.result();
        if (!step.ok)
            exportFinished(false, step.error);
        else
            exportNext();
    });
}

VersionCompareDialog::~VersionCompareDialog()
{
    // Closing is refused while an export runs; should the dialog go anyway, its folder goes too.
    if (m_exporting) {
        // The worker writes into the folder, so it has to end before the folder is removed.
        // Waiting doesn't start the other side, as finished() is delivered through the event loop.
        m_export.waitForFinished();
        VcsExportFolders::remove(m_exportFolder);
    }
}

// In automatic mode a folder without .git counts as SVN here, which merely decides the entries
// offered; compare() is stricter and refuses a folder with neither kind of metadata.
bool VersionCompareDialog::chosenIsGit(const QString& repository) const
{
    switch (m_kindBox->currentIndex()) {
    case 1:
        return true;
    case 2:
        return false;
    default:
        return QFileInfo::exists(repository + QStringLiteral("/.git"));
    }
}

void VersionCompareDialog::refreshRevisions()
{
    const QString repository = m_repositoryEdit->text().trimmed();
    if (repository.isEmpty() || !QFileInfo(repository).isDir())
        return;
    const bool isGit = chosenIsGit(repository);
    // Say requests 1 and 2 are running and 2 answers first: it is applied, and 1 is dropped later
    // because it no longer equals m_listGeneration.
    const int generation = ++m_listGeneration;
    // A running listing is not waited for: only the answer to the latest request is applied.
    auto* watcher = new QFutureWatcher<RevisionList>(this);
    connect(watcher, &QFutureWatcher<RevisionList>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // Superseded listings are counted down too, so isListing() turns false when the last one
        // has reported.
        --m_pendingListings;
        if (generation == m_listGeneration)
            applyRevisions(watcher->result());
    });
    ++m_pendingListings;
    // The worker gets copies and doesn't touch the dialog or its widgets.
    watcher->setFuture(QtConcurrent::run([repository, isGit] { return VcsTools::listRevisions(repository, isGit); }));
}

// Clearing a box empties its edit field too, so the texts are saved first and put back last. They
// win over the defaults even when the new list lacks them. An empty left box ends on the working
// tree, an empty right one on the current branch if that is known.
void VersionCompareDialog::applyRevisions(const RevisionList& list)
{
    const QString left = m_leftRevisionBox->currentText();
    const QString right = m_rightRevisionBox->currentText();
    m_leftRevisionBox->clear();
    m_rightRevisionBox->clear();
    m_leftRevisionBox->addItem(VcsTools::workingTreeWord());
    m_rightRevisionBox->addItem(VcsTools::workingTreeWord());
    if (list.git) {
        m_leftRevisionBox->addItems(list.refs);
        m_rightRevisionBox->addItems(list.refs);
        if (!list.currentBranch.isEmpty())
            m_rightRevisionBox->setCurrentText(list.currentBranch);
    } else {
        m_rightRevisionBox->addItem(QStringLiteral("HEAD"));
    }
    if (!left.isEmpty())
        m_leftRevisionBox->setCurrentText(left);
    if (!right.isEmpty())
        m_rightRevisionBox->setCurrentText(right);
}

void VersionCompareDialog::compare()
{
    if (m_exporting)
        return;
    const QString title = windowTitle();
    const QString repository = m_repositoryEdit->text().trimmed();
    if (repository.isEmpty() || !QFileInfo(repository).isDir()) {
        Prompts::warning(this, title, tr("请选择有效的仓库目录。"));
        return;
    }
    const QString left = m_leftRevisionBox->currentText().trimmed();
    const QString right = m_rightRevisionBox->currentText().trimmed();
    if (left.isEmpty() || right.isEmpty()) {
        Prompts::warning(this, title, tr("请填写左右两侧的版本。"));
        return;
    }
    QString error;
    // exportRevision() makes the same check, but here a bad revision is reported before a folder
    // is created.
    for (const QString& revision : {left, right}) {
        if (revision != VcsTools::workingTreeWord() && !VcsTools::checkRevision(revision, &error)) {
            Prompts::warning(this, title, error);
            return;
        }
    }
    bool isGit = false;
    switch (m_kindBox->currentIndex()) {
    case 1:
        isGit = true;
        break;
    case 2:
        break;
    default: {
        const RepositoryKind kind = VcsTools::detectKind(repository);
        if (kind == RepositoryKind::Unknown) {
            Prompts::warning(this, title, tr("无法识别仓库类型（未找到 .git / .svn），请手动选择类型。"));
            return;
        }
        isGit = kind == RepositoryKind::Git;
    }
    }
    // Created after the checks, so the returns above leave no folder behind.
    const QString folder = VcsExportFolders::create(&error);
    if (folder.isEmpty()) {
        Prompts::warning(this, title, error);
        return;
    }
    // The export works on these copies: the input fields stay editable meanwhile, and changes
    // there don't affect it.
    m_exportFolder = folder;
    m_repository = QDir::cleanPath(QFileInfo(repository).absoluteFilePath());
    m_isGit = isGit;
    m_leftRevision = left;
    m_rightRevision = right;
    m_exportStage = 0;
    setBusy(true);
    m_hintLabel->setText(tr("正在导出 %1 与 %2 ...").arg(left, right));
    exportNext();
}

// m_exportStage counts the exports started: at 0 the left one starts and it becomes 1, at 1 the
// right one starts and it becomes 2, and at 2 the work ends with success. The watcher calls this
// again after a good step. A failed step goes straight to exportFinished(), so after a failed left
// side the right one isn't exported.
void VersionCompareDialog::exportNext()
{
    if (m_exportStage == 2) {
        exportFinished(true, QString());
        return;
    }
    const bool left = m_exportStage == 0;
    if (!left)
        m_hintLabel->setText(tr("正在导出 %1 ...").arg(m_rightRevision));
    ++m_exportStage;
    const QString repository = m_repository;
    const bool isGit = m_isGit;
    const QString revision = left ? m_leftRevision : m_rightRevision;
    const QString target = m_exportFolder + (left ? QStringLiteral("/left") : QStringLiteral("/right"));
    m_export.setFuture(QtConcurrent::run([repository, isGit, revision, target] {
        ExportStep step;
        step.ok = VcsTools::exportRevision(repository, isGit, revision, target, &step.error);
        return step;
    }));
}

void VersionCompareDialog::exportFinished(bool ok, const QString& error)
{
    // The flag has to drop before accept(): the destructor removes the folder of a dialog still
    // exporting, and after success the caller needs that folder.
    setBusy(false);
    if (ok) {
        m_leftDir = m_exportFolder + QStringLiteral("/left");
        m_rightDir = m_exportFolder + QStringLiteral("/right");
        accept();
        return;
    }
    m_hintLabel->setText(tr("导出失败。"));
    // Takes a finished left side with it when the right one failed. Clearing the name makes
    // exportFolder() empty again.
    VcsExportFolders::remove(m_exportFolder);
    m_exportFolder.clear();
    Prompts::warning(this, windowTitle(), error.isEmpty() ? tr("导出失败。") : error);
}

void VersionCompareDialog::setBusy(bool busy)
{
    m_exporting = busy;
    for (QPushButton* button : {m_compareButton, m_cancelButton, m_browseButton})
        button->setEnabled(!busy);
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void VersionCompareDialog::reject()
{
    // Escape arrives here without passing the disabled Cancel button, hence the test.
    if (!m_exporting)
        QDialog::reject();
}

void VersionCompareDialog::closeEvent(QCloseEvent* event)
{
    // The title bar's close button comes this way; ignoring the event keeps the window open while
    // the worker still writes into the folder.
    if (m_exporting)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace vexalo
