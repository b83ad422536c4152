#pragma once

#include <QString>

namespace vexalo {

// This user's own folder inside the temporary folder: <temp>/vexalo-<uid>, mode 0700, made on first
// use. Empty when it cannot be made safely (a link, or a folder of another user, stands in its place).
QString userTempFolder();

// Opens a file for writing, creating it with mode 0600, appending or truncating. Never follows a
// symbolic link in the last component and refuses anything but a regular file of this user.
// Returns the descriptor, or -1. Only system calls: safe inside a signal handler.
int openPrivateFile(const char* path, bool append);

} // namespace vexalo
