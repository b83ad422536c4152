/*
 * Cuts a text into alternating runs of digits and other characters, and orders two texts run by
 * run. The constructor does the cutting once; compare then only walks the stored runs, so "file2"
 * comes before "file10".
 */
#include "duplicates/widgets/naturalsortkey.h"

namespace vexalo::dupdetect {

NaturalSortKey::NaturalSortKey(const QString& text) : m_text(text)
{
    int from = 0;
    while (from < text.size()) {
        Run run;
        run.start = from;
        run.digits = text.at(from).isDigit();
        int end = from + 1;
        while (end < text.size() && text.at(end).isDigit() == run.digits)
            ++end;
        run.length = end - from;
        // A digit run too long for 64 bits leaves numeric false and is later compared as text.
        if (run.digits)
            run.value = text.midRef(from, run.length).toLongLong(&run.numeric, 10);
        m_runs.append(run);
        from = end;
    }
}

int NaturalSortKey::compare(const NaturalSortKey& a, const NaturalSortKey& b)
{
    if (a.m_text.isNull() || b.m_text.isNull())
        return 0;
    for (int k = 0;; ++k) {
        if (k >= a.m_runs.size())
            return k < b.m_runs.size() ? -1 : 0;
        if (k >= b.m_runs.size())
            return 1;
        const Run& ra = a.m_runs.at(k);
        const Run& rb = b.m_runs.at(k);
        if (ra.numeric && rb.numeric) {
            if (ra.value != rb.value)
                return ra.value < rb.value ? -1 : 1;
            // Equal values tie even when written differently: "007" and "7" leave the decision to
            // the next runs.
            continue;
        }
        const int c = a.m_text.midRef(ra.start, ra.length).compare(b.m_text.midRef(rb.start, rb.length),
                                                                   Qt::CaseSensitive);
        if (c != 0)
            return c;
    }
}

} // namespace vexalo::dupdetect
