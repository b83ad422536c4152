#pragma once

// The desktop session: message boxes and the computer name.

#include <string>

namespace keltrix::sys {

// A warning box with one OK button, as a session without a desktop shows it: one line "caption: text" on
// standard error, and the record "--- caption\ntext\n" appended to the file named by VX_EMU_MESSAGE_LOG when that
// is set. Returns the OK button's result, 1.
int showWarning(const std::string& text, const std::string& caption);

// The computer name as the platform gives it to the narrow interface: the host name up to its first dot, at
// most 15 bytes, in capitals; false when it cannot be read.
bool computerName(std::string& out);

} // namespace keltrix::sys
