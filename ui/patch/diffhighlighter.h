#pragma once

#include <QSyntaxHighlighter>

namespace vexalo {

// Colours the lines of a unified diff by their kind, in the theme's colours.
class DiffHighlighter : public QSyntaxHighlighter {
public:
    explicit DiffHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;
};

} // namespace vexalo
