// Feeds arbitrary bytes to a store with dated folders as its files: the
// first byte chooses the bookmarks store (even) or the query history
// (odd); the rest is cut into the store's files (storefuzzkit.h). The
// store opens read-only and every folder below the root (a bounded
// number) is asked for its date, its date text, its name and its saved
// parameters, and each of its documents for its bookmark name, position
// and conversion. Then the files open for editing: the first folders (a
// bounded number) take saved parameters and their documents new bookmark
// names and positions, and the store is flushed. Whatever the files hold,
// it must end without a crash, a hang or a read outside the data.
#include <cstdint>
#include <memory>

#include "classlib/services/errchain.h"
#include "engine/folders/dbdocmark.h"
#include "engine/folders/dbsearch.h"
#include "tools/fuzz/storefuzzkit.h"

namespace {

constexpr int kFolderBudget = 100;
constexpr int kDocBudget = 100;
constexpr int kWriteBudget = 8;
const char kParameters[] = "fuzz parameters";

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

void LookAtFolder(DB_PORTFOLIO* store, DB_DOC_MARK* marks, uint32_t folder)
{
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
}

// Writes into a folder and its first documents.
void WriteFolder(DB_PORTFOLIO* store, DB_DOC_MARK* marks, uint32_t folder)
{
    store->SetUserData(folder, kParameters, sizeof kParameters);
    CleareError();
    if (!marks)
        return;
    std::unique_ptr<DBA_ARRAY> documents(store->GetAllSubDoc(folder, nullptr, nullptr));
    CleareError();
    for (INT_PTR i = 0; documents && i < documents->GetSize() && i < kWriteBudget; ++i) {
        marks->SetBookMarkName((*documents)[i], "fuzz mark");
        CleareError();
        marks->SetBookMarkPosition((*documents)[i], kParameters, sizeof kParameters);
        CleareError();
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
    ClTestEnv env;
    storefuzz::PutStoreFiles(env, bookmarks ? "BOOKMRK" : "SEARCH", data + 1, size - 1);
    ClTestEnvScope scope(&env);
    DB_CONTEXT* previous = _db_current;

    for (ACC_OPEN_FLAG mode : {ACC_OPEN_READ, ACC_OPEN_EDIT}) {
        CleareError();
        DB_PORTFOLIO* store = Make(bookmarks);
        DB_DOC_MARK* marks = bookmarks ? static_cast<DB_DOC_MARK*>(store) : nullptr;
        if (store->OpenDb("/fz", mode, 0)) {
            if (mode == ACC_OPEN_READ) {
                storefuzz::WalkFolders(store, kFolderBudget,
                                       [&](uint32_t folder) { LookAtFolder(store, marks, folder); });
            } else {
                storefuzz::WalkFolders(store, kWriteBudget,
                                       [&](uint32_t folder) { WriteFolder(store, marks, folder); });
                store->DbFlush();
            }
        }
        CleareError();
        store->Release();
        CleareError();
    }
    _db_current = previous;
    return 0;
}
