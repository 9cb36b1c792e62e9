// For tests of code that finds its base through a storage master: one
// storage holding one base read from a test configuration, added to a
// master the test owns.
#pragma once

#include "classlib/services/inidata.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/storagemaster.h"

// Adds to master a storage holding one base initialised from ini's current
// section (the section is closed again). The base's Init answer: 1 when it
// took the section. The master owns the storage and the base either way.
inline int OrvParamTestAddBase(ClNfStorageMaster& master, ISrvIniData* ini)
{
    auto* storage = new ClNfStorageInfo(&master);
    master.m_arrStorages.Add(storage);
    auto* base = new ClNfDataBase;
    ClSrvIniSection section;
    ini->GetCurrentSection(&section);
    const int result = base->Init(&section, ini);
    if (section.m_pOwner)
        ini->CloseSection(&section);
    storage->m_arrDataBases.Add(base);
    return result;
}
