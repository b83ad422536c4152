// Comment removal, line wrapping and the text hash.
#include "keltrix/utstringutil.h"
#include "keltrix/bytesearch.h"

namespace UtStringUtil {

bool FilterComment(std::string& text, const std::string& marker)
{
    // Built into a new text: each comment runs from the marker to the next line feed, which stays; the next
    // search starts after that line feed.
    std::string out;
    std::size_t copied = 0;
    std::size_t from = 0;
    bool removed = false;
    for (;;) {
        const std::size_t hit = keltrix::findBytes(text, marker, from);
        if (hit == std::string::npos)
            break;
        if (!removed)
            out.reserve(text.size());
        removed = true;
        out.append(text, copied, hit - copied);
        const std::size_t lineEnd = text.find('\n', hit);
        if (lineEnd == std::string::npos) {
            copied = text.size();
            break;
        }
        copied = lineEnd;
        from = lineEnd + 1;
    }
    if (removed) {
        out.append(text, copied, std::string::npos);
        text.swap(out);
    }
    return true;
}

bool FilterKvscriptComment(std::string& text)
{
    FilterComment(text, "//");
    FilterComment(text, "#");
    return true;
}

void AddNewLines(std::string& text, unsigned width)
{
    unsigned long long limit = width;
    std::size_t lastBlank = 0;  // 0: none known
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (lastBlank != 0 && i > limit) {
            text[lastBlank] = '\n';
            limit = static_cast<unsigned long long>(lastBlank) + width + 1;
            lastBlank = 0;
        }
        if (text[i] == ' ' || text[i] == '\t') {
            lastBlank = i;
        } else if (text[i] == '\n') {
            lastBlank = 0;
            limit = static_cast<unsigned long long>(i) + width + 1;
        }
    }
}

unsigned long long HashFun(const std::string& text)
{
    unsigned long long hash = 0;
    for (const char c : text) {
        const auto value = static_cast<long long>(static_cast<signed char>(c));
        hash = hash * 5u + static_cast<unsigned long long>(value);
    }
    return hash;
}

} // namespace UtStringUtil
