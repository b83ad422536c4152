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
    // Short needles: the first byte by memchr, then a compare (fastest on real text, at most 16 compares per
    // byte). Long needles: glibc's two-way search, linear in every case.
#if defined(__GLIBC__)
    if (needle.size() > 16) {
        const void* hit = ::memmem(hay.data() + from, hay.size() - from, needle.data(), needle.size());
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data()) : std::string_view::npos;
    }
#endif
    return hay.find(needle, from);
}

std::string asciiLowerCopy(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = asciiLower(c);
    return out;
}

namespace {

unsigned long long countByte(std::string_view text, char c)
{
    unsigned long long count = 0;
    for (const char b : text)
        count += b == c ? 1 : 0;
    return count;
}

// One byte found in many places, replaced by a longer text: a byte loop beats a search call per occurrence.
unsigned long long replaceDenseByte(std::string& text, std::string_view searchText, char find,
                                    std::string_view replacement, unsigned long long count)
{
    std::string out(text.size() + count * (replacement.size() - 1), '\0');
    char* to = &out[0];
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (searchText[i] == find) {
            for (const char r : replacement)
                *to++ = r;
        } else {
            *to++ = text[i];
        }
    }
    text.swap(out);
    return count;
}

} // namespace

unsigned long long replaceOccurrences(std::string& text, std::string_view searchText, std::string_view find,
                                      std::string_view replacement)
{
    if (find.empty())
        return 0;
    unsigned long long count = 0;
    const std::size_t size = text.size();
    if (replacement.size() <= find.size()) {
        // The result is never longer: compacted in place. Writing stays behind the search, which only looks
        // at bytes from the end of the last occurrence on.
        char* data = &text[0];
        std::size_t written = 0;
        std::size_t copied = 0;
        for (std::size_t hit = findBytes(searchText, find, 0); hit != std::string_view::npos;
             hit = findBytes(searchText, find, copied)) {
            if (written != copied)
                std::memmove(data + written, data + copied, hit - copied);
            written += hit - copied;
            if (!replacement.empty())
                std::memcpy(data + written, replacement.data(), replacement.size());
            written += replacement.size();
            copied = hit + find.size();
            ++count;
        }
        if (count > 0) {
            if (written != copied)
                std::memmove(data + written, data + copied, size - copied);
            text.resize(written + (size - copied));
        }
        return count;
    }
    // Counted first, so the longer result is allocated once at its size.
    if (find.size() == 1) {
        count = countByte(searchText, find[0]);
        if (count * 16 > size)
            return replaceDenseByte(text, searchText, find[0], replacement, count);
    } else {
        for (std::size_t hit = findBytes(searchText, find, 0); hit != std::string_view::npos;
             hit = findBytes(searchText, find, hit + find.size()))
            ++count;
    }
    if (count == 0)
        return 0;
    std::string out(size + count * (replacement.size() - find.size()), '\0');
    char* to = &out[0];
    const char* from = text.data();
    std::size_t copied = 0;
    for (std::size_t hit = findBytes(searchText, find, 0); hit != std::string_view::npos;
         hit = findBytes(searchText, find, copied)) {
        std::memcpy(to, from + copied, hit - copied);
        to += hit - copied;
        std::memcpy(to, replacement.data(), replacement.size());
        to += replacement.size();
        copied = hit + find.size();
    }
    std::memcpy(to, from + copied, size - copied);
    text.swap(out);
    return count;
}

} // namespace keltrix
