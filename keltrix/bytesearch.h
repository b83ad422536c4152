#pragma once

#include <climits>
#include <string>
#include <string_view>

namespace keltrix {

// Position of needle in hay at or after from, or npos; an empty needle is found at from (when from <= size).
std::size_t findBytes(std::string_view hay, std::string_view needle, std::size_t from);

// A position as the int results report it: -1 for none, and for one beyond the int range.
inline int asIntPosition(std::size_t position)
{
    return position == std::string_view::npos || position > static_cast<std::size_t>(INT_MAX)
               ? -1
               : static_cast<int>(position);
}

// A copy of text in lower case (ASCII letters only).
std::string asciiLowerCopy(std::string_view text);

// Replaces the non-overlapping occurrences of find, searched in searchText (text itself or a copy of the same
// length, e.g. lowered), by replacement; the inserted text is never searched. Returns the count.
unsigned long long replaceOccurrences(std::string& text, std::string_view searchText, std::string_view find,
                                      std::string_view replacement);

} // namespace keltrix
