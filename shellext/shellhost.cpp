// VexaloShellHost: uses the Explorer extension as Windows would, for tests and for users.
//
//   VexaloShellHost register LIBRARY      DllRegisterServer of the library, as regsvr32 does
//   VexaloShellHost unregister LIBRARY    DllUnregisterServer
//   VexaloShellHost menu [options] PATH [PATH...]
//       finds the handler through the registration, hands it the paths as a dropped-file list,
//       asks for its menu and prints the entries with their verb and help texts
//       --position N --first N --last N --flags N   the menu request (0, 100, 199, 0)
//       --invoke OFFSET    then chooses the entry at that offset, when the menu shows it
//       --repeat N         asks for the menu N times, each into a new menu (the last is printed)
//       --time             prints the time of each menu request in microseconds
//
// Exit status: 0 when the calls were made (their results are printed), 1 for a usage error, 2
// when the handler cannot be found or loaded, 3 when a registration call failed.

#include "shellext/hostparts.h"
#include "win32emu/files.h"
#include "win32emu/utf.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace vexalo;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: VexaloShellHost register|unregister LIBRARY\n"
                         "       VexaloShellHost menu [--position N] [--first N] [--last N] [--flags N]\n"
                         "                            [--invoke OFFSET] [--repeat N] [--time] PATH [PATH...]\n");
    return 1;
}

std::string hex(HRESULT hr)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

bool number(const char* text, unsigned long* value)
{
    char* end = nullptr;
    errno = 0;
    *value = std::strtoul(text, &end, 0);
    return *text && !*end && errno == 0 && *value <= 0xFFFFFFFFul;
}

int registration(bool install, const char* library)
{
    HandlerLibrary handler;
    std::string error;
    if (!handler.load(library, &error)) {
        std::fprintf(stderr, "VexaloShellHost: %s\n", error.c_str());
        return 2;
    }
    const HRESULT hr = install ? handler.registerServer() : handler.unregisterServer();
    std::printf("%s %s\n", install ? "DllRegisterServer" : "DllUnregisterServer", hex(hr).c_str());
    return SUCCEEDED(hr) ? 0 : 3;
}

struct MenuRequest {
    UINT position = 0;
    UINT first = 100;
    UINT last = 199;
    UINT flags = CMF_NORMAL;
    bool invoke = false;
    UINT invokeOffset = 0;
    unsigned long repeat = 1;
    bool time = false;
    std::vector<WString> paths;
};

void printCommandStrings(IContextMenu* menu, UINT_PTR offset)
{
    WCHAR wide[1024];
    CHAR narrow[1024];
    const HRESULT verb = menu->GetCommandString(offset, GCS_VERBW, nullptr, reinterpret_cast<CHAR*>(wide), 1024);
    std::printf("verb %u %s %s\n", static_cast<unsigned>(offset), hex(verb).c_str(),
                SUCCEEDED(verb) ? win32emu::utf16ToUtf8(wide).c_str() : "");
    const HRESULT help = menu->GetCommandString(offset, GCS_HELPTEXTA, nullptr, narrow, sizeof narrow);
    std::printf("help %u %s %s\n", static_cast<unsigned>(offset), hex(help).c_str(), SUCCEEDED(help) ? narrow : "");
}

// A file manager hands over full paths; a name that is not UTF-8 cannot be handed over as the
// entry it names.
bool addPath(const char* argument, std::vector<WString>* paths)
{
    std::string native = argument;
    if (native.empty() || native[0] != '/') {
        std::vector<char> folder(4096);
        while (!::getcwd(folder.data(), folder.size()) && errno == ERANGE)
            folder.resize(folder.size() * 2);
        native = std::string(folder.data()) + (native.empty() ? "" : "/" + native);
    }
    const WString path = win32emu::fromNative(native);
    if (win32emu::toNative(path) != native) {
        std::fprintf(stderr, "VexaloShellHost: %s: not a UTF-8 path\n", argument);
        return false;
    }
    paths->push_back(path);
    return true;
}

int runMenu(const MenuRequest& request)
{
    bool allFolders = true;
    for (const WString& p : request.paths)
        allFolders = allFolders && (win32emu::GetFileAttributesW(p) & FILE_ATTRIBUTE_DIRECTORY)
                     && win32emu::GetFileAttributesW(p) != INVALID_FILE_ATTRIBUTES;
    CLSID clsid;
    std::string library, error;
    HandlerLibrary handler;
    if (!findRegisteredHandler(allFolders, &clsid, &library, &error) || !handler.load(library, &error)) {
        std::fprintf(stderr, "VexaloShellHost: %s\n", error.c_str());
        return 2;
    }

    IClassFactory* factory = nullptr;
    HRESULT hr = handler.getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    std::printf("DllGetClassObject %s\n", hex(hr).c_str());
    if (FAILED(hr))
        return 0;
    IShellExtInit* init = nullptr;
    hr = factory->CreateInstance(nullptr, IID_IShellExtInit, reinterpret_cast<void**>(&init));
    factory->Release();
    std::printf("CreateInstance %s\n", hex(hr).c_str());
    if (FAILED(hr))
        return 0;

    auto* data = new DropDataObject(request.paths);
    hr = init->Initialize(nullptr, data, nullptr);
    data->Release();
    std::printf("Initialize %s\n", hex(hr).c_str());

    IContextMenu* contextMenu = nullptr;
    if (SUCCEEDED(hr) && SUCCEEDED(init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&contextMenu)))) {
        std::unique_ptr<RecordingMenu> last;
        HRESULT query = S_OK;
        for (unsigned long i = 0; i < request.repeat; ++i) {
            last = std::make_unique<RecordingMenu>();
            const auto start = std::chrono::steady_clock::now();
            query = contextMenu->QueryContextMenu(last->handle(), request.position, request.first, request.last,
                                                  request.flags);
            const auto spent = std::chrono::steady_clock::now() - start;
            if (request.time)
                std::printf("query-us %lld\n",
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(spent).count()));
        }
        std::printf("QueryContextMenu %s\n", hex(query).c_str());
        const RecordingMenu& menu = *last;
        for (size_t i = 0; i < menu.items().size(); ++i) {
            const RecordedItem& item = menu.items()[i];
            std::string picture = "none";
            if (item.bitmap)
                picture = std::to_string(item.bitmap->width) + "x" + std::to_string(item.bitmap->height);
            std::printf("item %zu id=%u state=%u bitmap=%s text=%s\n", i, item.id, item.state, picture.c_str(),
                        win32emu::utf16ToUtf8(item.text).c_str());
        }
        for (const RecordedItem& item : menu.items()) {
            if (item.id >= request.first)
                printCommandStrings(contextMenu, item.id - request.first);
        }
        bool shown = false;
        for (const RecordedItem& item : menu.items())
            shown = shown || item.id - request.first == request.invokeOffset;
        // Like a file manager, only an entry the menu shows can be chosen.
        if (request.invoke && !shown) {
            std::printf("InvokeCommand not made: no entry at offset %u\n", request.invokeOffset);
        } else if (request.invoke) {
            CMINVOKECOMMANDINFO info{};
            info.cbSize = sizeof info;
            info.lpVerb = MAKEINTRESOURCEA(static_cast<std::uint16_t>(request.invokeOffset));
            std::printf("InvokeCommand %s\n", hex(contextMenu->InvokeCommand(&info)).c_str());
        }
        contextMenu->Release();
    }
    init->Release();
    std::printf("DllCanUnloadNow %s\n", hex(handler.canUnloadNow()).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
    if (command == "register" || command == "unregister") {
        if (argc != 3)
            return usage();
        return registration(command == "register", argv[2]);
    }
    if (command != "menu")
        return usage();

    MenuRequest request;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        unsigned long value = 0;
        const bool hasValue = i + 1 < argc && number(argv[i + 1], &value);
        if (a == "--time") {
            request.time = true;
        } else if (a == "--position" || a == "--first" || a == "--last" || a == "--flags" || a == "--invoke"
                   || a == "--repeat") {
            if (!hasValue)
                return usage();
            ++i;
            const UINT v = static_cast<UINT>(value);
            if (a == "--position")
                request.position = v;
            else if (a == "--first")
                request.first = v;
            else if (a == "--last")
                request.last = v;
            else if (a == "--flags")
                request.flags = v;
            else if (a == "--repeat")
                request.repeat = value > 0 ? value : 1;
            else {
                request.invoke = true;
                request.invokeOffset = v;
            }
        } else if (a == "--") {
            for (++i; i < argc; ++i) {
                if (!addPath(argv[i], &request.paths))
                    return 1;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            return usage();
        } else if (!addPath(argv[i], &request.paths)) {
            return 1;
        }
    }
    if (request.paths.empty())
        return usage();
    return runMenu(request);
}
