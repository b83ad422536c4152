#pragma once

#include <QString>

class QTextDocument;

namespace vexalo {

// The text of a plain-text document exactly as it holds it, lines joined by LF. Unlike
// QTextDocument::toPlainText, no-break spaces stay and line separators (U+2028) are kept as such.
QString documentText(const QTextDocument* document);

} // namespace vexalo
