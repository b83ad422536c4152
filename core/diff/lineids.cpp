#include "core/diff/lineids.h"

#include <QHash>

#include <cstring>
#include <vector>

namespace vexalo {

namespace {

// Open-addressing table from line text to id: flat slots, no allocation per entry.
class LineInterner {
public:
    explicit LineInterner(int lineCount)
    {
        std::size_t size = 16;
        while (size < static_cast<std::size_t>(lineCount) + lineCount / 2)
            size *= 2;
        m_slots.assign(size, -1);
        m_mask = size - 1;
        m_texts.reserve(static_cast<std::size_t>(lineCount));
    }

    void internSide(const QStringList& lines, int begin, int end, QVector<int>& out)
    {
        // Hashes first, then the lookups. Lookups are memory-bound: the slot of a line is fetched
        // 2 * Ahead lines before its use, and the text it will be compared with Ahead lines before.
        const int count = end - begin;
        m_hashes.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            m_hashes[static_cast<std::size_t>(i)] = qHash(lines.at(begin + i), HashSeed);
        out.resize(count);
        int* dst = out.data();
        for (int i = 0; i < count; ++i) {
            if (i + 2 * Ahead < count)
                __builtin_prefetch(&m_slots[m_hashes[static_cast<std::size_t>(i + 2 * Ahead)] & m_mask]);
            if (i + Ahead < count) {
                const int id = m_slots[m_hashes[static_cast<std::size_t>(i + Ahead)] & m_mask];
                if (id >= 0)
                    __builtin_prefetch(m_texts[static_cast<std::size_t>(id)].data);
            }
            dst[i] = idOf(lines.at(begin + i), m_hashes[static_cast<std::size_t>(i)]);
        }
    }

    int distinct() const { return static_cast<int>(m_texts.size()); }

private:
    // A non-zero seed lets Qt hash with the processor's CRC-32 instruction where it has one.
    static constexpr uint HashSeed = 0x9e3779b9u;
    static constexpr int Ahead = 32;

    struct Text {
        const QChar* data;
        int size;
        uint hash;
    };

    int idOf(const QString& line, uint hash)
    {
        for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            int& slot = m_slots[i];
            if (slot < 0) {
                slot = static_cast<int>(m_texts.size());
                m_texts.push_back({line.constData(), line.size(), hash});
                return slot;
            }
            const Text& text = m_texts[static_cast<std::size_t>(slot)];
            if (text.hash == hash && text.size == line.size()
                && std::memcmp(text.data, line.constData(), sizeof(QChar) * std::size_t(text.size)) == 0)
                return slot;
        }
    }

    std::vector<int> m_slots;  // id per slot, -1: empty
    std::size_t m_mask = 0;
    std::vector<Text> m_texts;  // the text of each id, as its first line holds it
    std::vector<uint> m_hashes;
};

} // namespace

LineIds internLines(const QStringList& left, int leftBegin, int leftEnd, const QStringList& right, int rightBegin,
                    int rightEnd)
{
    LineInterner interner((leftEnd - leftBegin) + (rightEnd - rightBegin));
    LineIds result;
    interner.internSide(left, leftBegin, leftEnd, result.left);
    interner.internSide(right, rightBegin, rightEnd, result.right);
    result.distinct = interner.distinct();
    return result;
}

} // namespace vexalo
