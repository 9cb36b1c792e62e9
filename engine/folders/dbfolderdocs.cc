// DB_FOLDER: documents in folders. Attaching and detaching keep the
// closure of every folder ("GrandParentFolderField": the documents
// attached to it or to any folder below it); a document leaves an
// ancestor's closure only when no folder that still holds it directly
// lies at or below that ancestor. Also the folders of a document and the
// stream of a folder's closure.
#include <set>
#include <string>

#include "classlib/services/errchain.h"
#include "engine/folders/dbfolder.h"
#include "engine/store/fldrerror.h"

namespace {

// Ties two indexes together: the direct links between documents and folders, and the closure index
// derived from them. A change goes to m_parentFolder first; the folder and its ancestors are then
// gathered, and their closures are brought in line with the links as they now stand. Detaching
// reads the remaining holders back through m_invertField and spares the folders at or above them.
// DeleteRBDoc builds on that through m_heldElsewhere, and the lookups at the end read the same two
// indexes without changing them.
constexpr uint16_t kFldrNumberDocs = 7038;
constexpr uint16_t kFldrAttachDoc = 7044;
constexpr uint16_t kFldrDetachDoc = 7046;
constexpr uint16_t kFldrDeleteDoc = 7047;
constexpr uint16_t kFldrParentNames = 7063;
constexpr uint16_t kFldrParentIds = 7073;
constexpr uint16_t kFldrSearchCon = 4300;

// The closure of a folder handed out as a stream: no coordinates, and a
// reset that stays where it is.
class FOLDER_CLOSURE_STREAM : public GRAND_PARENT_FOLDER_FIELD {
public:
    uint32_t GetNextCoord(uint32_t x) override { return x; }
    int Reset() override { return true; }
};

// The names of a document's folders, shared by all folder stores.
std::string g_parentNames;

}  // namespace

// Appends to documents rather than replacing them, and may leave a partial list behind when it
// fails. A step code of 0 means a record was read. Only a positive code counts as the proper end,
// so a negative one makes the whole call fail.
bool DB_FOLDER::ClosureOf(uint32_t folder, std::vector<uint32_t>* documents)
{
    GRAND_PARENT_FOLDER_FIELD closure;
    if (closure.Create(GetFolderDb()) != 0 || closure.Open(folder) != 0)
        return false;
    int found = closure.GetRec(kFldrStepFirst, DB_STEP_RECORD);
    for (; found == 0; found = closure.GetRec(kFldrStepNext, DB_STEP_RECORD))
        documents->push_back(closure.GetCurrentDba());
    return closure.Close() == 0 && found > 0 && !IsError();
}

bool DB_FOLDER::AddToClosures(const std::vector<uint32_t>& folders, const std::vector<uint32_t>& documents)
{
    GRAND_PARENT_FOLDER_FIELD closure;
    if (closure.Create(GetFolderDb()) != 0)
        return false;
    for (const uint32_t folder : folders) {
        if (closure.Open(folder) != 0)
            return false;
        for (const uint32_t document : documents) {
            // Insert answers below zero on failure. Zero counts as progress, and a positive answer
            // is accepted without counting any.
            const int added = closure.Insert(document);
            if (added < 0) {
                closure.Close();
                return false;
            }
            if (added == 0)
                IncProgress(folder);
        }
        if (closure.Close() != 0)
            return false;
    }
    return true;
}

// With no m_invertField the answer is true with an empty list, so callers then treat the document
// as held nowhere.
bool DB_FOLDER::DirectHolders(uint32_t document, std::vector<uint32_t>* folders)
{
    if (!m_invertField)
        return true;
    if (m_invertField->OpenConnection(document) != 0)
        return false;
    // A zero address ends the walk, so the error state is asked afterwards to tell a real end from
    // a read that broke off.
    for (uint32_t f = m_invertField->GetParent(kFldrStepFirst); f; f = m_invertField->GetParent(kFldrStepNext))
        folders->push_back(f);
    m_invertField->Close();
    return !IsError();
}

// The folders that keep the document in their closures whatever else is
// detached: each folder that holds it directly and every ancestor of one.
static bool HeldAt(DB_FOLDER* store, const std::vector<uint32_t>& holders, std::set<uint32_t>* held)
{
    // With folder 3 under 2 under 1, a document held in 3 gives {1, 2, 3}. The set absorbs
    // ancestors that several holders share.
    for (const uint32_t holder : holders) {
        held->insert(holder);
        DBA_ARRAY ancestors;
        if (!store->GetAllParents(holder, &ancestors, true))
            return false;
        for (INT_PTR i = 0; i < ancestors.GetSize(); ++i)
            held->insert(ancestors[i]);
    }
    return true;
}

// Judges by the links as they are now, so whatever is being detached must already be gone from
// them. Say 2 and 4 lie under 1, and 3 has just left 2: a document of 3 leaves the closures of 2
// and 1, but if 4 holds it too, held is {3, 4, 1} and only 2 loses it. anyHeld is only ever raised
// here, so the caller sets it to false first.
bool DB_FOLDER::RemoveUnheld(const std::vector<uint32_t>& folders, const std::vector<uint32_t>& documents,
                             bool* anyHeld)
{
    GRAND_PARENT_FOLDER_FIELD closure;
    if (closure.Create(GetFolderDb()) != 0)
        return false;
    for (const uint32_t document : documents) {
        std::vector<uint32_t> holders;
        std::set<uint32_t> held;
        if (!DirectHolders(document, &holders) || !HeldAt(this, holders, &held))
            return false;
        *anyHeld = *anyHeld || !held.empty();
        for (const uint32_t folder : folders) {
            if (held.count(folder))
                continue;
            if (closure.Open(folder) != 0 || closure.Delete(document) != 0 || closure.Close() != 0)
                return false;
            IncProgress(folder);
        }
    }
    return true;
}

int DB_FOLDER::AttachDoc(uint32_t folder, uint32_t document)
{
    if (IsError() || !m_parentFolder)
        return false;
    // The direct link comes first; if it fails, no closure is touched.
    bool ok = FolderRecord()->Flush() == 0 && m_parentFolder->AttachDoc(folder, document);
    if (ok) {
        const std::vector<uint32_t> folders = WithAncestors(folder);
        // WithAncestors answers a failed walk with an empty list, which AddToClosures would accept
        // as work done, so the error state is checked before it.
        ok = !IsError() && AddToClosures(folders, {document});
    }
    if (!ok) {
        FldrSetErrorCode(kFldrAttachDoc, nullptr);
        return false;
    }
    OnAttachDoc(1, &folder, document);
    return true;
}

int DB_FOLDER::DettachDoc(uint32_t folder, uint32_t document)
{
    if (IsError() || !m_parentFolder)
        return false;
    // Cleared before any work, so that DeleteRBDoc cannot act on the answer of an earlier detach.
    m_heldElsewhere = false;
    bool ok = FolderRecord()->Flush() == 0 && m_parentFolder->DettachDoc(folder, document);
    std::vector<uint32_t> folders;
    std::set<uint32_t> held;
    if (ok) {
        folders = WithAncestors(folder);
        std::vector<uint32_t> holders;
        // Read after the link is removed; before that, the folder itself would count as a holder
        // and nothing would leave its closure.
        ok = !IsError() && DirectHolders(document, &holders) && HeldAt(this, holders, &held);
    }
    if (ok) {
        m_heldElsewhere = !held.empty();
        // The hook runs once the remaining holders are known but before the closures shrink.
        OnDetachDoc(1, &folder, document);
        std::vector<uint32_t> unheld;
        for (const uint32_t f : folders)
            if (!held.count(f))
                unheld.push_back(f);
        // Held nowhere among these folders now: each loses it.
        GRAND_PARENT_FOLDER_FIELD closure;
        ok = closure.Create(GetFolderDb()) == 0;
        for (size_t i = 0; ok && i < unheld.size(); ++i) {
            ok = closure.Open(unheld[i]) == 0 && closure.Delete(document) == 0 && closure.Close() == 0;
            IncProgress(unheld[i]);
        }
    }
    if (!ok || IsError()) {
        FldrSetErrorCode(kFldrDetachDoc, nullptr);
        return false;
    }
    return true;
}

// Removes the document itself only when its last holder is gone. For a document in folders 3 and
// 4, the call for 3 merely detaches it, and the later call for 4 also deletes the record.
int DB_FOLDER::DeleteRBDoc(uint32_t folder, uint32_t document)
{
    if (IsError())
        return false;
    bool ok = DettachDoc(folder, document) != 0;
    if (ok && !m_heldElsewhere)
        ok = SetCurrentDoc(document) && DeleteCurrentDoc();
    if (!ok) {
        FldrSetErrorCode(kFldrDeleteDoc, nullptr);
        return false;
    }
    return true;
}

// Counts by reading the whole closure, so documents of sub-folders are included. An empty closure
// gives 0, and -1 is kept for errors.
int32_t DB_FOLDER::GetNumberSubDocument(uint32_t folder)
{
    if (IsError())
        return -1;
    std::vector<uint32_t> documents;
    if (!ClosureOf(folder, &documents)) {
        FldrSetErrorCode(kFldrNumberDocs, nullptr);
        return -1;
    }
    return static_cast<int32_t>(documents.size());
}

// The result points into g_parentNames and holds only until the next call on any folder store.
// Null means an error was already pending on entry; an unknown document, or one held only by the
// root, gives an empty string. Names are parted by line breaks with none at the end.
const char* DB_FOLDER::GetAllParentNamesByDocId(ClDocId id)
{
    g_parentNames.clear();
    if (IsError())
        return nullptr;
    if (!m_invertField || !FindArticle(id)) {
        // A lookup that fails counts as an unknown document, so its error is dropped.
        if (IsError())
            CleareError();
        return g_parentNames.c_str();
    }
    std::vector<uint32_t> holders;
    const uint32_t root = GetRootFolder();
    bool ok = !IsError() && DirectHolders(GetCurrentDoc(), &holders);
    for (size_t i = 0; ok && i < holders.size(); ++i) {
        if (holders[i] == root)
            continue;
        const char* name = GetFolderName(holders[i]);
        ok = name != nullptr;
        if (ok) {
            if (!g_parentNames.empty())
                g_parentNames += '\n';
            g_parentNames += name;
        }
    }
    if (!ok) {
        FldrSetErrorCode(kFldrParentNames, nullptr);
        g_parentNames.clear();
    }
    return g_parentNames.c_str();
}

// Appends to ids, or to a new array that the caller then owns. One id may match several documents,
// and the folders of all of them are gathered. On failure a new array is freed, while one passed
// in keeps what was already added.
REF_BOOK_ID_ARRAY* DB_FOLDER::GetAllParentIdByDocId(ClDocId id, DBA_ARRAY* addresses, REF_BOOK_ID_ARRAY* ids,
                                                    int mode)
{
    std::unique_ptr<REF_BOOK_ID_ARRAY> made;
    bool ok = !IsError() && mode >= 4 && mode <= 6 && GetFolderDb();
    if (ok && !ids) {
        made = std::make_unique<REF_BOOK_ID_ARRAY>();
        ids = made.get();
    }
    const uint32_t root = ok ? GetRootFolder() : 0;
    ok = ok && !IsError();
    if (ok && m_invertField) {
        FOLDER_DATA_BASE* db = GetFolderDb();
        int found = db->FindFirstDoc(id, mode);
        while (ok && found == 0) {
            const uint32_t document = db->GetDocRecord()->GetDba();
            std::vector<uint32_t> holders;
            ok = DirectHolders(document, &holders);
            for (size_t i = 0; ok && i < holders.size(); ++i) {
                if (holders[i] == root)
                    continue;
                // The arrays grow in step: document 10 in folders 3 and 4 adds two folder ids to
                // ids and 10 twice to addresses.
                ids->Add(GetFolderId(holders[i]));
                if (addresses)
                    addresses->Add(document);
                ok = !IsError();
            }
            found = ok ? db->FindNextDoc(id, mode) : -1;
        }
        ok = ok && found > 0 && !IsError();
    }
    if (!ok) {
        FldrSetErrorCode(kFldrParentIds, nullptr);
        return nullptr;
    }
    made.release();
    return ids;
}

// Null without an error means that no folder has this id; other failures leave an error set. The
// caller owns the returned stream, which is already open on the folder's closure.
SEARCH_CON* DB_FOLDER::CreateSearchCon(const REF_BOOK_ID& id, void*)
{
    if (IsError())
        return nullptr;
    const uint32_t folder = FindFolderById(id);
    if (!folder && !IsError())
        return nullptr;
    auto stream = std::make_unique<FOLDER_CLOSURE_STREAM>();
    if (!folder || stream->Create(GetFolderDb()) != 0 || stream->Open(folder) != 0) {
        SetError(kFldrSearchCon, kFldrErrorModule, ERROR_LEVEL_ERROR, FldrGetErrorMess(kFldrSearchCon));
        return nullptr;
    }
    return stream.release();
}
