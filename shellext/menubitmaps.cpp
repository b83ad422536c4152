/*
 * Supplies the picture of a menu entry as a square bitmap that fits the icon size and the light or
 * dark theme. The cache returns the bitmap in the matching slot or loads it there: an embedded PNG
 * is decoded, premultiplied, scaled and copied into a new bitmap. The cache keeps ownership, so
 * callers must not delete what they get from it.
 */
#include "shellext/menubitmaps.h"

#include "shellext/menupictures.h"
#include "shellext/pixelimage.h"
#include "shellext/shellvalues.h"

#include <cstring>

namespace vexalo {
namespace {

const WString personalizeKey = u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
const int resourceIds[6] = {101, 111, 102, 112, 103, 113};

bool isBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

} // namespace

int clampIconSize(int metric)
{
    return metric < 16 ? 16 : (metric > 64 ? 64 : metric);
}

int slotFor(MenuPicture picture, bool dark)
{
    // CompareWith (1) in the dark theme gives 1 * 2 + 1 = slot 3, which resourceIds maps to 112;
    // the table must keep this light, dark order.
    return static_cast<int>(picture) * 2 + (dark ? 1 : 0);
}

int resourceIdFor(int slot)
{
    return slot >= 0 && slot < 6 ? resourceIds[slot] : 0;
}

bool themeIsDark(const WString& text)
{
    // A decimal whole number within int, blanks around it and a sign allowed; dark when it is 0.
    size_t i = 0, end = text.size();
    while (i < end && isBlank(text[i]))
        ++i;
    while (end > i && isBlank(text[end - 1]))
        --end;
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // Blank text or a lone sign is not a number and so counts as light.
    if (i == end)
        return false;
    long long value = 0;
    for (; i < end; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        value = value * 10 + (text[i] - u'0');
        // Leaving here keeps value from overflowing on long runs of digits.
        if (value > 2147483648LL)
            return false;
    }
    return value == 0;
}

bool systemUsesDarkTheme()
{
    return themeIsDark(ReadRegistryString(HKEY_CURRENT_USER, personalizeKey, u"AppsUseLightTheme"));
}

HBITMAP bitmapFromPng(const std::uint8_t* data, size_t bytes, int size)
{
    PixelImage image;
    if (!decodePng(data, bytes, &image))
        return nullptr;
    // This comes before scaling: mixing premultiplied colours keeps the hidden colour of
    // transparent pixels from bleeding into the edges.
    premultiply(&image);
    const PixelImage scaled = scaleCubic(image, size, size);
    HBITMAP bitmap = createBitmap(size, size);
    // The pixels are copied as one block, which fits only when the stride is size * 4: for size 16
    // that is 64 * 16 = 1024 bytes on both sides.
    if (!bitmap || scaled.bgra.size() != static_cast<size_t>(bitmap->stride) * static_cast<size_t>(size)) {
        DeleteObject(bitmap);
        return nullptr;
    }
    std::memcpy(bitmap->bgra, scaled.bgra.data(), scaled.bgra.size());
    return bitmap;
}

HBITMAP LoadPngBitmap(int resourceId, int size)
{
    const EmbeddedResource* resource = findMenuPicture(resourceId);
    if (!resource || resource->size == 0)
        return nullptr;
    return bitmapFromPng(resource->data, resource->size, size);
}

MenuBitmapCache::MenuBitmapCache(Loader loader)
    : m_loader(std::move(loader))
{
}

MenuBitmapCache::~MenuBitmapCache()
{
    for (HBITMAP b : m_slots)
        DeleteObject(b);
    for (HBITMAP b : m_retired)
        DeleteObject(b);
}

HBITMAP MenuBitmapCache::bitmap(MenuPicture picture, bool dark, int size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (size != m_size) {
        for (HBITMAP& b : m_slots) {
            if (b)
                m_retired.push_back(b);
            b = nullptr;
        }
        m_size = size;
    }
    HBITMAP& slot = m_slots[slotFor(picture, dark)];
    // The load runs under the lock, so two threads that want the same picture cannot both load it
    // and lose one of the bitmaps.
    if (!slot)
        slot = m_loader(resourceIdFor(slotFor(picture, dark)), size);
    return slot;
}

HBITMAP GetMenuBitmap(MenuPicture picture)
{
    // The metric and the theme are read before the cache is locked.
    const int size = clampIconSize(GetSystemMetrics(SM_CXSMICON));
    const bool dark = systemUsesDarkTheme();
    // Built on the first call, which C++ guards against concurrent callers, and shared by later
    // calls.
    static MenuBitmapCache cache;
    return cache.bitmap(picture, dark, size);
}

} // namespace vexalo
