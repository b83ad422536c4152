/*
 * Decodes a PNG held in memory into a PixelImage through libpng's simplified API, and multiplies
 * colours by alpha. Decoding leaves alpha straight, so premultiply is a separate step to run once
 * per image: a second run would darken translucent pixels again.
 */
#include "shellext/pixelimage.h"

#include <cstring>
#include <png.h>

namespace vexalo {

bool decodePng(const std::uint8_t* data, size_t size, PixelImage* image, int maxSide)
{
    *image = PixelImage();
    if (!data || size == 0)
        return false;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size))
        return false;
    // The header already gives the size, so an oversized image is turned away before its pixel
    // buffer is allocated.
    if (png.width == 0 || png.height == 0 || png.width > static_cast<png_uint_32>(maxSide)
        || png.height > static_cast<png_uint_32>(maxSide)) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_BGRA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    // The result is filled only after a full read, so a failure leaves the empty image set at the
    // top.
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->bgra = std::move(pixels);
    return true;
}

void premultiply(PixelImage* image)
{
    std::uint8_t* p = image->bgra.data();
    for (size_t i = 0; i + 3 < image->bgra.size(); i += 4) {
        const unsigned a = p[i + 3];
        // Adding 127 rounds to the nearest value: 101 at alpha 128 gives (12928 + 127) / 255 = 51,
        // where plain division gives 50.
        for (int c = 0; c < 3; ++c)
            p[i + c] = static_cast<std::uint8_t>((p[i + c] * a + 127) / 255);
    }
}

} // namespace vexalo
