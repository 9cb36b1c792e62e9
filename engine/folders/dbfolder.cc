// DB_FOLDER: opening and closing, the root, creating, renaming and finding
// folders, their ids, names and order numbers, the cursor's operations
// and the cache of the root's sub-folders.
#include "engine/folders/dbfolder.h"

#include <cstring>

#include "base/texthelp.h"
#include "classlib/services/errchain.h"
#include "engine/folders/fldrbyname.h"
#include "engine/store/fldrerror.h"
#include "engine/folders/fldrsort.h"

namespace {

constexpr uint16_t kFldrClose = 7028;
constexpr uint16_t kFldrOpen = 7029;
constexpr uint16_t kFldrRename = 7030;
// More than a message: GetRootFolder records this code when no folder bears the title, and _OpenDb
// and CreateRootFolder branch on it to decide whether a root can be made.
constexpr uint16_t kFldrNoRoot = 7031;
constexpr uint16_t kFldrCreateRoot = 7032;
constexpr uint16_t kFldrCreate = 7033;
constexpr uint16_t kFldrGetName = 7036;
constexpr uint16_t kFldrOpenRoot = 7040;
constexpr uint16_t kFldrOtherIds = 7048;
constexpr uint16_t kFldrItemName = 7049;
constexpr uint16_t kFldrNamesDiffer = 7071;
constexpr uint16_t kFldrNamesCase = 7072;
constexpr uint16_t kFldrIdTaken = 7352;
constexpr uint16_t kFldrSubFolderRead = 7404;

}  // namespace

// The operations that work while an error is pending put the chain aside
// (ERRORS_ASIDE): the layers below count any error on it as their own.

int DB_FOLDER::m_nCacheStep = 50;

int16_t FldrDbStep(ACC_MODE_FLAG step)
{
    switch (step) {
    case ACC_MODE_FIRST:
        return kFldrStepFirst;
    case ACC_MODE_PREV:
        return kFldrStepPrev;
    case ACC_MODE_LAST:
        return kFldrStepLast;
    default:
        return kFldrStepNext;
    }
}

DB_FOLDER::DB_FOLDER() = default;

// Virtual calls made here stop at DB_FOLDER, since the derived part is already destroyed: a
// derived store that overrides CloseDb must do its own cleanup in its own destructor. The cursor
// member outlives this body, so CloseDb can still free it.
DB_FOLDER::~DB_FOLDER()
{
    CleareError();
    if (GetDb())
        CloseDb();
}

// Called from OpenDb rather than from the constructor, so a derived store's override takes effect.
// The object passes to m_parentFolder, which deletes it.
PARENT_FOLDER* DB_FOLDER::ConstructParentFolder()
{
    return new PARENT_FOLDER();
}

int DB_FOLDER::CreateDataBaseObject(ACC_OPEN_FLAG mode, int32_t param)
{
    auto* db = new FOLDER_DATA_BASE(GetFullDBName(nullptr), AccToDbOpenFlag(mode), param);
    // Handed over before the error test, so that CloseDb has the object to dispose of when its
    // construction left an error.
    SetDb(db);
    if (IsError()) {
        CloseDb();
        return false;
    }
    return true;
}

int DB_FOLDER::OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param)
{
    // A store already open on this path in this mode is left as it is: the cursor keeps its place
    // and the root is not asked for again.
    if (IsDbOpen(path, mode))
        return true;
    bool ok = true;
    if (GetDb())
        ok = CloseDb() != 0;
    if (ok) {
        if (!m_parentFolder)
            m_parentFolder.reset(ConstructParentFolder());
        SetDbPath(path);
        ok = CreateDataBaseObject(mode, param) && GetFolderDb()->OpenBase(0) == 0;
    }
    if (ok) {
        // The link belongs to this database object, so it is taken anew at each open and dropped
        // in CloseDb. The cursor object is reused and only bound to the new database by Init.
        m_invertField = GetFolderDb()->GetInvertFolderField();
        ok = m_parentFolder->Init(GetFolderDb());
    }
    if (!ok) {
        // The close clears the chain, and its own failures do not count.
        CloseDb();
        CleareError();
        FldrSetErrorCode(kFldrOpen, nullptr);
        return false;
    }
    // The result is ignored on purpose: a store without a root still counts as open, and the code
    // left on the chain is what _OpenDb reads to decide whether to make one.
    GetRootFolder();
    return true;
}

// Example: an empty store asked for in a mode other than edit opens with the empty-store code on
// the chain, is reopened for edit, gets its root and a flush, is closed, and is opened again in
// the mode asked for, where OpenDb finds the new root by title. In edit mode the root is made in
// place with no reopening.
int DB_FOLDER::_OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param)
{
    bool ok = DB_FOLDER::OpenDb(path, mode, param) != 0;
    const uint16_t last = _GetError();
    if (ok && !m_rootFolder && (last == kFldrEmptyStore || last == kFldrNoRoot)) {
        CleareError();
        const bool reopen = mode != ACC_OPEN_EDIT;
        if (reopen) {
            // The inner open: a derived store's own OpenDb comes back here,
            // and a root that damaged files never keep would loop for ever.
            ok = DB_FOLDER::OpenDb(path, ACC_OPEN_EDIT, param) != 0;
            // The reopened store asked for its root again.
            if (ok && !m_rootFolder && (_GetError() == kFldrEmptyStore || _GetError() == kFldrNoRoot))
                CleareError();
        }
        ok = ok && CreateRootFolder() != 0 && DbFlush() == 1;
        if (ok && reopen) {
            CloseDb();
            ok = DB_FOLDER::OpenDb(path, mode, param) != 0;
        }
    }
    // An error on the chain fails the open even when ok is true. This catches a final reopen that
    // succeeded as an open but still found no root, as well as root errors other than the two
    // handled above.
    if (!ok || IsError()) {
        m_rootFolder = 0;
        FldrSetErrorCode(kFldrOpenRoot, nullptr);
        return false;
    }
    return true;
}

int DB_FOLDER::CloseDb()
{
    CleareError();
    m_rootFolder = 0;
    // The link and the cursor both refer to the database object, so they are let go before the
    // base class closes it.
    m_invertField = nullptr;
    if (m_parentFolder)
        m_parentFolder->Free();
    if (!ACCESS_FOLDER::CloseDb()) {
        FldrSetErrorCode(kFldrClose, nullptr);
        return false;
    }
    return true;
}

int DB_FOLDER::DbUndo()
{
    // The cursor is closed before the rollback, so that it does not stay positioned on records the
    // undo takes back.
    if (m_parentFolder)
        m_parentFolder->Close();
    return ACCESS_FOLDER::DbUndo();
}

int DB_FOLDER::DeleteCurrentDoc()
{
    const ERRORS_ASIDE aside;
    CloseFolder();
    return ACCESS_FOLDER::DeleteCurrentDoc();
}

int DB_FOLDER::OpenFolder(uint32_t folder)
{
    const ERRORS_ASIDE aside;
    return m_parentFolder && m_parentFolder->Open(folder);
}

// With no cursor yet there is nothing to close, which counts as success, whereas OpenFolder
// answers false in the same state.
int DB_FOLDER::CloseFolder()
{
    const ERRORS_ASIDE aside;
    return !m_parentFolder || m_parentFolder->Close();
}

// The root is recognised by name: it is the folder whose name equals the store's title exactly.
// The handle is remembered after the first success, but a pending error gives 0 even when it is
// known.
uint32_t DB_FOLDER::GetRootFolder()
{
    if (IsError())
        return 0;
    if (m_rootFolder)
        return m_rootFolder;
    FOLDER_DATA_BASE* db = GetFolderDb();
    if (!IsOpenStore()) {
        FldrSetErrorCode(kFldrNotOpenDb, nullptr);
        return 0;
    }
    if (db->IsStoreEmpty()) {
        FldrSetErrorCode(kFldrEmptyStore, nullptr);
        return 0;
    }
    const char* title = IsError() ? nullptr : GetTitle();
    if (IsError())
        return 0;
    if (!title || !*title) {
        FldrSetErrorCode(kFldrBadTitle, nullptr);
        return 0;
    }
    const uint32_t root = FindFolderByName(title, true);
    if (!root) {
        // The no-root code is recorded only when the search ended without an error. After a failed
        // read it would lead _OpenDb to make or rename a root in a store that could not be read.
        if (!IsError())
            FldrSetErrorCode(kFldrNoRoot, nullptr);
        return 0;
    }
    m_rootFolder = root;
    return root;
}

// An existing root is returned as it is. Otherwise the code GetRootFolder left picks the repair,
// and it is saved first because the chain has to be cleared before the database is used. Any other
// cause falls through to the failure at the end.
uint32_t DB_FOLDER::CreateRootFolder()
{
    uint32_t root = GetRootFolder();
    if (!root) {
        const uint16_t cause = _GetError();
        FOLDER_DATA_BASE* db = GetFolderDb();
        if (cause == kFldrEmptyStore && !m_rootFolder) {
            CleareError();
            const char* title = GetTitle();
            root = title ? db->CreateFolderRecord(title, ROOT_BOOK_ID) : 0;
        } else if (cause == kFldrNoRoot) {
            CleareError();
            // The tree has folders but none named after the title. Example: the title is "B" while
            // the folder with ROOT_BOOK_ID is still called "A"; that folder is renamed to "B". The
            // database's own rename is used, so the title is not touched.
            root = db->FindFolderById(ROOT_BOOK_ID);
            if (!root && !IsError())
                FldrSetErrorCode(kFldrNoRoot, nullptr);
            const char* title = root ? GetTitle() : nullptr;
            if (root && (!title || !db->RenameFolder(root, title)))
                root = 0;
        }
    }
    if (!root || IsError()) {
        FldrSetErrorCode(kFldrCreateRoot, nullptr);
        return 0;
    }
    m_rootFolder = root;
    return root;
}

// A given id is looked up first, and the name decides only after that. A handle may come back with
// a code on the chain (7072 or 7048), so a caller must check both the handle and the chain.
uint32_t DB_FOLDER::CreateFolder(const char* name, const REF_BOOK_ID& id)
{
    if (IsError())
        return 0;
    name = name ? name : "";
    FOLDER_DATA_BASE* db = GetFolderDb();
    uint16_t cause = 0;
    uint32_t answer = 0;
    if (!IsOpenStore()) {
        cause = kFldrNotOpenDb;
    } else if (const uint32_t existing = id.IsEmpty() ? 0 : db->FindFolderById(id)) {
        bool failed = false;
        if (db->GetFolderRecord()->CompareName(existing, name, false, &failed) == 0 && !failed)
            return existing;
        // Reached when the strict comparison found a difference. A match under the second
        // comparison still returns the folder, with 7072 as a warning; a mismatch here too refuses
        // the request with 7071, because the id already belongs to a folder of another name.
        if (!failed && db->GetFolderRecord()->CompareName(existing, name, true, &failed) == 0 && !failed) {
            FldrSetErrorCode(kFldrNamesCase, nullptr);
            return existing;
        }
        if (!failed)
            cause = kFldrNamesDiffer;
    } else if (!IsError()) {
        const REF_BOOK_ID made = id.IsEmpty() ? db->NewFolderId() : id;
        const uint32_t found = IsError() ? 0 : db->FindFolderByName(name, true);
        // When names must be unique, a folder already bearing the name is returned instead of a
        // second one being made, with 7048 if its id is not the one wanted. Without that flag the
        // name found is ignored and a folder of the same name is created.
        if (found && GetFlgUnique()) {
            if (GetFolderId(found) != made && !IsError())
                FldrSetErrorCode(kFldrOtherIds, nullptr);
            return found;
        }
        if (!IsError())
            answer = db->CreateFolderRecord(name, made);
    }
    if (answer && !IsError())
        return answer;
    // A taken id stays the last code, so that the caller can recognise it. In other cases 7033
    // goes on first and the narrower cause after it.
    if (_GetError() != kFldrIdTaken) {
        FldrSetErrorCode(kFldrCreate, nullptr);
        FldrSetErrorCode(cause, nullptr);
    }
    return 0;
}

int DB_FOLDER::RenameFolder(uint32_t folder, const char* name)
{
    if (IsError())
        return false;
    // An empty name changes nothing and counts as success.
    if (!name || !*name)
        return true;
    FOLDER_DATA_BASE* db = GetFolderDb();
    bool ok = db != nullptr;
    // The root's name is the tree's title: it follows (unless it is the
    // title already, as when the title is being set).
    if (ok && m_rootFolder && folder == m_rootFolder && IsOpenStore()) {
        const char* title = db->GetTitle();
        // GetRootFolder finds the root by the title, so the two must change together: with the
        // root renamed from "A" to "B" and the title still "A", the next open would find no root.
        // The title is set first, and if that fails the folder is not renamed.
        ok = (title && std::strcmp(title, name) == 0) || db->SetTitle(name);
    }
    if (ok) {
        m_parentFolder->FreezSubFolders();
        ok = db->RenameFolder(folder, name) != 0;
        // Runs whether or not the rename worked, so the freeze does not outlast this call.
        m_parentFolder->MeltSubFolders();
    }
    if (!ok || IsError()) {
        FldrSetErrorCode(kFldrRename, nullptr);
        return false;
    }
    return true;
}

// Without exact this is not a full substring search, as only one candidate is examined. With
// folders "Alphabet" and "Gamma", the text "bet" leads to "Gamma", which does not contain it, so
// the answer is 0 although "Alphabet" does.
uint32_t DB_FOLDER::FindFolderByName(const char* name, int exact)
{
    if (IsError() || !GetFolderDb())
        return 0;
    const uint32_t found = GetFolderDb()->FindFolderByName(name, exact != 0);
    if (exact || !found)
        return found;
    // The first name at or after the text counts only when it holds it.
    const char* stored = FolderRecord()->GetName(found);
    return stored && StrStrIC(stored, name ? name : "") ? found : 0;
}

const char* DB_FOLDER::GetFolderName(uint32_t folder)
{
    if (IsError() || !FolderRecord())
        return nullptr;
    const char* name = FolderRecord()->GetName(folder);
    if (!name)
        FldrSetErrorCode(kFldrGetName, nullptr);
    return name;
}

REF_BOOK_ID DB_FOLDER::GetFolderId(uint32_t folder)
{
    const ERRORS_ASIDE aside;
    return GetFolderDb() ? GetFolderDb()->GetFolderId(folder) : REF_BOOK_ID();
}

uint32_t DB_FOLDER::FindFolderById(const REF_BOOK_ID& id)
{
    if (IsError() || !GetFolderDb())
        return 0;
    return GetFolderDb()->FindFolderById(id);
}

const char* DB_FOLDER::GetRefItemName(const REF_BOOK_ID& id)
{
    if (IsError())
        return nullptr;
    const uint32_t folder = FindFolderById(id);
    // Three outcomes: the name, an empty string when no folder has the id, and null with 7049 when
    // a lookup failed.
    const char* name = folder ? GetFolderName(folder) : IsError() ? nullptr : "";
    if (!name)
        FldrSetErrorCode(kFldrItemName, nullptr);
    return name;
}

int DB_FOLDER::IsFolderIssue(uint32_t folder)
{
    if (IsError())
        return false;
    // The chain was empty on entry, so an error after this call comes from reading this handle. It
    // is cleared below because a handle that cannot be read is an answer here, not a failure.
    GetFolderId(folder);
    if (!IsError())
        return true;
    CleareError();
    return false;
}

int DB_FOLDER::IsOrderActual()
{
    return GetFolderDb() && GetFolderDb()->IsOrderActual();
}

uint32_t DB_FOLDER::GetFolderOrder(uint32_t folder)
{
    const ERRORS_ASIDE aside;
    return FolderRecord() ? FolderRecord()->GetOrder(folder) : 0;
}

uint32_t DB_FOLDER::SetFolderOrder(uint32_t folder, uint32_t order)
{
    const ERRORS_ASIDE aside;
    return FolderRecord() ? FolderRecord()->SetOrder(folder, order) : 0;
}

int DB_FOLDER::CompareFolders(uint32_t first, uint32_t second)
{
    // Tested before the chain is put aside, so that the code lands on the caller's own chain.
    if (!IsOpenStore()) {
        FldrSetErrorCode(kFldrNotOpenDb, nullptr);
        return 0;
    }
    const ERRORS_ASIDE aside;
    return FldrCompareFolders(this, first, second);
}

int DB_FOLDER::SortFolders(DBA_ARRAY* addresses, int type)
{
    const ERRORS_ASIDE aside;
    return addresses && FldrSortFolders(this, addresses, type);
}

int DB_FOLDER::EnumerateFoldrerByName(const char* lower, const char* upper, FLDR_NAME_CALLBACK callback, void* user)
{
    return FldrEnumerateByName(GetFolderDb(), lower, upper, callback, user);
}

uint32_t DB_FOLDER::FindSubFolder(uint32_t folder, const char* name)
{
    const ERRORS_ASIDE aside;
    if (!m_parentFolder || (m_parentFolder->GetOpenFolder() != folder && !m_parentFolder->Open(folder)))
        return 0;
    return m_parentFolder->FindSubFolder(name);
}

uint32_t DB_FOLDER::FindSubFolder(const char* name)
{
    const ERRORS_ASIDE aside;
    return m_parentFolder ? m_parentFolder->FindSubFolder(name) : 0;
}

// The cursor is opened only when it stands on another folder, so repeated next steps on one folder
// keep their place. The store has a single cursor, shared with FindSubFolder and GetSubDoc: a call
// for another folder in the middle of a walk moves it away, and SetCurrentSubFolder can put it
// back.
uint32_t DB_FOLDER::GetSubFolder(uint32_t folder, ACC_MODE_FLAG step)
{
    const ERRORS_ASIDE aside;
    if (!m_parentFolder || (m_parentFolder->GetOpenFolder() != folder && !m_parentFolder->Open(folder)))
        return 0;
    return m_parentFolder->GetSubFolder(FldrDbStep(step));
}

uint32_t DB_FOLDER::GetSubFolder(ACC_MODE_FLAG step)
{
    const ERRORS_ASIDE aside;
    return m_parentFolder ? m_parentFolder->GetSubFolder(FldrDbStep(step)) : 0;
}

int DB_FOLDER::SetCurrentSubFolder(uint32_t folder, uint32_t sub)
{
    return !IsError() && m_parentFolder && m_parentFolder->SetCurrentSubFolder(folder, sub);
}

DBA_ARRAY* DB_FOLDER::GetAllSubFolder(uint32_t folder, DBA_ARRAY* addresses)
{
    if (IsError() || !m_parentFolder)
        return nullptr;
    // Once a cache step has run, the root's list comes from the cache, which is first read to its
    // end. GetRootFolder may itself fail here, hence the second error test.
    if (!m_cacheRoot || folder != GetRootFolder())
        return IsError() ? nullptr : m_parentFolder->GetAllSubFolder(folder, addresses);
    if (!CacheComplete())
        return nullptr;
    // The caller gets a copy and may change it without touching the cache. An array made here is
    // not kept by the store, so it is the caller's to delete.
    DBA_ARRAY* out = addresses ? addresses : new DBA_ARRAY();
    out->Copy(*m_cacheRoot);
    out->FreeExtra();
    return out;
}

uint32_t DB_FOLDER::GetSubDoc(uint32_t folder, ACC_MODE_FLAG step)
{
    if (IsError() || !m_parentFolder ||
        (m_parentFolder->GetOpenFolder() != folder && !m_parentFolder->Open(folder)))
        return 0;
    return m_parentFolder->GetSubDoc(FldrDbStep(step));
}

uint32_t DB_FOLDER::GetSubDoc(ACC_MODE_FLAG step)
{
    return IsError() || !m_parentFolder ? 0 : m_parentFolder->GetSubDoc(FldrDbStep(step));
}

DBA_ARRAY* DB_FOLDER::GetAllSubDoc(uint32_t folder, DBA_ARRAY* addresses, ClDocIdArr* ids)
{
    return IsError() || !m_parentFolder ? nullptr : m_parentFolder->GetAllSubDoc(folder, addresses, ids);
}

uint32_t DB_FOLDER::FindDocInFolder(uint32_t folder, uint32_t document, uint32_t field)
{
    return IsError() || !m_parentFolder ? 0 : m_parentFolder->FindDoc(folder, document, field);
}

// True means the whole list is cached. False means either that more remains or that an error
// occurred, and the chain tells which. Example with a step of 50 and 120 sub-folders: calls add
// 50, 50 and 20, and the third meets the end and answers true. With exactly 100, a third call is
// still needed to meet the end.
int DB_FOLDER::CacheStep()
{
    if (m_cacheComplete)
        return true;
    if (IsError())
        return false;
    const bool first = m_cacheRoot == nullptr;
    if (first)
        m_cacheRoot = new DBA_ARRAY();
    const uint32_t root = GetRootFolder();
    bool positioned = false;
    if (root)
        positioned = first || m_cacheRoot->GetSize() == 0 ? OpenFolder(root) != 0
                                                           : SetCurrentSubFolder(root, m_cacheLast) != 0;
    if (!positioned) {
        // A cached folder gone from the root leaves the rest unreadable:
        // say so, so that completing the cache stops.
        if (!IsError())
            FldrSetErrorCode(kFldrSubFolderRead, nullptr);
        return false;
    }
    int16_t step = m_cacheRoot->GetSize() == 0 ? kFldrStepFirst : kFldrStepNext;
    for (int i = 0; i < m_nCacheStep; ++i, step = kFldrStepNext) {
        const uint32_t sub = m_parentFolder->GetSubFolder(step);
        // Folders added before the error stay cached and m_cacheLast names the last of them, so a
        // later call goes on from there without duplicates.
        if (IsError())
            return false;
        if (!sub) {
            m_cacheComplete = true;
            break;
        }
        m_cacheRoot->Add(sub);
        m_cacheLast = sub;
    }
    return m_cacheComplete;
}

int DB_FOLDER::CacheComplete()
{
    // The loop ends because each step adds folders, completes the cache or leaves an error. This
    // needs m_nCacheStep to be at least 1: with 0 a step would do none of these and the loop would
    // not end.
    while (!CacheStep())
        if (IsError())
            return false;
    return true;
}
