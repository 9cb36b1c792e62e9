// DOC_BASE: creating document records and finding them by id.
#include "classlib/services/errchain.h"
#include "engine/store/docbase.h"
#include "engine/store/docerror.h"

namespace {

// Creates document records and finds them through the index, which carries the current record
// along as it moves. FindFirstDoc places the index and FindNextDoc steps on from there, so they
// are called in that order with the same id and kind; MatchCurrent judges the key reached for
// both. Failures are told from values by watching the error chain, since 0 can be a valid field
// value.
constexpr int16_t kFindExact = 7;
constexpr int16_t kFindNotBelow = 8;

bool Matches(const ClDocId& found, const ClDocId& id, int kind)
{
    if (found.GetArtId() != id.GetArtId())
        return false;
    if (kind == 5)
        return found.GetRefineFieldId() == id.GetRefineFieldId();
    if (kind == 6)
        return found.GetFieldId() == id.GetFieldId();
    return true;
}

}  // namespace

// Each failing step breaks out of the one-pass loop to the shared cleanup below.
int DOC_BASE::AddDoc(ClDocId id)
{
    bool created = false;
    bool ok = false;
    do {
        if (!m_doc || EnsureIndexOpen() != 0)
            break;
        if (id.GetArtId() == 0) {
            const int last = m_index->GetRec(4, DB_STEP_RECORD);
            if (last < 0)
                break;
            // An empty index leaves 1 as the first number; after a last document 41 the new one is
            // 42.
            uint32_t next = 1;
            if (last == 0) {
                ClDocId key;
                if (!m_index->GetKey(key))
                    break;
                // The number after 0xFFFFFFFF would be 0, "no document".
                if (key.GetArtId() == 0xFFFFFFFFu)
                    break;
                next = key.GetArtId() + 1;
            }
            // The caller's field id is dropped here: a newly numbered document starts with field
            // id 0.
            id.SetValue(next, 0u);
        } else {
            const int found = FindDocKey(id);
            if (found < 0)
                break;
            if (found == 0)
                return 1;
        }
        m_doc->Stage(id);
        if (m_doc->CreateRecord() != 0)
            break;
        // Set only once the record exists, so the cleanup cannot delete the record that was
        // current before.
        created = true;
        if (m_index->InsertRecord(m_doc, 0) != 0)
            break;
        ok = true;
    } while (false);
    if (ok)
        return 0;
    CDocSetErrorCode(kDocAddDoc);
    if (created && m_doc->GetDba() != 0) {
        // The chain holds the failure: deleting the half-made record needs
        // the permission to write despite errors.
        SetIgnorError();
        m_doc->DeleteRecord(1);
        ResetIgnorError();
    }
    return -1;
}

int DOC_BASE::FindDocKey(ClDocId id)
{
    if (!m_doc || !m_index)
        return -1;
    if (m_doc->GetDba() != 0) {
        // Reading the id can itself record an error. Comparing the chain's head before and after
        // accepts the match only if the read added none, whatever was pending earlier.
        const ERRORS* mark = ERRORS::GetLastErrors();
        if (m_doc->GetDocId() == id && ERRORS::GetLastErrors() == mark)
            return 0;
    }
    if (IsError())
        CleareError();
    return m_index->Find(id.GetArtId(), id.GetFieldId(), kFindExact);
}

// Expects the index to stand on a key. Looking for document 5 among keys 4 and 7, the search lands
// on 7, so the record at before becomes current again and the answer is 1.
int DOC_BASE::MatchCurrent(ClDocId id, int kind, uint32_t before)
{
    ClDocId found;
    if (!m_index->GetKey(found)) {
        CDocSetErrorCode(kDocSearch);
        return -1;
    }
    if (Matches(found, id, kind))
        return 0;
    m_doc->SetDba(before);
    return 1;
}

int DOC_BASE::FindFirstDoc(ClDocId id, int kind)
{
    if (kind < 4 || kind > 6) {
        CDocSetErrorCode(kDocBadKind);
        return 1;
    }
    if (!m_doc || !m_index)
        return -1;
    // Moving the index changes the current record, so its address is kept for putting it back when
    // nothing matches.
    const uint32_t before = m_doc->GetDba();
    const int found = m_index->Find(id.GetArtId(), id.GetFieldId(), kFindNotBelow);
    if (found < 0) {
        CDocSetErrorCode(kDocSearch);
        return -1;
    }
    if (found > 0) {
        m_doc->SetDba(before);
        return 1;
    }
    return MatchCurrent(id, kind, before);
}

int DOC_BASE::FindNextDoc(ClDocId id, int kind)
{
    if (kind < 4 || kind > 6) {
        CDocSetErrorCode(kDocBadKind);
        return 1;
    }
    if (!m_doc || EnsureIndexOpen() != 0)
        return -1;
    const uint32_t before = m_doc->GetDba();
    // The step starts from wherever the index stands; id serves only to judge the key reached.
    const int step = m_index->GetRec(1, DB_STEP_RECORD);
    if (step < 0) {
        CDocSetErrorCode(kDocSearch);
        return -1;
    }
    if (step > 0) {
        m_doc->SetDba(before);
        return 1;
    }
    return MatchCurrent(id, kind, before);
}

// A non-zero dba leaves the record there current after the call, which lets a following read pass
// 0.
uint32_t DOC_BASE::ReadDocField(uint32_t dba, DB_ULONG_FIELD DOC_RECORD_FIELDS::*field, uint16_t failure)
{
    if (m_doc && (dba == 0 || m_doc->SetDba(dba) == 0)) {
        const ERRORS* mark = ERRORS::GetLastErrors();
        const uint32_t value = (m_doc->*field).GetValue();
        if (ERRORS::GetLastErrors() == mark)
            return value;
    }
    CDocSetErrorCode(failure);
    return 0;
}

uint32_t DOC_BASE::GetArticleId(uint32_t dba)
{
    return ReadDocField(dba, &DOC_RECORD_FIELDS::m_articleId, kDocReadArticle);
}

uint32_t DOC_BASE::GetFieldId(uint32_t dba)
{
    return ReadDocField(dba, &DOC_RECORD_FIELDS::m_fieldId, kDocReadField);
}
