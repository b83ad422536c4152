#pragma once

#include "duplicates/hashbits.h"
#include "duplicates/stoptoken.h"

namespace vexalo::dupdetect {

// One pair of hashes that reaches the threshold: indexes into the searched sets and the count of
// equal bits.
struct HashPairHit {
    int a = 0;
    int b = 0;
    int equal = 0;

    bool operator==(const HashPairHit& o) const { return a == o.a && b == o.b && equal == o.equal; }
};

// Every pair a < b whose equal bits reach thresholdPercent, in the order of a scan with a from the
// first hash and, inside, b from the last down to a + 1. Empty when stopped.
QVector<HashPairHit> searchPairsWithin(const PackedHashes& hashes, int thresholdPercent,
                                       const StopToken& stop = StopToken());

// Every pair of a left and a right hash that reaches thresholdPercent while neither of them
// reaches it against any exclusion hash, in the order of a scan with the left hash from the last
// to the first and, inside, the right hash from the last to the first. Empty when stopped.
QVector<HashPairHit> searchPairsAcross(const PackedHashes& left, const PackedHashes& right,
                                       const PackedHashes& exclusions, int thresholdPercent,
                                       const StopToken& stop = StopToken());

} // namespace vexalo::dupdetect
