/*
 * Looks for a word by plain byte search and accepts a hit only when the bytes on both sides pass
 * the caller's separator test or are missing.
 */
#include "keltrix/wholeword.h"
#include "keltrix/bytesearch.h"

namespace keltrix {

std::size_t findWholeWord(std::string_view hay, std::string_view word, bool (*isSeparator)(char))
{
    if (hay.empty())
        return word.empty() ? 0 : std::string_view::npos;
    // Settled before the loop, where a zero-length hit would never move from forward.
    if (word.empty())
        return std::string_view::npos;
    std::size_t from = 0;
    for (;;) {
        const std::size_t q = findBytes(hay, word, from);
        if (q == std::string_view::npos)
            return q;
        const std::size_t end = q + word.size();
        const bool startsWord = q == 0 || isSeparator(hay[q - 1]);
        const bool endsWord = end == hay.size() || isSeparator(hay[end]);
        if (startsWord && endsWord)
            return q;
        from = end;
    }
}

} // namespace keltrix
