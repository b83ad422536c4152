/*
 * Formats each line of a diff by its prefix. The choice depends on that line's text alone and no
 * state passes between blocks, so Qt can highlight any line again by itself after an edit.
 */
#include "ui/patch/diffhighlighter.h"

#include "ui/theme/theme.h"

#include <QTextCharFormat>

namespace vexalo {

namespace {

// The "@@" line's blue, lighter on the dark background so that it stays readable.
QColor hunkHeaderColor()
{
    return isDarkTheme() ? QColor(QStringLiteral("#64B5F6")) : QColor(QStringLiteral("#1565C0"));
}

} // namespace

DiffHighlighter::DiffHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void DiffHighlighter::highlightBlock(const QString& text)
{
    // The order of the tests matters: "+++" and "---" come before "+" and "-", which would match
    // file header lines too and leave them without their bold, muted text.
    QTextCharFormat format;
    if (text.startsWith(QLatin1String("diff --git"))) {
        format.setForeground(mutedTextColor());
        format.setFontWeight(QFont::Bold);
    } else if (text.startsWith(QLatin1String("+++"))) {
        format.setForeground(mutedTextColor());
        format.setFontWeight(QFont::Bold);
        format.setBackground(addedLineColor());
    } else if (text.startsWith(QLatin1String("---"))) {
        format.setForeground(mutedTextColor());
        format.setFontWeight(QFont::Bold);
        format.setBackground(removedLineColor());
    } else if (text.startsWith(QLatin1String("@@"))) {
        format.setForeground(hunkHeaderColor());
        format.setFontWeight(QFont::Bold);
        // An alpha of 32 out of 255 gives only a light tint over the editor's background.
        format.setBackground(QColor(33, 150, 243, 32));
    } else if (text.startsWith(QLatin1Char('+'))) {
        format.setBackground(addedLineColor());
    } else if (text.startsWith(QLatin1Char('-'))) {
        format.setBackground(removedLineColor());
    } else if (text.startsWith(QLatin1String("\\ No newline"))) {
        format.setForeground(mutedTextColor());
        format.setFontItalic(true);
    } else {
        // Context lines keep the document's default look.
        return;
    }
    setFormat(0, text.size(), format);
}

} // namespace vexalo
