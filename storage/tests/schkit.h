// What the search objects' tests share: an attributes store without a
// record database whose documents and file names the test gives, and an
// all-documents object over it.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/tests/defonlystore.h"
#include "storage/search/schiallbase.h"

namespace schtest {

class ClScriptedAttrStore : public ClDefOnlyStore {
public:
    explicit ClScriptedAttrStore(const std::vector<ClDocId>& ids)
    {
        for (const ClDocId& id : ids)
            m_all.Add(id);
    }
    ClDocIdArr* GetAllDocsArray() override { return &m_all; }
    // The file of each position named in m_files; null for the others.
    const char* Id2FileName(ClDocId id) override
    {
        const auto found = m_files.find({id.GetArtId(), id.GetFieldId()});
        return found == m_files.end() ? nullptr : found->second.c_str();
    }

    std::map<std::pair<DWORD, DWORD>, std::string> m_files;

private:
    ClDocIdArr m_all;
};

// A new all-documents object over store, as its IUnknown (the only
// reference); null when it cannot be bound.
inline IUnknown* NewAllDocs(ClScriptedAttrStore* store)
{
    auto* object = new ClSchIAllBase;
    if (object->TestAttach(store) != S_OK) {
        object->InternalRelease();
        return nullptr;
    }
    return static_cast<IUnknown*>(object->GetInterface(&IID_IUnknown));
}

}  // namespace schtest
