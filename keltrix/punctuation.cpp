// The punctuation table, the punctuation and word-separator sets and their tests.
#include "keltrix/utstringutil.h"
#include "keltrix/punctuation.h"

#include <bitset>

namespace {

// Goes into both kinds of set. Order is free, since each entry only sets a bit; the underscore
// must stay out, or the separator sets would contain it too.
constexpr wchar_t kTable[] = {
    0x0021, 0x0025, 0x0028, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003C, 0x003E, 0x003F, 0x005B, 0x005D,
    0x007B, 0x007D, 0x00A2, 0x00B0, 0x00B7, 0x02C7, 0x2019, 0x201D, 0x2030, 0x2032, 0x2033, 0x2103, 0x2236,
    0x3001, 0x3002, 0x3003, 0x2248, 0x223D, 0x224C, 0x2299, 0x2312, 0x2220, 0xFF1C, 0x3009, 0x300A, 0x300B,
    0x300C, 0x300E, 0x3010, 0xFF08, 0xFF3B, 0x3014, 0xFF5C, 0xFF5B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017,
    0x301E, 0xFE5A, 0xFE5C, 0xFE5E, 0xFF01, 0xFF02, 0xFF05, 0xFF07, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B,
    0xFF1F, 0xFF3D, 0xFF5D, 0xFFE0,
};
// Change this count together with the table.
static_assert(sizeof(kTable) / sizeof(kTable[0]) == 69);

// The punctuation prefix; the separator prefix is the same without its first character, the underscore.
constexpr wchar_t kPrefix[] = {
    0x005F, 0x0020, 0x003D, 0x002B, 0x002A, 0x0026, 0x005E, 0x0009, 0x000A, 0x002D, 0x003B, 0x002C,
    0x002E, 0x0024, 0x0025, 0xFF1B, 0x3002, 0x3001, 0xFF1A, 0xFF01, 0x0023, 0x0025, 0xFFE5, 0x2014,
};
static_assert(sizeof(kPrefix) / sizeof(kPrefix[0]) == 24);

// A set of 16-bit character codes kept as one bit per code, so a test costs one lookup whatever
// the number of members.
class CharSet
{
public:
    explicit CharSet(bool withUnderscore)
    {
        // Without the underscore the loop starts at index 1, so the underscore has to remain the
        // first entry of kPrefix. A code listed twice, such as 0x0025, just sets the same bit
        // again.
        for (std::size_t i = withUnderscore ? 0 : 1; i < sizeof(kPrefix) / sizeof(kPrefix[0]); ++i)
            m_bits.set(static_cast<std::size_t>(kPrefix[i]));
        for (wchar_t c : kTable)
            m_bits.set(static_cast<std::size_t>(c));
    }

    bool contains(wchar_t c) const
    {
        // Where wchar_t is wider than 16 bits, a code above 0xFFFF fails the size check and is no
        // member; without that check test would throw.
        const auto code = static_cast<unsigned long>(c);
        return code < m_bits.size() && m_bits.test(code);
    }

    // Bytes 0x80-0xFF are never members: in UTF-8 text they are parts of characters, not characters.
    bool containsByte(char c) const
    {
        // The cast keeps a negative char from turning into a huge index. The limit 0x80 matters
        // because the table holds 0x00B0: byte 0xB0 would otherwise count as a member.
        const auto code = static_cast<unsigned char>(c);
        return code < 0x80 && m_bits.test(code);
    }

private:
    std::bitset<0x10000> m_bits;
};

// Built on the first call and not changed afterwards, so threads can share the reference without a
// lock.
const CharSet& punctuationSetWide()
{
    static const CharSet set(true);
    return set;
}

const CharSet& punctuationSetNarrow()
{
    static const CharSet set(true);
    return set;
}

const CharSet& separatorSetWide()
{
    static const CharSet set(false);
    return set;
}

const CharSet& separatorSetNarrow()
{
    static const CharSet set(false);
    return set;
}

const CharSet& searchSeparatorSet()
{
    static const CharSet set(false);
    return set;
}

// Stops at the first character that fails. Empty text fails too, so for IsInterpunction "?!"
// passes but "a!" and "" do not.
template <class Text, class Test>
bool allPass(const Text& text, Test test)
{
    if (text.empty())
        return false;
    for (auto c : text) {
        if (!test(c))
            return false;
    }
    return true;
}

} // namespace

namespace UtStringUtil {

bool IsInterpunction(wchar_t c)
{
    return punctuationSetWide().contains(c);
}

bool IsInterpunction(char c)
{
    return punctuationSetNarrow().containsByte(c);
}

bool IsInterpunction(const std::wstring& text)
{
    return allPass(text, [](wchar_t c) { return IsInterpunction(c); });
}

bool IsInterpunction(const std::string& text)
{
    return allPass(text, [](char c) { return IsInterpunction(c); });
}

// Differs from IsInterpunction in one character: '_' is not a member here.
bool IsInterpunctionExcept_(wchar_t c)
{
    return separatorSetWide().contains(c);
}

bool IsInterpunctionExcept_(char c)
{
    return separatorSetNarrow().containsByte(c);
}

bool IsInterpunctionExcept_(const std::wstring& text)
{
    return allPass(text, [](wchar_t c) { return IsInterpunctionExcept_(c); });
}

bool IsInterpunctionExcept_(const std::string& text)
{
    return allPass(text, [](char c) { return IsInterpunctionExcept_(c); });
}

} // namespace UtStringUtil

namespace keltrix {

bool isWordSeparatorByte(char c)
{
    return searchSeparatorSet().containsByte(c);
}

} // namespace keltrix
