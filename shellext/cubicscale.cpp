/*
 * Resizes a four-channel, 8-bit image with a separable cubic filter. For each axis a table of
 * source indices and weights is worked out once; then the rows are resampled into doubles, and the
 * columns of that result into bytes. The middle stage stays unrounded, so rounding and clamping
 * happen once, at the end. That last step treats the fourth channel as alpha and holds the other
 * three at or below it, so the input has to be premultiplied.
 */
#include "shellext/pixelimage.h"

#include <algorithm>
#include <cmath>

namespace vexalo {
namespace {

// Catmull-Rom: interpolates (1 at 0, 0 at the other whole numbers), support [-2, 2].
double cubic(double x)
{
    x = std::fabs(x);
    if (x < 1.0)
        return (1.5 * x - 2.5) * x * x + 1.0;
    // Both pieces give 0 at x = 1, so the curve has no step there: 1.5 - 2.5 + 1 = 0 and -0.5 +
    // 2.5 - 4 + 2 = 0.
    if (x < 2.0)
        return ((-0.5 * x + 2.5) * x - 4.0) * x + 2.0;
    return 0.0;
}

struct Tap {
    int first;                  // first source index
    std::vector<double> weights;
};

// For each target index the source pixels and their weights (summing to 1), edges repeated.
std::vector<Tap> taps(int sourceSize, int targetSize)
{
    const double scale = static_cast<double>(sourceSize) / targetSize;
    // When shrinking, the kernel is stretched by the scale so that source pixels between the
    // sample points still count; when enlarging it keeps its own width.
    const double widen = std::max(1.0, scale);
    const double support = 2.0 * widen;
    std::vector<Tap> out(static_cast<size_t>(targetSize));
    for (int t = 0; t < targetSize; ++t) {
        // Pixel centres lie at half units, which lines up the outer edges of both images. From 4
        // pixels to 2, target 0 is centred at 0.5 * 2 - 0.5 = 0.5, midway between source pixels 0
        // and 1.
        const double centre = (t + 0.5) * scale - 0.5;
        // Only indices strictly inside the support are taken, as the weight at its ends is 0.
        // Centre 0.5 with support 4 gives -3 to 4; indices outside the image are kept here and
        // clamped when read.
        const int first = static_cast<int>(std::floor(centre - support)) + 1;
        const int last = static_cast<int>(std::ceil(centre + support)) - 1;
        Tap& tap = out[static_cast<size_t>(t)];
        tap.first = first;
        double sum = 0.0;
        for (int s = first; s <= last; ++s) {
            const double w = cubic((s - centre) / widen);
            tap.weights.push_back(w);
            sum += w;
        }
        // The sampled weights need not add up to exactly 1; dividing by their sum keeps a flat
        // area at its own value.
        for (double& w : tap.weights)
            w /= sum;
    }
    return out;
}

// Needs a size of at least 1, which scaleCubic checks beforehand; a size of 0 would give -1.
int clampIndex(int i, int size)
{
    return std::min(std::max(i, 0), size - 1);
}

} // namespace

PixelImage scaleCubic(const PixelImage& source, int width, int height)
{
    PixelImage target;
    if (source.width < 1 || source.height < 1 || width < 1 || height < 1)
        return target;
    const std::vector<Tap> across = taps(source.width, width);
    const std::vector<Tap> down = taps(source.height, height);

    // Rows first, into doubles; then columns, rounded and clamped.
    std::vector<double> rows(static_cast<size_t>(width) * static_cast<size_t>(source.height) * 4, 0.0);
    for (int y = 0; y < source.height; ++y) {
        const std::uint8_t* in = source.bgra.data() + static_cast<size_t>(y) * static_cast<size_t>(source.width) * 4;
        double* out = rows.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            const Tap& tap = across[static_cast<size_t>(x)];
            for (size_t k = 0; k < tap.weights.size(); ++k) {
                const std::uint8_t* p = in + static_cast<size_t>(clampIndex(tap.first + static_cast<int>(k), source.width)) * 4;
                for (int c = 0; c < 4; ++c)
                    out[x * 4 + c] += tap.weights[k] * p[c];
            }
        }
    }
    target.width = width;
    target.height = height;
    target.bgra.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    for (int y = 0; y < height; ++y) {
        const Tap& tap = down[static_cast<size_t>(y)];
        std::uint8_t* out = target.bgra.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            double value[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < tap.weights.size(); ++k) {
                const double* p = rows.data()
                                  + (static_cast<size_t>(clampIndex(tap.first + static_cast<int>(k), source.height)) * static_cast<size_t>(width)
                                     + static_cast<size_t>(x)) * 4;
                for (int c = 0; c < 4; ++c)
                    value[c] += tap.weights[k] * p[c];
            }
            // The kernel overshoots at hard edges: an alpha above 255 takes its colours down with
            // it (so they keep their proportion), and no colour ends above its alpha.
            if (value[3] > 255.0) {
                // For example, alpha 300 and colour 200 are both multiplied by 0.85 and become 255
                // and 170.
                const double f = 255.0 / value[3];
                for (double& v : value)
                    v *= f;
            }
            // The kernel's negative weights can push alpha below 0. Raised to 0 here, it also
            // forces the three colours to 0 through the min below.
            const int a = std::max(0, static_cast<int>(std::lround(value[3])));
            for (int c = 0; c < 3; ++c)
                out[x * 4 + c] = static_cast<std::uint8_t>(std::min(a, std::max(0, static_cast<int>(std::lround(value[c])))));
            out[x * 4 + 3] = static_cast<std::uint8_t>(a);
        }
    }
    return target;
}

} // namespace vexalo
