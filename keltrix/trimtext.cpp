/*
 * Narrows a view from either end without copying, so the result is valid only as long as the bytes
 * behind text.
 */
#include "keltrix/trimtext.h"

namespace keltrix {

std::string_view trimmed(std::string_view text, std::string_view chars, bool fromLeft, bool fromRight)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    if (fromLeft) {
        begin = text.find_first_not_of(chars);
        if (begin == std::string_view::npos)
            return std::string_view();
    }
    if (fromRight) {
        const std::size_t last = text.find_last_not_of(chars);
        if (last == std::string_view::npos)
            return std::string_view();
        end = last + 1;
    }
    // If the left scan found a byte to keep, the right scan stops at or after it, so end is never
    // below begin.
    return text.substr(begin, end - begin);
}

} // namespace keltrix
