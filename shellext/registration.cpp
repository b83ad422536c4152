/*
 * Builds the registry steps that add or remove the context-menu handler as plain lists, then
 * carries them out under HKEY_CURRENT_USER. The list builders touch no registry themselves, so
 * their result can be compared before applyRegistryOps runs it. Both lists take their keys from
 * classKey and handlerKey, so for the same identifier text the deletions reach the keys that the
 * writes created.
 */
#include "shellext/registration.h"

#include "win32emu/registry.h"
#include "win32emu/shell.h"

namespace vexalo {

const CLSID CLSID_VexaloShellExt = {0xA7B1C2D3, 0x4E5F, 0x4A6B, {0x8C, 0x9D, 0x0E, 0x1F, 0x2A, 0x3B, 0x4C, 0x5D}};
const WString shellExtensionName = u"Vexalo Shell Extension";

namespace {

// Part of the key path for writing and for deleting; once it changes, unregistration no longer
// reaches entries made under the former name.
const WString handlerName = u"Vexalo";

bool setString(const RegistryOp& op)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, op.key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    // A null name addresses the key's default value. The size is in bytes and counts the closing
    // NUL, so "Apartment" is stored as ten units.
    const LONG rc = RegSetValueExW(key, op.name.empty() ? nullptr : op.name.c_str(), 0, REG_SZ,
                                   reinterpret_cast<const BYTE*>(op.data.c_str()),
                                   static_cast<DWORD>((op.data.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

bool deleteTree(const RegistryOp& op)
{
    const LONG rc = RegDeleteTreeW(HKEY_CURRENT_USER, op.key.c_str());
    // A key that is already gone is the wanted state, so unregistering twice still succeeds.
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

} // namespace

WString handlerKey(const WString& fileType)
{
    return u"Software\\Classes\\" + fileType + u"\\shellex\\ContextMenuHandlers\\" + handlerName;
}

WString classKey(const WString& clsidText)
{
    return u"Software\\Classes\\CLSID\\" + clsidText;
}

std::vector<RegistryOp> registrationOps(const WString& clsidText, const WString& modulePath)
{
    using K = RegistryOp::Kind;
    const WString cls = classKey(clsidText);
    const WString server = cls + u"\\InprocServer32";
    return {
        {K::SetString, cls, WString(), shellExtensionName},
        {K::SetString, server, WString(), modulePath},
        {K::SetString, server, u"ThreadingModel", u"Apartment"},
        {K::SetString, handlerKey(u"*"), WString(), clsidText},
        {K::SetString, handlerKey(u"Directory"), WString(), clsidText},
    };
}

std::vector<RegistryOp> unregistrationOps(const WString& clsidText)
{
    using K = RegistryOp::Kind;
    // Deleting the class key takes its InprocServer32 subkey along, so three deletions undo the
    // five writes.
    return {
        {K::DeleteTree, handlerKey(u"*"), WString(), WString()},
        {K::DeleteTree, handlerKey(u"Directory"), WString(), WString()},
        {K::DeleteTree, classKey(clsidText), WString(), WString()},
    };
}

HRESULT applyRegistryOps(const std::vector<RegistryOp>& ops)
{
    bool ok = true;
    // Each step stands to the left of "&& ok", so an earlier failure cannot short-circuit a later
    // step.
    for (const RegistryOp& op : ops)
        ok = (op.kind == RegistryOp::Kind::SetString ? setString(op) : deleteTree(op)) && ok;
    // Sent after a failure too, because some of the steps may have taken effect.
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return ok ? S_OK : SELFREG_E_CLASS;
}

} // namespace vexalo
