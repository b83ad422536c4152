#pragma once

#include <string>
#include <string_view>

namespace keltrix::sys {

// The path a Windows file function would open for text, in the form the Linux calls take: every '\' becomes
// '/'; a "/..." path is on the one root; a drive root "X:/..." lies in the folder named by VX_EMU_DRIVE_X. False
// (errno ENOENT) for what names nothing here: a network or device path ("//..."), a drive without such a folder,
// a drive-relative text ("X:" or "X:name").
bool toPosix(std::string_view text, std::string& out);

// The text read as UTF-8, passed through UTF-16 and written in the code page of the narrow file functions
// (UTF-8 here): valid UTF-8 comes out unchanged, every invalid sequence becomes U+FFFD.
std::string utf8ThroughCodePage(std::string_view text);

} // namespace keltrix::sys
