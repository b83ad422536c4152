#pragma once

#include "win32emu/types.h"

#include <string>
#include <string_view>
#include <vector>

// Qt's INI settings dialect, so that programs without Qt read and write the settings file of the
// main program as QSettings does. Keys are QSettings keys ("group/name"): the first component is the
// file's section, the rest the key within it.

namespace win32emu {

// One key or section name as QSettings writes it: '/' as '\', other bytes outside
// [A-Za-z0-9_.-] as %XX, characters above U+00FF as %UXXXX.
std::string iniEscapeKey(std::u16string_view key);
WString iniUnescapeKey(std::string_view bytes);
// A string value as QSettings writes it (a leading '@' doubled, escapes, quotes where needed).
std::string iniEscapeString(std::u16string_view value);

struct IniValue {
    enum class Kind { String, StringList, Other };
    Kind kind = Kind::String;
    WString text;               // String, or the raw text of Other
    std::vector<WString> list;  // StringList
};
// The text after '=' as QSettings reads it: bytes outside escapes are Latin-1, an unquoted ','
// makes a list, "@ByteArray(...)" and the like are values of another type.
IniValue iniParseValue(std::string_view raw);

// A settings file held as its bytes. Changes touch only the lines of the key concerned, so
// comments, order and every other group and key stay as they were.
class IniDocument {
public:
    explicit IniDocument(std::string bytes = std::string());

    // The value of a key; the last of several lines with the same key wins, as in QSettings.
    bool value(const WString& key, IniValue* out) const;
    void setString(const WString& key, const WString& text);
    // Removes every line of the key; false when there was none.
    bool remove(const WString& key);
    // Whether a key lies within the group or below it (every key lies in the empty group).
    bool hasGroup(const WString& group) const;
    // Removes every line of every key within the group or below it; false when there was none.
    bool removeGroup(const WString& group);
    const std::string& bytes() const { return m_bytes; }

private:
    enum class LineKind { Section, Entry };
    struct Line {
        LineKind kind;
        size_t start;       // first byte of the logical line
        size_t end;         // end of its content (before the line end or a comment)
        size_t equals;      // Entry: position of '='
        WString section;    // Section: its name; Entry: the section it belongs to
        WString key;        // Entry: the full key
    };

    void parse();
    template <typename Match>
    bool removeEntries(Match match);
    size_t lineBreakAfter(size_t pos) const;

    std::string m_bytes;
    std::vector<Line> m_lines;
};

} // namespace win32emu
