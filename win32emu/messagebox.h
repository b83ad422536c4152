#pragma once

#include "win32emu/types.h"

constexpr int IDOK = 1;

// Shows nothing: the message goes to standard error, and is appended to the file named by
// VX_EMU_MESSAGE_LOG when that is set, as "--- <caption>\n<text>\n".
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
