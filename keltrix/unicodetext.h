#pragma once

#include <string>
#include <string_view>

// Code points of wide texts and their UTF-8 and UTF-16LE forms. A wide text holds UTF-32 on Linux and UTF-16 on
// Windows; a surrogate pair stored as two units is one character either way.
namespace keltrix {

constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool isSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Calls f(c) for each character of text; units that are no character come as they are (see appendUtf8).
template <class F>
void forEachCodePoint(std::wstring_view text, F f)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char32_t>(text[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            const char32_t low = static_cast<char32_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        f(c);
    }
}

// Append one character; one that is no character (a lone surrogate, beyond U+10FFFF) becomes U+FFFD.
void appendUtf8(std::string& out, char32_t c);
void appendUtf16Le(std::string& out, char32_t c);

std::string wideToUtf8(std::wstring_view text);

} // namespace keltrix
