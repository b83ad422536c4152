// The four functions the library exports; everything else stays inside it.

#include "shellext/classfactory.h"
#include "shellext/modulestate.h"
#include "shellext/registration.h"

#include <algorithm>
#include <new>

using namespace vexalo;

#define VEXALO_EXPORT extern "C" __attribute__((visibility("default")))

VEXALO_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (clsid != CLSID_VexaloShellExt)
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) CClassFactory();
    if (!factory)
        return E_OUTOFMEMORY;
    const HRESULT hr = factory->QueryInterface(riid, object);
    factory->Release();
    return hr;
}

VEXALO_EXPORT HRESULT DllCanUnloadNow()
{
    return moduleInUse() ? S_FALSE : S_OK;
}

VEXALO_EXPORT HRESULT DllRegisterServer()
{
    const WString path = modulePath();
    std::vector<RegistryOp> ops = registrationOps(win32emu::guidText(CLSID_VexaloShellExt), path);
    // Without its own path the library cannot be named: that write is left out and reported.
    if (path.empty()) {
        ops.erase(std::remove_if(ops.begin(), ops.end(), [](const RegistryOp& op) { return op.data.empty(); }),
                  ops.end());
        applyRegistryOps(ops);
        return SELFREG_E_CLASS;
    }
    return applyRegistryOps(ops);
}

VEXALO_EXPORT HRESULT DllUnregisterServer()
{
    return applyRegistryOps(unregistrationOps(win32emu::guidText(CLSID_VexaloShellExt)));
}
