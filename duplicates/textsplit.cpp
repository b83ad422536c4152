/*
 * Cuts a string into its non-empty runs between separator characters, in one pass that treats the
 * end of the text as a last separator.
 */
#include "duplicates/textsplit.h"

namespace vexalo::dupdetect {

QStringList splitAny(const QString& text, const QString& separators)
{
    QStringList parts;
    const QChar* const data = text.constData();
    const int size = text.size();
    int start = 0;
    for (int i = 0; i <= size; ++i) {
        if (i < size && !separators.contains(data[i]))
            continue;
        if (i > start)
            parts << text.mid(start, i - start);
        start = i + 1;
    }
    return parts;
}

} // namespace vexalo::dupdetect
