#pragma once

// What a file manager does to use a context-menu handler, for the host program and the tests:
// the selection as a data object, a menu that records its items, and the handler found through
// the per-user registration.

#include "win32emu/shell.h"

#include <atomic>
#include <string>
#include <vector>

namespace vexalo {

using win32emu::WString;

// Serves the paths as a dropped-file list (CF_HDROP in global memory, freed by the receiver).
class DropDataObject final : public IDataObject {
public:
    explicit DropDataObject(std::vector<WString> paths);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT QueryGetData(FORMATETC* format) override;
    HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT EnumFormatEtc(DWORD direction, void** enumerator) override;
    HRESULT DAdvise(FORMATETC* format, DWORD flags, void* sink, DWORD* connection) override;
    HRESULT DUnadvise(DWORD connection) override;
    HRESULT EnumDAdvise(void** enumerator) override;

private:
    ~DropDataObject() = default;

    std::atomic<ULONG> m_refs{1};
    std::vector<WString> m_paths;
};

struct RecordedItem {
    UINT mask = 0;
    UINT id = 0;
    UINT state = 0;
    WString text;
    HBITMAP bitmap = nullptr; // owned by the handler's library
};

// A menu whose items are kept in order of position.
class RecordingMenu {
public:
    RecordingMenu();
    RecordingMenu(const RecordingMenu&) = delete;
    RecordingMenu& operator=(const RecordingMenu&) = delete;
    HMENU handle() { return &m_callbacks; }
    const std::vector<RecordedItem>& items() const { return m_items; }

private:
    static BOOL insert(void* self, UINT item, BOOL byPosition, const MENUITEMINFOW* info);

    MenuCallbacks m_callbacks;
    std::vector<RecordedItem> m_items;
};

using DllGetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();

// A handler library loaded by path with its exports.
class HandlerLibrary {
public:
    HandlerLibrary() = default;
    ~HandlerLibrary();
    HandlerLibrary(const HandlerLibrary&) = delete;
    HandlerLibrary& operator=(const HandlerLibrary&) = delete;

    // A path without '/' is taken from the working folder, never searched for.
    bool load(const std::string& path, std::string* error);
    // Unloads when the library says it may; true when it did.
    bool unloadIfUnused();

    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
    DllRegisterServerFn registerServer = nullptr;
    DllRegisterServerFn unregisterServer = nullptr;

private:
    void* m_handle = nullptr;
};

// The handler registered for the selection ("Directory" when every path is a folder, else "*"):
// its class and library path, through the registration alone. False, with the reason, when
// there is none.
bool findRegisteredHandler(bool allFolders, CLSID* clsid, std::string* libraryPath, std::string* error);

} // namespace vexalo
