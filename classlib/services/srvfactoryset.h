// The class factories of a server file: one COleObjectFactory for each
// run-time class the file serves, labelled from the file's class table
// (ProgID, class id, run-time class name) and found again by class id.
// A server file keeps one set in a static object, so the factories exist
// from its load to its unload; a class of the table that the file does
// not serve gets no factory.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "classlib/services/srvfactorybase.h"

// A row of a server file's class table.
struct SRV_CLASS_ID {
    const char* progId;
    CLSID clsid;
    const char* className;  // the run-time class name of the implementing class
};

class ClSrvFactorySet {
public:
    // Entry: SRV_CLASS_ID, or a row with the same fields.
    template <class Entry, size_t N>
    ClSrvFactorySet(const std::vector<const CRuntimeClass*>& served, const Entry (&table)[N])
    {
        for (const CRuntimeClass* runtimeClass : served) {
            for (const Entry& entry : table) {
                if (std::strcmp(entry.className, runtimeClass->m_lpszClassName) == 0) {
                    Add(entry.clsid, runtimeClass, entry.progId);
                    break;
                }
            }
        }
    }
    ClSrvFactorySet(const ClSrvFactorySet&) = delete;
    ClSrvFactorySet& operator=(const ClSrvFactorySet&) = delete;

    // The factory of clsid, or null.
    COleObjectFactory* Find(REFCLSID clsid) const;
    // DllGetClassObject's answer: the factory of clsid asked for iid;
    // CLASS_E_CLASSNOTAVAILABLE for a class without one, E_POINTER without out.
    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out) const;
    // Whether a caller holds one of the factories.
    bool IsHeld() const;

private:
    void Add(REFCLSID clsid, const CRuntimeClass* runtimeClass, const char* progId);

    std::vector<std::unique_ptr<COleObjectFactory>> m_factories;
};
