// DB_MORPH: opening and closing with the dictionary and the index files,
// the dictionary handed out, search streams, words created and the
// glossary of the current document record.
#include "engine/wordindex/dbmorph.h"

#include "classlib/services/errchain.h"
#include "engine/wordindex/dbmorphrecord.h"
#include "engine/store/fldrerror.h"
#include "engine/wordindex/morphdict.h"
#include "engine/wordindex/morphfilecon.h"
#include "engine/wordindex/morphfileindex.h"

namespace {

constexpr uint16_t kFldrEmptyWord = 7058;
constexpr uint16_t kFldrCreateWord = 7059;

}  // namespace

// The first step empties the error chain. Any one of the three still held is enough reason to
// close. A virtual call from a destructor stops at this class, so CloseDb here is DB_MORPH's own
// and drops the index and the dictionary before the folder store closes.
DB_MORPH::~DB_MORPH()
{
    CleareError();
    if (GetDb() || m_dict || m_index)
        CloseDb();
}

// A null parm keeps the settings already held. They are read by MorphDictOpen during OpenMorphDb,
// so a later change reaches the dictionary only at the next open.
void DB_MORPH::SetInitDictsParm(const tagINIT_DICTS_PARM* parm)
{
    if (parm)
        m_initDictsParm = *parm;
}

int DB_MORPH::_OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param)
{
    return OpenMorphDb(path, mode, param);
}

// Safe to call twice, since both pointers are nulled. The index has one owner and is deleted; the
// dictionary is only released, because callers of GetMorphDict hold references of their own.
void DB_MORPH::DropIndexAndDict()
{
    delete m_index;
    m_index = nullptr;
    m_indexOpen = false;
    if (m_dict)
        m_dict->Release();
    m_dict = nullptr;
}

int DB_MORPH::OpenMorphDb(const char* path, ACC_OPEN_FLAG mode, int32_t param)
{
    if (!DB_REF_BOOK::_OpenDb(path, mode, param))
        return 0;
    // An open that reopened the store (to make its root) came through here
    // once already.
    DropIndexAndDict();
    // The dictionary and the index are both made on this store, so the folder store has to be open
    // before either.
    m_dict = MorphDictOpen(this, &m_initDictsParm);
    if (!m_dict) {
        DB_REF_BOOK::CloseDb();
        return 0;
    }
    m_index = MorphFileIndexOpen(this);
    m_indexOpen = m_index != nullptr;
    return m_indexOpen;
}

int DB_MORPH::CloseDb()
{
    DropIndexAndDict();
    return DB_REF_BOOK::CloseDb();
}

int DB_MORPH::CreateDataBaseObject(ACC_OPEN_FLAG mode, int32_t param)
{
    // GlossRecord casts the database to MORPH_DATA_BASE without a check, so the object made here
    // must stay of that type.
    return AdoptDataBase(new MORPH_DATA_BASE(GetFullDBName(nullptr), AccToDbOpenFlag(mode), param));
}

HRESULT DB_MORPH::GetMorphDict(MORPH_DICT** dict) { return MorphDictHandOut(m_dict, dict); }

SEARCH_CON* DB_MORPH::CreateSearchCon(const REF_BOOK_ID& id, void* context)
{
    if (m_indexOpen)
        return m_index->CreateWordCon(id);
    return DB_REF_BOOK::CreateSearchCon(id, context);
}

uint32_t DB_MORPH::CreateFolder(const char* word, const REF_BOOK_ID& id)
{
    if (!word || !*word) {
        FldrSetErrorCode(kFldrEmptyWord, nullptr);
        FldrSetErrorCode(kFldrCreateWord, nullptr);
        return 0;
    }
    if (!GetFolderDb())
        FldrSetErrorCode(kFldrNotOpenDb, nullptr);
    // An error already on the chain has the same effect as a closed store: nothing is looked up
    // and 7059 is added.
    const uint32_t found = IsError() ? 0 : id.IsEmpty() ? FindFolderByName(word, 1) : FindFolderById(id);
    if (IsError()) {
        FldrSetErrorCode(kFldrCreateWord, nullptr);
        return 0;
    }
    if (found)
        return found;
    // A non-empty id from the caller is used unchanged; only an id drawn from the store is checked
    // for high part 0.
    REF_BOOK_ID made = id;
    if (made.IsEmpty()) {
        made = GetFolderDb()->NewFolderId();
        if (made.GetHightId() == 0)
            made = FIRST_BOOK_ID;
    }
    // The chain is asked again because NewFolderId ran since the last check.
    const uint32_t handle = IsError() ? 0 : DB_REF_BOOK::CreateFolder(word, made);
    if (IsError()) {
        FldrSetErrorCode(kFldrCreateWord, nullptr);
        return 0;
    }
    return handle;
}

MORPH_GLOSS_RECORD* DB_MORPH::GlossRecord() const
{
    return GetDb() ? static_cast<MORPH_DATA_BASE*>(GetDb())->GetGlossRecord() : nullptr;
}

int DB_MORPH::OpenGlossary(int write)
{
    MORPH_GLOSS_RECORD* record = GlossRecord();
    if (!record) {
        FldrSetErrorCode(kFldrGlossOpen, nullptr);
        return 0;
    }
    return record->OpenGlossary(write);
}

int DB_MORPH::AddElementGlossary(const MORPH_INFO& word)
{
    MORPH_GLOSS_RECORD* record = GlossRecord();
    return record ? record->AddElementGlossary(word) : 0;
}

// With no database open or a null word the answer is 0, the same as at the glossary's end, so a
// reading loop stops.
int DB_MORPH::GetNextElementGlossary(MORPH_INFO* word)
{
    MORPH_GLOSS_RECORD* record = GlossRecord();
    return record && word ? record->GetNextElementGlossary(word) : 0;
}

// -1 stands for no record, which keeps it apart from a glossary of 0 entries.
int32_t DB_MORPH::GetNumElemenGloss()
{
    MORPH_GLOSS_RECORD* record = GlossRecord();
    return record ? record->GetNumElemenGloss() : -1;
}

int DB_MORPH::CloseGlossary()
{
    MORPH_GLOSS_RECORD* record = GlossRecord();
    return record ? record->CloseGlossary() : 0;
}
