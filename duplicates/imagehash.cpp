/*
 * Computes image hashes of three kinds. Each kind loads a grey matrix of the size it needs and
 * sets a bit wherever a value exceeds its reference. imageHashBits() picks the kind, the string
 * functions wrap it, and hashImageBits() applies it to many files in parallel. An empty hash
 * stands for an image that cannot be used, so one bad file does not end a run.
 */
#include "duplicates/imagehash.h"

#include "core/types/parallelfor.h"
#include "duplicates/graymatrix.h"

#include <climits>
#include <new>

namespace vexalo::dupdetect {
namespace {

ImageHashKind kindOf(int hashKind)
{
    switch (hashKind) {
    case int(ImageHashKind::AverageHash):
        return ImageHashKind::AverageHash;
    case int(ImageHashKind::PerceptualHash):
        return ImageHashKind::PerceptualHash;
    // Any number that is not a known kind is treated as the difference hash.
    default:
        return ImageHashKind::DifferenceHash;
    }
}

// Runs inside parallelFor, where an exception leaving a pool thread would end the process; running
// out of memory thus costs only this image.
HashBits safely(HashBits (*make)(const QString&, int, int), const QString& path, int n, int interpolation)
{
    try {
        return make(path, n, interpolation);
    } catch (const std::bad_alloc&) {
        return HashBits();
    }
}

HashBits differenceOf(const QString& path, int n, int interpolation)
{
    QVector<double> gray;
    // The matrix has n rows of n + 1 values. INT_MAX is ruled out first because n + 1 would
    // overflow.
    if (n < 1 || n == INT_MAX || !loadGrayMatrix(path, n, n + 1, interpolation, &gray))
        return HashBits();
    return differenceBits(gray, n);
}

HashBits averageOf(const QString& path, int n, int interpolation)
{
    QVector<double> gray;
    double mean = 0.0;
    if (!loadGrayMatrix(path, n, n, interpolation, &gray, &mean))
        return HashBits();
    return averageBits(gray, mean);
}

HashBits perceptualOf(const QString& path, int n, int interpolation)
{
    QVector<double> gray;
    // Only half the rows and columns are kept, so n must be at least 2 for any bit to remain.
    if (n / 2 < 1 || !loadGrayMatrix(path, n, n, interpolation, &gray))
        return HashBits();
    return perceptualBits(gray, n);
}

} // namespace

// Needs n * (n + 1) values and gives n * n bits. For n = 8, bit 1 compares g[1] with g[9], the
// start of the next row, while bit 0 compares g[0] with g[8], the end of its own row. The last
// bit, 63, reads g[71], the last of the 72 values.
HashBits differenceBits(const QVector<double>& gray, int n)
{
    // g[i] against g[i + n] in rows of n + 1: one row down and one column left.
    HashBits h = HashBits::withLength(n * n);
    const double* g = gray.constData();
    for (int i = 0; i < n * n; ++i) {
        if (g[i] > g[i + n])
            h.set(i);
    }
    return h;
}

HashBits averageBits(const QVector<double>& gray, double mean)
{
    HashBits h = HashBits::withLength(gray.size());
    for (int i = 0; i < gray.size(); ++i) {
        // A value equal to the mean leaves its bit clear.
        if (gray[i] > mean)
            h.set(i);
    }
    return h;
}

// Gives (n / 2) * (n / 2) bits, not n * n as the other kinds do: n = 32 yields 256. Hashes of
// different kinds are therefore not comparable even at equal n.
HashBits perceptualBits(const QVector<double>& gray, int n)
{
    // Only the h x h block of D = K P K^T is needed: T = K[0..h) P, then D = T K[0..h)^T.
    const int h = n / 2;
    const QVector<double> k = dctMatrix(n);
    const double* p = gray.constData();
    // Must start at zero, since the loops below add to it one image row at a time.
    QVector<double> t(h * n, 0.0);
    for (int u = 0; u < h; ++u) {
        const double* ku = k.constData() + u * n;
        double* tu = t.data() + u * n;
        for (int x = 0; x < n; ++x) {
            const double kux = ku[x];
            const double* px = p + x * n;
            for (int y = 0; y < n; ++y)
                tu[y] += kux * px[y];
        }
    }
    QVector<double> block(h * h);
    double sum = 0.0;
    for (int u = 0; u < h; ++u) {
        const double* tu = t.constData() + u * n;
        for (int v = 0; v < h; ++v) {
            // Row v of K serves as column v of its transpose, so no transposed copy is needed.
            const double* kv = k.constData() + v * n;
            double d = 0.0;
            for (int y = 0; y < n; ++y)
                d += tu[y] * kv[y];
            block[u * h + v] = d;
            sum += d;
        }
    }
    // The mean takes in every coefficient of the block, block[0] included.
    const double mean = sum / h / h;
    HashBits bits = HashBits::withLength(h * h);
    for (int i = 0; i < h * h; ++i) {
        if (block[i] > mean)
            bits.set(i);
    }
    return bits;
}

HashBits imageHashBits(const QString& path, int n, int interpolation, int hashKind)
{
    switch (kindOf(hashKind)) {
    case ImageHashKind::AverageHash:
        return safely(averageOf, path, n, interpolation);
    case ImageHashKind::PerceptualHash:
        return safely(perceptualOf, path, n, interpolation);
    case ImageHashKind::DifferenceHash:
        break;
    }
    return safely(differenceOf, path, n, interpolation);
}

QString differenceHash(const QString& path, int n, int interpolation)
{
    // An image that cannot be used gives an empty string.
    return imageHashBits(path, n, interpolation, int(ImageHashKind::DifferenceHash)).toString();
}

QString averageHash(const QString& path, int n, int interpolation)
{
    return imageHashBits(path, n, interpolation, int(ImageHashKind::AverageHash)).toString();
}

QString perceptualHash(const QString& path, int n, int interpolation)
{
    return imageHashBits(path, n, interpolation, int(ImageHashKind::PerceptualHash)).toString();
}

QVector<HashBits> hashImageBits(const QStringList& paths, int precision, int interpolation, int hashKind,
                                const StopToken& stop)
{
    QVector<HashBits> hashes(paths.size());
    // Taken once before the threads start, because data() on the vector itself may detach. Each
    // call then writes only its own element, so no lock is needed.
    HashBits* out = hashes.data();
    parallelFor(paths.size(), [&](int i) {
        // After a stop the remaining indices still run but leave their hashes empty, so callers
        // must check the token before trusting the result.
        if (!stopRequested(stop))
            out[i] = imageHashBits(paths.at(i), precision, interpolation, hashKind);
    });
    return hashes;
}

QVector<ImageHashEntry> hashImages(const QStringList& paths, int precision, int interpolation, int hashKind,
                                   const StopToken& stop)
{
    const QVector<HashBits> hashes = hashImageBits(paths, precision, interpolation, hashKind, stop);
    QVector<ImageHashEntry> entries;
    if (stopRequested(stop))
        return entries;
    for (int i = 0; i < paths.size(); ++i) {
        // Unusable images are left out, so positions here need not match those in paths; each
        // entry carries its own path.
        if (!hashes[i].isEmpty())
            entries.append({paths.at(i), hashes[i].toString()});
    }
    return entries;
}

} // namespace vexalo::dupdetect
