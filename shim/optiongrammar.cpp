/*
 * Reads command lines in two ways: GetOptionValue looks up one keyed switch, while SplitArguments
 * breaks the whole text into tokens that IsSwitchToken can classify. The lookup searches a
 * lower-cased copy but cuts the value from the original text, so keys match in any case and values
 * keep theirs. This relies on lower-casing leaving every offset unchanged.
 */
#include "shim/optiongrammar.h"

#include "shim/pathtext.h"
#include "win32emu/utf.h"

namespace vexalo {
namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

std::optional<OptionMatch> FindOption(const WString& lowerArgs, const WString& key, size_t start)
{
    const WString needle = key + u':';
    size_t from = start;
    for (;;) {
        const size_t hit = lowerArgs.find(needle, from);
        if (hit == WString::npos)
            return std::nullopt;
        // A hit at the very start has no switch character before it, and reading hit - 1 would run
        // out of range.
        if (hit == 0) {
            from = 1;
            continue;
        }
        const char16_t before = lowerArgs[hit - 1];
        if (before != u'/' && before != u'-') {
            from = hit + 1;
            continue;
        }
        size_t switchPos = hit - 1;
        // Steps back over the first dash of "--", so that the blank test below looks at what
        // stands before the whole switch.
        if (before == u'-' && switchPos > 0 && lowerArgs[switchPos - 1] == u'-')
            --switchPos;
        // Demanding the start or a blank keeps path parts out: in "/tmp/base:x" the slash before
        // "base:" follows a 'p'. In " /base:x" the match has switchPos 1 and valueStart 7.
        if (switchPos == 0 || isBlank(lowerArgs[switchPos - 1]))
            return OptionMatch{switchPos, hit + needle.size(), key};
        from = hit + 1;
    }
}

OptionValue ScanOptionValue(const WString& args, size_t valueStart)
{
    if (valueStart >= args.size())
        return {valueStart, false};
    if (args[valueStart] == u'"') {
        const size_t close = args.find(u'"', valueStart + 1);
        // The end lies after the closing quote, or at the end of the text when the quote is never
        // closed.
        return {close == WString::npos ? args.size() : close + 1, true};
    }
    size_t end = valueStart;
    while (end < args.size() && !isBlank(args[end]))
        ++end;
    return {end, false};
}

WString RawOptionValue(const WString& args, size_t valueStart, const OptionValue& scan)
{
    WString text = args.substr(valueStart, scan.end - valueStart);
    if (scan.quoted) {
        text.erase(0, 1);
        // The closing quote may be missing, and a lone opening quote leaves nothing, so both are
        // checked before the last character is dropped.
        if (!text.empty() && text.back() == u'"')
            text.pop_back();
    }
    return text;
}

WString GetOptionValue(const WString& args, const WString& key)
{
    const auto match = FindOption(win32emu::asciiLower(args), win32emu::asciiLower(key), 0);
    if (!match)
        return WString();
    const OptionValue scan = ScanOptionValue(args, match->valueStart);
    return UnquotePathText(RawOptionValue(args, match->valueStart, scan));
}

std::vector<WString> SplitArguments(const WString& args)
{
    std::vector<WString> tokens;
    size_t i = 0;
    while (i < args.size()) {
        while (i < args.size() && isBlank(args[i]))
            ++i;
        if (i >= args.size())
            break;
        WString token;
        bool quoted = false;
        for (; i < args.size(); ++i) {
            const char16_t c = args[i];
            // Quotes toggle in mid-token too, so /base:"a b" becomes the single token /base:a b.
            if (c == u'"')
                quoted = !quoted;
            else if (!quoted && isBlank(c))
                break;
            else
                token += c;
        }
        // A pair of quotes with nothing between them leaves an empty token, which is not added.
        if (!token.empty())
            tokens.push_back(token);
    }
    return tokens;
}

WString QuoteArgument(const WString& text)
{
    if (text.empty())
        return u"\"\"";
    if (text.find_first_of(u" \t\"") != WString::npos)
        return u'"' + text + u'"';
    return text;
}

bool IsSwitchToken(const WString& token)
{
    if (token.empty())
        return false;
    if (token[0] == u'-')
        return true;
    if (token[0] != u'/')
        return false;
    size_t i = 1;
    while (i < token.size() && isAsciiLetter(token[i]))
        ++i;
    // "/base:x" is a switch, but "/home/a" stops at its second slash and stays a path; "/:" has no
    // key and is no switch either.
    return i > 1 && i < token.size() && token[i] == u':';
}

} // namespace vexalo
