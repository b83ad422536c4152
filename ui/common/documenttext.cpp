/*
 * Takes the document's raw text and turns its U+2029 block separators into LF.
 */
#include "ui/common/documenttext.h"

#include <QTextDocument>

namespace vexalo {

QString documentText(const QTextDocument* document)
{
    QString text = document->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace vexalo
