/*
 * Carries what folder stores share above their storage: the title, folder texts and attributes,
 * document callbacks, neutral answers for optional features, and copying between stores. Folders
 * and documents are reached through virtual operations such as RenameFolder, CreateFolder and
 * AttachDoc, so the copying code does not depend on how either store keeps its records. Paste
 * starts PasteOnPath, which puts in the documents, then finds or makes each folder by name and
 * calls itself for the contents. Failures go to the error chain: the title methods record a
 * specific code and then a general one, while pasting clears the chain around each document and
 * goes on.
 */
#include "engine/folders/accessfolder.h"

#include <algorithm>
#include <cstdio>

#include "classlib/services/errchain.h"
#include "engine/folders/folderdb.h"
#include "engine/store/fldrerror.h"
#include "engine/attrib/refbookinfo.h"

namespace {

constexpr uint16_t kFldrSetTitleFailed = 7039;
constexpr uint16_t kFldrBadDocument = 7060;
constexpr uint16_t kFldrNotOpen = 7068;
constexpr uint16_t kFldrReadTitle = 7069;
constexpr uint16_t kFldrBookmark = 7470;

// The order number of kind 5, shared by all stores.
char g_orderText[16];
// The position of a document turned into a bookmark: none.
const uint8_t g_noPosition[4] = {};

// The record database of a folder store; null for a store over another kind.
FOLDER_DATA_BASE* FolderBase(ACCESS_DOC_BASE* store)
{
    // The cast answers null for a missing database as well as for one of another class, so one
    // null test in the caller covers both.
    return dynamic_cast<FOLDER_DATA_BASE*>(store->GetDb());
}

}  // namespace

ACCESS_FOLDER::~ACCESS_FOLDER()
{
    delete m_cacheRoot;
}

const char* ACCESS_FOLDER::GetTitle()
{
    if (!IsDbOpen(nullptr, ACC_OPEN_DEFAULT)) {
        FldrSetErrorCode(kFldrNotOpen, nullptr);
        FldrSetErrorCode(kFldrReadTitle, nullptr);
        return nullptr;
    }
    // A store without a record database is no failure here: it is treated like an empty stored
    // title and falls through to the defaults.
    FOLDER_DATA_BASE* db = FolderBase(this);
    const char* stored = db ? db->GetTitle() : nullptr;
    if (stored && *stored)
        return stored;
    // The description's title is dereferenced at once, so it must be a text, possibly empty, and
    // not null.
    if (m_refBookInfo && *m_refBookInfo->GetDefaultTitle())
        return m_refBookInfo->GetDefaultTitle();
    return GetDefaultTitle();
}

int ACCESS_FOLDER::SetTitle(const char* title)
{
    if (!title || !*title) {
        FldrSetErrorCode(kFldrBadTitle, nullptr);
        FldrSetErrorCode(kFldrSetTitleFailed, nullptr);
        return false;
    }
    if (!IsDbOpen(nullptr, ACC_OPEN_DEFAULT)) {
        FldrSetErrorCode(kFldrNotOpen, nullptr);
        FldrSetErrorCode(kFldrSetTitleFailed, nullptr);
        return false;
    }
    // 7302 is added here only when there is no record database; after a refused write this method
    // adds 7039 alone.
    FOLDER_DATA_BASE* db = FolderBase(this);
    if (!db || !db->SetTitle(title)) {
        if (!db)
            FldrSetErrorCode(7302, nullptr);
        FldrSetErrorCode(kFldrSetTitleFailed, nullptr);
        return false;
    }
    // The root folder carries the same text as the database title, so it follows the title written
    // above. The answer of RenameFolder is not read: a failure counts through the error it leaves
    // in the chain. A root of 0 with the empty-store code only means there is nothing to rename,
    // and that code must be cleared or the final test would answer false.
    if (const uint32_t root = GetRootFolder())
        RenameFolder(root, title);
    else if (_GetError() == kFldrEmptyStore)
        CleareError();
    return !IsError();
}

const char* ACCESS_FOLDER::GetKeyRefBook() const
{
    return m_refBookInfo ? m_refBookInfo->pGetKeySection() : nullptr;
}

int32_t ACCESS_FOLDER::GetCreateType() const
{
    return m_refBookInfo ? m_refBookInfo->GetCreateType() : 0;
}

bool ACCESS_FOLDER::GetFlgUnique() const
{
    return m_refBookInfo && m_refBookInfo->GetFolderUniqe() != 0;
}

void ACCESS_FOLDER::SetAttachDocCallback(FLDR_DOC_CALLBACK callback, void* user)
{
    m_attachCallback = callback;
    m_attachUser = user;
}

void ACCESS_FOLDER::SetDetachDocCallback(FLDR_DOC_CALLBACK callback, void* user)
{
    m_detachCallback = callback;
    m_detachUser = user;
}

void ACCESS_FOLDER::IncProgress(uint32_t folder)
{
    // Only the folder last given to StartProgress moves the counter; calls for other folders, such
    // as its sub-folders, are ignored.
    if (m_progress && folder == m_progressFolder)
        ++m_progress->position;
}

void ACCESS_FOLDER::OnDetachDoc(int count, const uint32_t* folders, uint32_t document)
{
    if (m_detachCallback)
        m_detachCallback(this, count, folders, document, m_detachUser);
}

void ACCESS_FOLDER::OnAttachDoc(int count, const uint32_t* folders, uint32_t document)
{
    if (m_attachCallback)
        m_attachCallback(this, count, folders, document, m_attachUser);
}

uint32_t ACCESS_FOLDER::GetFolderDate(uint32_t)
{
    return 0;
}

int ACCESS_FOLDER::IsDateActual()
{
    // This answer makes CopyFolderParm leave dates out; a derived store that keeps dates has to
    // override it together with GetFolderDate and SetFolderDate.
    return false;
}

int ACCESS_FOLDER::SetFolderDate(uint32_t, uint32_t)
{
    return true;
}

int ACCESS_FOLDER::CheckFolderId(const REF_BOOK_ID& id)
{
    return FindFolderById(id) != 0;
}

int ACCESS_FOLDER::FindSubstrInName(uint32_t, const char*, uint32_t)
{
    return m_progress ? m_progress->stop : 0;
}

int ACCESS_FOLDER::SetUserData(uint32_t, const void*, uint32_t)
{
    // Accepting the data without keeping it pairs with GetUserData below, which hands out null and
    // length 0: between two stores with these defaults the user data step of CopyFolderParm
    // succeeds.
    return true;
}

const void* ACCESS_FOLDER::GetUserData(uint32_t, uint32_t* length)
{
    if (length)
        *length = 0;
    return nullptr;
}

int ACCESS_FOLDER::CacheStep()
{
    return true;
}

int ACCESS_FOLDER::CacheComplete()
{
    return false;
}

const char* ACCESS_FOLDER::GetFldrText(uint32_t folder, int32_t kind)
{
    if (kind == FLDR_ATTR_NAME)
        return GetFolderName(folder);
    if (kind == FLDR_ATTR_ORDER && IsOrderActual()) {
        // The number is printed as signed, so an order of 0xFFFFFFFF reads "-1". The longest text,
        // "-2147483648", takes 12 bytes with its end and fits the 16 of the buffer.
        std::snprintf(g_orderText, sizeof g_orderText, "%d", static_cast<int>(GetFolderOrder(folder)));
        return g_orderText;
    }
    return nullptr;
}

int ACCESS_FOLDER::SetAttrValue(uint32_t folder, int32_t kind, const void* value)
{
    // Kind 5 can be read through GetFldrText but not set here; order numbers are changed with
    // SetFolderOrder.
    if (kind != FLDR_ATTR_NAME)
        return false;
    return RenameFolder(folder, static_cast<const char*>(value));
}

int ACCESS_FOLDER::ConvertToBookmark(uint32_t document, uint32_t, ClDocId* id, const char** name,
                                     const void** data, uint32_t* length)
{
    return BookmarkOf(GetDocId(document), id, name, data, length);
}

// Each output pointer may be null. The id is filled in before the check, so a caller gets it even
// on failure, while name, data and length are then left untouched.
int ACCESS_FOLDER::BookmarkOf(ClDocId docId, ClDocId* id, const char** name, const void** data, uint32_t* length)
{
    if (id)
        *id = docId;
    if (docId.GetArtId() == 0) {
        FldrSetErrorCode(kFldrBadDocument, nullptr);
        FldrSetErrorCode(kFldrBookmark, nullptr);
        return false;
    }
    if (name)
        *name = nullptr;
    if (data)
        *data = g_noPosition;
    if (length)
        *length = sizeof g_noPosition;
    return true;
}

// Each step calls first and tests done last, so a failed step does not keep the later ones from
// running. If the user data is refused, the order is still copied and the answer is false.
int ACCESS_FOLDER::CopyFolderParm(uint32_t target, ACCESS_FOLDER* source, uint32_t folder)
{
    bool done = RenameFolder(target, source->GetFolderName(folder)) != 0;
    uint32_t length = 0;
    const void* data = source->GetUserData(folder, &length);
    done = SetUserData(target, data, length) != 0 && done;
    if (source->IsOrderActual()) {
        const uint32_t order = source->GetFolderOrder(folder);
        // Success is read from the answer matching the order asked for: asking for 5 and getting 0
        // back counts as a failure.
        done = SetFolderOrder(target, order) == order && done;
    }
    if (source->IsDateActual() && IsDateActual())
        done = SetFolderDate(target, source->GetFolderDate(folder)) != 0 && done;
    return done;
}

int ACCESS_FOLDER::Paste(uint32_t target, ACCESS_FOLDER* source, int folderCount, const uint32_t* folders,
                         int docCount, const uint32_t* documents, uint32_t flags, CAccMultyDB* /*base*/,
                         CAccMultyDB* /*sourceBase*/)
{
    if (flags & FLDR_PASTE_OTHER_BASE)
        return false;
    std::vector<uint32_t> path;
    // The path starts empty for each call. True means the paste was carried out, not that every
    // item arrived, since PasteOnPath skips what it cannot copy.
    PasteOnPath(target, source, folderCount, folders, docCount, documents, flags, &path);
    return true;
}

void ACCESS_FOLDER::PasteOnPath(uint32_t target, ACCESS_FOLDER* source, int folderCount, const uint32_t* folders,
                                int docCount, const uint32_t* documents, uint32_t flags, std::vector<uint32_t>* path)
{
    if (!(flags & FLDR_PASTE_NO_DOCS)) {
        for (int i = 0; i < docCount; ++i) {
            if (!documents[i])
                continue;
            const ClDocId id = source->GetDocId(documents[i]);
            CleareError();
            // A document without a number cannot be created, and one already in the target folder
            // is not attached again.
            if (id.GetArtId() == 0 || FindDocInFolder(target, id.GetArtId(), id.GetFieldId()) != 0) {
                CleareError();
                continue;
            }
            const uint32_t created = CreateDoc(id);
            // The address alone decides whether to attach; errors are dropped here and after the
            // attach so that one document's failure does not weigh on the next.
            CleareError();
            if (created)
                AttachDoc(target, created);
            CleareError();
        }
    }
    for (int i = 0; i < folderCount; ++i) {
        // The path holds only the folders above this one, not all those copied so far. With A
        // holding B and B holding A, the second A is skipped; a folder that hangs under two
        // parents is still copied in both places.
        if (std::find(path->begin(), path->end(), folders[i]) != path->end())
            continue;
        const char* name = source->GetFolderName(folders[i]);
        if (!name)
            continue;
        uint32_t found = 0;
        if (GetFlgUnique()) {
            found = FindFolderByName(name, true);
        } else {
            // A sub-folder of the same name under target is reused, so its contents are merged
            // instead of a twin being made.
            found = FindSubFolder(target, name);
            if (!found)
                found = CreateFolder(name, EMPTY_BOOK_ID);
        }
        // A folder that cannot be found, made or attached is skipped with everything below it,
        // while its siblings are still copied.
        if (!found || !AttachSubFolder(target, found))
            continue;
        DBA_ARRAY docs;
        source->GetAllSubDoc(folders[i], &docs, nullptr);
        DBA_ARRAY subs;
        // With this flag subs stays empty, so the call below still copies the folder's documents
        // but goes no deeper.
        if (!(flags & FLDR_PASTE_NO_SUBFOLDERS))
            source->GetAllSubFolder(folders[i], &subs);
        path->push_back(folders[i]);
        PasteOnPath(found, source, static_cast<int>(subs.GetSize()), subs.GetData(), static_cast<int>(docs.GetSize()),
                    docs.GetData(), flags, path);
        // The push and this pop must stay paired; a folder left on the path would be taken for a
        // cycle when it turns up under a sibling.
        path->pop_back();
    }
}
