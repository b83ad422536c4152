#pragma once

#include "shellext/pathprobe.h"
#include "win32emu/types.h"

#include <vector>

namespace vexalo {

extern const WString shellKey;          // the main program's shared key
extern const WString appPathValue;
extern const WString pendingLeftValue;
extern const WString mainProgramFileName; // the main program beside the library

// A REG_SZ or REG_EXPAND_SZ value (not expanded), read whole, up to its first NUL; empty when the
// key or value is missing or of another type.
WString ReadRegistryString(HKEY root, const WString& subKey, const WString& name);
// Creates the key when needed and sets the value as REG_SZ; false when that failed.
bool WriteRegistryString(HKEY root, const WString& subKey, const WString& name, const WString& text);
// False only when the value was there and could not be deleted.
bool DeleteRegistryValue(HKEY root, const WString& subKey, const WString& name);

bool PathExists(const WString& path);
bool IsDirectoryPath(const WString& path);
PathProbe systemPathProbe();

// appPath when it names an existing entry, else the main program beside this library (not
// tested here); empty when neither can be had.
WString GetMainProgramPath(const WString& modulePath);
// Starts the program with these arguments in its own folder, detached; false when nothing started.
bool LaunchMainProgram(const WString& program, const std::vector<WString>& arguments);

} // namespace vexalo
