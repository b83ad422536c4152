/*
 * Offers menu entries for one or two selected paths and starts the main program for the chosen
 * one. Initialize must succeed first: it fills m_paths, and while that is empty no entry is added
 * and no command runs. planMenu and planInvoke make the decisions, and the methods here carry them
 * out. An entry offset has a meaning only together with the number of selected paths, so the two
 * are passed on together. The remembered left side is read from the registry when needed and not
 * kept in the object, since it can change between calls.
 */
#include "shellext/contextmenuhandler.h"

#include "shellext/commandstring.h"
#include "shellext/invokeplan.h"
#include "shellext/menubitmaps.h"
#include "shellext/menuplan.h"
#include "shellext/modulestate.h"
#include "shellext/shellvalues.h"

namespace vexalo {
namespace {

// A path read from the selection is usable only when it is whole and names one file-system
// entry: no unpaired surrogate (it would turn into another name).
bool isWholePath(const WString& path)
{
    for (size_t i = 0; i < path.size(); ++i) {
        const char16_t c = path[i];
        // A high surrogate must be followed by a low one, and the pair is then skipped as a unit:
        // D83D DE00 passes, while D83D at the end or DE00 alone is refused.
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 == path.size() || path[i + 1] < 0xDC00 || path[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return !path.empty();
}

// The selected paths of a dropped-file list; false when one of them cannot be read whole.
bool readSelection(HDROP drop, std::vector<WString>* paths)
{
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
    if (count < 1 || count > 2)
        return false;
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        if (length == 0)
            return false;
        // The reported length leaves out the NUL, but the call writes one, so the buffer is one
        // unit longer and is cut back afterwards.
        WString path(length + 1, u'\0');
        if (DragQueryFileW(drop, i, &path[0], length + 1) != length)
            return false;
        path.resize(length);
        if (!isWholePath(path))
            return false;
        paths->push_back(path);
    }
    return true;
}

void insertEntry(HMENU menu, const MenuEntry& entry)
{
    // The item structure wants a pointer to writable text, so the entry's text is copied; the copy
    // lives until the insert call is done.
    WString text = entry.text;
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_FTYPE;
    item.fType = MFT_STRING;
    item.fState = entry.state;
    item.wID = entry.id;
    item.dwTypeData = &text[0];
    item.cch = static_cast<UINT>(text.size());
    // A missing picture is no failure: the bitmap flag stays unset and the entry appears with text
    // alone.
    if (HBITMAP bitmap = GetMenuBitmap(entry.picture)) {
        item.fMask |= MIIM_BITMAP;
        item.hbmpItem = bitmap;
    }
    InsertMenuItemW(menu, entry.position, TRUE, &item);
}

WString pendingLeft()
{
    return ReadRegistryString(HKEY_CURRENT_USER, shellKey, pendingLeftValue);
}

} // namespace

CVexaloShellExt::CVexaloShellExt()
{
    // Counts this handler in the module state until the destructor takes it off again; the two
    // calls must stay paired.
    objectCreated();
}

CVexaloShellExt::~CVexaloShellExt()
{
    objectDestroyed();
}

HRESULT CVexaloShellExt::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    // IUnknown is answered through the same base each time, because COM compares IUnknown pointers
    // to tell whether two interfaces belong to one object.
    if (riid == IID_IUnknown || riid == IID_IShellExtInit) {
        *object = static_cast<IShellExtInit*>(this);
    } else if (riid == IID_IContextMenu) {
        *object = static_cast<IContextMenu*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG CVexaloShellExt::AddRef()
{
    return m_refs.fetch_add(1) + 1;
}

ULONG CVexaloShellExt::Release()
{
    const ULONG refs = m_refs.fetch_sub(1) - 1;
    if (refs == 0)
        delete this;
    return refs;
}

HRESULT CVexaloShellExt::Initialize(PCIDLIST_ABSOLUTE, IDataObject* data, HKEY)
{
    // Cleared before anything can fail, so a failed call does not leave an earlier selection for
    // the menu to act on.
    m_paths.clear();
    if (!data)
        return E_INVALIDARG;
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&format, &medium)))
        return E_INVALIDARG;
    void* drop = GlobalLock(medium.hGlobal);
    if (!drop) {
        ReleaseStgMedium(&medium);
        return E_INVALIDARG;
    }
    // Collected in a local list, because readSelection may have added the first path when the
    // second turns out unusable. The memory is unlocked and released before the result is tested,
    // so both outcomes free it.
    std::vector<WString> paths;
    const bool whole = readSelection(static_cast<HDROP>(drop), &paths);
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
    if (!whole)
        return E_FAIL;
    m_paths = std::move(paths);
    return S_OK;
}

HRESULT CVexaloShellExt::QueryContextMenu(HMENU menu, UINT position, UINT firstId, UINT lastId, UINT flags)
{
    if (m_paths.empty() || (flags & CMF_DEFAULTONLY))
        return S_OK;
    // The remembered left side matters only to a single selection.
    const WString left = m_paths.size() == 1 ? pendingLeft() : WString();
    const MenuPlan plan = planMenu(m_paths, left, systemPathProbe(), position, firstId, lastId, flags);
    for (const MenuEntry& entry : plan.entries)
        insertEntry(menu, entry);
    return plan.result;
}

HRESULT CVexaloShellExt::InvokeCommand(CMINVOKECOMMANDINFO* info)
{
    // A verb string is a pointer; an entry offset stands in the low word of a small number.
    if (!info || reinterpret_cast<std::uintptr_t>(info->lpVerb) > 0xFFFF)
        return E_INVALIDARG;
    if (m_paths.empty())
        return E_INVALIDARG;
    const UINT offset = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(info->lpVerb) & 0xFFFF);
    // Only the second entry of a single selection needs the remembered left side, so the registry
    // is not read for the others. It is read again here because it may have changed since the menu
    // was shown.
    const WString left = m_paths.size() == 1 && offset == 1 ? pendingLeft() : WString();
    const InvokePlan plan = planInvoke(m_paths, offset, left, systemPathProbe());
    // An empty argument list means there is nothing to start, and the registry is left unchanged
    // too.
    if (FAILED(plan.result) || plan.arguments.empty())
        return plan.result;

    const WString program = GetMainProgramPath(modulePath());
    // Stored before the main program is started below, so the value is already there when that
    // program runs.
    if (plan.setPendingLeft)
        WriteRegistryString(HKEY_CURRENT_USER, shellKey, pendingLeftValue, m_paths[0]);
    if (plan.consumePendingLeft) {
        // Gone before the main program starts, and back again when it could not be started, so
        // the remembered left side is never lost for nothing.
        if (!PathExists(program))
            return S_OK;
        DeleteRegistryValue(HKEY_CURRENT_USER, shellKey, pendingLeftValue);
        if (!LaunchMainProgram(program, plan.arguments))
            WriteRegistryString(HKEY_CURRENT_USER, shellKey, pendingLeftValue, left);
        return S_OK;
    }
    LaunchMainProgram(program, plan.arguments);
    return S_OK;
}

HRESULT CVexaloShellExt::GetCommandString(UINT_PTR offset, UINT type, UINT*, CHAR* buffer, UINT units)
{
    // These queries only ask whether the offset exists and need no buffer, so they come before the
    // buffer check.
    if (type == GCS_VALIDATEA || type == GCS_VALIDATEW)
        return offset < commandCount(m_paths.size()) ? S_OK : S_FALSE;
    if (!buffer || units == 0)
        return E_INVALIDARG;
    if (type != GCS_VERBA && type != GCS_VERBW && type != GCS_HELPTEXTA && type != GCS_HELPTEXTW)
        return E_NOTIMPL;
    const WString text = commandHelpText(m_paths.size(), offset);
    // The unit of the size depends on the type: UTF-16 units for the W forms, bytes for the A
    // forms. Verb and help text requests get the same text.
    if (type == GCS_VERBW || type == GCS_HELPTEXTW)
        copyCommandStringW(text, reinterpret_cast<WCHAR*>(buffer), units);
    else
        copyCommandStringA(text, buffer, units);
    return S_OK;
}

} // namespace vexalo
