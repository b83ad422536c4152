/*
 * Implements a small part of the COM runtime: GUID comparison and text conversion, and global
 * memory blocks with a lock count. A block handle is a plain pointer to a header that the data
 * follows in the same allocation. The tag in the header marks a live block, and locking,
 * unlocking, sizing and freeing check it first. ReleaseStgMedium gives memory back through
 * GlobalFree or through the owner's Release.
 */
#include "win32emu/com.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IShellExtInit = {0x000214E8, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IContextMenu = {0x000214E4, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

bool operator==(const GUID& a, const GUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3
           && std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

namespace win32emu {
namespace {

const char16_t hexDigits[] = u"0123456789ABCDEF";

// Writes exactly the given number of digits, highest first, so leading zeros stay: 0x1F with 4
// digits gives 001F.
void appendHex(std::u16string& out, std::uint32_t value, int digits)
{
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += hexDigits[(value >> shift) & 0xF];
}

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The caller makes sure that at + digits lies within the text. After a failure *value holds a
// partial number and must not be used.
bool readHex(std::u16string_view text, size_t at, int digits, std::uint32_t* value)
{
    *value = 0;
    for (int i = 0; i < digits; ++i) {
        const int d = hexValue(text[at + static_cast<size_t>(i)]);
        if (d < 0)
            return false;
        *value = *value * 16 + static_cast<std::uint32_t>(d);
    }
    return true;
}

} // namespace

std::u16string guidText(const GUID& guid)
{
    std::u16string out = u"{";
    appendHex(out, guid.Data1, 8);
    out += u'-';
    appendHex(out, guid.Data2, 4);
    out += u'-';
    appendHex(out, guid.Data3, 4);
    out += u'-';
    for (int i = 0; i < 8; ++i) {
        // The first two bytes of Data4 form the fourth group, the other six the last one.
        if (i == 2)
            out += u'-';
        appendHex(out, guid.Data4[i], 2);
    }
    out += u'}';
    return out;
}

// The length is tested first, which keeps the fixed indexes in range: 32 digits, 4 hyphens and 2
// braces make 38. *guid is written after the last digit has been read, so a failure leaves it
// unchanged.
bool parseGuid(std::u16string_view text, GUID* guid)
{
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
    if (text.size() != 38 || text[0] != u'{' || text[37] != u'}' || text[9] != u'-' || text[14] != u'-'
        || text[19] != u'-' || text[24] != u'-')
        return false;
    GUID g{};
    std::uint32_t v = 0;
    if (!readHex(text, 1, 8, &v))
        return false;
    g.Data1 = v;
    if (!readHex(text, 10, 4, &v))
        return false;
    g.Data2 = static_cast<std::uint16_t>(v);
    if (!readHex(text, 15, 4, &v))
        return false;
    g.Data3 = static_cast<std::uint16_t>(v);
    // Positions of the byte pairs; the hyphen at 24 causes the step from 22 to 25.
    const size_t at[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!readHex(text, at[i], 2, &v))
            return false;
        g.Data4[i] = static_cast<std::uint8_t>(v);
    }
    *guid = g;
    return true;
}

} // namespace win32emu

int StringFromGUID2(REFIID guid, WCHAR* buffer, int units)
{
    const std::u16string text = win32emu::guidText(guid);
    // The text has 38 units, so the buffer needs 39 with the NUL; a smaller one is left untouched.
    if (!buffer || units < static_cast<int>(text.size()) + 1)
        return 0;
    std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    return static_cast<int>(text.size()) + 1;
}

// One allocation: the header, then the bytes.
struct GlobalBlock {
    std::uint32_t tag;
    int locks;
    size_t size;
    // The length of 1 is nominal: GlobalAlloc reserves the real size behind the header. The
    // alignment lets callers place ordinary structures here.
    alignas(std::max_align_t) unsigned char data[1];
};

namespace {

constexpr std::uint32_t liveTag = 0x474C4F42; // "GLOB"

bool isLive(HGLOBAL block)
{
    return block && block->tag == liveTag;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes)
{
    // Without this test the sum below could wrap around and give a block far smaller than
    // requested.
    if (bytes > SIZE_MAX - offsetof(GlobalBlock, data))
        return nullptr;
    // A request for zero bytes still reserves one, while the recorded size stays 0.
    void* memory = std::malloc(offsetof(GlobalBlock, data) + (bytes ? bytes : 1));
    if (!memory)
        return nullptr;
    auto* block = static_cast<GlobalBlock*>(memory);
    block->tag = liveTag;
    block->locks = 0;
    block->size = bytes;
    if (flags & GMEM_ZEROINIT)
        std::memset(block->data, 0, bytes);
    return block;
}

void* GlobalLock(HGLOBAL block)
{
    if (!isLive(block))
        return nullptr;
    ++block->locks;
    return block->data;
}

// FALSE means either that the last lock is gone or that there was none: with two locks the calls
// give TRUE, FALSE, and then FALSE again.
BOOL GlobalUnlock(HGLOBAL block)
{
    if (!isLive(block) || block->locks == 0)
        return FALSE;
    return --block->locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL block)
{
    return isLive(block) ? block->size : 0;
}

// Null means success; a block that is not live comes back as it was passed. The lock count is not
// consulted.
HGLOBAL GlobalFree(HGLOBAL block)
{
    if (!block)
        return nullptr;
    if (!isLive(block))
        return block;
    block->tag = 0;
    std::free(block);
    return nullptr;
}

void ReleaseStgMedium(STGMEDIUM* medium)
{
    if (!medium)
        return;
    // An owner object takes precedence, because the memory is then its to free.
    if (medium->pUnkForRelease)
        medium->pUnkForRelease->Release();
    else if (medium->tymed == TYMED_HGLOBAL)
        GlobalFree(medium->hGlobal);
    // With both pointers cleared, a second call on the same medium does nothing.
    medium->hGlobal = nullptr;
    medium->pUnkForRelease = nullptr;
}
