#include "keltrix/regexsearch.h"
#include "keltrix/asciichar.h"
#include "keltrix/sys/bigstack.h"

#include <exception>
#include <regex>

namespace keltrix {

namespace {

// Measured: the matcher takes up to about 160 bytes of stack per automaton state passed per character; the
// automaton has about one state per pattern character, times the bounds of counted repetitions.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kBytesPerState = 1024;
#else
constexpr std::size_t kBytesPerState = 256;
#endif
constexpr std::size_t kMinStack = std::size_t(1) << 20;
constexpr std::size_t kMaxStack = std::size_t(1) << 30;

// An upper estimate of the states passed per character: the pattern length, times one plus the bounds of its
// counted repetitions ({n}, {n,}, {n,m}).
std::size_t statesPerCharacter(const std::string& pattern)
{
    std::size_t bounds = 0;
    std::size_t number = 0;
    bool inBraces = false;
    for (const char c : pattern) {
        if (c == '{') {
            inBraces = true;
            number = 0;
        } else if (inBraces && isAsciiDigit(static_cast<unsigned char>(c))) {
            number = number > kMaxStack ? number : number * 10 + static_cast<std::size_t>(c - '0');
        } else if (inBraces) {
            bounds += number;
            number = 0;
            inBraces = c == ',';
        }
        if (bounds > kMaxStack)
            return kMaxStack;
    }
    return (pattern.size() + 4) * (1 + bounds);
}

struct Search
{
    const std::string* pattern;
    const std::string* range;
    std::string* match;
    RegexOutcome outcome;
    std::exception_ptr error;
};

void runSearch(void* p)
{
    Search* search = static_cast<Search*>(p);
    try {
        const std::regex expression(*search->pattern, std::regex::ECMAScript);
        std::smatch found;
        if (std::regex_search(*search->range, found, expression)) {
            *search->match = found.str(0);
            search->outcome = RegexOutcome::Match;
        } else {
            search->outcome = RegexOutcome::NoMatch;
        }
    } catch (const std::regex_error&) {
        search->outcome = RegexOutcome::Failed;
    } catch (...) {
        search->error = std::current_exception();
    }
}

} // namespace

std::size_t regexStackBytes(const std::string& pattern, std::size_t rangeLength)
{
    const std::size_t states = statesPerCharacter(pattern);
    const std::size_t perCharacter = states * kBytesPerState;
    if (states >= kMaxStack || perCharacter / kBytesPerState != states)
        return 0;
    const std::size_t characters = rangeLength + 1;
    if (characters > kMaxStack / perCharacter)
        return 0;
    const std::size_t bytes = characters * perCharacter;
    return bytes < kMinStack ? kMinStack : bytes;
}

RegexOutcome searchRegex(const std::string& pattern, const std::string& range, std::string& match)
{
    const std::size_t stack = regexStackBytes(pattern, range.size());
    if (stack == 0)
        return RegexOutcome::Failed;
    Search search{&pattern, &range, &match, RegexOutcome::Failed, nullptr};
    if (!sys::runOnStack(stack, runSearch, &search))
        return RegexOutcome::Failed;
    if (search.error)
        std::rethrow_exception(search.error);
    return search.outcome;
}

} // namespace keltrix
