/*
 * Drives one viewer request from the adaptor's own path to the start of the main program. The own
 * path yields both the mode and the folder searched first; the argument tail then goes through the
 * rewrite for that mode, is split and is handed to start. Outside effects go through ShimEnv,
 * which systemShimEnv fills with the real calls. The lookup and the quote check come before
 * purging and copying, so a run that fails there leaves the temporary folders alone.
 */
#include "shim/shimrun.h"

#include "shim/commandline.h"
#include "shim/optiongrammar.h"
#include "shim/pathtext.h"
#include "shim/shimmode.h"
#include "shim/tempcopies.h"
#include "win32emu/files.h"
#include "win32emu/messagebox.h"
#include "win32emu/process.h"
#include "win32emu/registry.h"
#include "win32emu/utf.h"

#include <memory>

namespace vexalo {

const WString mainProgramFileName = u"vexalo";
const WString pathFileName = u"VexaloPath.txt";
const WString notFoundCaption = u"Vexalo - Tortoise 兼容启动器";
const WString notFoundText = u"未找到 Vexalo.exe。\n\n请在 Vexalo 的「工具」菜单中执行 TortoiseSVN/TortoiseGit 集成，\n"
                             u"或手动把本启动器所在目录里的 VexaloPath.txt 设置为 Vexalo.exe 的完整路径。";
const WString startFailedCaption = u"Vexalo";
const WString startFailedText = u"启动 Vexalo 失败。";

namespace {

// Buffer sizes of the lookups, in UTF-16 units and bytes; a longer path counts as absent.
constexpr size_t ownPathUnits = 520;
constexpr size_t appPathUnits = 520;
constexpr size_t pathFileBytes = 4095;

WString readAppPathFromRegistry()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Vexalo\\Vexalo\\shell", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return WString();
    WCHAR buffer[appPathUnits] = {};
    // The size goes in as bytes: 520 two-byte units make 1040. A longer value makes the query
    // fail, and the result is then empty.
    DWORD size = sizeof buffer;
    DWORD type = REG_NONE;
    const LONG rc = RegQueryValueExW(key, u"appPath", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return WString();
    // Stored strings may lack a terminating zero, so the count also stops at the buffer's end.
    size_t length = 0;
    while (length < appPathUnits && buffer[length] != 0)
        ++length;
    return WString(buffer, length);
}

} // namespace

WString PathFileText(const std::string& bytes)
{
    if (bytes.empty())
        return WString();
    return UnquotePathText(win32emu::utf8ToUtf16(bytes));
}

WString GetModuleDirectory(const WString& ownPath)
{
    return GetDirectoryPart(ownPath);
}

WString ReadPathFile(const WString& path, const ShimEnv& env)
{
    std::string bytes;
    return env.readPathFile(path, &bytes) ? PathFileText(bytes) : WString();
}

// The first source that gives text wins, with no check that the file exists: a stale path file
// hides the registry value and the program beside the adaptor. runShim makes that check once, on
// the result.
WString FindMainProgram(const WString& folder, const ShimEnv& env)
{
    // Without a folder of its own the adaptor has nothing beside it to look at.
    if (!folder.empty()) {
        const WString path = ReadPathFile(folder + u'/' + pathFileName, env);
        if (!path.empty())
            return path;
    }
    const WString appPath = UnquotePathText(env.readAppPath());
    if (!appPath.empty())
        return appPath;
    return folder.empty() ? WString() : folder + u'/' + mainProgramFileName;
}

int runShim(const ShimEnv& env)
{
    const WString folder = GetModuleDirectory(env.ownPath);
    const ShimMode mode = GetShimMode(env.ownPath);
    // A cut own path would name another program and another folder: nothing is looked up then.
    const WString program = env.ownPath.empty() ? WString() : FindMainProgram(folder, env);
    if (program.empty() || !env.files.exists(program)) {
        env.showError(notFoundText, notFoundCaption);
        return 2;
    }

    if (env.unwritableArgument) {
        env.showError(startFailedText, startFailedCaption);
        return 2;
    }

    // Comes before the rewrites, which create this run's copies.
    env.purgeOldCopies();
    const WString tail = ArgumentTail(env.commandLine);
    WString arguments;
    switch (mode) {
    case ShimMode::Image:
        arguments = RewriteImageArgs(tail, env.files);
        break;
    case ShimMode::Patch:
        arguments = RewritePatchArgs(tail, env.files);
        break;
    case ShimMode::Default:
        arguments = RewriteDefaultArgs(tail, env.files);
        break;
    }
    // The rewrites produce one text, with paths quoted; splitting it gives the separate arguments
    // that start takes. The main program's own folder becomes its working folder.
    if (!env.start(program, SplitArguments(arguments), GetDirectoryPart(program))) {
        env.showError(startFailedText, startFailedCaption);
        return 2;
    }
    return 0;
}

ShimEnv systemShimEnv(int argc, char** argv)
{
    ShimEnv env;
    win32emu::ownExecutablePath(ownPathUnits, &env.ownPath);
    std::vector<WString> arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.push_back(win32emu::fromNative(argv[i]));
        // Argument 0 is the adaptor's own name and is left out of the check.
        if (i > 0 && arguments.back().find(u'"') != WString::npos)
            env.unwritableArgument = true;
    }
    env.commandLine = CommandLineFromArguments(arguments);

    // Both lambdas below hold the same object, which keeps it alive after this function returns
    // and lets the purge recognise a base folder that the copies already made.
    auto copies = std::make_shared<TempCopies>();
    env.files.exists = [](const WString& path) {
        return win32emu::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
    };
    env.files.copyToTemp = [copies](const WString& path, const WString& key, unsigned n) {
        return copies->CopyToTemp(path, key, n);
    };
    env.purgeOldCopies = [copies] { copies->purgeOldCopies(std::time(nullptr)); };
    env.readPathFile = [](const WString& path, std::string* bytes) {
        return win32emu::readFileLimited(win32emu::toNative(path), pathFileBytes, bytes);
    };
    env.readAppPath = readAppPathFromRegistry;
    env.start = [](const WString& program, const std::vector<WString>& args, const WString& folder) {
        // The program's path goes first because argv[0] is by convention the program itself; args
        // comes without it.
        std::vector<std::string> argv{win32emu::toNative(program)};
        for (const WString& a : args)
            argv.push_back(win32emu::toNative(a));
        return win32emu::startProcess(argv[0], argv, win32emu::toNative(folder), nullptr, nullptr);
    };
    env.showError = [](const WString& text, const WString& caption) {
        MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_ICONERROR);
    };
    return env;
}

} // namespace vexalo
