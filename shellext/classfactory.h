#pragma once

#include "win32emu/com.h"

#include <atomic>

namespace vexalo {

// Makes the context-menu handlers. A factory alone does not keep the library in use.
class CClassFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override;
    HRESULT LockServer(BOOL lock) override;

private:
    ~CClassFactory() = default;

    std::atomic<ULONG> m_refs{1};
};

} // namespace vexalo
