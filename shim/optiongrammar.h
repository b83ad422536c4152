#pragma once

#include "win32emu/types.h"

#include <optional>
#include <vector>

// The option grammar of the Tortoise viewers' command lines: a switch ('/', '-' or "--") at the start
// or after a blank or tab, a key, ':' and a value (quoted or up to the next blank or tab).

namespace vexalo {

using win32emu::WString;

struct OptionMatch {
    size_t switchPos = 0;  // the switch (the first '-' of "--")
    size_t valueStart = 0; // right after the colon
    WString key;
};

struct OptionValue {
    size_t end = 0;
    bool quoted = false;
};

// Searches lower-cased arguments for the lower-case key from start on.
std::optional<OptionMatch> FindOption(const WString& lowerArgs, const WString& key, size_t start);
OptionValue ScanOptionValue(const WString& args, size_t valueStart);
// The value of the option with this key, unquoted and trimmed; empty when it is absent.
WString GetOptionValue(const WString& args, const WString& key);
// Blank- and tab-separated tokens; a double quote toggles quoting and is dropped.
std::vector<WString> SplitArguments(const WString& args);
// "" for empty text; text with a blank, tab or double quote wrapped in double quotes.
WString QuoteArgument(const WString& text);
// Whether a token of the positional fall-backs is a switch rather than a path: on this system a
// token starting with '-', or '/' followed by letters and ':' (an absolute path is no switch).
bool IsSwitchToken(const WString& token);

// The value text between valueStart and the scanned end, without the quotes of a quoted value.
WString RawOptionValue(const WString& args, size_t valueStart, const OptionValue& scan);

} // namespace vexalo
