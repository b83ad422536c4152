#include "core/patch/hunkapplier.h"

#include <algorithm>
#include <numeric>

namespace vexalo {

namespace {

constexpr int kMaxOffset = 200;

// The lines of a file split at a gap: [0, gap) in m_front in order, the rest in m_back reversed.
// Moving the gap copies (shares) only the lines it passes.
class LineGapBuffer {
public:
    explicit LineGapBuffer(QStringList lines) : m_front(std::move(lines)) {}

    int size() const { return m_front.size() + m_back.size(); }
    const QString& at(int i) const
    {
        const int g = m_front.size();
        return i < g ? m_front.at(i) : m_back.at(m_back.size() - 1 - (i - g));
    }

    // Replaces the k lines at p by the given lines; the gap ends up at p.
    void replace(int p, int k, const QStringList& with)
    {
        moveGapTo(p + k);
        m_front.erase(m_front.end() - k, m_front.end());
        for (int i = with.size() - 1; i >= 0; --i)
            m_back.append(with.at(i));
    }

    QStringList take()
    {
        moveGapTo(size());
        QStringList out = std::move(m_front);
        m_front.clear();
        return out;
    }

private:
    void moveGapTo(int g)
    {
        while (m_front.size() > g) {
            m_back.append(m_front.takeLast());
        }
        while (m_front.size() < g) {
            m_front.append(m_back.takeLast());
        }
    }

    QStringList m_front;
    QStringList m_back;
};

struct PreparedHunk {
    int expected = 0;
    QStringList oldLines;  // context and removed lines, in order
    QVector<int> newFromOld;  // per new line: index into oldLines for context, -1 for added
    QStringList added;        // texts of the added lines, in order
    int newLineCount = 0;
    bool newEndsWithoutNewline = false;  // the last context or added line carries the marker
};

// The 0-based line where a hunk's old lines are expected to start.
int expectedLine(const PatchHunk& h)
{
    return h.oldCount > 0 ? h.oldStart - 1 : h.oldStart;
}

PreparedHunk prepare(const PatchHunk& h)
{
    PreparedHunk p;
    p.expected = expectedLine(h);
    const PatchLine* lastNew = nullptr;
    for (const PatchLine& l : h.lines) {
        if (l.kind == QLatin1Char('+')) {
            p.newFromOld.append(-1);
            p.added.append(l.text);
            lastNew = &l;
        } else {
            if (l.kind == QLatin1Char(' ')) {
                p.newFromOld.append(p.oldLines.size());
                lastNew = &l;
            }
            p.oldLines.append(l.text);
        }
    }
    p.newLineCount = p.newFromOld.size();
    p.newEndsWithoutNewline = lastNew && lastNew->noNewlineAtEnd;
    return p;
}

bool sameLine(const QString& line, const QString& wanted, bool carriageReturnsKept)
{
    if (line == wanted)
        return true;
    return carriageReturnsKept && line.size() == wanted.size() + 1 && line.endsWith(QLatin1Char('\r'))
        && line.startsWith(wanted);
}

bool fitsAt(const LineGapBuffer& buf, const QStringList& old, int p, bool carriageReturnsKept)
{
    if (p + old.size() > buf.size())
        return false;
    for (int i = 0; i < old.size(); ++i) {
        if (!sameLine(buf.at(p + i), old.at(i), carriageReturnsKept))
            return false;
    }
    return true;
}

int findPosition(const LineGapBuffer& buf, const PreparedHunk& h, bool carriageReturnsKept)
{
    const int count = buf.size();
    for (int off = 0; off <= kMaxOffset; ++off) {
        // In 64 bits: a header's start line may be as large as an int holds.
        for (const qint64 p : {qint64(h.expected) + off, qint64(h.expected) - off}) {
            if (p >= 0 && p <= count && fitsAt(buf, h.oldLines, int(p), carriageReturnsKept))
                return int(p);
            if (off == 0)
                break;
        }
    }
    return -1;
}

} // namespace

bool applyHunks(const QVector<PatchHunk>& hunks, TextLines* text, bool carriageReturnsKept, bool crlfForAdded)
{
    // Hunks go by their expected lines, whatever their order in the patch (equal ones keep it):
    // so the gap only moves towards the top, and each hunk meets the lines its header counts.
    QVector<int> order(hunks.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&hunks](int a, int b) { return expectedLine(hunks.at(a)) < expectedLine(hunks.at(b)); });
    LineGapBuffer buf(text->lines);
    bool endsWithNewline = text->endsWithNewline;
    for (int i = order.size() - 1; i >= 0; --i) {
        const PatchHunk& hunk = hunks.at(order.at(i));
        const PreparedHunk h = prepare(hunk);
        // A hunk short of the lines its header counts comes from a patch cut off or damaged.
        if (h.oldLines.size() != hunk.oldCount || h.newLineCount != hunk.newCount)
            return false;
        const int p = findPosition(buf, h, carriageReturnsKept);
        if (p < 0)
            return false;
        const int k = h.oldLines.size();
        QStringList replacement;
        replacement.reserve(h.newLineCount);
        int added = 0;
        const bool atEnd = p + k == buf.size();
        const bool addCr = carriageReturnsKept && crlfForAdded;
        for (int n = 0; n < h.newFromOld.size(); ++n) {
            const int fromOld = h.newFromOld.at(n);
            if (fromOld >= 0) {
                replacement.append(buf.at(p + fromOld));
                continue;
            }
            const QString& line = h.added.at(added++);
            const bool lastWithoutNewline = atEnd && h.newEndsWithoutNewline && n == h.newFromOld.size() - 1;
            replacement.append(addCr && !lastWithoutNewline ? line + QLatin1Char('\r') : line);
        }
        if (atEnd)
            endsWithNewline = !h.newEndsWithoutNewline;
        buf.replace(p, k, replacement);
    }
    text->lines = buf.take();
    text->endsWithNewline = endsWithNewline;
    return true;
}

} // namespace vexalo
