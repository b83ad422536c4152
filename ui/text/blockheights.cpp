#include "ui/text/blockheights.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <limits>

namespace vexalo {

BlockHeights::BlockHeights(QTextDocument* document)
    : m_document(document)
    , m_font(document->defaultFont())
    , m_option(document->defaultTextOption())
{
    // The layout gives every line of a block the same width: the first block's first line shows it.
    const QTextBlock first = document->firstBlock();
    if (QAbstractTextDocumentLayout* layout = document->documentLayout())
        layout->blockBoundingRect(first);
    const QTextLayout* firstLayout = first.layout();
    if (firstLayout && firstLayout->lineCount() > 0)
        m_lineWidth = firstLayout->lineAt(0).width();
    else if (document->textWidth() > 0)
        m_lineWidth = document->textWidth() - 2 * document->documentMargin();
    else
        m_lineWidth = std::numeric_limits<int>::max() / 256;
}

qreal BlockHeights::blockHeight(const QTextBlock& block) const
{
    if (!block.isValid() || !block.isVisible())
        return 0;
    // The same text, character formats and extra formats as the block's own layout.
    QVector<QTextLayout::FormatRange> formats;
    const int blockStart = block.position();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid())
            formats.append({fragment.position() - blockStart, fragment.length(), fragment.charFormat()});
    }
    if (const QTextLayout* own = block.layout())
        formats += own->formats();
    QTextLayout layout(block.text(), m_font, m_document->documentLayout()->paintDevice());
    layout.setTextOption(m_option);
    layout.setFormats(formats);
    layout.setCacheEnabled(false);
    // The document layout moves down from line to line by whole pixels, the leading counted even
    // when negative; the block ends at its last line's bottom.
    qreal top = 0;
    qreal bottom = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(m_lineWidth);
        bottom = top + line.height();
        top += qCeil(line.ascent() + line.descent() + line.leading());
    }
    layout.endLayout();
    return bottom;
}

int BlockHeights::rangeHeight(int start, int end) const
{
    end = std::min(end, m_document->blockCount());
    start = std::max(start, 0);
    if (start >= end)
        return 0;
    qreal height = 0;
    QTextBlock block = m_document->findBlockByNumber(start);
    for (int n = start; n < end && block.isValid(); ++n, block = block.next())
        height += blockHeight(block);
    return qRound(height);
}

} // namespace vexalo
