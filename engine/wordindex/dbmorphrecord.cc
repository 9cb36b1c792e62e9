/*
 * Ties the glossary blob to two fields of the document record. Opening for reading loads the long
 * field into the blob; opening for writing starts it empty. Adding an entry changes the blob and
 * the counter field at once, but the long field is assigned only in CloseGlossary, so a written
 * glossary that is not closed leaves its bytes out of the record.
 */
#include "engine/wordindex/dbmorphrecord.h"

#include <climits>

#include "classlib/services/errchain.h"
#include "engine/wordindex/artgloss.h"
#include "engine/store/fldrerror.h"

namespace {

constexpr uint16_t kFldrGlossRecord = 7104;
constexpr uint16_t kFldrGlossElement = 7460;
constexpr uint16_t kFldrGlossClose = 7462;
constexpr uint16_t kFldrGlossAdd = 7463;

}  // namespace

int MORPH_GLOSS_RECORD::AddOwnFields()
{
    if (DOC_RECORD::AddOwnFields() != 0)
        return -1;
    return AddFields({&m_numElementGloss});
}

int MORPH_GLOSS_RECORD::InitObject(DB_DATA_BASE* database, const char* name)
{
    if (DOC_RECORD::InitObject(database, name) != 0 || !m_gloss.InitLongField(database, this)) {
        FldrSetErrorCode(kFldrGlossRecord, nullptr);
        return -1;
    }
    return 0;
}

int MORPH_GLOSS_RECORD::OpenGlossary(int write)
{
    if (write) {
        m_blob.Reset(true);
        return 1;
    }
    const int length = m_gloss.GetLength();
    if (length < 0) {
        m_blob.Reset(false);
        FldrSetErrorCode(kFldrGlossOpen, nullptr);
        return 0;
    }
    m_blob.Reset(false, static_cast<size_t>(length));
    // An empty value has nothing to read (and no buffer to read it into).
    if (length > 0 && !m_gloss.GetField(m_blob.Data())) {
        m_blob.Reset(false);
        FldrSetErrorCode(kFldrGlossOpen, nullptr);
        return 0;
    }
    return 1;
}

int MORPH_GLOSS_RECORD::AddElementGlossary(const MORPH_INFO& word)
{
    if (!m_blob.Append(word)) {
        FldrSetErrorCode(kFldrGlossAdd, nullptr);
        return 0;
    }
    // Reached only once the blob has taken the word, so a word that cannot be packed is not
    // counted. A counter that cannot be read comes back as -1, and the chain check keeps that from
    // being stored as 0.
    const int32_t count = GetNumElemenGloss();
    if (!IsError())
        m_numElementGloss.SetValue(static_cast<uint32_t>(count) + 1);
    return !IsError();
}

// The end and a damaged entry both give 0; only the damaged one leaves an error, so callers tell
// them apart by the chain.
int MORPH_GLOSS_RECORD::GetNextElementGlossary(MORPH_INFO* word)
{
    switch (m_blob.ReadNext(word)) {
    case MORPH_GLOSS_BLOB::Next::kEnd:
        return 0;
    case MORPH_GLOSS_BLOB::Next::kDamaged:
        FldrSetErrorCode(kFldrGlossElement, nullptr);
        return 0;
    case MORPH_GLOSS_BLOB::Next::kRead:
        break;
    }
    return !IsError();
}

int32_t MORPH_GLOSS_RECORD::GetNumElemenGloss()
{
    if (!m_numElementGloss.GetField()) {
        GetDb()->DbSetError(kDblfLength, nullptr);
        return -1;
    }
    return static_cast<int32_t>(m_numElementGloss.GetValue());
}

int MORPH_GLOSS_RECORD::CloseGlossary()
{
    // A reader that stops before the last entry fails here. The length limit is needed because
    // AssignField is given the length as an int.
    bool ok = m_blob.AtEnd() && m_blob.Length() <= INT_MAX;
    if (ok && m_blob.IsWrite())
        ok = m_gloss.AssignField(m_blob.Data(), static_cast<int>(m_blob.Length())) != 0;
    if (!ok || IsError()) {
        FldrSetErrorCode(kFldrGlossClose, nullptr);
        return 0;
    }
    return 1;
}

DOC_RECORD* MORPH_DATA_BASE::NewDocRecord()
{
    // GetGlossRecord's static_cast relies on this type.
    return new MORPH_GLOSS_RECORD(GetSystemRecord());
}
