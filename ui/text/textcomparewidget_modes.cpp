// The text page's hex, document and structured modes.
#include "ui/text/textcomparewidget.h"

#include "platform/automation.h"
#include "platform/officecompare.h"
#include "ui/common/prompts.h"
#include "ui/text/diffcontextpanel.h"
#include "ui/text/documentlines.h"
#include "ui/text/documentside.h"
#include "ui/text/hexsideread.h"
#include "ui/text/structuredcompare.h"
#include "ui/text/syncedplaintextedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace vexalo {

namespace {

// A wait cursor while the GUI thread is busy with a slow outside step.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so the push here must be matched by the single pop in
    // the destructor, which runs on whichever path leaves the scope.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would pop the stack a second time and take away a cursor that someone else had set.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// ---- hex and document pages ----

void TextCompareWidget::loadFixedSides()
{
    // The old value is put back at the end instead of false, so a caller that is already loading
    // still finds the flag set after this returns.
    const bool wasLoading = m_loading;
    m_loading = true;
    if (m_isHex) {
        for (const bool left : {true, false}) {
            const QString& path = left ? m_leftPath : m_rightPath;
            // A side without a path gets a default read and an empty pane, so the cut flag left by
            // an earlier file is overwritten too.
            const HexSideRead read = path.isEmpty() ? HexSideRead() : readHexSide(path);
            (left ? m_leftHexCut : m_rightHexCut) = read.cut;
            setPaneText(left, path.isEmpty() ? QString() : hexSideText(read, path));
        }
    } else {
        // Extraction can take a while (a PDF goes through an outside converter).
        const WaitCursor wait;
        for (const bool left : {true, false}) {
            const QString& path = left ? m_leftPath : m_rightPath;
            setPaneText(left, path.isEmpty() ? QString() : documentText(path));
        }
        // Asked again after each load, since the answer depends on the two current paths.
        m_officeButton->setVisible(canCompareInOffice());
    }
    m_loading = wasLoading;
}

void TextCompareWidget::setOfficeAutomation(Automation* automation)
{
    // Only the pointer is kept, so the object must outlive its use by this page. Each use falls
    // back to systemAutomation() when it is null.
    m_automation = automation;
}

bool TextCompareWidget::canCompareInOffice() const
{
    // The mode is tested first, so other pages never reach for the automation.
    return m_isDocument
        && officeCompareOffered(m_leftPath, m_rightPath, m_automation ? *m_automation : systemAutomation());
}

// Hands over the two paths, not the text shown in the panes.
void TextCompareWidget::compareInOffice()
{
    if (!canCompareInOffice())
        return;
    QString error;
    bool compared = false;
    {
        // The inner scope ends the wait cursor before the warning below can open.
        const WaitCursor wait;
        compared = compareDocumentsInOffice(m_automation ? *m_automation : systemAutomation(), m_leftPath,
                                            m_rightPath, &error);
    }
    if (!compared)
        Prompts::warning(this, tr("Word 比较"), error);
}

// ---- structured mode ----

void TextCompareWidget::updateStructuredControls()
{
    // Without both panes the format is chosen with null line lists, and the comparison of the
    // structures is skipped.
    const bool panes = m_leftPane && m_rightPane;
    // Starting from None makes hex and document pages fall through to hidden controls.
    m_structuredFormat = StructuredFormat::None;
    if (!m_isHex && !m_isDocument) {
        m_structuredFormat = structuredFormatForPair(m_leftPath, m_rightPath, panes ? &m_leftLines->lines() : nullptr,
                                                     panes ? &m_rightLines->lines() : nullptr);
    }
    m_structuredAvailable = m_structuredFormat != StructuredFormat::None;
    m_structuredCheck->setVisible(m_structuredAvailable);
    if (m_structuredAvailable) {
        m_structuredCheck->setText(structuredCheckText(m_structuredFormat));
        m_structuredCheck->setToolTip(structuredCheckToolTip(m_structuredFormat));
    }
    m_formatButton->setVisible(m_structuredAvailable);
    m_structureSame = m_structuredAvailable && panes && structuresEqual(m_structuredFormat, leftText(), rightText());
}

void TextCompareWidget::dropStructuredMode()
{
    // Unlike setStructuredCompare(false), this puts no text back and runs no diff, so the panes
    // keep the structured view until the caller refills them.
    if (!m_structured)
        return;
    m_structured = false;
    m_structuredNote.clear();
    m_savedLeftText.clear();
    m_savedRightText.clear();
    updateReadOnlyState();
    m_contextPanel->show();
    {
        // Blocked so that ticking the box from code emits no signal that could start another mode
        // change.
        const QSignalBlocker quiet(m_structuredCheck);
        m_structuredCheck->setChecked(false);
    }
    emit structuredCompareChanged();
}

void TextCompareWidget::setStructuredCompare(bool on)
{
    if (on == m_structured)
        return;
    // A click has already ticked the box by the time the switch is refused, so each refusal has to
    // untick it.
    const auto uncheck = [this] {
        const QSignalBlocker quiet(m_structuredCheck);
        m_structuredCheck->setChecked(false);
    };
    if (on) {
        if (m_structuredFormat == StructuredFormat::None || !m_leftPane || !m_rightPane) {
            uncheck();
            return;
        }
        // Taken before the panes are overwritten; these exact strings return when the mode ends.
        const QString left = leftText();
        const QString right = rightText();
        const StructuredViewStart start = startStructuredView(m_structuredFormat, left, right);
        if (!start.ok) {
            Prompts::warning(this, tr("结构化比较"), start.error);
            uncheck();
            return;
        }
        // Stored only once the view could be built, so a failed start leaves the page's state as
        // it was.
        m_savedLeftText = left;
        m_savedRightText = right;
        m_structuredNote = start.note;
        // A pending edit becomes an undo step of its own before the view changes.
        commitSnapshot();
        const bool wasLoading = m_loading;
        m_loading = true;
        // Passing false keeps the generated view from becoming the side's unmodified state.
        setPaneText(true, start.left, false);
        setPaneText(false, start.right, false);
        m_loading = wasLoading;
        m_structured = true;
        updateReadOnlyState();
        m_contextPanel->hide();
        m_jumpToFirstDiff = true;
        updateSyntaxHighlighters();
        resetAlignment();
        runDiff();
    } else {
        const bool wasLoading = m_loading;
        m_loading = true;
        setPaneText(true, m_savedLeftText, false);
        setPaneText(false, m_savedRightText, false);
        m_loading = wasLoading;
        m_structured = false;
        updateReadOnlyState();
        m_contextPanel->show();
        m_structuredNote.clear();
        m_savedLeftText.clear();
        m_savedRightText.clear();
        // The pending step is cancelled first, then the restored texts are committed directly, so
        // a late timer tick has nothing left to record.
        m_snapshotTimer.stop();
        m_snapshotPending = false;
        m_history.commit(captureSnapshot());
        updateSyntaxHighlighters();
        resetAlignment();
        runDiff();
        // Runs after the saved texts are back, because the format and the equality result are
        // worked out from the panes' present content.
        updateStructuredControls();
    }
    {
        const QSignalBlocker quiet(m_structuredCheck);
        // Brings the box into line when the mode was switched from code and not by a click.
        m_structuredCheck->setChecked(m_structured);
    }
    emit modificationChanged(m_leftModified || m_rightModified);
    emit structuredCompareChanged();
}

void TextCompareWidget::formatStructured(bool left, bool right)
{
    if (m_structuredFormat == StructuredFormat::None || !m_leftPane || !m_rightPane)
        return;
    // Formatting must start from the real texts, not from the structured view; this returns at
    // once when the mode is off.
    setStructuredCompare(false);
    if (m_rightPath.isEmpty())
        return;
    // The state before the formatting is the committed one, so that it is one undo step.
    commitSnapshot();
    // A side that cannot be saved (read-only or unread) is not rewritten.
    const StructuredFormatting done = formatStructuredTexts(m_structuredFormat, leftText(), rightText(),
                                                            left && sideEditable(true), right && sideEditable(false));
    const bool wasLoading = m_loading;
    m_loading = true;
    if (done.leftChanged)
        setPaneText(true, done.left, false);
    if (done.rightChanged)
        setPaneText(false, done.right, false);
    m_loading = wasLoading;
    // Messages do not end the work: if the left side was rewritten and the right one only gave a
    // message, the left side's flag, diff and undo step still follow.
    if (!done.messages.isEmpty())
        Prompts::warning(this, tr("格式化"), done.messages.join(QStringLiteral("\n\n")));
    if (!done.leftChanged && !done.rightChanged)
        return;
    // The flags follow the text: a side formatted back to its file's text is unmodified.
    if (done.leftChanged)
        m_leftModified = sideModified(true);
    // Only a rewritten side is compared with its base again; the other keeps its flag.
    if (done.rightChanged)
        m_rightModified = sideModified(false);
    emit modificationChanged(m_leftModified || m_rightModified);
    updateStructuredControls();
    resetAlignment();
    runDiff();
    // Together with the commit made before the formatting, this gives the change its own undo
    // step, recorded later as a pending edit.
    m_snapshotPending = true;
    m_snapshotTimer.start();
}

} // namespace vexalo
