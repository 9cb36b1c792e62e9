// ACCESS_DOC_BASE: document records by id, free field ids, deletion and
// the walk over all documents.
#include <memory>

#include "classlib/services/errchain.h"
#include "engine/store/accessdocbase.h"
#include "engine/store/docerror.h"

namespace {

// Turns document ids into records of the store's database and back, mostly by moving one shared
// current record. Searches set that record through the document index, and the other methods then
// read its address or id, so each search or SetCurrentDoc changes what a later GetCurrentDoc
// answers. Deletion and listing by id first walk the index and gather addresses. EnumerateDoc
// instead keeps its place as an id in the database object, so the walk goes on after the current
// record has been moved or deleted.
constexpr int kSameDocument = 4;
constexpr int kSameFieldNumber = 5;

}  // namespace

ClDocId ACCESS_DOC_BASE::GetDocId()
{
    DOC_RECORD* doc = m_pDb ? m_pDb->GetDocRecord() : nullptr;
    if (!doc || doc->GetDba() == 0)
        return ClDocId();
    return doc->GetDocId();
}

ClDocId ACCESS_DOC_BASE::GetDocId(uint32_t dba)
{
    if (!m_pDb)
        return ClDocId();
    // GetArticleId moves the current record to dba when dba is not 0; GetFieldId(0) below then
    // reads that same record, so this call must come first.
    const uint32_t art = m_pDb->GetArticleId(dba);
    if (IsError()) {
        CleareError();
        return ClDocId();
    }
    return ClDocId(art, m_pDb->GetFieldId(0));
}

uint32_t ACCESS_DOC_BASE::GetCurrentDoc()
{
    DOC_RECORD* doc = m_pDb ? m_pDb->GetDocRecord() : nullptr;
    return doc ? doc->GetDba() : 0;
}

int ACCESS_DOC_BASE::SetCurrentDoc(uint32_t dba)
{
    DOC_RECORD* doc = m_pDb ? m_pDb->GetDocRecord() : nullptr;
    return doc && doc->SetDba(dba) == 0 && doc->ReadRecord(0) == 0;
}

int ACCESS_DOC_BASE::FindArticle(ClDocId id)
{
    return m_pDb && m_pDb->FindDocKey(id) == 0;
}

int ACCESS_DOC_BASE::CheckArticle(ClDocId id)
{
    return m_pDb && m_pDb->FindFirstDoc(id, kSameDocument) == 0;
}

// Answers 0 for a missing id as well as for a failure; kDocNotFound is recorded only on top of an
// error already on the chain.
uint32_t ACCESS_DOC_BASE::GetHandlDoc(ClDocId id)
{
    if (FindArticle(id))
        return GetCurrentDoc();
    if (IsError())
        CDocSetErrorCode(kDocNotFound);
    return 0;
}

uint32_t ACCESS_DOC_BASE::CreateDoc(ClDocId id)
{
    // AddDoc answers 1 when the id already exists and makes that record current, so the caller
    // then gets the existing record's address.
    if (!m_pDb || m_pDb->AddDoc(id) < 0)
        return 0;
    return GetCurrentDoc();
}

uint32_t ACCESS_DOC_BASE::GetNewUniqueField(ClDocId id)
{
    const ClDocId key(id.GetArtId(), id.GetRefineFieldId());
    const int found = m_pDb ? m_pDb->FindFirstDoc(key, kSameFieldNumber) : -1;
    if (found < 0) {
        CDocSetErrorCode(kDocUniqueField);
        return 0xFFFFFFFFu;
    }
    // No field with this number yet: numbering starts at the top, 0xFFFF.
    if (found > 0)
        return key.GetFieldId() | 0xFFFFu;
    // Keys ascend, so the first match has the lowest sub-position. If the refined id is 0x00120000
    // and the first match is 0x0012FFFD, the result is 0x0012FFFC. Nothing is reserved until a
    // record is created.
    const uint32_t smallest = m_pDb->GetDocRecord()->GetDocId().GetFieldId() & 0xFFFFu;
    // Sub-positions go down from 0xFFFF; below 0 there is none left, and
    // handing out all ones would give a caller that only looks at the
    // error chain a field id that is no field.
    if (smallest == 0) {
        CDocSetErrorCode(kDocUniqueField);
        return 0xFFFFFFFFu;
    }
    return key.GetFieldId() | (smallest - 1);
}

int ACCESS_DOC_BASE::DeleteDoc(ClDocId id)
{
    if (!m_pDb)
        return false;
    // Field id 0 selects every record of the document; any other id selects all records sharing
    // its field number, whatever their sub-position.
    const bool whole = id.GetFieldId() == 0;
    const ClDocId key(id.GetArtId(), whole ? 0u : id.GetRefineFieldId());
    const int kind = whole ? kSameDocument : kSameFieldNumber;
    DBA_ARRAY records;
    int step = m_pDb->FindFirstDoc(key, kind);
    // Addresses are gathered before anything is deleted, because DelCurrentDoc closes the index
    // this walk steps through. No match at all ends with 1 and counts as success.
    while (step == 0) {
        records.Add(m_pDb->GetDocRecord()->GetDba());
        step = m_pDb->FindNextDoc(key, kind);
    }
    if (step < 0 || IsError()) {
        CDocSetErrorCode(kDocDelete);
        return false;
    }
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        if (!SetCurrentDoc(records[i]) || !DeleteCurrentDoc()) {
            CDocSetErrorCode(kDocDelete);
            return false;
        }
    }
    return true;
}

int ACCESS_DOC_BASE::DeleteCurrentDoc()
{
    return m_pDb && m_pDb->DelCurrentDoc() == 0;
}

DBA_ARRAY* ACCESS_DOC_BASE::GetAllHandlDocs(ClDocId id, DBA_ARRAY* out)
{
    // An array made here belongs to the caller on success and is freed on failure. A caller's own
    // array is appended to, not emptied, and may hold some addresses after a failure.
    std::unique_ptr<DBA_ARRAY> made(out ? nullptr : new DBA_ARRAY());
    DBA_ARRAY* array = out ? out : made.get();
    int step = m_pDb ? m_pDb->FindFirstDoc(id, kSameDocument) : -1;
    while (step == 0) {
        array->Add(m_pDb->GetDocRecord()->GetDba());
        step = m_pDb->FindNextDoc(id, kSameDocument);
    }
    if (step < 0)
        return nullptr;
    made.release();
    return array;
}

// EnumerateDoc answers the neighbour of this id, not the id itself; an empty id begins a new walk.
void ACCESS_DOC_BASE::SetStartEnumerateDoc(ClDocId id)
{
    if (m_pDb)
        m_pDb->WalkPosition() = id;
}

int ACCESS_DOC_BASE::EnumerateDoc(ACC_MODE_FLAG direction)
{
    if (direction != ACC_MODE_NEXT && direction != ACC_MODE_PREV) {
        CDocSetErrorCode(kDocBadKind);
        CDocSetErrorCode(kDocWalk);
        return 0;
    }
    DOC_INDEX* index = m_pDb ? m_pDb->GetDocIndex() : nullptr;
    DOC_RECORD* doc = m_pDb ? m_pDb->GetDocRecord() : nullptr;
    // The index may be closed here, for instance after DelCurrentDoc.
    if (!index || !doc || (!index->IsOpen() && index->OpenIndex(m_pDb->GetSystemDba()) != 0)) {
        CDocSetErrorCode(kDocWalk);
        return 0;
    }
    ClDocId& walk = m_pDb->WalkPosition();
    const int16_t step = direction == ACC_MODE_NEXT ? 1 : 2;
    int moved;
    if (walk.GetArtId() == 0 && walk.GetFieldId() == 0) {
        moved = index->GetRec(3, DB_STEP_RECORD);
    } else if (doc->GetDba() != 0 && index->GetCurrentDba() == doc->GetDba() && doc->GetDocId() == walk) {
        moved = index->GetRec(step, DB_STEP_RECORD);
    } else {
        // The index stands elsewhere, so the place is searched again. Going forward from document
        // 5 with keys 5 and 7, the search lands on 5 and one more step gives 7; if 5 has been
        // deleted, it lands on 7 directly.
        moved = index->Find(walk.GetArtId(), walk.GetFieldId(), direction == ACC_MODE_NEXT ? 8 : 6);
        ClDocId found;
        if (moved == 0 && index->GetKey(found) && found == walk)
            moved = index->GetRec(step, DB_STEP_RECORD);
    }
    if (moved < 0 || IsError()) {
        CDocSetErrorCode(kDocWalk);
        return 0;
    }
    // The end of the walk answers 0 like a failure, but records no error and keeps the position.
    if (moved > 0)
        return 0;
    ClDocId found;
    if (!index->GetKey(found)) {
        CDocSetErrorCode(kDocWalk);
        return 0;
    }
    // Keys come out of the index in order: one that does not is a damaged
    // index, and walking on would skip documents or start over.
    const bool started = walk.GetArtId() != 0 || walk.GetFieldId() != 0;
    // The first step is exempt: going backwards, no key lies below the empty position, so the
    // check would refuse it.
    if (started && (direction == ACC_MODE_NEXT ? found <= walk : found >= walk)) {
        CDocSetErrorCode(kDocWalk);
        return 0;
    }
    walk = found;
    return 1;
}
