/*
 * Encodes a wide text by choosing one append function and its byte-order mark, then passing each
 * code point through it. An unknown encoding name returns before out is touched; otherwise its old
 * content is replaced.
 */
#include "keltrix/textencoding.h"
#include "keltrix/unicodetext.h"

namespace keltrix {

bool encodeTextFile(const std::wstring& text, const std::string& encoding, std::string& out)
{
    void (*append)(std::string&, char32_t) = nullptr;
    if (encoding == "UTF-8") {
        append = appendUtf8;
        out = "\xEF\xBB\xBF";
    } else if (encoding == "UTF-16LE" || encoding == "UNICODE") {
        append = appendUtf16Le;
        out = "\xFF\xFE";
    } else {
        return false;
    }
    forEachCodePoint(text, [&out, append](char32_t c) {
        if (c == '\n')
            append(out, '\r');
        append(out, c);
    });
    return true;
}

} // namespace keltrix
