/*
 * Owns the factories of one set and answers requests by a linear search on the class id, where the
 * earliest added match wins.
 */
#include "classlib/services/srvfactoryset.h"

void ClSrvFactorySet::Add(REFCLSID clsid, const CRuntimeClass* runtimeClass, const char* progId)
{
    // FALSE selects multiple use should the factory be registered. The cast only meets the
    // constructor's non-const parameter.
    m_factories.push_back(
        std::make_unique<COleObjectFactory>(clsid, const_cast<CRuntimeClass*>(runtimeClass), FALSE, progId));
}

COleObjectFactory* ClSrvFactorySet::Find(REFCLSID clsid) const
{
    for (const auto& factory : m_factories) {
        if (IsEqualCLSID(factory->GetClassID(), clsid))
            return factory.get();
    }
    return nullptr;
}

HRESULT ClSrvFactorySet::GetClassObject(REFCLSID clsid, REFIID iid, void** out) const
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    COleObjectFactory* factory = Find(clsid);
    if (!factory)
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory->ExternalQueryInterface(&iid, out);
}

bool ClSrvFactorySet::IsHeld() const
{
    // A factory keeps one reference of its own from construction.
    for (const auto& factory : m_factories) {
        // One outside caller brings the count to 2.
        if (factory->m_dwRef > 1)
            return true;
    }
    return false;
}
