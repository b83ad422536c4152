#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexalo {

// 32-bit pixels, blue, green, red, alpha, rows top-down without padding.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgra;
};

// A PNG file's first frame with straight (not premultiplied) alpha; false for anything that is not
// a whole, readable PNG or is larger than maxSide pixels on a side.
bool decodePng(const std::uint8_t* data, size_t size, PixelImage* image, int maxSide = 1024);
// Colours multiplied by alpha, rounded.
void premultiply(PixelImage* image);
// Scales a premultiplied image with a separable cubic (Catmull-Rom) kernel, widened when reducing
// so that every source pixel counts; the result stays premultiplied (no colour above its alpha).
PixelImage scaleCubic(const PixelImage& source, int width, int height);

} // namespace vexalo
