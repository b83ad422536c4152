/*
 * Compares two strings run by run, alternating between digit and non-digit runs, and returns at
 * the first run that differs.
 */
#include "duplicates/naturalcompare.h"

namespace vexalo::dupdetect {
namespace {

// Length of the run that starts at `from`: all digits or all non-digits.
int runLength(const QString& s, int from)
{
    const bool digits = s.at(from).isDigit();
    int end = from + 1;
    while (end < s.size() && s.at(end).isDigit() == digits)
        ++end;
    return end - from;
}

} // namespace

int naturalCompare(const QString& a, const QString& b)
{
    if (a.isNull() || b.isNull())
        return 0;
    int i = 0;
    int j = 0;
    while (true) {
        // The string that ends first sorts first: "a" comes before "a1".
        if (i >= a.size())
            return j < b.size() ? -1 : 0;
        if (j >= b.size())
            return 1;
        const int la = runLength(a, i);
        const int lb = runLength(b, j);
        const QStringRef ra = a.midRef(i, la);
        const QStringRef rb = b.midRef(j, lb);
        // Advanced before comparing, because the continue below must start on the next runs.
        i += la;
        j += lb;
        if (ra.at(0).isDigit() && rb.at(0).isDigit()) {
            bool okA = false;
            bool okB = false;
            const qlonglong va = ra.toLongLong(&okA, 10);
            const qlonglong vb = rb.toLongLong(&okB, 10);
            // A run too large for 64 bits is compared as text: 10000000000000000000 sorts before
            // 9.
            if (okA && okB) {
                if (va != vb)
                    return va < vb ? -1 : 1;
                continue;
            }
        }
        const int c = ra.compare(rb, Qt::CaseSensitive);
        if (c != 0)
            return c;
    }
}

} // namespace vexalo::dupdetect
