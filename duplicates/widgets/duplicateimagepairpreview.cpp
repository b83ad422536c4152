/*
 * Shows two image files next to each other and acts on them through buttons. The state of each
 * half lives in one Side record, and its loaded flag decides which commands are enabled and
 * whether sizes are compared. setPair stores the paths, loads both halves and then marks the
 * larger image; deleteSide empties a half after its file went to the recycle bin and renews that
 * mark. Pixmaps are read once by setPair, so later changes on disk go unnoticed until the next
 * setPair, apart from the check that follows a deletion.
 */
#include "duplicates/widgets/duplicateimagepairpreview.h"

#include "duplicates/widgets/confirmbox.h"
#include "duplicates/widgets/imagepairsummary.h"
#include "duplicates/widgets/pathkinds.h"
#include "duplicates/widgets/scaledimagelabel.h"
#include "duplicates/widgets/selectinexplorer.h"
#include "platform/shellops.h"
#include "ui/common/prompts.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vexalo::dupdetect {

// Builds both columns in one loop, so that index 0 is the left half and 1 the right half
// everywhere else in the class.
DuplicateImagePairPreview::DuplicateImagePairPreview(bool showLocateButtons, QWidget* parent)
    : QWidget(parent), m_showLocateButtons(showLocateButtons)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (int side = 0; side < 2; ++side) {
        Side& s = m_sides[side];
        auto* column = new QWidget(this);
        auto* columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(4);

        s.view = new ScaledImageLabel(column);
        columnLayout->addWidget(s.view, 1);

        s.caption = new QLabel(sideTitle(side), column);
        // Without the zero minimum and the ignored width hint, a long path in the caption would
        // force the column wider and squeeze the other image.
        s.caption->setMinimumWidth(0);
        s.caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        s.caption->setTextInteractionFlags(Qt::TextSelectableByMouse);
        columnLayout->addWidget(s.caption);

        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(6);
        s.open = new QPushButton(tr("打开"), column);
        // Different mnemonics, so that Alt+L and Alt+R reach the left and the right button.
        s.locate = new QPushButton(side == 0 ? tr("定位&L") : tr("定位&R"), column);
        s.remove = new QPushButton(tr("删除"), column);
        s.remove->setStyleSheet(QStringLiteral(
            "QPushButton{background:#ff4500;color:white;border:none;padding:6px 12px;}"
            "QPushButton:disabled{background:#d8a79b;}"));
        // Disabled until setButtonsEnabled finds a loaded picture.
        for (QPushButton* b : {s.open, s.locate, s.remove}) {
            b->setMinimumHeight(30);
            b->setEnabled(false);
        }
        buttons->addWidget(s.open);
        // The button is created even when it is not wanted and is then just hidden, so the other
        // methods can use s.locate without a null check.
        if (m_showLocateButtons)
            buttons->addWidget(s.locate);
        else
            s.locate->hide();
        buttons->addWidget(s.remove);
        buttons->addStretch();
        s.sizeLabel = new QLabel(column);
        s.sizeLabel->setMinimumWidth(95);
        buttons->addWidget(s.sizeLabel);
        columnLayout->addLayout(buttons);

        layout->addWidget(column, 1);

        // side is captured by value because the loop variable is gone by the time a button is
        // clicked.
        connect(s.open, &QPushButton::clicked, this, [this, side] { openSide(side); });
        connect(s.locate, &QPushButton::clicked, this, [this, side] { locateSide(side); });
        connect(s.remove, &QPushButton::clicked, this, [this, side] { deleteSide(side); });
    }
}

QString DuplicateImagePairPreview::sideTitle(int side) const
{
    return side == 0 ? tr("图片 1") : tr("图片 2");
}

void DuplicateImagePairPreview::setPair(const QString& pathA, const QString& pathB)
{
    m_sides[0].path = pathA;
    m_sides[1].path = pathB;
    loadSide(0);
    loadSide(1);
    // Comes last, as it compares the pixmaps of both sides.
    highlightLarger();
}

void DuplicateImagePairPreview::clear()
{
    setPair(QString(), QString());
}

// Fills one half from its path. An empty path gives the neutral title; a path that yields no
// pixmap, whether the file is missing or cannot be decoded, gives the "已删除" caption.
void DuplicateImagePairPreview::loadSide(int side)
{
    Side& s = m_sides[side];
    s.pixmap = s.path.isEmpty() ? QPixmap() : QPixmap(s.path);
    s.loaded = !s.pixmap.isNull();
    s.caption->setToolTip(s.path);
    if (s.loaded) {
        s.view->setPixmap(s.pixmap);
        s.caption->setText(s.path);
        // An image 800 wide and 600 high reads "800*600".
        s.sizeLabel->setText(QStringLiteral("%1*%2").arg(s.pixmap.width()).arg(s.pixmap.height()));
    } else {
        showEmpty(side, s.path.isEmpty() ? sideTitle(side) : tr("已删除"));
    }
    setButtonsEnabled(side);
    const bool named = !s.path.isEmpty();
    s.open->setToolTip(named ? tr("打开:") + s.path : QString());
    s.locate->setToolTip(named ? tr("定位:") + s.path : QString());
    s.remove->setToolTip(named ? tr("删除:") + s.path : QString());
}

// Resets picture, caption and size but keeps the path and the tooltips. The buttons are not
// touched either, so callers run setButtonsEnabled afterwards.
void DuplicateImagePairPreview::showEmpty(int side, const QString& caption)
{
    Side& s = m_sides[side];
    s.pixmap = QPixmap();
    s.loaded = false;
    s.view->setPixmap(QPixmap());
    s.caption->setText(caption);
    s.sizeLabel->clear();
}

void DuplicateImagePairPreview::setButtonsEnabled(int side)
{
    Side& s = m_sides[side];
    s.open->setEnabled(s.loaded);
    s.remove->setEnabled(s.loaded);
    s.locate->setEnabled(s.loaded && m_showLocateButtons);
}

void DuplicateImagePairPreview::highlightLarger()
{
    // Both marks are cleared first, so that no green remains from an earlier pair or from before a
    // deletion.
    m_sides[0].sizeLabel->setStyleSheet(QString());
    m_sides[1].sizeLabel->setStyleSheet(QString());
    if (!m_sides[0].loaded || !m_sides[1].loaded)
        return;
    const int larger = largerImageSide(m_sides[0].pixmap.size(), m_sides[1].pixmap.size());
    // A negative result names no side, and both labels stay plain.
    if (larger >= 0)
        m_sides[larger].sizeLabel->setStyleSheet(QStringLiteral("color:#008000;"));
}

void DuplicateImagePairPreview::openSide(int side)
{
    const Side& s = m_sides[side];
    // Only a picture goes to the desktop: a name from a document may point at a program.
    if (s.loaded && isOpenableImage(s.path))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(s.path).absoluteFilePath()));
}

void DuplicateImagePairPreview::locateSide(int side)
{
    const Side& s = m_sides[side];
    if (s.loaded && !s.path.isEmpty())
        selectInExplorer(s.path);
}

// The side is emptied only after moveToTrash succeeded. A refusal or a failure leaves picture and
// buttons as they were, so the user can try again.
void DuplicateImagePairPreview::deleteSide(int side)
{
    Side& s = m_sides[side];
    if (!s.loaded)
        return;
    if (!confirmOkCancel(this, tr("警告"), tr("移动 [%1] 到回收站?").arg(s.caption->text()), false))
        return;
    if (!moveToTrash(s.path)) {
        Prompts::warning(this, tr("警告"), tr("移动到回收站失败：%1").arg(s.path));
        return;
    }
    showEmpty(side, tr("已删除"));
    setButtonsEnabled(side);
    // The other side may show the same file (under the same or another name): it is gone there too.
    Side& other = m_sides[1 - side];
    // If both halves show the same path, trashing side 0 makes this check fail for side 1, and
    // that half is emptied too.
    if (other.loaded && !QFileInfo::exists(other.path)) {
        showEmpty(1 - side, tr("已删除"));
        setButtonsEnabled(1 - side);
    }
    // With one side now empty this just removes the green mark, since there is nothing left to
    // compare.
    highlightLarger();
}

} // namespace vexalo::dupdetect
