#pragma once

#include "win32emu/types.h"

namespace vexalo {

using win32emu::WString;

// Without leading blanks, tabs, CR, LF and U+FEFF and without trailing blanks, tabs, CR and LF.
WString TrimPathText(const WString& text);
// Trimmed; then one pair of double quotes around it removed (nothing trimmed after that).
WString UnquotePathText(const WString& text);
// The text before the last separator; empty when there is none.
WString GetDirectoryPart(const WString& path);
// The text after the last separator; the whole path when there is none.
WString GetFileNamePart(const WString& path);

} // namespace vexalo
