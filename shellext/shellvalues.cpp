/*
 * Reads, writes and deletes registry strings, tests paths, and uses both to find and start the
 * main program. GetMainProgramPath prefers the stored appPath and falls back to a file beside the
 * library without testing it, so LaunchMainProgram checks the path again before it starts
 * anything. The path tests are also bundled as a PathProbe, which lets code that takes a probe
 * work with other answers.
 */
#include "shellext/shellvalues.h"

#include "win32emu/files.h"
#include "win32emu/process.h"
#include "win32emu/registry.h"

#include <cstring>

namespace vexalo {

const WString shellKey = u"Software\\Vexalo\\Vexalo\\shell";
const WString appPathValue = u"appPath";
const WString pendingLeftValue = u"pendingLeft";
const WString mainProgramFileName = u"vexalo";

namespace {

// The folder of a path: "/" for an entry of the root, "." for a bare name.
WString folderOf(const WString& path)
{
    const WString folder = win32emu::directoryPart(path);
    if (!folder.empty())
        return folder;
    return !path.empty() && win32emu::isPathSeparator(path[0]) ? WString(u"/") : WString(u".");
}

} // namespace

WString ReadRegistryString(HKEY root, const WString& subKey, const WString& name)
{
    return win32emu::readStringValue(root, subKey, name);
}

bool WriteRegistryString(HKEY root, const WString& subKey, const WString& name, const WString& text)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    // The length is in bytes and includes the closing NUL, hence the extra unit.
    const LONG rc = RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                   static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

bool DeleteRegistryValue(HKEY root, const WString& subKey, const WString& name)
{
    HKEY key = nullptr;
    // Opening instead of creating keeps a deletion from leaving a new empty key behind.
    const LONG open = RegOpenKeyExW(root, subKey.c_str(), 0, KEY_SET_VALUE, &key);
    // Without the key there is no value either, so a missing key counts as done; another error,
    // such as denied access, is a failure.
    if (open != ERROR_SUCCESS)
        return open == ERROR_FILE_NOT_FOUND;
    const LONG rc = RegDeleteValueW(key, name.c_str());
    RegCloseKey(key);
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

bool PathExists(const WString& path)
{
    return !path.empty() && win32emu::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsDirectoryPath(const WString& path)
{
    const DWORD attributes = win32emu::GetFileAttributesW(path);
    // INVALID_FILE_ATTRIBUTES has all bits set, so the folder bit alone would make a missing path
    // look like a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

PathProbe systemPathProbe()
{
    return PathProbe{PathExists, IsDirectoryPath};
}

WString GetMainProgramPath(const WString& modulePath)
{
    const WString appPath = ReadRegistryString(HKEY_CURRENT_USER, shellKey, appPathValue);
    // An appPath that is unset or whose target has gone fails this test and falls through to the
    // library's folder.
    if (PathExists(appPath))
        return appPath;
    if (modulePath.empty())
        return WString();
    WString folder = folderOf(modulePath);
    // folderOf never returns empty text, so back() is valid here. The test keeps the root from
    // becoming "//vexalo", while "/opt/x" becomes "/opt/x/vexalo".
    if (folder.back() != u'/')
        folder += u'/';
    return folder + mainProgramFileName;
}

bool LaunchMainProgram(const WString& program, const std::vector<WString>& arguments)
{
    if (!PathExists(program))
        return false;
    // By convention argv[0] is the program itself, so the caller's arguments begin at argv[1].
    std::vector<std::string> argv{win32emu::toNative(program)};
    for (const WString& a : arguments)
        argv.push_back(win32emu::toNative(a));
    return win32emu::startDetached(argv[0], argv, win32emu::toNative(folderOf(program)), nullptr);
}

} // namespace vexalo
