#pragma once

#include <QString>

namespace vexalo {

// The help page to open: "help/index.html" in the program folder when it exists, else a fresh copy
// of the built-in page as "Vexalo-help.html" in this user's temporary folder (replaced in one step,
// never through a link). Empty when neither can be had.
QString helpPagePath();

// Where the built-in page is copied to; empty when the user's temporary folder is unsafe.
QString helpCopyPath();

} // namespace vexalo
