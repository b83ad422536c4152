#pragma once

#include <string>

namespace keltrix {

// The bytes of a text file as the runtime's text mode writes text in the encoding named ("UTF-8", "UTF-16LE" or
// "UNICODE", the last two the same): the byte-order mark, then the characters with every line feed as CR LF.
// False for any other name.
bool encodeTextFile(const std::wstring& text, const std::string& encoding, std::string& out);

} // namespace keltrix
