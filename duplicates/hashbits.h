#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <vector>

namespace vexalo::dupdetect {

// A hash of `length` bits packed into 64-bit words, bit i in word i / 64 at position i % 64; the
// bits past the length are 0. Length 0 means the image cannot be used.
struct HashBits {
    int length = 0;
    QVector<quint64> words;

    bool isEmpty() const { return length == 0; }
    bool bit(int i) const { return (words[i / 64] >> (i % 64)) & 1u; }

    static HashBits withLength(int length);
    void set(int i) { words[i / 64] |= quint64(1) << (i % 64); }

    // '1' for a set bit, '0' otherwise; any character but '1' reads as a clear bit.
    QString toString() const;
    static HashBits fromString(const QString& text);
};

// The least count of equal bits e (0..length) for which e / length, in double precision, reaches
// thresholdPercent / 100.0; length + 1 when no count does.
int leastEqualCount(int length, int thresholdPercent);

// Equal bits of a and b (same length) as a fraction, as hashSimilarity computes it from strings.
inline double similarityOf(int equal, int length)
{
    return double(equal) / double(length);
}

// Many hashes of one length side by side, for the pair search.
class PackedHashes {
public:
    PackedHashes() = default;
    // Hashes of differing lengths are not comparable; all must share the length of the first.
    explicit PackedHashes(const QVector<HashBits>& hashes);

    int size() const { return m_count; }
    int length() const { return m_length; }
    int wordCount() const { return m_wordCount; }
    const quint64* hash(int i) const { return m_words.data() + size_t(i) * size_t(m_wordCount); }

private:
    int m_count = 0;
    int m_length = 0;
    int m_wordCount = 0;
    std::vector<quint64> m_words;
};

} // namespace vexalo::dupdetect
