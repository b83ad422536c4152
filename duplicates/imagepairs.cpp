/*
 * Turns lists of image paths into pairs of similar images. Paths are hashed in one batch, entries
 * with empty hashes are dropped, and the rest are packed for the pair search. The search reports
 * index pairs, which are mapped back to paths, given a similarity and sorted. A stop request is
 * tested after hashing and again after searching, so partial results are discarded.
 */
#include "duplicates/imagepairs.h"

#include "duplicates/imagehash.h"
#include "duplicates/pairsearch.h"

#include <QHash>

#include <algorithm>

namespace vexalo::dupdetect {
namespace {

// The usable entries of one list: their paths and packed hashes.
struct HashedList {
    QStringList paths;
    QVector<HashBits> hashes;

    void take(const QString& path, const HashBits& hash)
    {
        // Skipping both appends keeps paths and hashes in step, so an index reported by the search
        // also finds the path.
        if (hash.isEmpty())
            return;
        paths << path;
        hashes << hash;
    }
};

QVector<DuplicateImagePair> toPairs(const QVector<HashPairHit>& hits, const QStringList& a, const QStringList& b,
                                    int length)
{
    // hit.a indexes a and hit.b indexes b, so both must be the filtered lists that were searched,
    // not the caller's originals.
    QVector<DuplicateImagePair> pairs;
    pairs.reserve(hits.size());
    for (const HashPairHit& hit : hits)
        pairs.append({a.at(hit.a), b.at(hit.b), similarityOf(hit.equal, length)});
    // The sort is stable, so pairs of equal similarity keep the order in which the search found
    // them.
    sortImagePairs(pairs);
    return pairs;
}

} // namespace

double hashSimilarity(const QString& a, const QString& b)
{
    if (a.size() != b.size() || a.isEmpty())
        return 0.0;
    int same = 0;
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i) == b.at(i))
            ++same;
    }
    return similarityOf(same, a.size());
}

void sortImagePairs(QVector<DuplicateImagePair>& pairs)
{
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const DuplicateImagePair& x, const DuplicateImagePair& y) { return x.similarity > y.similarity; });
}

QVector<DuplicateImagePair> compareImageSets(const QStringList& excludeImages, const QStringList& leftImages,
                                             const QStringList& rightImages, int precision, int interpolation,
                                             int hashKind, int thresholdPercent, const StopToken& stop)
{
    if (thresholdPercent < 0 || thresholdPercent > 99)
        return {};
    // A file on more than one list is decoded once: its hash is the same on every list.
    QStringList distinct;
    // Position of a path in distinct, and so also in hashes, which has one entry per path in the
    // same order.
    QHash<QString, int> indexOf;
    for (const QStringList* list : {&excludeImages, &leftImages, &rightImages}) {
        for (const QString& path : *list) {
            if (!indexOf.contains(path)) {
                indexOf.insert(path, distinct.size());
                distinct << path;
            }
        }
    }
    const QVector<HashBits> hashes = hashImageBits(distinct, precision, interpolation, hashKind, stop);
    // After a stop, hashes not yet begun are empty and would pass for unusable images.
    if (stopRequested(stop))
        return {};
    // Filled in loop order: 0 exclusions, 1 left, 2 right. A path repeated within one list keeps
    // each of its entries.
    HashedList lists[3];
    int k = 0;
    for (const QStringList* list : {&excludeImages, &leftImages, &rightImages}) {
        for (const QString& path : *list)
            lists[k].take(path, hashes[indexOf.value(path)]);
        ++k;
    }
    const HashedList& left = lists[1];
    const HashedList& right = lists[2];
    if (left.paths.isEmpty() || right.paths.isEmpty())
        return {};
    const QVector<HashPairHit> hits = searchPairsAcross(PackedHashes(left.hashes), PackedHashes(right.hashes),
                                                        PackedHashes(lists[0].hashes), thresholdPercent, stop);
    if (stopRequested(stop))
        return {};
    // One precision and kind apply to the whole batch, so the first hash gives the length for all;
    // the emptiness test above makes first() valid.
    return toPairs(hits, left.paths, right.paths, left.hashes.first().length);
}

QVector<DuplicateImagePair> pairsWithin(const QStringList& paths, const QVector<HashBits>& hashes,
                                        int thresholdPercent, const StopToken& stop, int* usable)
{
    HashedList list;
    for (int i = 0; i < paths.size(); ++i)
        list.take(paths.at(i), hashes.at(i));
    // Set before the early returns, so the caller gets the count even when there are too few
    // images or the search is stopped.
    if (usable)
        *usable = list.paths.size();
    if (list.paths.size() < 2)
        return {};
    const QVector<HashPairHit> hits = searchPairsWithin(PackedHashes(list.hashes), thresholdPercent, stop);
    if (stopRequested(stop))
        return {};
    return toPairs(hits, list.paths, list.paths, list.hashes.first().length);
}

QVector<DuplicateImagePair> compareImagesWithin(const QStringList& images, int precision, int interpolation,
                                                int hashKind, int thresholdPercent, const StopToken& stop)
{
    // Repeated paths are not merged here: a path listed twice is hashed twice.
    const QVector<HashBits> hashes = hashImageBits(images, precision, interpolation, hashKind, stop);
    if (stopRequested(stop))
        return {};
    return pairsWithin(images, hashes, thresholdPercent, stop);
}

} // namespace vexalo::dupdetect
