#pragma once

#include "win32emu/types.h"

#include <string>
#include <string_view>

namespace win32emu {

// UTF-8 to UTF-16. Each invalid or cut-short sequence becomes one U+FFFD, as the Windows
// conversion does without flags.
WString utf8ToUtf16(std::string_view bytes);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
// Only A to Z change, so positions and lengths stay the same.
WString asciiLower(std::u16string_view text);

} // namespace win32emu
