/*
 * Lets a program drive a context-menu handler without a real shell. The registry gives the class
 * and the library path, the library is loaded and its entry points are resolved, a data object
 * hands over the selected paths, and a menu made of callbacks records what the handler inserts.
 * These parts do not call each other; the caller joins them in that order. Before unloading, the
 * library is asked whether it is still in use.
 */
#include "shellext/hostparts.h"

#include "win32emu/files.h"
#include "win32emu/registry.h"

#include <dlfcn.h>

namespace vexalo {

DropDataObject::DropDataObject(std::vector<WString> paths)
    : m_paths(std::move(paths))
{
}

HRESULT DropDataObject::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDataObject) {
        *object = static_cast<IDataObject*>(this);
        // The pointer handed out carries a reference of its own, which the receiver must release.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG DropDataObject::AddRef()
{
    return m_refs.fetch_add(1) + 1;
}

ULONG DropDataObject::Release()
{
    // The new count is kept in a local, because m_refs no longer exists after delete this.
    const ULONG refs = m_refs.fetch_sub(1) - 1;
    if (refs == 0)
        delete this;
    return refs;
}

HRESULT DropDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium)
        return E_INVALIDARG;
    if (QueryGetData(format) != S_OK)
        return DV_E_FORMATETC;
    HGLOBAL block = win32emu::makeDropFiles(m_paths);
    if (!block)
        return E_OUTOFMEMORY;
    *medium = STGMEDIUM{TYMED_HGLOBAL, block, nullptr};
    return S_OK;
}

HRESULT DropDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }

HRESULT DropDataObject::QueryGetData(FORMATETC* format)
{
    if (!format)
        return E_INVALIDARG;
    // tymed is a mask of the media the caller can take, so it is tested by bit: TYMED_HGLOBAL
    // together with other media is accepted too.
    return format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) && format->dwAspect == DVASPECT_CONTENT
               ? S_OK
               : DV_E_FORMATETC;
}

HRESULT DropDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) { return E_NOTIMPL; }
HRESULT DropDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }
HRESULT DropDataObject::EnumFormatEtc(DWORD, void**) { return E_NOTIMPL; }
HRESULT DropDataObject::DAdvise(FORMATETC*, DWORD, void*, DWORD*) { return E_NOTIMPL; }
HRESULT DropDataObject::DUnadvise(DWORD) { return E_NOTIMPL; }
HRESULT DropDataObject::EnumDAdvise(void**) { return E_NOTIMPL; }

// The callback block holds this object's own address, which insert gets back as self. A copied
// block would still lead to the first menu, hence no copying.
RecordingMenu::RecordingMenu()
    : m_callbacks{&RecordingMenu::insert, this}
{
}

BOOL RecordingMenu::insert(void* self, UINT item, BOOL byPosition, const MENUITEMINFOW* info)
{
    auto* menu = static_cast<RecordingMenu*>(self);
    // Only insertion by position is used by handlers of this kind.
    if (!byPosition)
        return FALSE;
    // A field of info counts only when its bit in fMask is set. The others may hold anything, so
    // they are recorded as 0, empty or null.
    RecordedItem recorded;
    recorded.mask = info->fMask;
    recorded.id = (info->fMask & MIIM_ID) ? info->wID : 0;
    recorded.state = (info->fMask & MIIM_STATE) ? info->fState : 0;
    if ((info->fMask & MIIM_STRING) && info->dwTypeData)
        recorded.text.assign(info->dwTypeData, info->cch);
    if (info->fMask & MIIM_BITMAP)
        recorded.bitmap = info->hbmpItem;
    // A position past the end appends: item 7 in a menu of 2 goes to index 2. Position -1, the
    // largest UINT, appends as well.
    const size_t at = std::min<size_t>(item, menu->m_items.size());
    menu->m_items.insert(menu->m_items.begin() + static_cast<std::ptrdiff_t>(at), recorded);
    return TRUE;
}

HandlerLibrary::~HandlerLibrary()
{
    // A library still in use stays loaded: its objects may outlive this holder.
    unloadIfUnused();
}

bool HandlerLibrary::load(const std::string& path, std::string* error)
{
    // dlopen takes a name with a slash as a path and searches the library folders for others, so
    // "handler.so" becomes "./handler.so".
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_NOW makes an unresolved function fail here and not at its first call; RTLD_LOCAL keeps
    // the library's symbols out of the lookup for libraries loaded later.
    m_handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        if (error)
            *error = ::dlerror();
        return false;
    }
    getClassObject = reinterpret_cast<DllGetClassObjectFn>(::dlsym(m_handle, "DllGetClassObject"));
    canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(::dlsym(m_handle, "DllCanUnloadNow"));
    registerServer = reinterpret_cast<DllRegisterServerFn>(::dlsym(m_handle, "DllRegisterServer"));
    unregisterServer = reinterpret_cast<DllRegisterServerFn>(::dlsym(m_handle, "DllUnregisterServer"));
    if (!getClassObject || !canUnloadNow || !registerServer || !unregisterServer) {
        if (error)
            *error = file + ": not a context-menu handler library";
        ::dlclose(m_handle);
        // With a null handle the destructor has nothing to unload, so the library is not closed
        // twice.
        m_handle = nullptr;
        return false;
    }
    return true;
}

bool HandlerLibrary::unloadIfUnused()
{
    if (!m_handle || canUnloadNow() != S_OK)
        return false;
    ::dlclose(m_handle);
    // The function pointers lead into the library just closed, so they are cleared with the
    // handle; a later reader finds null and not a stale address.
    m_handle = nullptr;
    getClassObject = nullptr;
    canUnloadNow = nullptr;
    registerServer = nullptr;
    unregisterServer = nullptr;
    return true;
}

// Follows two keys: the handler's entry under the file type gives the class identifier as text,
// and that class's InprocServer32 key gives the library path. Text that is no identifier, or an
// empty path, ends the search with its own message. Unlike in load, error must not be null.
bool findRegisteredHandler(bool allFolders, CLSID* clsid, std::string* libraryPath, std::string* error)
{
    const WString type = allFolders ? u"Directory" : u"*";
    const WString handlers = u"Software\\Classes\\" + type + u"\\shellex\\ContextMenuHandlers\\Vexalo";
    const WString clsidText = win32emu::readStringValue(HKEY_CURRENT_USER, handlers, WString());
    if (!win32emu::parseGuid(clsidText, clsid)) {
        *error = "no context-menu handler is registered for " + win32emu::toNative(type);
        return false;
    }
    // The key is spelled from the parsed identifier through guidText, as DllRegisterServer does,
    // and not from the stored text.
    const WString server = u"Software\\Classes\\CLSID\\" + win32emu::guidText(*clsid) + u"\\InprocServer32";
    const WString library = win32emu::readStringValue(HKEY_CURRENT_USER, server, WString());
    if (library.empty()) {
        *error = "the class " + win32emu::toNative(clsidText) + " names no library";
        return false;
    }
    *libraryPath = win32emu::toNative(library);
    return true;
}

} // namespace vexalo
