// Splitting (with quotes), parsing, joining and reading lines.
#include "keltrix/utstringutil.h"
#include "keltrix/asciichar.h"
#include "keltrix/pieces.h"

namespace {

// One pass with two states, inside and outside quotes. Each character of delimiters separates on
// its own, and quotes are dropped while protecting what they enclose: a,"b,c",d split at a comma
// gives a, then b,c and then d. Results are appended to out.
template <class Text>
void splitQuoted(const Text& text, const Text& delimiters, std::vector<Text>& out, bool dropEmpty,
                 bool trimEmptyEnds)
{
    using CharT = typename Text::value_type;
    const CharT doubleQuote = '"';
    const CharT apostrophe = '\'';
    const CharT backslash = '\\';
    Text piece;
    // Remembers which quote opened the section, so the other kind is plain text inside it, as the
    // apostrophe in "it's".
    CharT quote = 0;
    bool quoteOpen = false;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const CharT c = text[i];
        const bool hasNext = i + 1 < size;
        if (!quoteOpen) {
            if (c == doubleQuote || c == apostrophe) {
                quote = c;
                quoteOpen = true;
            } else if (c == backslash && hasNext && (text[i + 1] == doubleQuote || text[i + 1] == apostrophe)) {
                // The increment skips the backslash and takes the quote as text, so it opens
                // nothing. A backslash before anything else is kept.
                piece += text[++i];
            } else if (delimiters.find(c) != Text::npos) {
                // Only the collected text counts, so an empty pair of quotes is treated like two
                // adjacent delimiters.
                if (!piece.empty()) {
                    out.push_back(piece);
                    piece.clear();
                } else if (!dropEmpty) {
                    out.push_back(Text());
                }
            } else {
                piece += c;
            }
        } else {
            // Inside quotes just the opening kind can be escaped; before the other kind the
            // backslash stays in the piece.
            if (c == backslash && hasNext && text[i + 1] == quote)
                piece += text[++i];
            else if (c == quote)
                quoteOpen = false;
            else
                piece += c;
        }
    }
    // An empty last piece is not added, whatever dropEmpty says: "a," gives only "a". After an
    // unclosed quote the rest of the text, delimiters included, ends up here.
    if (!piece.empty())
        out.push_back(piece);
    // Removes at most one empty entry per end: ",,a" with dropEmpty off yields two empty entries
    // and "a", and one empty entry remains. The ends are those of out, earlier content included.
    if (trimEmptyEnds) {
        if (!out.empty() && out.front().empty())
            out.erase(out.begin());
        if (!out.empty() && out.back().empty())
            out.pop_back();
    }
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += separator;
        out += parts[i];
    }
    return out;
}

} // namespace

namespace UtStringUtil {

void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& out,
                 bool dropEmpty, bool trimEmptyEnds)
{
    splitQuoted(text, delimiters, out, dropEmpty, trimEmptyEnds);
}

void SplitString(const std::wstring& text, const std::wstring& delimiters, std::vector<std::wstring>& out,
                 bool dropEmpty, bool trimEmptyEnds)
{
    splitQuoted(text, delimiters, out, dropEmpty, trimEmptyEnds);
}

// The delimiter is matched as a whole string, unlike in SplitString, and old content of out is
// discarded.
unsigned Parse(const std::string& text, std::vector<std::string>& out, const std::string& delimiter)
{
    out.clear();
    return keltrix::forEachPiece(text, delimiter, [&out](unsigned, std::string piece) { out.push_back(std::move(piece)); });
}

// Reuses the entries already in out and does not shrink it: entries beyond the last piece keep
// their old values, and an empty text leaves out untouched. Split passes a fresh vector and so
// gets just the pieces.
unsigned Parse(const std::string& text, std::vector<std::string>& out, char delimiter)
{
    if (text.empty())
        return 0;
    return keltrix::forEachPiece(text, std::string(1, delimiter), [&out](unsigned index, std::string piece) {
        if (index < out.size())
            out[index] = std::move(piece);
        else
            out.push_back(std::move(piece));
    });
}

std::vector<std::string> Split(const std::string& text, char delimiter)
{
    std::vector<std::string> out;
    Parse(text, out, delimiter);
    return out;
}

unsigned ParseWhitespace(const std::string& text, std::vector<std::string>& out)
{
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && keltrix::isAsciiSpaceChar(text[i]))
            ++i;
        const std::size_t begin = i;
        while (i < text.size() && !keltrix::isAsciiSpaceChar(text[i]))
            ++i;
        // The word is empty only when trailing white space ended the text, so no empty entries
        // arise: " a  b " gives "a" and "b".
        if (i > begin)
            out.push_back(text.substr(begin, i - begin));
    }
    return static_cast<unsigned>(out.size());
}

std::string Join(const std::string& separator, const std::vector<std::string>& parts)
{
    return joined(parts, separator);
}

std::string JoinString(const std::vector<std::string>& parts, const std::string& separator)
{
    return joined(parts, separator);
}

std::vector<std::string> ReadLines(std::istream& in)
{
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // getline removes the line feed but leaves the carriage return of a CR LF ending; one is
        // dropped here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace UtStringUtil
