#pragma once

#include "win32emu/com.h"

namespace vexalo {

using win32emu::WString;

// A verb or help text into the caller's buffer of `units` UTF-16 units, at most units - 1 of
// them and a NUL; a surrogate pair is not split.
void copyCommandStringW(const WString& text, WCHAR* buffer, UINT units);
// The same as UTF-8 into `bytes` bytes, always ended by a NUL; a text that does not fit is cut
// before the first character that does not.
void copyCommandStringA(const WString& text, CHAR* buffer, UINT bytes);

} // namespace vexalo
