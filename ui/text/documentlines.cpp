/*
 * Mirrors the document's blocks in a string list and tells listeners which lines an edit replaced.
 * onContentsChange works out the old and new line ranges from the character counts, re-reads the
 * new ones, trims the equal ends and patches the list; if the counts do not fit, rebuild() reads
 * everything. The list is updated before the signal goes out, so a listener can read the new
 * lines.
 */
#include "ui/text/documentlines.h"

#include <QTextBlock>
#include <QTextDocument>

namespace vexalo {

DocumentLines::DocumentLines(QTextDocument* document, QObject* parent)
    : QObject(parent)
    , m_document(document)
{
    rebuild();
    connect(document, &QTextDocument::contentsChange, this, &DocumentLines::onContentsChange);
}

void DocumentLines::reset(const QStringList& lines)
{
    // The given lines are taken as they are and only their number is checked, so the caller
    // answers for the text. No signal is sent.
    m_lines = lines;
    if (m_lines.size() != m_document->blockCount())
        rebuild();
}

void DocumentLines::rebuild()
{
    m_lines.clear();
    m_lines.reserve(m_document->blockCount());
    for (QTextBlock b = m_document->begin(); b.isValid(); b = b.next())
        m_lines << b.text();
}

void DocumentLines::onContentsChange(int position, int charsRemoved, int charsAdded)
{
    if (m_suspended)
        return;
    QTextBlock first = m_document->findBlock(position);
    if (!first.isValid())
        first = m_document->lastBlock();
    const int firstLine = first.blockNumber();
    if (firstLine >= m_lines.size()) {
        rebuild();
        emit linesEdited(0, m_lines.size(), m_lines.size());
        return;
    }
    // The old lines the removed characters spanned, counted from the column of the change.
    int remaining = position - first.position() + charsRemoved;
    int oldLast = firstLine;
    while (oldLast < m_lines.size() - 1 && remaining > m_lines.at(oldLast).size()) {
        remaining -= m_lines.at(oldLast).size() + 1;
        ++oldLast;
    }
    QTextBlock last = m_document->findBlock(position + charsAdded);
    if (!last.isValid())
        last = m_document->lastBlock();
    const int newLast = std::max(firstLine, last.blockNumber());
    const int oldCount = oldLast - firstLine + 1;
    const int newCount = newLast - firstLine + 1;
    // A patch of the wrong length would shift the lines after it, so a count that does not add up
    // leads to a full read.
    if (m_lines.size() - oldCount + newCount != m_document->blockCount()) {
        const QStringList before = m_lines;
        rebuild();
        if (before != m_lines)
            emit linesEdited(0, before.size(), m_lines.size());
        return;
    }
    QStringList fresh;
    fresh.reserve(newCount);
    QTextBlock b = first;
    for (int i = 0; i < newCount; ++i, b = b.next())
        fresh << b.text();
    // Trim what reads the same at both ends, so an edit reports only its own lines.
    int head = 0;
    while (head < oldCount && head < newCount && m_lines.at(firstLine + head) == fresh.at(head))
        ++head;
    int tail = 0;
    // The tail may not reach into the head, or a repeated line would count twice: "a", "a"
    // becoming "a" gives head 1, tail 0 and one removed line.
    while (tail < oldCount - head && tail < newCount - head
           && m_lines.at(firstLine + oldCount - 1 - tail) == fresh.at(newCount - 1 - tail))
        ++tail;
    const int removed = oldCount - head - tail;
    const int added = newCount - head - tail;
    if (removed == 0 && added == 0)
        return;
    const int at = firstLine + head;
    if (removed == added) {
        for (int i = 0; i < added; ++i)
            m_lines[at + i] = fresh.at(head + i);
    } else {
        m_lines.erase(m_lines.begin() + at, m_lines.begin() + at + removed);
        for (int i = 0; i < added; ++i)
            m_lines.insert(at + i, fresh.at(head + i));
    }
    emit linesEdited(at, removed, added);
}

} // namespace vexalo
