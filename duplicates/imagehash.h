#pragma once

#include "duplicates/hashbits.h"
#include "duplicates/stoptoken.h"

#include <QStringList>

namespace vexalo::dupdetect {

// Kinds of perceptual hash, as the dialogs number them; any other value means DifferenceHash.
enum class ImageHashKind : int { DifferenceHash = 0, AverageHash = 1, PerceptualHash = 2 };

// Scaling modes, as the dialogs number them: only Nearest scales fast, every other value smoothly.
enum class ImageInterpolationMode : int { Default = 0, Nearest = 1, Bilinear = 2, Bicubic = 3 };

struct ImageHashEntry {
    QString path;
    QString hash;
};

// Hashes of one image as '0'/'1' strings; empty when the image cannot be used. Lengths: n * n for
// the difference and average hashes, (n / 2) * (n / 2) for the perceptual hash.
QString differenceHash(const QString& path, int n, int interpolation);
QString averageHash(const QString& path, int n, int interpolation);
QString perceptualHash(const QString& path, int n, int interpolation);

// The hash of hashKind as packed bits; empty when the image cannot be used.
HashBits imageHashBits(const QString& path, int n, int interpolation, int hashKind);

// Bit hashes of a grey matrix already loaded (n rows; n + 1 columns for the difference hash).
HashBits differenceBits(const QVector<double>& gray, int n);
HashBits averageBits(const QVector<double>& gray, double mean);
HashBits perceptualBits(const QVector<double>& gray, int n);

// One packed hash per path, in input order, hashed in parallel with one decoded image per worker;
// unusable images give empty hashes. A stop request makes every hash not yet begun empty.
QVector<HashBits> hashImageBits(const QStringList& paths, int precision, int interpolation, int hashKind,
                                const StopToken& stop = StopToken());

// The usable images of paths with their hashes, in input order. Empty when stopped.
QVector<ImageHashEntry> hashImages(const QStringList& paths, int precision, int interpolation, int hashKind,
                                   const StopToken& stop = StopToken());

} // namespace vexalo::dupdetect
