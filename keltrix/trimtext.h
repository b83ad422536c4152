#pragma once

#include <string_view>

namespace keltrix {

// The blank, tab, line feed, carriage return, form feed and vertical tab.
constexpr std::string_view kWhiteSpaceBytes(" \t\n\r\f\v", 6);

// The part of text left when the bytes of chars are removed from its beginning (fromLeft) and its end
// (fromRight).
std::string_view trimmed(std::string_view text, std::string_view chars, bool fromLeft, bool fromRight);

} // namespace keltrix
