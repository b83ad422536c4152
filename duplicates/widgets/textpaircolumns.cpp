/*
 * Turns text pairs into table cells and orders them by one column. Sorting works on indices:
 * sortTextPairs picks the key, the comparators look pairs up by index, and reorderStably moves the
 * pairs only once the order is settled. Until then the pairs must stay in place, or the indices
 * would point at other keys.
 */
#include "duplicates/widgets/textpaircolumns.h"

#include "duplicates/widgets/naturalsortkey.h"

#include <algorithm>
#include <numeric>

namespace vexalo::dupdetect {
namespace {

// Stable sort of pairs by a comparison of their indices, done on an index permutation so that the
// pairs move once.
template <typename Less>
void reorderStably(QVector<DuplicateTextPair>& pairs, Less less)
{
    // order[k] is the old index of the pair that ends at k: similarities 0.5, 0.9 sorted
    // descending give {1, 0}.
    std::vector<int> order(size_t(pairs.size()));
    std::iota(order.begin(), order.end(), 0);
    // Merge-based: naturalCompare is no strict weak order for every input, which a merge sort
    // tolerates.
    std::stable_sort(order.begin(), order.end(), less);
    // A second vector is needed because moving within pairs would overwrite entries still to be
    // read.
    QVector<DuplicateTextPair> sorted;
    sorted.reserve(pairs.size());
    for (int i : order)
        sorted.append(std::move(pairs[i]));
    pairs = std::move(sorted);
}

template <typename Key>
void sortByKey(QVector<DuplicateTextPair>& pairs, bool descending, Key key)
{
    // Descending swaps the operands rather than reversing the result, so equal keys keep their
    // order both ways.
    if (descending)
        reorderStably(pairs, [&](int a, int b) { return key(pairs.at(b)) < key(pairs.at(a)); });
    else
        reorderStably(pairs, [&](int a, int b) { return key(pairs.at(a)) < key(pairs.at(b)); });
}

} // namespace

QString textPairCell(const DuplicateTextPair& pair, TextPairColumn column)
{
    switch (column) {
    case TextPairColumn::Text:
        return pair.textA;
    case TextPairColumn::Similarity:
        // Rounded for display only: 0.912 and 0.914 both show 0.91, yet sort by their full values.
        return QString::number(pair.similarity, 'f', 2);
    case TextPairColumn::LineA:
        return QString::number(pair.lineA);
    case TextPairColumn::LineB:
        return QString::number(pair.lineB);
    }
    return QString();
}

void sortTextPairs(QVector<DuplicateTextPair>& pairs, TextPairColumn column, bool descending)
{
    switch (column) {
    case TextPairColumn::Text: {
        // Built once per pair rather than in each comparison; keys[i] belongs to the pair at old
        // index i.
        std::vector<NaturalSortKey> keys;
        keys.reserve(size_t(pairs.size()));
        for (const DuplicateTextPair& p : pairs)
            keys.emplace_back(p.textA);
        const int sign = descending ? -1 : 1;
        reorderStably(pairs, [&](int a, int b) { return sign * NaturalSortKey::compare(keys[a], keys[b]) < 0; });
        break;
    }
    case TextPairColumn::Similarity:
        sortByKey(pairs, descending, [](const DuplicateTextPair& p) { return p.similarity; });
        break;
    case TextPairColumn::LineA:
        sortByKey(pairs, descending, [](const DuplicateTextPair& p) { return p.lineA; });
        break;
    case TextPairColumn::LineB:
        sortByKey(pairs, descending, [](const DuplicateTextPair& p) { return p.lineB; });
        break;
    }
}

} // namespace vexalo::dupdetect
