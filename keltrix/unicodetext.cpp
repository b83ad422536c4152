/*
 * Encodes single code points as UTF-8 or little-endian UTF-16, and whole wide texts as UTF-8. Both
 * encoders first pass the value through the same check, so the later range tests see only
 * encodable characters.
 */
#include "keltrix/unicodetext.h"

namespace keltrix {

namespace {

char32_t checked(char32_t c)
{
    return c > 0x10FFFF || isSurrogate(c) ? kReplacementCharacter : c;
}

void appendUnit(std::string& out, char32_t unit)
{
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>((unit >> 8) & 0xFF);
}

} // namespace

void appendUtf8(std::string& out, char32_t c)
{
    c = checked(c);
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16Le(std::string& out, char32_t c)
{
    c = checked(c);
    if (c < 0x10000) {
        appendUnit(out, c);
    } else {
        // The 20 bits left after subtracting 0x10000 are split in halves: U+1F600 leaves 0xF600,
        // giving 0xD83D and then 0xDE00.
        appendUnit(out, 0xD800 + ((c - 0x10000) >> 10));
        appendUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

std::string wideToUtf8(std::wstring_view text)
{
    std::string out;
    // This reserves one byte per unit, which is exact for ASCII; other texts may make the string
    // grow.
    out.reserve(text.size());
    forEachCodePoint(text, [&out](char32_t c) { appendUtf8(out, c); });
    return out;
}

} // namespace keltrix
