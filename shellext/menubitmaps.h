#pragma once

#include "shellext/menuplan.h"
#include "win32emu/shell.h"

#include <functional>
#include <mutex>
#include <vector>

namespace vexalo {

// The small-icon metric as a bitmap side: below 16 gives 16, above 64 gives 64.
int clampIconSize(int metric);
// The cache slot of a picture in a theme, 0 to 5.
int slotFor(MenuPicture picture, bool dark);
// The resource of a slot: 101, 111, 102, 112, 103, 113.
int resourceIdFor(int slot);
// Whether a stored AppsUseLightTheme asks for dark pictures: a whole number 0, as the main
// program reads it.
bool themeIsDark(const WString& appsUseLightTheme);
// The user's AppsUseLightTheme; a missing key or value means light.
bool systemUsesDarkTheme();

// A menu picture as a bitmap of size x size pixels, from its embedded PNG; null when the resource
// is missing or cannot be decoded.
HBITMAP LoadPngBitmap(int resourceId, int size);
// The same from PNG bytes.
HBITMAP bitmapFromPng(const std::uint8_t* data, size_t bytes, int size);

// Six bitmaps, made on first request per picture, theme and size. A change of size empties the
// slots; the bitmaps they held are retired (menus may still show them) and freed with the cache.
class MenuBitmapCache {
public:
    using Loader = std::function<HBITMAP(int resourceId, int size)>;
    explicit MenuBitmapCache(Loader loader = LoadPngBitmap);
    ~MenuBitmapCache();
    MenuBitmapCache(const MenuBitmapCache&) = delete;
    MenuBitmapCache& operator=(const MenuBitmapCache&) = delete;

    // size is already clamped; a failed load is tried again at the next request.
    HBITMAP bitmap(MenuPicture picture, bool dark, int size);

private:
    std::mutex m_mutex;
    Loader m_loader;
    HBITMAP m_slots[6] = {};
    int m_size = 0;
    std::vector<HBITMAP> m_retired;
};

// The picture of an entry from the library's own cache, for the current icon size and theme.
HBITMAP GetMenuBitmap(MenuPicture picture);

} // namespace vexalo
