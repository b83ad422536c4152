// Counting, whole-word search, trimming and replacing in place.
#include "keltrix/utstringutil.h"
#include "keltrix/bytesearch.h"
#include "keltrix/trimtext.h"
#include "keltrix/wholeword.h"

namespace {

// Underscores and bytes from 0x80 up are not separators, so they count as parts of a word.
bool isSeparatorForFullWords(char c)
{
    return UtStringUtil::IsInterpunctionExcept_(c);
}

void trimInPlace(std::string& text, std::string_view chars)
{
    const std::string_view kept = keltrix::trimmed(text, chars, true, true);
    // kept is a view into text, so the pointer difference is its offset; an empty view is given
    // offset 0 without using its pointer. Trimming spaces from "  ab " gives begin 2 and size 2.
    const std::size_t begin = kept.empty() ? 0 : static_cast<std::size_t>(kept.data() - text.data());
    // substr builds a new string before text is overwritten, so the kept characters are copied in
    // time.
    text = text.substr(begin, kept.size());
}

} // namespace

namespace UtStringUtil {

unsigned long long CountToken(const std::string& text, const std::string& token)
{
    // An empty token has no length to move from forward, so the loop could not advance.
    if (token.empty())
        return 0;
    unsigned long long count = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t hit = keltrix::findBytes(text, token, from);
        if (hit == std::string::npos)
            return count;
        ++count;
        // Skipping the whole hit counts without overlap: "aa" occurs twice in "aaaa".
        from = hit + token.size();
    }
}

int FindFullWords(const std::string& text, const std::string& word)
{
    return keltrix::asIntPosition(keltrix::findWholeWord(text, word, isSeparatorForFullWords));
}

void Trim(std::string& text, const std::string& chars)
{
    trimInPlace(text, chars);
}

void TrimWhiteSpace(std::string& text)
{
    trimInPlace(text, keltrix::kWhiteSpaceBytes);
}

void ReplaceAll(std::string& text, const std::string& find, const std::string& replacement)
{
    if (find.size() > text.size())
        return;
    keltrix::replaceOccurrences(text, text, find, replacement);
}

unsigned long long ReplaceAllIgnoreCase(std::string& text, const std::string& find, const std::string& replacement)
{
    if (find.empty() || find.size() > text.size())
        return 0;
    // Hits are looked up in the lowered copy but replaced in text, so both must have the same
    // length and positions.
    const std::string lowered = keltrix::asciiLowerCopy(text);
    return keltrix::replaceOccurrences(text, lowered, keltrix::asciiLowerCopy(find), replacement);
}

} // namespace UtStringUtil
