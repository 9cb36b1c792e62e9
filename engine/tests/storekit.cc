#include "engine/tests/storekit.h"

#include "classlib/services/errchain.h"
#include "recdb/tests/dbopenkit.h"

namespace enginetest {

const StoreKind kStoreKinds[] = {
    {"attrib", "Attrib", 4},   {"refbook", "RefBook", 8}, {"refbook", "RefNum", 8},
    {"folderbare", "RefBook", 8}, {"portfol", "Portfol", 8}, {"search", "Search", 8},
    {"bookmrk", "BookMrk", 8}, {"invref", "InvRef", 8},   {"morph", "Morph", 4},
};
const size_t kStoreKindCount = std::size(kStoreKinds);

std::string MakeStore(const std::string& schema, const std::string& folder, const std::string& name,
                      ClBaseForm form)
{
    ClBaseRequest request;
    request.m_schemaText = dbtest::SchemaText(schema);
    request.m_folder = folder;
    request.m_name = name;
    request.m_form = form;
    std::string error;
    return ClMakeBase(request, &error) ? "" : error;
}

std::vector<uint16_t> ChainCodes()
{
    std::vector<uint16_t> codes;
    for (ERRORS* e = ERRORS::GetLastErrors(); e; e = e->get_prev_error())
        codes.insert(codes.begin(), e->m_code);
    return codes;
}

int ClTestStore::s_finalReleases = 0;
bool ClTestStore::s_openAtFinalRelease = false;

int ClTestStore::OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param)
{
    CloseDb();
    SetDbPath(path);
    DOC_BASE* db = new DOC_BASE(GetFullDBName(nullptr), AccToDbOpenFlag(mode), param);
    if (IsError() || db->OpenBase(m_project) != 0) {
        db->Destroy();
        return false;
    }
    SetDb(db);
    return true;
}

void ClTestStore::FinalRelease()
{
    ++s_finalReleases;
    s_openAtFinalRelease = GetDb() != nullptr;
    ACCESS_DOC_BASE::FinalRelease();
}

}  // namespace enginetest
