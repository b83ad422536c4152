#pragma once

#include <QFont>
#include <QTextOption>

class QTextBlock;
class QTextDocument;

namespace vexalo {

// The heights a document's layout gives its blocks, found block by block: no block before the
// ones measured needs laying out, so the cost follows the blocks asked for, not their place.
class BlockHeights {
public:
    // Reads the font, the text options and the line width the document's layout uses now.
    explicit BlockHeights(QTextDocument* document);

    // The height of a block's lines, without its margins.
    qreal blockHeight(const QTextBlock& block) const;
    // The height of lines [start, end), without their margins.
    int rangeHeight(int start, int end) const;

private:
    QTextDocument* m_document;
    QFont m_font;
    QTextOption m_option;
    qreal m_lineWidth = 0;
};

} // namespace vexalo
