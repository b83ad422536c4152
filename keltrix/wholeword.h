#pragma once

#include <string_view>

namespace keltrix {

// First occurrence of word in hay that begins at the start or after a separator byte and ends at the end or
// before one; npos when none. An empty hay holds the empty word at 0; an empty word is not looked for in a
// non-empty hay (npos).
std::size_t findWholeWord(std::string_view hay, std::string_view word, bool (*isSeparator)(char));

} // namespace keltrix
