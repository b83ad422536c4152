/*
 * Reads and edits INI text in the QSettings format without Qt, leaving comments and unrelated
 * lines in place. IniDocument holds the raw bytes and an index of headers and entries with offsets
 * into them. parse builds the index and value decodes an entry when asked; setString and the
 * removals change the bytes and then parse again, because an edit makes stored offsets stale. Keys
 * pass through iniEscapeKey and iniUnescapeKey, values through iniEscapeString and iniParseValue.
 * A full key is the section, a slash and the name, or just the name for keys without a group.
 */
#include "win32emu/inicodec.h"

#include <algorithm>

namespace win32emu {
namespace {

const char upperHex[] = "0123456789ABCDEF";
const char lowerHex[] = "0123456789abcdef";

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The digits arise lowest first and are written out in reverse. The do loop gives 0 its one digit,
// and 8 places hold any 32-bit value.
void appendLowerHex(std::string& out, unsigned value)
{
    char digits[8];
    int n = 0;
    do {
        digits[n++] = lowerHex[value % 16];
        value /= 16;
    } while (value != 0);
    while (n > 0)
        out += digits[--n];
}

bool asciiEqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The limit shields the start of the text: blanks before it came from an escape and belong to the
// value.
void chopTrailingBlanks(WString& text, size_t limit)
{
    while (text.size() > limit && (text.back() == u' ' || text.back() == u'\t'))
        text.pop_back();
}

bool startsWith(const WString& text, std::u16string_view prefix)
{
    return text.size() >= prefix.size() && std::u16string_view(text).substr(0, prefix.size()) == prefix;
}

// Splits a full key into the section name and the key within it ("General" holds keys without a group).
void splitKey(const WString& key, WString* section, WString* name)
{
    // The first slash alone separates: a/b/c is the key b/c in section a.
    const size_t slash = key.find(u'/');
    if (slash == WString::npos) {
        section->clear();
        *name = key;
    } else {
        *section = key.substr(0, slash);
        *name = key.substr(slash + 1);
    }
}

std::string sectionHeader(const WString& section)
{
    const std::string escaped = iniEscapeKey(section);
    if (escaped.empty())
        return "[General]";
    // [General] is the header for keys without a group, so a real group of that name needs the
    // percent sign to be told apart when read back.
    if (asciiEqualIgnoringCase(escaped, "general"))
        return "[%General]";
    return "[" + escaped + "]";
}

} // namespace

// The slash turns into a backslash, U+00E9 into %E9 and U+20AC into %U20AC. A character beyond the
// 16-bit range takes two %U escapes, one for each surrogate.
std::string iniEscapeKey(std::u16string_view key)
{
    std::string out;
    for (char16_t c : key) {
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
                   || c == u'-' || c == u'.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += upperHex[c >> 4];
            out += upperHex[c & 0xF];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += upperHex[(c >> shift) & 0xF];
        }
    }
    return out;
}

WString iniUnescapeKey(std::string_view bytes)
{
    WString out;
    size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (c != '%' || i + 1 == bytes.size()) {
            // A plain byte becomes one UTF-16 unit of the same value, that is, it is read as
            // Latin-1.
            out += static_cast<char16_t>(static_cast<unsigned char>(c));
            ++i;
            continue;
        }
        size_t first = i + 1;
        size_t digits = 2;
        if (bytes[first] == 'U') {
            ++first;
            digits = 4;
        }
        unsigned value = 0;
        // The length is tested before any digit is read, so a cut escape at the end cannot run
        // past the bytes.
        bool ok = first + digits <= bytes.size();
        for (size_t k = 0; ok && k < digits; ++k) {
            const int d = hexValue(bytes[first + k]);
            ok = d >= 0;
            value = value * 16 + static_cast<unsigned>(std::max(d, 0));
        }
        // A malformed escape stays as text: the percent sign is copied and reading resumes right
        // after it, so %4 and %zz come out unchanged.
        if (!ok) {
            out += u'%';
            ++i;
            continue;
        }
        out += static_cast<char16_t>(value);
        i = first + digits;
    }
    return out;
}

std::string iniEscapeString(std::u16string_view value)
{
    WString text(value);
    // A single @ at the start introduces a typed value, so a literal one is doubled; iniParseValue
    // takes the extra one off again.
    if (!text.empty() && text.front() == u'@')
        text.insert(text.begin(), u'@');

    std::string out;
    bool needsQuotes = false;
    bool escapeHexDigit = false; // after a \x escape a following hex digit would join it
    for (char16_t c : text) {
        if (c == u';' || c == u',' || c == u'=')
            needsQuotes = true;
        // U+00E9 followed by "a" is written \xe9\x61, since \xe9a would read back as U+0E9A. The
        // flag stays set here, because the digit just escaped is open to the same confusion with
        // the next one.
        if (escapeHexDigit && c < 0x80 && hexValue(static_cast<char>(c)) >= 0) {
            out += "\\x";
            appendLowerHex(out, c);
            continue;
        }
        escapeHexDigit = false;
        switch (c) {
        case u'\0':
            out += "\\0";
            // The reader takes \0 as the start of an octal number, so a digit behind it has to be
            // escaped too.
            escapeHexDigit = true;
            break;
        case u'\a': out += "\\a"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\v': out += "\\v"; break;
        case u'"':
        case u'\\':
            out += '\\';
            out += static_cast<char>(c);
            break;
        default:
            // What is not printable ASCII is escaped, which keeps the written value independent of
            // any text encoding.
            if (c <= 0x1F || c >= 0x7F) {
                out += "\\x";
                appendLowerHex(out, c);
                escapeHexDigit = true;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    // Quotes keep a semicolon from starting a comment, a comma from splitting a list, and outer
    // spaces from being trimmed. Tabs need no test here, as they were written as \t.
    if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' ')))
        out = '"' + out + '"';
    return out;
}

// Goes through the raw text once and collects the decoded characters in current. A comma outside
// quotes closes an item and makes the value a list: a, "b,c" gives the items a and b,c. The @
// markers are interpreted last, on the decoded text.
IniValue iniParseValue(std::string_view raw)
{
    IniValue value;
    WString current;
    bool isList = false;
    bool inQuotes = false;
    bool currentQuoted = false;
    // Length of current that trimming must not go below. For a\t followed by a space, the escaped
    // tab stays and the space is dropped.
    size_t chopLimit = 0;
    size_t i = 0;
    const size_t n = raw.size();

    // Skips blanks in the input without storing them, and protects what has been collected so far
    // from trimming.
    auto skipBlanks = [&] {
        while (i < n && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
        chopLimit = current.size();
    };
    // Takes as many digits as follow and keeps the low 16 bits: \x12345 gives U+2345.
    auto readNumber = [&](int base, int firstDigit) {
        unsigned number = static_cast<unsigned>(firstDigit);
        while (i < n) {
            const int d = hexValue(raw[i]);
            if (d < 0 || d >= base)
                break;
            number = number * static_cast<unsigned>(base) + static_cast<unsigned>(d);
            ++i;
        }
        current += static_cast<char16_t>(number & 0xFFFF);
    };

    skipBlanks();
    while (i < n) {
        const char c = raw[i];
        if (c == '\\') {
            if (++i >= n)
                break;
            const char e = raw[i++];
            switch (e) {
            case 'a': current += u'\a'; break;
            case 'b': current += u'\b'; break;
            case 'f': current += u'\f'; break;
            case 'n': current += u'\n'; break;
            case 'r': current += u'\r'; break;
            case 't': current += u'\t'; break;
            case 'v': current += u'\v'; break;
            case '"': case '?': case '\'': case '\\':
                current += static_cast<char16_t>(e);
                break;
            case 'x':
                // Without a hex digit behind it, \x adds nothing.
                if (i < n && hexValue(raw[i]) >= 0)
                    readNumber(16, 0);
                break;
            case '\n':
            case '\r':
                // An escaped line end continues the value on the next line.
                if (i < n && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e)
                    ++i;
                break;
            default:
                if (e >= '0' && e <= '7')
                    readNumber(8, e - '0');
                // any other escaped character is dropped
            }
            chopLimit = current.size();
        } else if (c == '"') {
            ++i;
            currentQuoted = true;
            // The quote itself is not stored; it switches the meaning of commas and, through
            // currentQuoted, turns trimming off for the whole item.
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (c == ',' && !inQuotes) {
            if (!currentQuoted)
                chopTrailingBlanks(current, chopLimit);
            isList = true;
            value.list.push_back(current);
            current.clear();
            currentQuoted = false;
            ++i;
            skipBlanks();
        } else {
            // The search starts one character further on. A comma inside quotes also lands here
            // and is thereby taken as text, and the loop is sure to advance.
            size_t j = i + 1;
            while (j < n && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
                ++j;
            for (; i < j; ++i)
                current += static_cast<char16_t>(static_cast<unsigned char>(raw[i]));
        }
    }
    if (!currentQuoted)
        chopTrailingBlanks(current, chopLimit);

    if (isList) {
        // The last item has no comma behind it and is added here, so "a," gives two items, the
        // second one empty.
        value.list.push_back(current);
        // In a list just the doubled @ is undone; other markers remain in the text of the item.
        for (WString& item : value.list) {
            if (startsWith(item, u"@@"))
                item.erase(0, 1);
        }
        value.kind = IniValue::Kind::StringList;
        return value;
    }
    if (startsWith(current, u"@")) {
        if (current.back() == u')') {
            if (startsWith(current, u"@String(")) {
                // The marker has 8 characters and the closing parenthesis is the ninth:
                // @String(abc) has 12, which leaves 3 from position 8.
                value.text = current.substr(8, current.size() - 9);
                return value;
            }
            // Values of these types are not decoded. They keep their raw text and get the kind
            // Other, which lets a caller tell them from a plain string.
            for (std::u16string_view typed : {u"@ByteArray(", u"@Variant(", u"@DateTime(", u"@Rect(", u"@Size(",
                                              u"@Point(", u"@Invalid("}) {
                if (startsWith(current, typed)) {
                    value.kind = IniValue::Kind::Other;
                    value.text = current;
                    return value;
                }
            }
        }
        if (startsWith(current, u"@@")) {
            value.text = current.substr(1);
            return value;
        }
    }
    // A text with a single @ and no known marker is taken literally.
    value.text = current;
    return value;
}

IniDocument::IniDocument(std::string bytes)
    : m_bytes(std::move(bytes))
{
    parse();
}

void IniDocument::parse()
{
    m_lines.clear();
    const std::string& d = m_bytes;
    const size_t n = d.size();
    size_t pos = 0;
    // A UTF-8 byte order mark is skipped, but offsets still count from the start of m_bytes.
    if (d.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos = 3;
    WString section;
    for (;;) {
        // Blank lines and comment lines.
        for (;;) {
            while (pos < n && isSpace(d[pos]))
                ++pos;
            if (pos < n && d[pos] == ';') {
                while (pos < n && d[pos] != '\n' && d[pos] != '\r')
                    ++pos;
                continue;
            }
            break;
        }
        if (pos >= n)
            return;
        const size_t start = pos;
        size_t equals = std::string::npos;
        bool inQuotes = false;
        // Finds the end of the logical line, which is a line break or a semicolon outside quotes,
        // and notes the first unquoted equals sign. A quoted value can therefore span several
        // lines.
        while (pos < n) {
            const char c = d[pos];
            if (c == '=') {
                if (!inQuotes && equals == std::string::npos)
                    equals = pos;
            } else if (c == '\n' || c == '\r' || c == ';') {
                if (!inQuotes)
                    break;
            } else if (c == '\\') {
                // The escaped character is passed over together with the backslash. An escaped
                // quote thus does not switch the quoting, and an escaped line end, even one of two
                // characters, continues the line.
                if (pos + 1 < n) {
                    ++pos;
                    const char e = d[pos];
                    if (pos + 1 < n && ((e == '\n' && d[pos + 1] == '\r') || (e == '\r' && d[pos + 1] == '\n')))
                        ++pos;
                }
            } else if (c == '"') {
                inQuotes = !inQuotes;
            }
            ++pos;
        }
        pos = std::min(pos, n);
        const size_t end = pos;
        if (d[start] == '[') {
            // A header without its closing bracket takes its name from the rest of the line.
            size_t close = d.find(']', start);
            if (close == std::string::npos || close >= end)
                close = end;
            const std::string_view name = trimmed(std::string_view(d).substr(start + 1, close - start - 1));
            // The reverse of sectionHeader: an empty section stands for keys without a group, and
            // %general for the group called General.
            if (asciiEqualIgnoringCase(name, "general"))
                section.clear();
            else if (asciiEqualIgnoringCase(name, "%general"))
                section = u"General";
            else
                section = iniUnescapeKey(name);
            // Headers are indexed too, so that setString finds a section that has no entries yet.
            m_lines.push_back({LineKind::Section, start, end, std::string::npos, section, WString()});
            continue;
        }
        // Text without an equals sign stays in the bytes but gets no index entry, so lookups and
        // removals pass it by.
        if (equals == std::string::npos)
            continue;
        size_t keyEnd = equals;
        while (keyEnd > start && (d[keyEnd - 1] == ' ' || d[keyEnd - 1] == '\t'))
            --keyEnd;
        const WString name = iniUnescapeKey(std::string_view(d).substr(start, keyEnd - start));
        m_lines.push_back({LineKind::Entry, start, end, equals, section, section.empty() ? name : section + u'/' + name});
    }
}

// Searches from the end, so the last of several equal keys wins. Keys are compared with case, and
// a null out asks just whether the key exists.
bool IniDocument::value(const WString& key, IniValue* out) const
{
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it) {
        if (it->kind == LineKind::Entry && it->key == key) {
            if (out)
                *out = iniParseValue(std::string_view(m_bytes).substr(it->equals + 1, it->end - it->equals - 1));
            return true;
        }
    }
    return false;
}

size_t IniDocument::lineBreakAfter(size_t pos) const
{
    // "\n", "\r\n" and a lone "\r" each end a line.
    const size_t brk = m_bytes.find_first_of("\r\n", pos);
    if (brk == std::string::npos)
        return m_bytes.size();
    if (m_bytes[brk] == '\r' && brk + 1 < m_bytes.size() && m_bytes[brk + 1] == '\n')
        return brk + 2;
    return brk + 1;
}

void IniDocument::setString(const WString& key, const WString& text)
{
    const std::string escaped = iniEscapeString(text);
    bool found = false;
    // Every occurrence is rewritten, from last to first: a replacement moves the bytes behind it,
    // so the stored offsets of earlier lines remain valid until parse runs.
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it) {
        if (it->kind == LineKind::Entry && it->key == key) {
            // Blanks before a trailing comment stay with the comment.
            size_t end = it->end;
            // In "a = 1 ; note" the replaced part is " 1", so the value 5 gives "a =5 ; note".
            while (end > it->equals + 1 && (m_bytes[end - 1] == ' ' || m_bytes[end - 1] == '\t'))
                --end;
            m_bytes.replace(it->equals + 1, end - it->equals - 1, escaped);
            found = true;
        }
    }
    if (!found) {
        WString section, name;
        splitKey(key, &section, &name);
        const std::string line = iniEscapeKey(name) + "=" + escaped + "\n";
        // After the last line of the section's last occurrence (the lines before any header are
        // the section General), else in a new section at the end.
        size_t insertAt = std::string::npos;
        // There is no break, because the last match has to win when a section occurs more than
        // once.
        for (const Line& l : m_lines) {
            if (l.section == section)
                insertAt = lineBreakAfter(l.end);
        }
        if (insertAt != std::string::npos) {
            // If the file ends without a line break, one is added first and the position moves
            // behind it; otherwise the new entry would join the last line.
            if (insertAt == m_bytes.size() && m_bytes.back() != '\n' && m_bytes.back() != '\r') {
                m_bytes += '\n';
                ++insertAt;
            }
            m_bytes.insert(insertAt, line);
        } else {
            // The first line break ends an unfinished last line, the second leaves a blank line
            // before the new header. An empty document gets neither and starts with the header.
            if (!m_bytes.empty() && m_bytes.back() != '\n' && m_bytes.back() != '\r')
                m_bytes += '\n';
            if (!m_bytes.empty())
                m_bytes += '\n';
            m_bytes += sectionHeader(section) + "\n" + line;
        }
    }
    parse();
}

// Removes the entries whose key the match accepts. Going backwards keeps the offsets of the
// entries still to be visited valid.
template <typename Match>
bool IniDocument::removeEntries(Match match)
{
    bool found = false;
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it) {
        if (it->kind != LineKind::Entry || !match(it->key))
            continue;
        size_t from = it->start;
        // The whole line goes, from its indentation through its line break, and with it a comment
        // behind the value.
        while (from > 0 && m_bytes[from - 1] != '\n' && m_bytes[from - 1] != '\r')
            --from;
        m_bytes.erase(from, lineBreakAfter(it->end) - from);
        found = true;
    }
    // The index needs rebuilding just when bytes were erased.
    if (found)
        parse();
    return found;
}

bool IniDocument::remove(const WString& key)
{
    return removeEntries([&](const WString& k) { return k == key; });
}

namespace {

// Group a/b contains a/b/c, but neither a/b itself nor a/bc; an empty group contains every key.
// The size comparison comes first and keeps the index of the slash in range.
bool inGroup(const WString& key, const WString& group)
{
    return group.empty()
           || (key.size() > group.size() && key[group.size()] == u'/' && key.compare(0, group.size(), group) == 0);
}

} // namespace

// A group exists through its entries: a header with nothing under it does not count.
bool IniDocument::hasGroup(const WString& group) const
{
    for (const Line& l : m_lines) {
        if (l.kind == LineKind::Entry && inGroup(l.key, group))
            return true;
    }
    return false;
}

// Subgroups go as well, since their keys share the prefix. Section headers stay in the text, so a
// later setString can fill the same section again.
bool IniDocument::removeGroup(const WString& group)
{
    return removeEntries([&](const WString& k) { return inGroup(k, group); });
}

} // namespace win32emu
