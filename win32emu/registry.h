#pragma once

#include "win32emu/types.h"

#include <string>

// The per-user registry (HKEY_CURRENT_USER only), kept in two files of the user's configuration
// folder:
// - the key Software\Vexalo\Vexalo\<group> is the group <group> of the main program's settings
//   file $XDG_CONFIG_HOME/Vexalo/Vexalo.conf, exactly where QSettings puts "<group>/<name>";
// - every other key is the group "HKEY_CURRENT_USER/<key path with '/' for '\'>" of
//   $XDG_CONFIG_HOME/Vexalo/Registry.ini, and a key's default value (name empty or ".") its key
//   "Default", as the main program's Registry layer keeps them.
// Strings are REG_SZ values; a stored string takes its length plus one NUL in UTF-16 units. A key
// of Registry.ini exists while a value lies in it or below it. Files are read whole and replaced
// through a temporary file; a file that exists but cannot be read is never overwritten.

LONG RegOpenKeyExW(HKEY root, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegCreateKeyExW(HKEY root, LPCWSTR subKey, DWORD reserved, WCHAR* className, DWORD options, REGSAM access,
                     const void* security, HKEY* result, DWORD* disposition);
LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValueW(HKEY key, LPCWSTR name);
// Deletes the key below root with every value and key beneath it.
LONG RegDeleteTreeW(HKEY root, LPCWSTR subKey);
LONG RegCloseKey(HKEY key);

constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

namespace win32emu {

// The files the keys above live in.
std::string settingsFilePath();
std::string registryFilePath();

// A REG_SZ or REG_EXPAND_SZ value (not expanded), its size asked for first so that it is read
// whole, up to its first NUL; empty when the key or value is missing or of another type.
WString readStringValue(HKEY root, const WString& subKey, const WString& name);

} // namespace win32emu
