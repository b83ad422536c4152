/*
 * Packs hash bits into 64-bit words, converts them to and from text, and turns a percentage
 * threshold into a whole number of equal bits.
 */
#include "duplicates/hashbits.h"

namespace vexalo::dupdetect {

HashBits HashBits::withLength(int length)
{
    HashBits h;
    h.length = qMax(0, length);
    // Rounds up to whole words: 64 bits take one word, 65 take two.
    h.words.fill(0, (h.length + 63) / 64);
    return h;
}

QString HashBits::toString() const
{
    QString text(length, QLatin1Char('0'));
    QChar* out = text.data();
    for (int i = 0; i < length; ++i) {
        if (bit(i))
            out[i] = QLatin1Char('1');
    }
    return text;
}

HashBits HashBits::fromString(const QString& text)
{
    HashBits h = withLength(text.size());
    for (int i = 0; i < h.length; ++i) {
        if (text.at(i) == QLatin1Char('1'))
            h.set(i);
    }
    return h;
}

int leastEqualCount(int length, int thresholdPercent)
{
    const double t = thresholdPercent / 100.0;
    // Uses similarityOf itself, so the integer limit agrees with the floating-point comparison,
    // rounding included. For 64 bits and 90 percent, 57 gives 0.890625 and 58 gives 0.90625, so
    // the result is 58.
    const auto reaches = [&](int e) { return similarityOf(e, length) >= t; };
    if (length <= 0)
        return 0.0 >= t ? 0 : 1;
    if (!reaches(length))
        return length + 1;
    // The predicate is monotonic in e: find its first true value.
    int lo = 0;
    // hi always reaches the threshold and everything below lo does not, so they meet at the least
    // count.
    int hi = length;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (reaches(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

PackedHashes::PackedHashes(const QVector<HashBits>& hashes)
{
    m_count = hashes.size();
    if (m_count == 0)
        return;
    m_length = hashes.first().length;
    m_wordCount = (m_length + 63) / 64;
    // Hash i starts at word i * m_wordCount, where hash(i) looks for it.
    m_words.resize(size_t(m_count) * size_t(m_wordCount));
    quint64* out = m_words.data();
    for (const HashBits& h : hashes) {
        Q_ASSERT(h.length == m_length);
        std::copy(h.words.cbegin(), h.words.cend(), out);
        out += m_wordCount;
    }
}

} // namespace vexalo::dupdetect
