#pragma once

#include "win32emu/types.h"

// The per-user registry values that the main program keeps in its settings: the key
// HKEY_CURRENT_USER\Software\Vexalo\Vexalo\<group> is the group <group> of
// $XDG_CONFIG_HOME/Vexalo/Vexalo.conf, exactly where QSettings puts "<group>/<name>". Strings are
// REG_SZ values; a stored string takes its length plus one NUL in UTF-16 units.

LONG RegOpenKeyExW(HKEY root, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValueW(HKEY key, LPCWSTR name);
LONG RegCloseKey(HKEY key);

namespace win32emu {

// The settings file that the keys above live in.
std::string settingsFilePath();

} // namespace win32emu
