/*
 * Opens a read-only morphology base by mapping its vocabulary file into memory, then building a
 * dictionary and a file index on top of it. Word and folder lookups go to the vocabulary, while
 * coordinates and search contexts come from the index. The index is created last, so a non-null
 * m_index marks a fully open base, and the methods that use it answer null or 0 without it.
 */
#include "engine/accessmorph.h"

#include <cstring>
#include <string>

#include "common/model/mapfile.h"
#include "engine/morphdict.h"
#include "engine/morphfilecon.h"
#include "engine/morphfileindex.h"
#include "engine/morphfiles.h"
#include "engine/refbookinfo.h"
#include "platform/win/fileapi.h"

namespace {

constexpr REF_BOOK_TYPE kMorphKind = 5;

ACCESS_FOLDER* MakeMorph() { return new ACCESS_MORPH; }

// Bases make their word index through the maker of its kind.
const bool g_registered = (ClRefBookInfo::SetRefBookMaker(kMorphKind, &MakeMorph), true);

}  // namespace

ACCESS_MORPH::~ACCESS_MORPH() { CloseDb(); }

void ACCESS_MORPH::SetInitDictsParm(const tagINIT_DICTS_PARM* parm)
{
    if (parm)
        m_initDictsParm = *parm;
}

int ACCESS_MORPH::OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param)
{
    return _OpenDb(path, mode == ACC_OPEN_DEFAULT ? ACC_OPEN_READ : mode, param);
}

// Returns 1 on success and 0 on failure. The mode is ignored, as the file is mapped for reading in
// either case. After a failed step m_index is null, so IsDbOpen answers false, and the mapped view
// is kept until the next CloseDb.
int ACCESS_MORPH::_OpenDb(const char* path, ACC_OPEN_FLAG, int32_t)
{
    CloseDb();
    SetDbPath(path);
    const std::string vocPath = std::string(GetDbPath()) + "\\" + kMorphVocName;
    DWORD size = 0;
    m_vocView = static_cast<const uint8_t*>(OvcMapFile(vocPath.c_str(), GENERIC_READ, &size, nullptr));
    // The whole block table must be there before any block end is read.
    if (!m_vocView || !m_voc.Attach(m_vocView, size))
        return 0;

    m_dict = new MORPH_DICT;
    m_dict->SetWordIndex(this);
    if (!m_dict->InitDicts(&m_initDictsParm)) {
        m_dict->Release();
        m_dict = nullptr;
        return 0;
    }

    m_index = new MORPH_FILE_INDEX;
    // Zero means success here, the reverse of InitDicts above.
    if (m_index->OpenFiles(this) != 0) {
        delete m_index;
        m_index = nullptr;
        return 0;
    }
    m_index->SetPackForm(MORPH_PACK_FORM_2);
    return 1;
}

int ACCESS_MORPH::CloseDb()
{
    // The vocabulary must let go of the view before it is unmapped.
    m_voc.Detach();
    if (m_vocView)
        OvcUnmapFile(m_vocView);
    m_vocView = nullptr;
    // Released rather than deleted, because callers of GetMorphDict may still hold references.
    if (m_dict)
        m_dict->Release();
    m_dict = nullptr;
    delete m_index;
    m_index = nullptr;
    return 1;
}

int ACCESS_MORPH::IsDbOpen(const char* path, ACC_OPEN_FLAG mode) const
{
    if (!m_index)
        return false;
    // A null path matches whichever base is open; otherwise the comparison is case-sensitive.
    if (path && std::strcmp(path, GetDbPath()) != 0)
        return false;
    return mode == ACC_OPEN_DEFAULT || mode == ACC_OPEN_READ;
}

int ACCESS_MORPH::IsAvailable(DB_PROPERTY property) { return property != DB_PROPERTY_WRITE; }

HRESULT ACCESS_MORPH::GetMorphDict(MORPH_DICT** dict)
{
    if (!dict)
        return E_FAIL;
    *dict = m_dict;
    if (!m_dict)
        return E_FAIL;
    // The caller receives its own reference and must release it.
    m_dict->AddRef();
    return S_OK;
}

SEARCH_CON* ACCESS_MORPH::CreateSearchCon(const REF_BOOK_ID& id, void*)
{
    return m_index ? m_index->CreateWordCon(id) : nullptr;
}

A_COORD* ACCESS_MORPH::GetCoord(uint32_t document, uint32_t field, const FULL_REF_BOOK_ID_ARR3* groups, A_COORD* out,
                                uint32_t distance)
{
    return m_index ? m_index->GetCoord(document, field, groups, out, distance) : nullptr;
}

uint32_t ACCESS_MORPH::FindWord(char* text, size_t capacity, int exact)
{
    return m_voc.FindWord(text, capacity, exact != 0);
}

uint32_t ACCESS_MORPH::FindFolderByName(const char* name, int exact)
{
    char word[kVocWordBuffer];
    // The terminator needs a byte too, so the longest accepted name is kVocWordBuffer - 1
    // characters.
    if (!name || std::strlen(name) >= sizeof word)
        return 0;
    // FindWord takes a writable buffer, so the constant name is copied first.
    std::strcpy(word, name);
    return FindWord(word, sizeof word, exact);
}

int ACCESS_MORPH::EnumerateFoldrerByName(const char* prefix, const char* text, FLDR_NAME_CALLBACK callback, void* user)
{
    return callback ? m_voc.Enumerate(prefix, text, callback, user) : 0;
}

REF_BOOK_ID ACCESS_MORPH::GetFolderId(uint32_t folder) { return m_voc.GetId(folder); }

int ACCESS_MORPH::CheckFolderId(const REF_BOOK_ID& id) { return m_index ? m_index->IsWordIndexed(id) : 0; }
