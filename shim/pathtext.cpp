/*
 * Strips surrounding blanks and one pair of quotes from path text, and splits paths through
 * win32emu. UnquotePathText trims before it looks for quotes, so outer blanks do not hide them,
 * while blanks inside the quotes are kept.
 */
#include "shim/pathtext.h"

#include "win32emu/files.h"

namespace vexalo {
namespace {

bool isBlankOrLineEnd(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

WString TrimPathText(const WString& text)
{
    size_t begin = 0;
    // U+FEFF is the byte order mark, which can only lead a text, so it is skipped here and not at
    // the end.
    while (begin < text.size() && (isBlankOrLineEnd(text[begin]) || text[begin] == 0xFEFF))
        ++begin;
    size_t end = text.size();
    while (end > begin && isBlankOrLineEnd(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

WString UnquotePathText(const WString& text)
{
    const WString trimmed = TrimPathText(text);
    // With a lone quote, front and back are the same character and size() - 2 would wrap around,
    // hence the length test.
    if (trimmed.size() > 1 && trimmed.front() == u'"' && trimmed.back() == u'"')
        return trimmed.substr(1, trimmed.size() - 2);
    return trimmed;
}

WString GetDirectoryPart(const WString& path)
{
    return win32emu::directoryPart(path);
}

WString GetFileNamePart(const WString& path)
{
    return win32emu::fileNamePart(path);
}

} // namespace vexalo
