/*
 * Provides the shell, menu, bitmap and string calls a program expects, on plain memory and
 * environment variables. makeDropFiles and DragQueryFileW are two sides of one layout: a DROPFILES
 * header followed by NUL-terminated paths and one extra NUL, which dropPaths walks. createBitmap
 * and DeleteObject pair up in the same way over a pixel block. Menu insertion is passed on to a
 * function the menu carries, and two calls take their log path or result from the environment.
 */
#include "win32emu/shell.h"

#include "win32emu/files.h"
#include "win32emu/utf.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace {

// The paths of a dropped-file list, in order.
std::vector<win32emu::WString> dropPaths(const DROPFILES* drop)
{
    std::vector<win32emu::WString> paths;
    // pFiles is a byte offset from the start of the header. An empty string ends the list, so "a",
    // NUL, "bc", NUL, NUL gives two paths; without that last NUL the walk would run past the
    // block.
    const char* first = reinterpret_cast<const char*>(drop) + drop->pFiles;
    if (drop->fWide) {
        const WCHAR* p = reinterpret_cast<const WCHAR*>(first);
        while (*p) {
            const WCHAR* end = p;
            while (*end)
                ++end;
            paths.emplace_back(p, static_cast<size_t>(end - p));
            p = end + 1;
        }
    } else {
        const char* p = first;
        while (*p) {
            const size_t n = std::strlen(p);
            // Narrow paths are read as UTF-8.
            paths.push_back(win32emu::utf8ToUtf16(std::string_view(p, n)));
            p += n + 1;
        }
    }
    return paths;
}

} // namespace

UINT DragQueryFileW(HDROP drop, UINT index, WCHAR* buffer, UINT units)
{
    if (!drop)
        return 0;
    const std::vector<win32emu::WString> paths = dropPaths(reinterpret_cast<const DROPFILES*>(drop));
    // This index asks for the number of paths.
    if (index == 0xFFFFFFFFu)
        return static_cast<UINT>(paths.size());
    if (index >= paths.size())
        return 0;
    const win32emu::WString& path = paths[index];
    // The length without the closing NUL, so a caller needs room for one unit more.
    if (!buffer)
        return static_cast<UINT>(path.size());
    if (units == 0)
        return 0;
    // units counts the closing NUL: a path of 10 units with room for 5 is cut to 4 and a NUL, and
    // 4 is returned.
    const size_t n = std::min<size_t>(path.size(), units - 1);
    std::memcpy(buffer, path.data(), n * sizeof(WCHAR));
    buffer[n] = 0;
    return static_cast<UINT>(n);
}

namespace win32emu {

// The caller owns the block returned. No path may be empty, since its lone NUL would end the list
// early for dropPaths.
HGLOBAL makeDropFiles(const std::vector<WString>& paths)
{
    // Starts at 1 for the NUL that ends the list: "ab" and "c" need 1 + 3 + 2 = 6 units.
    size_t units = 1;
    for (const WString& p : paths)
        units += p.size() + 1;
    const size_t bytes = sizeof(DROPFILES) + units * sizeof(WCHAR);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!block)
        return nullptr;
    auto* header = static_cast<DROPFILES*>(GlobalLock(block));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    WCHAR* out = reinterpret_cast<WCHAR*>(reinterpret_cast<char*>(header) + sizeof(DROPFILES));
    for (const WString& p : paths) {
        std::memcpy(out, p.data(), p.size() * sizeof(WCHAR));
        out += p.size();
        *out++ = 0;
    }
    *out = 0;
    GlobalUnlock(block);
    return block;
}

} // namespace win32emu

// Gives zeroed pixels of 4 bytes each, with rows of width * 4 bytes and no padding. The result is
// freed with DeleteObject.
HBITMAP createBitmap(int width, int height)
{
    if (width < 1 || height < 1)
        return nullptr;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    auto* pixels = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
    if (!pixels)
        return nullptr;
    auto* bitmap = new (std::nothrow) Bitmap{width, height, width * 4, pixels};
    if (!bitmap)
        std::free(pixels);
    return bitmap;
}

BOOL DeleteObject(HBITMAP bitmap)
{
    if (!bitmap)
        return FALSE;
    // The pixels come from calloc and the Bitmap from new, so each needs its own way of freeing.
    std::free(bitmap->bgra);
    delete bitmap;
    return TRUE;
}

BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info)
{
    // cbSize must match exactly, so a structure of another size never reaches the menu's function.
    if (!menu || !menu->insertItem || !info || info->cbSize != sizeof(MENUITEMINFOW))
        return FALSE;
    return menu->insertItem(menu->self, item, byPosition, info) ? TRUE : FALSE;
}

void SHChangeNotify(LONG event, UINT, const void*, const void*)
{
    const char* log = std::getenv("VX_EMU_SHELL_NOTIFY_LOG");
    if (!log || !*log || event != SHCNE_ASSOCCHANGED)
        return;
    const int fd = ::open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    static const char line[] = "ASSOCCHANGED\n";
    // The length leaves out the closing NUL of the array.
    win32emu::writeAll(fd, line, sizeof line - 1);
    ::close(fd);
}

const WCHAR* PathFindFileNameW(const WCHAR* path)
{
    if (!path)
        return path;
    const WCHAR* name = path;
    for (const WCHAR* p = path; *p; ++p) {
        // A separator starts a new name only when something other than a separator follows, so
        // with '\' as separator "a\b\" gives "b\" and not an empty name.
        if (win32emu::isPathSeparator(*p) && p[1] && !win32emu::isPathSeparator(p[1]))
            name = p + 1;
    }
    return name;
}

WCHAR* lstrcpynW(WCHAR* target, const WCHAR* source, int units)
{
    if (!target || !source || units <= 0)
        return target;
    // units counts the closing NUL: with 4 units "abcdef" becomes "abc". With 3 units, a letter
    // followed by a surrogate pair first gives n = 2, then 1, so no half pair is left.
    int n = 0;
    while (n < units - 1 && source[n])
        ++n;
    // A high surrogate whose partner does not fit is left out too.
    if (n > 0 && source[n] && source[n - 1] >= 0xD800 && source[n - 1] <= 0xDBFF)
        --n;
    std::memcpy(target, source, static_cast<size_t>(n) * sizeof(WCHAR));
    target[n] = 0;
    return target;
}

int GetSystemMetrics(int index)
{
    if (index != SM_CXSMICON)
        return 0;
    const char* text = std::getenv("VX_EMU_SM_CXSMICON");
    if (!text || !*text)
        return 16;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The whole text must be a number: "24" gives 24, "24px" gives 0. The bounds also turn away
    // the extreme values strtol returns on overflow and keep the cast to int exact.
    if (*end || value < -100000 || value > 100000)
        return 0;
    return static_cast<int>(value);
}
