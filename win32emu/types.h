/*
 * Sets up fixed-width aliases, opaque handle types and constants; DWORD, LONG and ULONG stay at 32
 * bits even where the compiler's own long is 64 bits wide.
 */
#pragma once

// The few Windows types and codes that the Qt-free programs are written against.

#include <cstdint>
#include <string>

using WCHAR = char16_t; // Windows wide characters are UTF-16 units
using BYTE = std::uint8_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using ULONG = std::uint32_t;
using UINT_PTR = std::uintptr_t;
using BOOL = int;
using CHAR = char;
using REGSAM = DWORD;
using LPCWSTR = const WCHAR*;

// Only declared here, so HKEY and HWND are distinct pointer types and one can't be passed for the
// other without a cast.
struct HKEY__;
using HKEY = HKEY__*;
struct HWND__;
using HWND = HWND__*;

// Going through signed LONG sign-extends the value: with 64-bit pointers it becomes
// 0xFFFFFFFF80000001.
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<LONG>(0x80000001u))))

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_MULTI_SZ = 7;

constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;

// Has the FILE_ATTRIBUTE_DIRECTORY bit set too, so compare against this value before testing
// single bits.
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_ICONERROR = 0x10;

namespace win32emu {

using WString = std::u16string;

} // namespace win32emu
