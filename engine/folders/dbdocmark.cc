// DB_DOC_MARK: bookmark records, their names and positions, and folders
// and documents of other stores pasted in as bookmarks.
#include "engine/folders/dbdocmark.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "classlib/services/errchain.h"
#include "common/model/orvdocparam.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/store/fldrerror.h"

namespace {

constexpr uint16_t kFldrBookMark = 7050;
constexpr uint16_t kFldrBadDocHandle = 7060;
constexpr uint16_t kFldrConvertBookMark = 7470;
constexpr uint32_t kNoField = 0xFFFFFFFFu;
// The attribute that holds a document's title.
constexpr int kTitleAttr = 1;

}  // namespace

const char* DB_DOC_MARK::GetDefaultTitle()
{
    return "Закладки";
}

PORTFOLIO_DATA_BASE* DB_DOC_MARK::NewDataBase(DB_OPEN_FLAG flag, int32_t param)
{
    // This choice of class gives the store's document records their name and position fields,
    // which the bookmark methods below read and write.
    return new BOK_MARK_DATA_BASE(GetFullDBName(nullptr), flag, param);
}

uint32_t DB_DOC_MARK::CreateDoc(ClDocId id)
{
    // One document can have many bookmarks: they share its number and differ in field id. The
    // database inserts exactly the id it is given without looking for an existing record, so a
    // free field id has to be found first.
    const uint32_t field = GetNewUniqueField(id);
    // A failed search answers all ones, which is no field id: nothing is
    // made for it.
    if (IsError() || field == kNoField)
        return 0;
    return DB_PORTFOLIO::CreateDoc(ClDocId(id.GetArtId(), field));
}

// Answers the bookmark of the target with exactly these position bytes, or 0. Position may be null
// only with length 0. The search moves the store's current document.
uint32_t DB_DOC_MARK::FindBookMark(const ClDocId& target, const void* position, uint32_t length)
{
    const ClDocId start(target.GetArtId(), target.GetRefineFieldId());
    SetStartEnumerateDoc(start);
    while (EnumerateDoc(ACC_MODE_NEXT)) {
        const uint32_t record = GetCurrentDoc();
        const ClDocId id = GetDocId(record);
        // The walk relies on the bookmarks of one document and refined field id lying next to each
        // other in the index, so the first record outside that group ends the search.
        if (id.GetArtId() != start.GetArtId() || id.GetRefineFieldId() != start.GetRefineFieldId())
            break;
        uint32_t stored = 0;
        const void* bytes = Record()->GetPosition(record, &stored);
        // Lengths must agree before bytes are compared: a stored position of 8 bytes does not
        // match one of 4 even if the first 4 are equal. A length of 0 skips memcmp, so a null
        // position is not read.
        if (bytes && stored == length && (length == 0 || std::memcmp(bytes, position, length) == 0))
            return record;
    }
    return 0;
}

// Finds or makes the bookmark, then attaches it to the folder. An existing record with the same
// target and position is reused, so one bookmark can hang in several folders, and changing its
// name or position shows in all of them.
uint32_t DB_DOC_MARK::CreateBookMark(uint32_t folder, const ClDocId* target, const void* position, uint32_t length)
{
    // The IsError test after creation must speak of this call only, so older errors are dropped
    // first.
    CleareError();
    if (!position)
        length = 0;
    // A longer position would be cut by its field and never be found again.
    if (!target || !Record() || length > Record()->GetMaxPosition()) {
        FldrSetErrorCode(kFldrBookMark, nullptr);
        return 0;
    }
    uint32_t bookmark = FindBookMark(*target, position, length);
    // CreateDoc gives up on any error it sees in the chain, so whatever the search left there has
    // to go first.
    CleareError();
    if (!bookmark) {
        bookmark = CreateDoc(*target);
        if (bookmark && position)
            Record()->SetPosition(bookmark, position, length);
        if (!bookmark || IsError()) {
            FldrSetErrorCode(kFldrBookMark, nullptr);
            return 0;
        }
    }
    if (!AttachDoc(folder, bookmark)) {
        FldrSetErrorCode(kFldrBookMark, nullptr);
        return 0;
    }
    return bookmark;
}

int DB_DOC_MARK::DeleteBookMark(uint32_t folder, uint32_t bookmark)
{
    return DeleteRBDoc(folder, bookmark);
}

int DB_DOC_MARK::SetBookMarkPosition(uint32_t bookmark, const void* position, uint32_t length)
{
    // A null position is refused here, unlike in CreateBookMark, where it means a bookmark without
    // one.
    if (!position || !Record() || length > Record()->GetMaxPosition()) {
        FldrSetErrorCode(kFldrBookMark, nullptr);
        return false;
    }
    return Record()->SetPosition(bookmark, position, length);
}

uint32_t DB_DOC_MARK::GetBookMarkPosition(uint32_t bookmark, const void** position)
{
    // The length stays 0 when there is no record or its position cannot be read, so it always fits
    // the pointer handed out.
    uint32_t length = 0;
    *position = Record() ? Record()->GetPosition(bookmark, &length) : nullptr;
    return length;
}

const char* DB_DOC_MARK::GetBookMarkName(uint32_t bookmark)
{
    const char* name = Record() ? Record()->GetName(bookmark) : nullptr;
    // Any error in the chain makes the answer null, even one recorded before this call, so the
    // chain should be clear when a name is asked for.
    return IsError() ? nullptr : name;
}

int DB_DOC_MARK::SetBookMarkName(uint32_t bookmark, const char* name)
{
    return Record() && Record()->SetName(bookmark, name);
}

// Unlike the base class's version, this one writes through all four output pointers without
// testing them. The name and data point into the record and last only until it moves, so callers
// that go on working with the store must copy them.
int DB_DOC_MARK::ConvertToBookmark(uint32_t document, uint32_t, ClDocId* id, const char** name, const void** data,
                                   uint32_t* length)
{
    *id = GetDocId(document);
    if (id->GetArtId() == 0) {
        FldrSetErrorCode(kFldrBadDocHandle, nullptr);
        FldrSetErrorCode(kFldrConvertBookMark, nullptr);
        return false;
    }
    *name = GetBookMarkName(document);
    *length = GetBookMarkPosition(document, data);
    // One test after both reads covers the name and the position; a null name or position without
    // a recorded error is still a success.
    if (IsError()) {
        FldrSetErrorCode(kFldrConvertBookMark, nullptr);
        return false;
    }
    return true;
}

void DB_DOC_MARK::PasteDocument(uint32_t target, ACCESS_FOLDER* source, uint32_t document, uint32_t flags,
                                CAccMultyDB* base, CAccMultyDB* sourceBase)
{
    ClDocId id;
    const char* name = nullptr;
    const void* data = nullptr;
    uint32_t length = 0;
    // The source decides what is carried over: a bookmark store gives its stored name and
    // position, while a store with the base version gives a null name and four zero bytes. A
    // document pasted twice from the latter thus searches for the same 4-byte position both times
    // and can find its first bookmark again.
    const int converted = source->ConvertToBookmark(document, flags, &id, &name, &data, &length);
    CleareError();
    if (!converted)
        return;
    // The source's texts live in its records, which the steps below may
    // move: this store may be the source.
    bool named = name != nullptr;
    // The flag keeps null apart from empty: an empty name is still written to the bookmark at the
    // end, a null one is not.
    std::string nameCopy = named ? name : "";
    // The length is passed explicitly because a position may contain zero bytes: four zero bytes
    // stay four, where a plain text copy would end up empty.
    const std::string position = data ? std::string(static_cast<const char*>(data), length) : std::string();
    if (flags & FLDR_PASTE_OTHER_BASE) {
        // A document of another base is bookmarked through a link document
        // of this base, named after the document's title when unnamed.
        if (nameCopy.empty()) {
            const char* title = sourceBase->GetAttribTextByDocId(kTitleAttr, id, 0);
            named = title != nullptr;
            nameCopy = named ? title : "";
        }
        // The link is built with field id 0, so it names only the document; the place within it
        // travels separately in position.
        id.SetFieldId(0);
        CString address;
        if (!ClOrvDocParam::BuildDocIdUrl(&address, source->GetDBID(), &id))
            return;
        // From here on id names the link document in this base, and the bookmark is made for that
        // instead of the source's document.
        id = base->CreateDoc(address);
        if (id.IsEmpty())
            return;
    }
    const uint32_t bookmark = CreateBookMark(target, &id, data ? position.data() : nullptr, length);
    CleareError();
    // CreateBookMark may have returned a bookmark that already existed; its name is then replaced
    // by the one from the source.
    if (bookmark && named)
        SetBookMarkName(bookmark, nameCopy.c_str());
    CleareError();
}

int DB_DOC_MARK::Paste(uint32_t target, ACCESS_FOLDER* source, int folderCount, const uint32_t* folders,
                       int docCount, const uint32_t* documents, uint32_t flags, CAccMultyDB* base,
                       CAccMultyDB* sourceBase)
{
    // Checked before anything is pasted, because PasteDocument uses both bases without testing
    // them when this flag is set.
    if ((flags & FLDR_PASTE_OTHER_BASE) && (!base || !sourceBase))
        return false;
    if (!(flags & FLDR_PASTE_NO_DOCS))
        for (int i = 0; i < docCount; ++i)
            if (documents[i])
                PasteDocument(target, source, documents[i], flags, base, sourceBase);
    for (int i = 0; i < folderCount; ++i)
        CopyFolderRecursive(target, source, folders[i], flags, base, sourceBase);
    // The answers of the single copies are not gathered: true means that the arguments were
    // accepted and the lists gone through.
    return true;
}

int DB_DOC_MARK::CopyFolderRecursive(uint32_t parent, ACCESS_FOLDER* source, uint32_t folder, uint32_t flags,
                                     CAccMultyDB* base, CAccMultyDB* sourceBase)
{
    std::vector<uint32_t> path;
    // Each call starts with an empty path, so folders copied by earlier calls do not count as a
    // cycle.
    return CopyFolderOnPath(parent, source, folder, flags, base, sourceBase, &path);
}

int DB_DOC_MARK::CopyFolderOnPath(uint32_t parent, ACCESS_FOLDER* source, uint32_t folder, uint32_t flags,
                                  CAccMultyDB* base, CAccMultyDB* sourceBase, std::vector<uint32_t>* path)
{
    // Repeated from Paste because CopyFolderRecursive leads here without passing that check.
    if ((flags & FLDR_PASTE_OTHER_BASE) && (!base || !sourceBase))
        return false;
    // The path lists the source folders being copied above this one. With 10 and 12 on it, a
    // sub-folder 10 found under 12 closes a cycle and is left out, which counts as success.
    if (std::find(path->begin(), path->end(), folder) != path->end())
        return true;
    const char* sourceName = source->GetFolderName(folder);
    if (!sourceName)
        return false;
    // The name is copied because the calls below work on this store, which may also be the source,
    // and could overwrite the text it handed out.
    const std::string name = sourceName;
    uint32_t copy = FindSubFolder(parent, name.c_str());
    if (!copy)
        copy = CreateFolder(name.c_str(), EMPTY_BOOK_ID);
    if (!copy || !AttachSubFolder(parent, copy))
        return false;
    if (!(flags & FLDR_PASTE_NO_DOCS)) {
        // Given no array to fill, the source answers one that this function must delete; null
        // means the listing failed and ends the copy of this folder, leaving what was already made
        // in place.
        std::unique_ptr<DBA_ARRAY> documents(source->GetAllSubDoc(folder, nullptr, nullptr));
        if (!documents)
            return false;
        for (INT_PTR i = 0; i < documents->GetSize(); ++i)
            PasteDocument(copy, source, (*documents)[i], flags, base, sourceBase);
    }
    if (!(flags & FLDR_PASTE_NO_SUBFOLDERS)) {
        std::unique_ptr<DBA_ARRAY> subs(source->GetAllSubFolder(folder, nullptr));
        if (!subs)
            return false;
        path->push_back(folder);
        // Answers from below are not read, so a sub-folder that fails does not stop its siblings
        // or change this folder's result.
        for (INT_PTR i = 0; i < subs->GetSize(); ++i)
            CopyFolderOnPath(copy, source, (*subs)[i], flags, base, sourceBase, path);
        path->pop_back();
    }
    return true;
}
