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
        slots_.assign(size, -1);
        mask_ = size - 1;
        texts_.reserve(static_cast<std::size_t>(lineCount));
    }

    void internSide(const QStringList& lines, int begin, int end, QVector<int>& out)
    {
        // Hashes first, then the lookups. Lookups are memory-bound: the slot of a line is fetched
        // 2 * Ahead lines before its use, and the text it will be compared with Ahead lines before.
        const int count = end - begin;
        hashes_.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            hashes_[static_cast<std::size_t>(i)] = qHash(lines.at(begin + i), HashSeed);
        out.resize(count);
        int* dst = out.data();
        for (int i = 0; i < count; ++i) {
            if (i + 2 * Ahead < count)
                __builtin_prefetch(&slots_[hashes_[static_cast<std::size_t>(i + 2 * Ahead)] & mask_]);
            if (i + Ahead < count) {
                const int id = slots_[hashes_[static_cast<std::size_t>(i + Ahead)] & mask_];
                if (id >= 0)
                    __builtin_prefetch(texts_[static_cast<std::size_t>(id)].data);
            }
            dst[i] = idOf(lines.at(begin + i), hashes_[static_cast<std::size_t>(i)]);
        }
    }

    int distinct() const { return static_cast<int>(texts_.size()); }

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
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            int& slot = slots_[i];
            if (slot < 0) {
                slot = static_cast<int>(texts_.size());
                texts_.push_back({line.constData(), line.size(), hash});
                return slot;
            }
            const Text& text = texts_[static_cast<std::size_t>(slot)];
            if (text.hash == hash && text.size == line.size()
                && std::memcmp(text.data, line.constData(), sizeof(QChar) * std::size_t(text.size)) == 0)
                return slot;
        }
    }

    std::vector<int> slots_;  // id per slot, -1: empty
    std::size_t mask_ = 0;
    std::vector<Text> texts_;  // the text of each id, as its first line holds it
    std::vector<uint> hashes_;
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
