/*
 * A COM class factory that creates context-menu handlers and passes server locks on to the module
 * state; its own lifetime follows its reference count, which starts at one for the creator.
 */
#include "shellext/classfactory.h"

#include "shellext/contextmenuhandler.h"
#include "shellext/modulestate.h"

#include <new>

namespace vexalo {

HRESULT CClassFactory::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CClassFactory::AddRef()
{
    return m_refs.fetch_add(1) + 1;
}

ULONG CClassFactory::Release()
{
    // Kept in a local because m_refs is gone after the delete.
    const ULONG refs = m_refs.fetch_sub(1) - 1;
    if (refs == 0)
        delete this;
    return refs;
}

HRESULT CClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    auto* handler = new (std::nothrow) CVexaloShellExt();
    if (!handler)
        return E_OUTOFMEMORY;
    const HRESULT hr = handler->QueryInterface(riid, object);
    // Gives up this method's own hold. After a successful query the caller's reference remains;
    // after a failed one nothing keeps the handler alive.
    handler->Release();
    return hr;
}

HRESULT CClassFactory::LockServer(BOOL lock)
{
    if (lock)
        lockServer();
    else
        unlockServer();
    return S_OK;
}

} // namespace vexalo
