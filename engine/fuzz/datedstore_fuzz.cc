// Feeds arbitrary bytes to a store with dated folders as its files: the
// first byte chooses the bookmarks store (even) or the query history
// (odd); the rest is split into NAME.DBS, NAME.DBV and the eight data
// files (each part a 32-bit little-endian length and its bytes, as
// basefuzzkit.h cuts them). The store opens read-only and every folder
// below the root (a bounded number) is asked for its date, its date text,
// its name and its saved parameters, and each of its documents for its
// bookmark name, position and conversion. Whatever the files hold, it
// must end without a crash, a hang or a read outside the data. (Writing
// into hostile files is the record database's own targets' matter.)
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/dbdocmark.h"
#include "engine/dbsearch.h"
#include "recdb/fuzz/basefuzzkit.h"

namespace {

constexpr size_t kFileCount = 10;
constexpr int kFolderBudget = 100;
constexpr int kDocBudget = 100;

std::string FileName(const char* name, size_t i)
{
    static const char* const kExtensions[] = {".DBS", ".DBV", ".dat"};
    return i < 3 ? std::string(name) + kExtensions[i] : std::string(name) + std::to_string(i - 2) + ".dat";
}

void LookAtDocuments(DB_PORTFOLIO* store, DB_DOC_MARK* marks, uint32_t folder)
{
    std::unique_ptr<DBA_ARRAY> documents(store->GetAllSubDoc(folder, nullptr, nullptr));
    CleareError();
    if (!documents)
        return;
    for (INT_PTR i = 0; i < documents->GetSize() && i < kDocBudget; ++i) {
        const uint32_t document = (*documents)[i];
        ClDocId id;
        const char* name = nullptr;
        const void* bytes = nullptr;
        uint32_t length = 0;
        store->ConvertToBookmark(document, 0, &id, &name, &bytes, &length);
        CleareError();
        if (marks) {
            marks->GetBookMarkName(document);
            CleareError();
            marks->GetBookMarkPosition(document, &bytes);
            CleareError();
        }
    }
}

void LookAtFolders(DB_PORTFOLIO* store, DB_DOC_MARK* marks)
{
    std::vector<uint32_t> pending{store->GetRootFolder()};
    CleareError();
    for (int seen = 0; !pending.empty() && seen < kFolderBudget; ++seen) {
        const uint32_t folder = pending.back();
        pending.pop_back();
        store->GetFolderDate(folder);
        CleareError();
        store->GetFldrText(folder, 2);
        CleareError();
        store->GetFolderName(folder);
        CleareError();
        uint32_t length = 0;
        store->GetUserData(folder, &length);
        CleareError();
        LookAtDocuments(store, marks, folder);
        std::unique_ptr<DBA_ARRAY> subs(store->GetAllSubFolder(folder, nullptr));
        CleareError();
        for (INT_PTR i = 0; subs && i < subs->GetSize() && pending.size() < kFolderBudget; ++i)
            pending.push_back((*subs)[i]);
    }
}

DB_PORTFOLIO* Make(bool bookmarks)
{
    if (bookmarks)
        return new DB_DOC_MARK;
    return new DB_SEARCH;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool bookmarks = (data[0] & 1) == 0;
    const char* name = bookmarks ? "BOOKMRK" : "SEARCH";
    ClTestEnv env;
    const std::vector<std::string> parts = basefuzz::SplitParts(data + 1, size - 1, kFileCount);
    for (size_t i = 0; i < parts.size(); ++i)
        if (!parts[i].empty())
            env.PutFile("/fz/" + FileName(name, i), parts[i]);
    ClTestEnvScope scope(&env);
    DB_CONTEXT* previous = _db_current;

    CleareError();
    DB_PORTFOLIO* store = Make(bookmarks);
    if (store->OpenDb("/fz", ACC_OPEN_READ, 0))
        LookAtFolders(store, bookmarks ? static_cast<DB_DOC_MARK*>(store) : nullptr);
    CleareError();
    store->Release();
    CleareError();
    _db_current = previous;
    return 0;
}
