#pragma once

#include <string>

namespace keltrix {

enum class RegexOutcome { Match, NoMatch, Failed };

// Searches range for the ECMAScript expression pattern (case-sensitive, no other option); on a match, match
// holds the matched text. Failed: the pattern is invalid, the engine gave up, or the range is too long for the
// stack the search may take. The standard matcher recurses per character, so the search runs on a thread whose
// stack is sized for the range.
RegexOutcome searchRegex(const std::string& pattern, const std::string& range, std::string& match);

// The stack the search of a range of rangeLength bytes is given, or 0 when it would exceed the limit.
std::size_t regexStackBytes(const std::string& pattern, std::size_t rangeLength);

} // namespace keltrix
