// The lower-case search API: equality, configurable search, marks, positions, copies and trimming.
#include "keltrix/utstringutil.h"
#include "keltrix/asciichar.h"
#include "keltrix/bytesearch.h"
#include "keltrix/pieces.h"
#include "keltrix/punctuation.h"
#include "keltrix/regexsearch.h"
#include "keltrix/trimtext.h"
#include "keltrix/wholeword.h"

#include <cstring>

namespace {

// Only the one-argument trim uses this set. The one-argument trim_left and trim_right use
// keltrix::kWhiteSpaceBytes, so a change here leaves them as they are.
constexpr std::string_view kTrimBytes(" \t\r\n", 4);

// The searched range of find_substr: [start, start + count) when start lies inside the text, else all of it.
std::string searchRange(const std::string& text, int start, int count)
{
    // Both sides are widened first, so from + wanted cannot overflow int even when count is the
    // largest int.
    const long long size = static_cast<long long>(text.size());
    const long long from = start;
    // A start that is zero, negative, or at or past the end takes the whole text, and count is
    // then ignored.
    if (from > 0 && from < size) {
        const long long wanted = count;
        // A negative count means up to the end. For "abcdef" with start 2, count 3 gives 5 < 6 and
        // so "cde", while count 4 reaches the end and falls through to the tail "cdef".
        if (wanted >= 0 && from + wanted < size)
            return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(wanted));
        return text.substr(static_cast<std::size_t>(from));
    }
    return text;
}

std::size_t wholeWordIn(const std::string& range, const std::string& word)
{
    return keltrix::findWholeWord(range, word, keltrix::isWordSeparatorByte);
}

// Shared by the four mark functions, which differ only in the search direction and the side kept;
// the mark itself is in neither part. For "a=b=c" and '=', the first mark gives "a" and "b=c", the
// last one "a=b" and "c". Without a mark both sides are the whole text.
std::string markPart(const std::string& text, std::size_t mark, bool left)
{
    if (mark == std::string::npos)
        return text;
    // A mark in the last place makes mark + 1 equal to the size, which substr accepts and answers
    // with an empty string.
    return left ? text.substr(0, mark) : text.substr(mark + 1);
}

} // namespace

namespace UtStringUtil {

// Two null pointers are equal and a null never equals a string, not even an empty one. The check
// must come first because strcmp may not be given a null.
bool equal(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

// Compares as C strings: what follows an embedded NUL is not looked at, so strings that differ
// only there count as equal.
bool equal_ignore(const std::string& a, const std::string& b)
{
    const char* p = a.c_str();
    const char* q = b.c_str();
    for (;; ++p, ++q) {
        // The difference is tested before the end. A shorter string stops here, its NUL against
        // the other's next byte, so neither pointer runs past its terminator.
        if (keltrix::asciiLower(*p) != keltrix::asciiLower(*q))
            return false;
        if (*p == '\0')
            return true;
    }
}

// The position returned counts from the start of the searched range, not of the text: "abcabc"
// with start 3 and pattern "c" searches "abc" and gives 2. No match gives -1.
int find_substr(const std::string& text, const std::string& pattern, bool matchCase, bool useRegex, bool wholeWord,
                int start, int count)
{
    std::string range = searchRange(text, start, count);
    std::string word = pattern;
    if (!matchCase) {
        range = keltrix::asciiLowerCopy(range);
        word = keltrix::asciiLowerCopy(word);
    }
    if (useRegex) {
        std::string match;
        // The search hands back the matched text instead of a position, so that text is looked up
        // in the range again below and its first occurrence there is reported.
        if (keltrix::searchRegex(pattern, range, match) != keltrix::RegexOutcome::Match)
            return -1;
        if (wholeWord)
            return keltrix::asIntPosition(wholeWordIn(range, match));
        return keltrix::asIntPosition(keltrix::findBytes(range, match, 0));
    }
    if (wholeWord)
        return keltrix::asIntPosition(wholeWordIn(range, word));
    if (range.size() < word.size())
        return -1;
    return keltrix::asIntPosition(keltrix::findBytes(range, word, 0));
}

// An empty pattern is found at 0, even in an empty text. The result is unsigned, so "not found" is
// all bits set here, not the -1 of find_substr.
unsigned long long find_substr_no_case(const std::string& text, const std::string& pattern)
{
    if (pattern.empty())
        return 0;
    const std::size_t hit = keltrix::findBytes(keltrix::asciiLowerCopy(text), keltrix::asciiLowerCopy(pattern), 0);
    return hit == std::string::npos ? ~0ull : hit;
}

std::string get_mark_left(const std::string& text, char mark)
{
    return markPart(text, text.find(mark), true);
}

std::string get_mark_right(const std::string& text, char mark)
{
    return markPart(text, text.find(mark), false);
}

std::string get_reverse_mark_left(const std::string& text, char mark)
{
    return markPart(text, text.rfind(mark), true);
}

std::string get_reverse_mark_right(const std::string& text, char mark)
{
    return markPart(text, text.rfind(mark), false);
}

int index_of_str(const std::string& text, char c)
{
    return keltrix::asIntPosition(text.find(c));
}

int reverse_index_of_str(const std::string& text, char c)
{
    return keltrix::asIntPosition(text.rfind(c));
}

// ReplaceAll edits in place, so it is given a copy and the caller's text stays as it was.
std::string replace(const std::string& text, const std::string& find, const std::string& replacement)
{
    std::string out = text;
    ReplaceAll(out, find, replacement);
    return out;
}

std::string replace_no_case(const std::string& text, const std::string& find, const std::string& replacement)
{
    std::string out = text;
    ReplaceAllIgnoreCase(out, find, replacement);
    return out;
}

// Pieces are appended to what out already holds; a caller wanting only the new ones clears it
// first, as Parse does for itself.
void splitStringUseFullDelimiter(const std::string& text, const std::string& delimiter,
                                 std::vector<std::string>& out, bool keepEmpty)
{
    keltrix::forEachPiece(text, delimiter, [&out, keepEmpty](unsigned, std::string piece) {
        if (keepEmpty || !piece.empty())
            out.push_back(std::move(piece));
    });
}

std::string str_left(const std::string& text, unsigned count)
{
    return text.substr(0, count);
}

std::string str_right(const std::string& text, unsigned count)
{
    // The comparison also guards the subtraction: with "abc" and 5, size minus count would wrap
    // round to a huge offset and substr would throw.
    return count >= text.size() ? text : text.substr(text.size() - count);
}

std::string trim(const std::string& text, const std::string& chars)
{
    // The two flags select the start and the end of the text, in that order; the one-sided
    // variants below switch one of them off.
    return std::string(keltrix::trimmed(text, chars, true, true));
}

std::string trim(const std::string& text)
{
    return std::string(keltrix::trimmed(text, kTrimBytes, true, true));
}

std::string trim_left(const std::string& text, const std::string& chars)
{
    return std::string(keltrix::trimmed(text, chars, true, false));
}

std::string trim_right(const std::string& text, const std::string& chars)
{
    return std::string(keltrix::trimmed(text, chars, false, true));
}

std::string trim_left(const std::string& text)
{
    return std::string(keltrix::trimmed(text, keltrix::kWhiteSpaceBytes, true, false));
}

std::string trim_right(const std::string& text)
{
    return std::string(keltrix::trimmed(text, keltrix::kWhiteSpaceBytes, false, true));
}

// Takes at most one quote from each end, each on its own, so an unpaired quote goes too and
// doubled ones lose a single layer. The caller's string is changed and returned.
std::string& trim_quotation(std::string& text)
{
    if (!text.empty() && text.front() == '"')
        text.erase(0, 1);
    // Emptiness is tested again because a text of one lone quote is already empty after the first
    // step.
    if (!text.empty() && text.back() == '"')
        text.pop_back();
    return text;
}

} // namespace UtStringUtil
