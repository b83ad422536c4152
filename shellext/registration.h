#pragma once

#include "win32emu/com.h"

#include <vector>

namespace vexalo {

using win32emu::WString;

extern const CLSID CLSID_VexaloShellExt;
extern const WString shellExtensionName;

// One step of the registration, below HKEY_CURRENT_USER.
struct RegistryOp {
    enum class Kind { SetString, DeleteTree };
    Kind kind;
    WString key;
    WString name; // SetString: the value name, empty for the key's default value
    WString data; // SetString: the text

    bool operator==(const RegistryOp& other) const
    {
        return kind == other.kind && key == other.key && name == other.name && data == other.data;
    }
};

// The writes that make the class the context-menu handler of every file and folder.
std::vector<RegistryOp> registrationOps(const WString& clsidText, const WString& modulePath);
// The deletions that undo them.
std::vector<RegistryOp> unregistrationOps(const WString& clsidText);

// The handler key of a file type ("*" or "Directory").
WString handlerKey(const WString& fileType);
// The class key of a class identifier text.
WString classKey(const WString& clsidText);

// Applies every step, also after a failed one, then tells the shell that associations changed.
// S_OK when every step succeeded (a deletion of something that is not there counts as done),
// else SELFREG_E_CLASS.
HRESULT applyRegistryOps(const std::vector<RegistryOp>& ops);

} // namespace vexalo
