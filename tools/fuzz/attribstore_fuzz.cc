// Feeds arbitrary bytes to the attributes store as its files: the input is
// cut (tools/fuzz/basefuzzkit.h) into ATTRIB.DBS, ATTRIB.DBV, its four
// data files, its list of documents "Docid.dat" and the title's sort file
// "SName.dat", beside the definition every compiled base carries, in the
// test environment. The store opens read-only, and its list of documents,
// used or built again from the records when they disagree, must name only
// documents the store holds, and be said to be one run of documents only
// where its bounds and count agree; every listed document (a bounded
// number) is asked for its title, path and date, its place in the list and
// its order by title, and is found again by its path. Then the files open for
// editing, take a new document with a title, and are flushed. Whatever the
// files hold, it must end without a crash, a hang or a read outside the
// data.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/attrib/attribbase.h"
#include "engine/attrib/docattribdb.h"
#include "recdb/dbopen.h"
#include "tools/fuzz/basefuzzkit.h"
#include "tools/htmlbase/baseconfig.h"

namespace {

constexpr int kDocumentBudget = 100;
const char* const kFiles[] = {"ATTRIB.DBS", "ATTRIB.DBV", "ATTRIB.dat", "ATTRIB1.dat",
                              "ATTRIB2.dat", "ATTRIB3.dat", "Docid.dat",  "SName.dat"};

void LookAtDocuments(DOC_ATTRIBUTES_DB* store)
{
    ClDocIdArr* listed = store->GetAllDocsArray();
    CleareError();
    if (!listed)
        return;
    const std::vector<ClDocId> ids(listed->GetData(), listed->GetData() + listed->GetSize());
    // A list said to be one run of documents is searched by its bounds alone.
    if (store->DocIdArrIsRun() &&
        (ids.empty() || uint64_t{ids.back().GetArtId()} - ids.front().GetArtId() + 1 != ids.size()))
        std::abort();
    for (const ClDocId& id : ids) {
        if (store->GetHandlDoc(ClDocId(id.GetArtId(), id.GetFieldId() & 0xFFFF0000u)) == 0)
            std::abort();  // the list names a document the store does not hold
        CleareError();
    }
    (void)store->SetSortIndex(ATTR_ID_TITLE);
    CleareError();
    for (size_t i = 0; i < ids.size() && i < kDocumentBudget; ++i) {
        for (int typeId : {int{ATTR_ID_TITLE}, int{ATTR_ID_PATH}, int{kBaseAttrDate}}) {
            store->GetAttribByDocId(ids[i], typeId, ';');
            CleareError();
        }
        store->GetDocNum(ids[i]);
        store->GetDocOrder(ids[i]);
        CleareError();
        if (const char* path = store->Id2FileName(ids[i])) {
            const std::string copy = path;
            store->FileName2Id(copy.c_str());
        }
        CleareError();
    }
}

void Write(DOC_ATTRIBUTES_DB* store)
{
    const uint32_t record = store->CreateDoc(ClDocId(0, 0));
    CleareError();
    if (record != 0)
        store->SetDocAttrib("title", store->FindAttrib(ATTR_ID_TITLE), 0) && store->FlashDocument();
    CleareError();
    store->DbFlush();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClTestEnv env;
    const std::vector<std::string> parts = basefuzz::SplitParts(data, size, std::size(kFiles));
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].empty())
            env.PutFile(std::string("/fz/") + kFiles[i], parts[i]);
    }
    env.PutFile("/fz/Attrib.def", ClBaseDefinitionText());
    ClTestEnvScope scope(&env);
    DB_CONTEXT* previous = _db_current;
    for (ACC_OPEN_FLAG mode : {ACC_OPEN_READ, ACC_OPEN_EDIT}) {
        CleareError();
        auto* store = new DOC_ATTRIBUTES_DB;
        if (store->Open("/fz/Attrib.def", "/fz", mode, 0)) {
            if (mode == ACC_OPEN_READ)
                LookAtDocuments(store);
            else
                Write(store);
        }
        CleareError();
        store->CloseDb();
        store->Release();
        CleareError();
    }
    _db_current = previous;
    return 0;
}
