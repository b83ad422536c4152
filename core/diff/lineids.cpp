#include "core/diff/lineids.h"

#include "core/diff/linetext.h"

#include <QHash>

#include <cstdint>
#include <utility>
#include <vector>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace vexalo {

namespace {

// A non-zero seed lets Qt hash with the processor's CRC-32 instruction where it has one.
constexpr uint QStringHashSeed = 0x9e3779b9u;

inline uint lineHash(QStringView text)
{
    return qHash(text, QStringHashSeed);
}

inline std::uint64_t lineHash(ByteLine text)
{
    return XXH3_64bits(text.data(), text.size());
}

// Open-addressing table from line text to id: flat slots, no allocation per entry. Each slot keeps
// 32 bits of its text's hash, so that most probes that miss never touch a text.
template <typename Lines>
class LineInterner {
public:
    explicit LineInterner(int lineCount)
    {
        std::size_t size = 16;
        while (size < static_cast<std::size_t>(lineCount) + lineCount / 2)
            size *= 2;
        m_slots.assign(size, Slot{0, -1});
        m_mask = size - 1;
        m_texts.reserve(static_cast<std::size_t>(lineCount));
    }

    void internSide(const Lines& lines, int begin, int end, QVector<int>& out)
    {
        // Hashes first, then the lookups. Lookups are memory-bound: the slot of a line is fetched
        // 2 * Ahead lines before its use, and the text it will be compared with Ahead lines before.
        const int count = end - begin;
        m_hashes.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            m_hashes[static_cast<std::size_t>(i)] = lineHash(lineText(lines, begin + i));
        out.resize(count);
        int* dst = out.data();
        for (int i = 0; i < count; ++i) {
            if (i + 2 * Ahead < count)
                __builtin_prefetch(&m_slots[m_hashes[static_cast<std::size_t>(i + 2 * Ahead)] & m_mask]);
            if (i + Ahead < count) {
                const int id = m_slots[m_hashes[static_cast<std::size_t>(i + Ahead)] & m_mask].id;
                if (id >= 0)
                    __builtin_prefetch(m_texts[static_cast<std::size_t>(id)].data());
            }
            dst[i] = idOf(lineText(lines, begin + i), m_hashes[static_cast<std::size_t>(i)]);
        }
    }

    int distinct() const { return static_cast<int>(m_texts.size()); }

private:
    using Text = decltype(lineText(std::declval<const Lines&>(), 0));
    using Hash = decltype(lineHash(std::declval<Text>()));
    static constexpr int Ahead = 32;

    struct Slot {
        std::uint32_t tag;
        int id;  // -1: empty
    };

    static std::uint32_t tagOf(Hash hash)
    {
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32)
               ^ static_cast<std::uint32_t>(hash);
    }

    int idOf(Text text, Hash hash)
    {
        const std::uint32_t tag = tagOf(hash);
        for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            if (slot.id < 0) {
                slot = Slot{tag, static_cast<int>(m_texts.size())};
                m_texts.push_back(text);
                return slot.id;
            }
            if (slot.tag == tag && m_texts[static_cast<std::size_t>(slot.id)] == text)
                return slot.id;
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::vector<Text> m_texts;  // the text of each id, as its first line holds it
    std::vector<Hash> m_hashes;
};

template <typename Lines>
LineIds intern(const Lines& left, int leftBegin, int leftEnd, const Lines& right, int rightBegin, int rightEnd)
{
    LineInterner<Lines> interner((leftEnd - leftBegin) + (rightEnd - rightBegin));
    LineIds result;
    interner.internSide(left, leftBegin, leftEnd, result.left);
    interner.internSide(right, rightBegin, rightEnd, result.right);
    result.distinct = interner.distinct();
    return result;
}

} // namespace

LineIds internLines(const QStringList& left, int leftBegin, int leftEnd, const QStringList& right, int rightBegin,
                    int rightEnd)
{
    return intern(left, leftBegin, leftEnd, right, rightBegin, rightEnd);
}

LineIds internLines(const ByteLines& left, int leftBegin, int leftEnd, const ByteLines& right, int rightBegin,
                    int rightEnd)
{
    return intern(left, leftBegin, leftEnd, right, rightBegin, rightEnd);
}

} // namespace vexalo
