/*
 * Declares a COM object that takes a selection through IShellExtInit and then, through
 * IContextMenu, fills a menu, runs an entry and describes it.
 */
#pragma once

#include "win32emu/shell.h"

#include <atomic>
#include <vector>

namespace vexalo {

// The context-menu handler: one object with two faces, one reference count.
class CVexaloShellExt final : public IShellExtInit, public IContextMenu {
public:
    CVexaloShellExt();

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT Initialize(PCIDLIST_ABSOLUTE folder, IDataObject* data, HKEY progId) override;

    HRESULT QueryContextMenu(HMENU menu, UINT position, UINT firstId, UINT lastId, UINT flags) override;
    HRESULT InvokeCommand(CMINVOKECOMMANDINFO* info) override;
    HRESULT GetCommandString(UINT_PTR offset, UINT type, UINT* reserved, CHAR* buffer, UINT units) override;

private:
    // Private, so code outside the class can neither put the object on the stack nor delete it.
    ~CVexaloShellExt();

    // Starts at 1, which stands for the creator's own reference.
    std::atomic<ULONG> m_refs{1};
    std::vector<win32emu::WString> m_paths;
};

} // namespace vexalo
