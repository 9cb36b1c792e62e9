/*
 * Opens the record database with the files beside it and answers lookups by id, path, attribute
 * and rank. OpenDb comes first: outside technical mode it also reads the sort files and obtains
 * the id array, and a failure there closes the database again. Value reads go through FindArticle,
 * which sets the record that Record() then serves, so a lookup by id changes what a later
 * SetDocAttrib writes to. GetDocNum and GetDocOrder are binary searches and depend on ascending
 * data, the latter on the entries SetSortIndex loaded.
 */
#include "engine/attrib/docattribdb.h"

#include <algorithm>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "engine/store/attrerror.h"
#include "engine/attrib/attrfiles.h"
#include "engine/attrib/attrlistfiles.h"
#include "engine/attrib/docattribbase.h"
#include "platform/win/lebytes.h"

namespace {

constexpr uint16_t kAttrOpen = 8001;
constexpr uint16_t kAttrClose = 8002;
constexpr uint16_t kAttrFlash = 8016;
constexpr uint16_t kAttrIdToPath = 8017;
constexpr uint16_t kAttrPathToId = 8018;
constexpr uint16_t kAttrBadParam = 8020;
constexpr uint16_t kAttrSortOpen = 8021;
constexpr uint16_t kAttrSortWrite = 8022;
constexpr uint16_t kAttrSortRead = 8023;
constexpr uint16_t kAttrSortSize = 8025;
constexpr uint16_t kAttrSortCheck = 8027;
constexpr uint16_t kAttrSortName = 8028;
constexpr uint16_t kAttrFindByPath = 8402;
constexpr uint16_t kAttrSearchCon = 4300;
constexpr const char* kDocIdFile = "Docid.dat";
constexpr uint8_t kHiddenFlag = 0x10;

// The 16-bit id of storage kind 0 widened, shared by all stores.
uint32_t g_widened;

DOC_ATTRIB_BASE* AttribBase(ACCESS_DOC_BASE* store)
{
    // The cast relies on OpenDb, which hands SetDb a DOC_ATTRIB_BASE. Callers test GetDb() before
    // they use the result.
    return static_cast<DOC_ATTRIB_BASE*>(store->GetDb());
}

// Errors raised while the guard lives are not recorded.
struct IgnoreErrors {
    IgnoreErrors() { SetIgnoreError(true); }
    // Switches recording back on outright instead of restoring an earlier state, so guards must
    // not be nested.
    ~IgnoreErrors() { SetIgnoreError(false); }
};

// The chain as it stands, to be put back after a close that must add
// nothing to it (closing a database rebuilds the chain as it goes).
class SavedChain {
public:
    SavedChain()
    {
        // The chain is walked from the newest error back, and inserting at the front leaves the
        // oldest first. Restore can then raise them in their original order. The texts are copied
        // because Restore clears the chain before it uses them.
        for (const ERRORS* e = ERRORS::GetLastErrors(); e; e = e->get_prev_error())
            m_records.insert(m_records.begin(),
                             {e->m_code, e->m_module, e->m_level, e->get_mess() ? e->get_mess() : ""});
    }
    void Restore() const
    {
        CleareError();
        for (const Record& r : m_records)
            SetError(r.m_code, r.m_module, r.m_level, r.m_text.c_str());
    }
    bool Empty() const { return m_records.empty(); }

private:
    struct Record {
        WORD m_code;
        WORD m_module;
        ERROR_LEVEL m_level;
        std::string m_text;
    };
    std::vector<Record> m_records;
};

}  // namespace

void DOC_ATTRIBUTES_DB::InitMembers()
{
    ForgetDocIdArrAhead();
    m_current = nullptr;
    // Type 0 marks that no sort file is loaded; ReadSortFile does not accept it as a match.
    m_sortTypeId = 0;
    m_sortEntries.clear();
}

DOC_ATTRIB_RECORD* DOC_ATTRIBUTES_DB::Record()
{
    return GetDb() ? AttribBase(this)->GetAttribRecord() : nullptr;
}

int DOC_ATTRIBUTES_DB::OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param)
{
    if (IsError())
        return false;
    if (IsDbOpen(path, mode))
        return true;
    // Only the database closes here: the definition just read must stay.
    if (GetDb() && !ACCESS_DOC_BASE::CloseDb())
        return false;
    InitMembers();
    SetDbPath(path);
    auto* db = new DOC_ATTRIB_BASE(GetFullDBName(nullptr), AccToDbOpenFlag(mode), param);
    bool ok = !IsError() && db->OpenBase(0) == 0;
    if (!ok) {
        // The store does not hold this database yet, so CloseDb would not reach it and it is ended
        // here directly.
        db->Destroy();
    } else {
        SetDb(db);
        m_current = db->GetAttribRecord();
        // Technical mode stops here: neither the sort files nor "Docid.dat" need to exist while a
        // base is being filled.
        if (GetTech())
            return true;
        // A list built from records whose index walks out of order is
        // not the base's list: the store is damaged.
        ok = CheckSortFile(mode) && GetAllDocsArray() && !IsError();
    }
    if (ok)
        return true;
    const SavedChain cause;
    {
        // The inner block ends the guard before Restore runs; otherwise the errors put back would
        // not be recorded either.
        IgnoreErrors ignore;
        CloseDb();
    }
    cause.Restore();
    AttrSetErrorCode(cause.Empty() ? kAttrOpen : kAttrSortCheck, nullptr);
    return false;
}

bool DOC_ATTRIBUTES_DB::CheckSortFile(ACC_OPEN_FLAG mode)
{
    if (mode != ACC_OPEN_READ && mode != ACC_OPEN_EDIT) {
        AttrSetErrorCode(kAttrBadParam, nullptr);
        return false;
    }
    // A missing or empty sort file is reported through the result alone, without an entry in the
    // error chain.
    IgnoreErrors ignore;
    ClAttribList* sorted = pGetSortFileAttribList();
    for (INT_PTR i = 0; i < sorted->GetSize(); ++i) {
        // The bytes are read just to prove the file usable and are then dropped; ReadSortFile
        // reads the file again when its order is wanted.
        std::string bytes;
        bool missing = false;
        if (AttrReadFile(GetFullDBName(sorted->GetAt(i)->GetSortFile()), &bytes, &missing) != ClAttrRead::kOk ||
            bytes.empty())
            return false;
    }
    return true;
}

int DOC_ATTRIBUTES_DB::CloseDb()
{
    const int closed = ACCESS_DOC_ATTRIBUTES::CloseDb();
    InitMembers();
    if (!closed)
        AttrSetErrorCode(kAttrClose, nullptr);
    return closed;
}

SEARCH_CON* DOC_ATTRIBUTES_DB::CreateSearchCon(const REF_BOOK_ID&, void*)
{
    DOC_INDEX* index = GetDb() ? AttribBase(this)->NewDocIndex() : nullptr;
    if (!index || index->Init(GetDb()) != 0) {
        // Also reached with a null index, for which delete does nothing.
        delete index;
        AttrSetErrorCode(kAttrSearchCon, nullptr);
        return nullptr;
    }
    return index;
}

uint32_t DOC_ATTRIBUTES_DB::GetNumberDoc()
{
    return GetDb() ? GetDb()->GetNumberArt() : 0xFFFFFFFFu;
}

ClDocIdArr* DOC_ATTRIBUTES_DB::CreateAllDocsArray()
{
    auto* ids = new ClDocIdArr;
    // The store gets the array before it is filled, so an early return or a failed walk still
    // leaves it in the store's hands.
    pSetDocIdArr(ids);
    if (!GetDb())
        return ids;
    const uint32_t step = GetDb()->GetNumberFields();
    // The record count merely sets the growth step, capped at 1048576 so that a wrong count cannot
    // ask for a huge block. A base without a count raises an error that does not matter here, and
    // it is cleared before the walk tests for errors.
    if (step != 0xFFFFFFFFu && step != 0)
        ids->SetSize(0, static_cast<INT_PTR>(std::min<uint32_t>(step, 1u << 20)));
    else
        CleareError();
    ClAttribBase* flags = FindAttrib(ATTR_ID_SYSTEMFLAG);
    SetStartEnumerateDoc(ClDocId());
    while (EnumerateDoc(ACC_MODE_NEXT)) {
        const ClDocId id = GetDocId();
        if (flags) {
            // A document without the value, or a base that does not define the attribute, counts
            // as visible. A low byte of 0x30 hides the document, 0x21 does not.
            const void* value = Record()->GetRecValue(flags, 0);
            if (value && (*static_cast<const uint8_t*>(value) & kHiddenFlag))
                continue;
        }
        ids->Add(id);
    }
    // A walk that failed leaves its error to the caller; the lookups would
    // clear it.
    ClDocId* begin = ids->GetData();
    ClDocId* end = begin + ids->GetSize();
    if (!IsError())
        end = std::remove_if(begin, end, [this](ClDocId id) { return !HoldsDocument(id); });
    ids->SetSize(end - begin);
    // The order is a rule of the array: GetDocNum searches it by halves, and SaveAllDocsArray
    // writes it as it stands.
    std::sort(begin, end);
    return ids;
}

ClDocIdArr* DOC_ATTRIBUTES_DB::GetAllDocsArray()
{
    if (pGetDocIdArr())
        return pGetDocIdArr();
    if (GetTech())
        return CreateAllDocsArray();
    std::string bytes;
    bool missing = false;
    if (AttrReadFile(GetFullDBName(kDocIdFile), &bytes, &missing) != ClAttrRead::kOk) {
        ClDocIdArr* ids = CreateAllDocsArray();
        // A file is written just where none exists. One that is there but cannot be read, or that
        // disagrees with the records below, stays untouched, and the rebuilt array serves until
        // the store closes.
        if (missing)
            SaveAllDocsArray();
        return ids;
    }
    auto* ids = new ClDocIdArr;
    pSetDocIdArr(ids);
    DecodeDocIdFile(bytes, ids);
    if (!DocIdListAgrees(bytes, *ids))
        return CreateAllDocsArray();
    return ids;
}

bool DOC_ATTRIBUTES_DB::DocIdListAgrees(const std::string& bytes, const ClDocIdArr& ids)
{
    if (!GetDb() || !CheckDocIdFile(bytes).empty())
        return false;
    // Remembers whether an error was there before the count is asked for, so that clearing the
    // count's own error cannot wipe an older one. With an older error pending, a base without a
    // count fails the size comparison and the list is rebuilt.
    const bool pending = IsError();
    const uint32_t records = GetDb()->GetNumberFields();
    if (records == 0xFFFFFFFFu && !pending)
        CleareError();  // a base that does not count its records
    else if (records != static_cast<uint32_t>(ids.GetSize()))
        return false;
    // Equal counts do not prove equal content, so each id is looked up as well. This costs one or
    // two key searches per document at open.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (!HoldsDocument(ids[i]))
            return false;
    }
    return true;
}

bool DOC_ATTRIBUTES_DB::HoldsDocument(ClDocId id)
{
    // The two-part id has sub-position 0. For number 7, field 20, sub-position 3 both 7/20/3 and
    // 7/20/0 must be found; for 7/20/0 itself the second search is skipped.
    const ClDocId main(id.GetArtId(), id.GetRefineFieldId());
    return GetDb()->FindDocKey(id) == 0 && (main == id || GetDb()->FindDocKey(main) == 0);
}

int DOC_ATTRIBUTES_DB::SaveAllDocsArray()
{
    const ClDocIdArr* ids = pGetDocIdArr();
    if (!ids)
        return false;
    // An array that was never loaded returns above without touching the file; an empty one is
    // written as an empty list.
    const std::string bytes = EncodeDocIdFile(*ids);
    const std::string path = GetFullDBName(kDocIdFile);
    if (AttrReplaceFile(path.c_str(), bytes.data(), bytes.size()))
        return true;
    // A stale list would hide documents at the next open; without one the
    // open rebuilds it from the records.
    AttrRemoveFile(path.c_str());
    return false;
}

int DOC_ATTRIBUTES_DB::RemoveAllDocsFile()
{
    return AttrRemoveFile(GetFullDBName(kDocIdFile));
}

int DOC_ATTRIBUTES_DB::GetDocNum(ClDocId id)
{
    const ClDocIdArr* ids = pGetDocIdArr();
    if (!ids)
        return -1;
    const ClDocId* begin = ids->GetData();
    const ClDocId* end = begin + ids->GetSize();
    // The result is the position in the sorted array. With ids 5, 9 and 12, asking for 9 gives 1,
    // while 10 stops at 12, is not equal and gives -1. The array is not loaded on demand here.
    const ClDocId* found = std::lower_bound(begin, end, id);
    return found != end && *found == id ? static_cast<int>(found - begin) : -1;
}

int DOC_ATTRIBUTES_DB::GetDocNum(uint32_t dba)
{
    return GetDocNum(GetDocId(dba));
}

int DOC_ATTRIBUTES_DB::FlashDocument()
{
    // An error that was pending before the call also ends in 8016, even when the write itself
    // succeeded.
    if (!GetDb() || !GetDb()->WriteCurrentDoc() || IsError()) {
        AttrSetErrorCode(kAttrFlash, nullptr);
        return false;
    }
    return true;
}

int DOC_ATTRIBUTES_DB::SetSortIndex(int typeId)
{
    return ReadSortFile(typeId);
}

bool DOC_ATTRIBUTES_DB::ReadSortFile(int typeId)
{
    // A repeated call keeps the loaded entries, so a file that WriteSortFile has replaced is read
    // again after another attribute was loaded or the store was closed.
    if (typeId != 0 && typeId == m_sortTypeId)
        return true;
    ClAttribBase* attrib = FindAttrib(typeId);
    if (!attrib) {
        AttrSetErrorCode(kAttrBadParam, nullptr);
        return false;
    }
    if (!*attrib->GetSortFile()) {
        AttrSetErrorCode(kAttrSortName, nullptr);
        return false;
    }
    // The bytes go to a local first. On a failed read the entries and type loaded earlier remain,
    // and GetDocOrder goes on answering from them.
    std::string bytes;
    bool missing = false;
    switch (AttrReadFile(GetFullDBName(attrib->GetSortFile()), &bytes, &missing)) {
    case ClAttrRead::kOk:
        break;
    case ClAttrRead::kOpen:
        AttrSetErrorCode(kAttrSortOpen, nullptr);
        return false;
    case ClAttrRead::kSize:
        AttrSetErrorCode(kAttrSortSize, nullptr);
        return false;
    case ClAttrRead::kRead:
        AttrSetErrorCode(kAttrSortRead, nullptr);
        return false;
    }
    DecodeSortFile(bytes, &m_sortEntries);
    m_sortTypeId = typeId;
    return true;
}

uint32_t DOC_ATTRIBUTES_DB::GetDocOrder(ClDocId id)
{
    // The comparison ignores the rank, so the 0 here is a filler. Both sides are compared as ids
    // without a sub-position, which is how the entries are sorted.
    const ORDER_ART_ID key{id.GetArtId(), id.GetRefineFieldId(), 0};
    const auto below = [](const ORDER_ART_ID& a, const ORDER_ART_ID& b) {
        return ClDocId(a.m_artId, a.m_fieldId) < ClDocId(b.m_artId, b.m_fieldId);
    };
    const auto found = std::lower_bound(m_sortEntries.begin(), m_sortEntries.end(), key, below);
    // lower_bound stops at the first entry not below the key; if the key is below that entry, the
    // document is absent.
    if (found == m_sortEntries.end() || below(key, *found))
        return 0xFFFFFFFFu;
    return found->m_order;
}

int DOC_ATTRIBUTES_DB::WriteSortFile(const ORDER_ART_ID_ARR& entries, ClAttribBase* attrib)
{
    const std::string bytes = EncodeSortFile(entries);
    if (!attrib || !*attrib->GetSortFile() ||
        !AttrReplaceFile(GetFullDBName(attrib->GetSortFile()), bytes.data(), bytes.size())) {
        AttrSetErrorCode(kAttrSortWrite, nullptr);
        return false;
    }
    return true;
}

int DOC_ATTRIBUTES_DB::_GetDocAttribNum(ClDocId& id, ClAttribBase* attrib, int noFallback)
{
    if (!attrib || !FindArticle(id))
        return 0;
    int count = Record()->GetRecValueNum(attrib);
    // A field without values of its own falls back to the whole document, and id tells the caller
    // which one answered. If 7/20 has none and 7/0 has three, the result is 3 and id becomes 7/0.
    // A count of -1 is a failure and does not fall back.
    if (count == 0 && !noFallback && id.GetRefineFieldId() != 0) {
        const ClDocId whole(id.GetArtId(), 0);
        if (FindArticle(whole)) {
            count = Record()->GetRecValueNum(attrib);
            id = whole;
        }
    }
    return count;
}

const void* DOC_ATTRIBUTES_DB::_GetDocAttribId(ClDocId& id, ClAttribBase* attrib, int i, int noFallback)
{
    if (!attrib || !FindArticle(id))
        return nullptr;
    const void* value = Record()->GetRecValue(attrib, i);
    if (!value && !noFallback && id.GetRefineFieldId() != 0) {
        const ClDocId whole(id.GetArtId(), 0);
        if (FindArticle(whole)) {
            value = Record()->GetRecValue(attrib, i);
            // The id changes as soon as the whole document is found, even if that has no value
            // either.
            id = whole;
        }
    }
    if (value && attrib->GetDirStg() == DIR_STG_ID16) {
        const uint16_t narrow = LeLoad16(static_cast<const uint8_t*>(value));
        // Callers read 32 bits for this storage kind as well: 0x0012 becomes 0x00000012, but
        // 0xFFFF becomes all ones. The returned pointer is good until the next such read in any
        // store, so the value must be copied.
        g_widened = narrow == 0xFFFF ? 0xFFFFFFFFu : narrow;
        return &g_widened;
    }
    return value;
}

int DOC_ATTRIBUTES_DB::CleareDocAttrib(ClDocId id, ClAttribBase* attrib, int i)
{
    if (!FindArticle(id))
        return false;
    return Record()->ClearRecValue(attrib, i);
}

int DOC_ATTRIBUTES_DB::SetDocAttrib(const void* value, ClAttribBase* attrib, int i)
{
    // Takes no id and writes to the current record, so the document must have been found first;
    // without a current record the result is 0.
    DOC_ATTRIB_RECORD* record = Record();
    return record && record->GetDba() && record->SetRecValue(value, attrib, i);
}

ClDocId DOC_ATTRIBUTES_DB::FileName2Id(const char* path)
{
    if (!FindAttrib(ATTR_ID_PATH) || !GetDb()) {
        AttrSetErrorCode(kAttrPathToId, nullptr);
        return ClDocId();
    }
    const std::string stored = AttrStoredPath(path);
    DOC_ATTRIB_RECORD* record = Record();
    // Saves the index search when the current record already holds the path. Both sides are in
    // stored form, so a plain comparison is enough.
    if (record->GetDba()) {
        const char* current = record->GetSourcePath();
        if (current && stored == current)
            return record->GetDocId();
    }
    SYS_FIELD_PATH* index = AttribBase(this)->GetPathIndex();
    const int found = index ? index->FindPath(stored.c_str()) : -1;
    // FindPath gives 0 for a hit, a positive number for no such path and a negative one for a
    // failure. An unknown path therefore returns the zero id without recording an error.
    if (found < 0 || IsError()) {
        AttrSetErrorCode(kAttrFindByPath, nullptr);
        AttrSetErrorCode(kAttrPathToId, nullptr);
        return ClDocId();
    }
    return found == 0 ? GetDocId(index->GetCurrentDba()) : ClDocId();
}

const char* DOC_ATTRIBUTES_DB::Id2FileName(ClDocId id)
{
    ClAttribBase* path = FindAttrib(ATTR_ID_PATH);
    if (!path) {
        AttrSetErrorCode(kAttrIdToPath, nullptr);
        return nullptr;
    }
    if (!FindArticle(id)) {
        // A document that does not exist is an ordinary null without 8017; that code is added when
        // the search itself failed.
        if (IsError())
            AttrSetErrorCode(kAttrIdToPath, nullptr);
        return nullptr;
    }
    const void* value = Record()->GetRecValue(path, 0);
    if (!value || IsError()) {
        AttrSetErrorCode(kAttrIdToPath, nullptr);
        return nullptr;
    }
    return static_cast<const char*>(value);
}
