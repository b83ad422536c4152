/*
 * Copies command texts into caller buffers, cutting them to fit.
 */
#include "shellext/commandstring.h"

#include "win32emu/shell.h"
#include "win32emu/utf.h"

#include <cstring>

namespace vexalo {

void copyCommandStringW(const WString& text, WCHAR* buffer, UINT units)
{
    lstrcpynW(buffer, text.c_str(), static_cast<int>(std::min<UINT>(units, 0x7FFFFFFF)));
}

void copyCommandStringA(const WString& text, CHAR* buffer, UINT bytes)
{
    if (!buffer || bytes == 0)
        return;
    const std::string utf8 = win32emu::utf16ToUtf8(text);
    // One byte is kept for the NUL. "aé" is 61 C3 A9; with 3 bytes n starts at 2, falls on A9, and
    // steps back to 1, leaving "a".
    size_t n = std::min<size_t>(utf8.size(), bytes - 1);
    // Back to the start of a character: continuation bytes are 10xxxxxx.
    while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buffer, utf8.data(), n);
    buffer[n] = '\0';
}

} // namespace vexalo
