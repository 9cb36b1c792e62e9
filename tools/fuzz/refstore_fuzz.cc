// Feeds arbitrary bytes to a references store ("InvRef") or a numbers or
// dates store ("RefNum") as its files: the first byte's low two bits
// choose the references (0), the numbers (1) or the dates store (2, 3);
// the rest is cut into the store's files (storefuzzkit.h). The store opens
// read-only and every folder below the root (a bounded number) is asked
// for its name, its texts, its id and a number pattern, and each of its
// records for its id, its bookmark and, for references, its type and its
// position; a reference folder is opened by its document. Then the files
// open for editing, take a new reference or a new date folder, and are
// flushed. Whatever the files hold, it must end without a crash, a hang or
// a read outside the data.
#include <cstdint>
#include <memory>

#include "classlib/services/errchain.h"
#include "engine/folders/dbnumber.h"
#include "engine/folders/dbrefdate.h"
#include "engine/folders/dbreference.h"
#include "tools/fuzz/storefuzzkit.h"
#include "engine/attrib/refbookinfo.h"

namespace {

constexpr int kFolderBudget = 100;
constexpr int kRecordBudget = 100;

enum class Kind { kReferences, kNumbers, kDates };

DB_REF_BOOK* Make(Kind kind)
{
    switch (kind) {
    case Kind::kReferences:
        return new DB_REFERENCE;
    case Kind::kNumbers:
        return new DB_NUMBER;
    case Kind::kDates:
        break;
    }
    return new DB_REFDATE;
}

void LookAtRecords(DB_REF_BOOK* store, DB_REFERENCE* refs, uint32_t folder)
{
    ClDocIdArr ids;
    std::unique_ptr<DBA_ARRAY> records(store->GetAllSubDoc(folder, nullptr, &ids));
    CleareError();
    if (!records)
        return;
    for (INT_PTR i = 0; i < records->GetSize() && i < kRecordBudget; ++i) {
        const uint32_t record = (*records)[i];
        store->GetDocId(record);
        CleareError();
        ClDocId id;
        const char* name = nullptr;
        const void* bytes = nullptr;
        uint32_t length = 0;
        store->ConvertToBookmark(record, 0, &id, &name, &bytes, &length);
        CleareError();
        if (refs) {
            refs->GetReferenceType(record);
            CleareError();
            refs->GetRefPosition(record);
            CleareError();
        }
    }
}

void LookAtFolder(DB_REF_BOOK* store, DB_REFERENCE* refs, uint32_t folder)
{
    store->GetFolderName(folder);
    CleareError();
    for (int32_t kind : {int32_t{FLDR_ATTR_NAME}, int32_t{2}, int32_t{FLDR_ATTR_ORDER}}) {
        store->GetFldrText(folder, kind);
        CleareError();
    }
    store->FindSubstrInName(folder, "*1", 0);
    CleareError();
    const ClDocId document = store->GetFolderId(folder);
    CleareError();
    if (refs) {
        refs->OpenTarget(&document);
        CleareError();
        ClDocId id;
        const char* name = nullptr;
        const void* bytes = nullptr;
        uint32_t length = 0;
        refs->ConvertToBookmark(folder, DB_REFERENCE::kBookmarkFolder, &id, &name, &bytes, &length);
        CleareError();
    }
    LookAtRecords(store, refs, folder);
}

void Write(DB_REF_BOOK* store, DB_REFERENCE* refs)
{
    if (refs) {
        const ClDocId from(7, 0);
        const ClDocId to(9, 0);
        refs->CreateReference(&from, &to, "12:3", "AVOID");
    } else {
        const uint32_t folder = store->CreateFolder("20010305", EMPTY_BOOK_ID);
        CleareError();
        if (folder)
            store->AttachSubFolder(store->GetRootFolder(), folder);
    }
    CleareError();
    store->DbFlush();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const Kind kind = (data[0] & 3) == 0 ? Kind::kReferences : (data[0] & 3) == 1 ? Kind::kNumbers : Kind::kDates;
    ClTestEnv env;
    storefuzz::PutStoreFiles(env, kind == Kind::kReferences ? "INVREF" : "REFNUM", data + 1, size - 1);
    ClTestEnvScope scope(&env);
    DB_CONTEXT* previous = _db_current;
    ClRefBookInfo info;

    for (ACC_OPEN_FLAG mode : {ACC_OPEN_READ, ACC_OPEN_EDIT}) {
        CleareError();
        DB_REF_BOOK* store = Make(kind);
        store->SetRefBookInfo(&info);
        DB_REFERENCE* refs = kind == Kind::kReferences ? static_cast<DB_REFERENCE*>(store) : nullptr;
        if (store->OpenDb("/fz", mode, 0)) {
            if (mode == ACC_OPEN_READ)
                storefuzz::WalkFolders(store, kFolderBudget,
                                       [&](uint32_t folder) { LookAtFolder(store, refs, folder); });
            else
                Write(store, refs);
        }
        CleareError();
        store->Release();
        CleareError();
    }
    _db_current = previous;
    return 0;
}
