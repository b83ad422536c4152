#include "keltrix/bytesearch.h"
#include "keltrix/asciichar.h"

#include <cstring>

namespace keltrix {

std::size_t findBytes(std::string_view hay, std::string_view needle, std::size_t from)
{
    if (from > hay.size() || needle.size() > hay.size() - from)
        return std::string_view::npos;
    if (needle.empty())
        return from;
#if defined(__GLIBC__)
    const void* hit = ::memmem(hay.data() + from, hay.size() - from, needle.data(), needle.size());
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data()) : std::string_view::npos;
#else
    return hay.find(needle, from);
#endif
}

std::string asciiLowerCopy(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = asciiLower(c);
    return out;
}

unsigned long long replaceOccurrences(std::string& text, std::string_view searchText, std::string_view find,
                                      std::string_view replacement)
{
    if (find.empty())
        return 0;
    std::size_t hit = findBytes(searchText, find, 0);
    if (hit == std::string_view::npos)
        return 0;
    std::string out;
    out.reserve(text.size());
    unsigned long long count = 0;
    std::size_t copied = 0;
    while (hit != std::string_view::npos) {
        out.append(text, copied, hit - copied);
        out.append(replacement);
        copied = hit + find.size();
        ++count;
        hit = findBytes(searchText, find, copied);
    }
    out.append(text, copied, std::string::npos);
    text.swap(out);
    return count;
}

} // namespace keltrix
