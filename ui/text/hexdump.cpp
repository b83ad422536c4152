/*
 * Formats bytes as fixed-width text rows, each built in a stack buffer and appended in one go.
 * Short last rows are padded in the hex part only, so the character column starts at the same
 * place in every row.
 */
#include "ui/text/hexdump.h"

#include <QCoreApplication>

#include <algorithm>

namespace vexalo {

namespace {

constexpr int kRowBytes = 16;
// "oooooooo" + 2 spaces + 49 hex characters + " |" + 16 + "|\n".
constexpr int kRowChars = 8 + 2 + 49 + 2 + kRowBytes + 2;

const char kDigits[] = "0123456789ABCDEF";
const char kOffsetDigits[] = "0123456789abcdef";

} // namespace

QString hexDump(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QCoreApplication::translate("vexalo::TextCompareWidget", "（空文件）");
    const int count = bytes.size();
    QString out;
    // A full row is 79 characters, so 80 for each, plus 80 for a partial last row, avoids growing
    // the string.
    out.reserve(count / kRowBytes * 80 + 80);
    QChar row[kRowChars];
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    for (int offset = 0; offset < count; offset += kRowBytes) {
        const int n = std::min(kRowBytes, count - offset);
        int at = 0;
        // Takes the offset four bits at a time from the top, giving eight digits with leading
        // zeros: 416 becomes "000001a0".
        for (int shift = 28; shift >= 0; shift -= 4)
            row[at++] = QLatin1Char(kOffsetDigits[(uint(offset) >> shift) & 0xF]);
        row[at++] = QLatin1Char(' ');
        row[at++] = QLatin1Char(' ');
        for (int column = 0; column < kRowBytes; ++column) {
            if (column < n) {
                const uchar b = data[offset + column];
                row[at++] = QLatin1Char(kDigits[b >> 4]);
                row[at++] = QLatin1Char(kDigits[b & 0xF]);
            } else {
                row[at++] = QLatin1Char(' ');
                row[at++] = QLatin1Char(' ');
            }
            row[at++] = QLatin1Char(' ');
            // The extra gap after the eighth byte makes the hex part 16 * 3 + 1 = 49 characters.
            if (column == 7)
                row[at++] = QLatin1Char(' ');
        }
        row[at++] = QLatin1Char(' ');
        row[at++] = QLatin1Char('|');
        for (int column = 0; column < n; ++column) {
            const uchar b = data[offset + column];
            // Control bytes and those above 126 become dots, so a line feed in the data cannot
            // break the row.
            row[at++] = (b >= 32 && b <= 126) ? QLatin1Char(char(b)) : QLatin1Char('.');
        }
        row[at++] = QLatin1Char('|');
        row[at++] = QLatin1Char('\n');
        out.append(row, at);
    }
    return out;
}

} // namespace vexalo
