#pragma once

#include <type_traits>

// Character classes and case of the classic locale, by value: no host locale can change them.
namespace keltrix {

constexpr bool isAsciiSpace(unsigned c)
{
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
}

constexpr bool isAsciiUpper(unsigned c)
{
    return c >= 'A' && c <= 'Z';
}

constexpr bool isAsciiLower(unsigned c)
{
    return c >= 'a' && c <= 'z';
}

constexpr bool isAsciiDigit(unsigned c)
{
    return c >= '0' && c <= '9';
}

constexpr char asciiLower(char c)
{
    return isAsciiUpper(static_cast<unsigned char>(c)) ? static_cast<char>(c + ('a' - 'A')) : c;
}

constexpr char asciiUpper(char c)
{
    return isAsciiLower(static_cast<unsigned char>(c)) ? static_cast<char>(c - ('a' - 'A')) : c;
}

template <class CharT>
constexpr bool isAsciiSpaceChar(CharT c)
{
    return isAsciiSpace(static_cast<unsigned>(static_cast<typename std::make_unsigned<CharT>::type>(c)));
}

} // namespace keltrix
