// Emptiness, white space, case, containment and affixes.
#include "keltrix/utstringutil.h"
#include "keltrix/asciichar.h"
#include "keltrix/bytesearch.h"

namespace {

template <class Text>
bool isEmptyText(const Text& text)
{
    return text.empty();
}

// Empty text passes, as it has no character that could fail the test.
template <class Text>
bool isAllWhiteSpace(const Text& text)
{
    for (auto c : text) {
        if (!keltrix::isAsciiSpaceChar(c))
            return false;
    }
    return true;
}

// ToUpper works in place, so it is given a copy and the caller's text stays unchanged.
std::string asciiUpperCopy(const std::string& text)
{
    std::string out = text;
    UtStringUtil::ToUpper(out);
    return out;
}

} // namespace

namespace UtStringUtil {

bool IsNullOrEmpty(const std::string& text)
{
    return isEmptyText(text);
}

bool IsNullOrEmpty(const std::wstring& text)
{
    return isEmptyText(text);
}

bool IsNullOrWhiteSpace(const std::string& text)
{
    return isAllWhiteSpace(text);
}

bool IsNullOrWhiteSpace(const std::wstring& text)
{
    return isAllWhiteSpace(text);
}

void ToLower(std::string& text)
{
    for (char& c : text)
        c = keltrix::asciiLower(c);
}

void ToUpper(std::string& text)
{
    for (char& c : text)
        c = keltrix::asciiUpper(c);
}

// Only the first byte is raised and the others are lowered: "hELLO wORLD" becomes "Hello world".
void Capitalize(std::string& text)
{
    if (text.empty())
        return;
    text[0] = keltrix::asciiUpper(text[0]);
    for (std::size_t i = 1; i < text.size(); ++i)
        text[i] = keltrix::asciiLower(text[i]);
}

std::string capitalize(const std::string& text)
{
    std::string out = text;
    Capitalize(out);
    return out;
}

// An equality test, not an ordering: true means equal. The length check comes first because the
// loop indexes b up to the size of a.
bool CompareNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (keltrix::asciiUpper(a[i]) != keltrix::asciiUpper(b[i]))
            return false;
    }
    return true;
}

bool Contains(const std::string& text, const std::string& part)
{
    return keltrix::findBytes(text, part, 0) != std::string::npos;
}

// Brings copies of both texts to upper case and then searches byte for byte. An empty text or part
// gives false.
bool ContainsIgnoreCase(const std::string& text, const std::string& part)
{
    if (text.empty() || part.empty() || part.size() > text.size())
        return false;
    return keltrix::findBytes(asciiUpperCopy(text), asciiUpperCopy(part), 0) != std::string::npos;
}

// An empty prefix matches whatever the text is, unlike the empty part in ContainsIgnoreCase.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size test must come first: with a suffix longer than the text the subtraction would wrap
    // and compare would throw.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace UtStringUtil
