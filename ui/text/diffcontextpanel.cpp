/*
 * Shows the current line of each side of a diff in two editable rows, below a header with line
 * numbers and a status and a column ruler that can be hidden. setLines and setCurrentLines store
 * what refresh then pushes into the widgets. Typing leaves as the lineEdited signal and does not
 * change the stored lines here. Focus decides who leads: while a row has it, refresh keeps that
 * row's text, syncSelection does nothing and the ruler follows that row's cursor.
 */
#include "ui/text/diffcontextpanel.h"

#include "core/diff/changedmiddle.h"
#include "platform/settingskeys.h"
#include "ui/text/columnruler.h"
#include "ui/text/difflineedit.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vexalo {
namespace {

// x of column 1 in the ruler: row margin 6, tag 14, spacing 6, number 44, spacing 6, padding 4.
constexpr int kRowTextOrigin = 80;

} // namespace

DiffContextPanel::DiffContextPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DiffContextPanel"));
    setMinimumHeight(76);
    setMaximumHeight(120);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    header->setFixedHeight(28);
    m_headerLayout = new QHBoxLayout(header);
    m_headerLayout->setContentsMargins(6, 0, 6, 0);
    m_headerLayout->setSpacing(6);
    m_headerLabel = new QLabel(header);
    m_headerLabel->setObjectName(QStringLiteral("DiffCtxHeader"));
    m_headerLayout->addWidget(m_headerLabel, 1);
    m_rulerButton = new QToolButton(header);
    m_rulerButton->setText(tr("标尺"));
    m_rulerButton->setCheckable(true);
    m_rulerButton->setAutoRaise(true);
    m_rulerButton->setToolTip(tr("显示/隐藏列号标尺（标尺上为列数）"));
    connect(m_rulerButton, &QToolButton::toggled, this, &DiffContextPanel::setRulerVisible);
    m_headerLayout->addWidget(m_rulerButton);
    layout->addWidget(header);

    m_ruler = new ColumnRuler(this);
    m_ruler->setOriginX(kRowTextOrigin);
    layout->addWidget(m_ruler);

    layout->addWidget(makeRow(QStringLiteral("DiffCtxLeftRow"), QStringLiteral("L"), QStringLiteral("DiffCtxTagL"),
                              &m_leftNumberLabel, &m_leftRow));
    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("DiffCtxSep"));
    separator->setFrameShape(QFrame::NoFrame);
    separator->setFixedHeight(1);
    layout->addWidget(separator);
    layout->addWidget(makeRow(QStringLiteral("DiffCtxRightRow"), QStringLiteral("R"), QStringLiteral("DiffCtxTagR"),
                              &m_rightNumberLabel, &m_rightRow));

    // textEdited fires for typing but not for setText, so the texts that refresh fills in are not
    // reported as edits. The guard drops edits while no line is current.
    connect(m_leftRow, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_leftLine >= 0)
            emit lineEdited(true, m_leftLine, text);
    });
    connect(m_rightRow, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_rightLine >= 0)
            emit lineEdited(false, m_rightLine, text);
    });
    // Both signals are needed, since text can change its width before the cursor while the cursor
    // index stays the same.
    for (DiffLineEdit* row : {m_leftRow, m_rightRow}) {
        connect(row, &QLineEdit::cursorPositionChanged, this, [this] { updateRulerOffset(); });
        connect(row, &QLineEdit::textChanged, this, [this] { updateRulerOffset(); });
    }

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        QAction* ruler = menu.addAction(tr("显示列标尺"));
        ruler->setCheckable(true);
        ruler->setChecked(m_rulerVisible);
        // Connected after setChecked, so that presetting the tick does not itself call
        // setRulerVisible and write the setting.
        connect(ruler, &QAction::toggled, this, &DiffContextPanel::setRulerVisible);
        menu.exec(mapToGlobal(pos));
    });
    m_ruler->setVisible(m_rulerVisible);
    refresh();
}

// Builds one row and hands its number label and line edit back through the two pointers; Qt
// parenting owns them. The margins, spacing and fixed widths here add up to kRowTextOrigin, so
// changing one of them shifts the ruler against the text unless that constant changes too.
QWidget* DiffContextPanel::makeRow(const QString& name, const QString& tag, const QString& tagName, QLabel** number,
                                   DiffLineEdit** row)
{
    auto* widget = new QWidget(this);
    widget->setObjectName(name);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(6, 1, 6, 1);
    layout->setSpacing(6);
    auto* tagLabel = new QLabel(tag, widget);
    tagLabel->setObjectName(tagName);
    tagLabel->setFixedWidth(14);
    layout->addWidget(tagLabel);
    *number = new QLabel(QStringLiteral("-"), widget);
    (*number)->setObjectName(QStringLiteral("DiffCtxNo"));
    (*number)->setFixedWidth(44);
    (*number)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(*number);
    *row = new DiffLineEdit(widget);
    (*row)->setFixedHeight(20);
    layout->addWidget(*row, 1);
    return widget;
}

QSize DiffContextPanel::sizeHint() const
{
    return QSize(0, 112);
}

QSize DiffContextPanel::minimumSizeHint() const
{
    return QSize(0, 94);
}

// Only stores the lines. They stay unshown until refresh runs, and setCurrentLines skips it when
// both indexes are unchanged.
void DiffContextPanel::setLines(const QStringList& left, const QStringList& right)
{
    m_leftLines = left;
    m_rightLines = right;
}

void DiffContextPanel::setHunks(const QVector<DiffHunk>& hunks)
{
    m_hunks = hunks;
}

void DiffContextPanel::setCurrentLines(int left, int right)
{
    if (left == m_leftLine && right == m_rightLine)
        return;
    m_leftLine = left;
    m_rightLine = right;
    refresh();
}

void DiffContextPanel::setReadOnlySides(bool left, bool right)
{
    m_leftRow->setReadOnly(left);
    m_rightRow->setReadOnly(right);
}

void DiffContextPanel::refresh()
{
    // Indexes count from 0 and are shown plus 1. A negative index or one past the end means that
    // the side has no line here.
    const bool leftPresent = m_leftLine >= 0 && m_leftLine < m_leftLines.size();
    const bool rightPresent = m_rightLine >= 0 && m_rightLine < m_rightLines.size();
    const QString leftText = leftPresent ? m_leftLines.at(m_leftLine) : QString();
    const QString rightText = rightPresent ? m_rightLines.at(m_rightLine) : QString();

    QString status;
    // The comparison is exact, so a difference in white space alone already counts as different.
    if (leftPresent && rightPresent)
        status = leftText == rightText ? tr("相同") : tr("不同");
    else if (leftPresent)
        status = tr("仅左侧有");
    else if (rightPresent)
        status = tr("仅右侧有");
    else
        status = QStringLiteral("—");
    const QString leftNumber = leftPresent ? QString::number(m_leftLine + 1) : QStringLiteral("-");
    const QString rightNumber = rightPresent ? QString::number(m_rightLine + 1) : QStringLiteral("-");
    m_headerLabel->setText(
        tr("当前行    左 %1   ↔   右 %2            状态：%3").arg(leftNumber, rightNumber, status));
    m_leftNumberLabel->setText(leftNumber);
    m_rightNumberLabel->setText(rightNumber);

    // setText would move the cursor to the end and drop the selection and undo history under the
    // user's hands.
    if (!m_leftRow->hasFocus())
        m_leftRow->setText(leftText);
    if (!m_rightRow->hasFocus())
        m_rightRow->setText(rightText);
    m_leftRow->setEnabled(leftPresent);
    m_rightRow->setEnabled(rightPresent);

    if (leftPresent && rightPresent && leftText != rightText) {
        // Computed from the stored lines, not from the text in the rows. Both highlights begin at
        // the same index and differ only in length.
        const ChangedMiddle middle = changedMiddle(leftText, rightText);
        m_leftRow->setHighlight(middle.start, middle.leftLength(), removedInlineColor());
        m_rightRow->setHighlight(middle.start, middle.rightLength(), addedInlineColor());
    } else {
        m_leftRow->clearHighlight();
        m_rightRow->clearHighlight();
    }
}

void DiffContextPanel::syncSelection(bool isLeft, int start, int end)
{
    // With focus in a row, its own cursor and selection take precedence over the ones passed in.
    if (m_leftRow->hasFocus() || m_rightRow->hasFocus())
        return;
    DiffLineEdit* row = isLeft ? m_leftRow : m_rightRow;
    DiffLineEdit* other = isLeft ? m_rightRow : m_leftRow;
    if (row->isEnabled()) {
        const int length = row->text().size();
        // The positions may exceed the row's text and may come in reverse. With 5 characters, 3
        // and 9 become 3 and 5, which selects 2 characters from index 3.
        const int a = std::clamp(start, 0, length);
        const int b = std::clamp(end, 0, length);
        if (a == b)
            row->setCursorPosition(a);
        else
            row->setSelection(std::min(a, b), std::abs(b - a));
    }
    const bool otherPresent = isLeft ? (m_rightLine >= 0 && m_rightLine < m_rightLines.size())
                                     : (m_leftLine >= 0 && m_leftLine < m_leftLines.size());
    if (otherPresent && other->isEnabled())
        other->setCursorPosition(std::min(other->text().size(), std::max(start, end)));
    // Must come last: the cursor changes above reach updateRulerOffset, which finds no focused row
    // and resets the offset to 0.
    followRow(row);
}

// Estimates how far the row has scrolled from the width of the text before its cursor; a null row
// means no scrolling.
void DiffContextPanel::followRow(DiffLineEdit* row)
{
    int offset = 0;
    if (row) {
        const int t = row->fontMetrics().horizontalAdvance(row->text().left(row->cursorPosition()));
        // The 8 matches the left and right padding of 4 in the row's style sheet. The minimum of
        // 10 covers a row that is still very narrow.
        const int usable = std::max(row->width() - 8, 10);
        // With 300 usable pixels, a cursor at 350 gives 54, while one at 200 fits and gives 0.
        offset = t + 4 > usable ? t + 4 - usable : 0;
    }
    m_ruler->setScrollOffset(offset);
    m_ruler->update();
}

void DiffContextPanel::updateRulerOffset()
{
    if (m_leftRow->hasFocus())
        followRow(m_leftRow);
    else if (m_rightRow->hasFocus())
        followRow(m_rightRow);
    else
        followRow(nullptr);
}

void DiffContextPanel::updateHeights(int rowHeight)
{
    // Header 28, separator 1 and row margins 4 make 33, or 53 with the ruler's 20; 2 pixels are
    // spare. Rows of 18 with the ruler give 91.
    const int minimum = 2 * rowHeight + (m_rulerVisible ? 55 : 35);
    setMinimumHeight(minimum);
    setMaximumHeight(minimum + 8);
}

void DiffContextPanel::setRulerVisible(bool on)
{
    m_rulerVisible = on;
    m_ruler->setVisible(on);
    {
        // Without the blocker, a change from the context menu would come back through the button's
        // toggled signal, writing the setting and emitting rulerVisibilityChanged twice.
        const QSignalBlocker block(m_rulerButton);
        m_rulerButton->setChecked(on);
    }
    settingkeys::textColumnRuler.write(openSettings(), on);
    updateHeights(std::max(m_leftRow->height(), 18));
    updateRulerOffset();
    update();
    emit rulerVisibilityChanged(on);
}

void DiffContextPanel::setEditorFont(const QString& family, int pixelSize)
{
    const QString trimmed = family.trimmed();
    const QString name = trimmed.isEmpty() ? QStringLiteral("Consolas") : trimmed;
    // Sizes from 9 to 40 are kept. The row height adds 6 but stays at 18 or more: size 9 gives 18,
    // size 14 gives 20.
    const int size = std::clamp(pixelSize, 9, 40);
    QFont font(name);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(size);
    const QString sheet = QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0 4px; "
                                         "font-family: \"%1\"; font-size: %2px; }")
                              .arg(name)
                              .arg(size);
    const int rowHeight = std::max(size + 6, 18);
    for (DiffLineEdit* row : {m_leftRow, m_rightRow}) {
        row->setFont(font);
        row->setStyleSheet(sheet);
        row->setFixedHeight(rowHeight);
    }
    // The ruler takes the same font as the rows, because its tick spacing is the width of a digit
    // in that font.
    m_ruler->setRulerFont(font);
    updateHeights(rowHeight);
    updateRulerOffset();
    update();
}

} // namespace vexalo
