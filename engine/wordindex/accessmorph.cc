/*
 * Opens a word dictionary store in one of two forms and answers from whichever opened. m_morph
 * tells them apart: the forwarding methods hand the call on when it is set, and otherwise answer
 * from the mapped word list, the dictionary or the index, or with a fixed value. A failed record
 * opening must therefore leave m_morph null before the compiled form is tried. CloseDb undoes both
 * forms and also cleans up after a compiled opening that stopped halfway.
 */
#include "engine/wordindex/accessmorph.h"

#include <cstring>
#include <string>

#include "common/model/mapfile.h"
#include "engine/wordindex/dbmorph.h"
#include "engine/wordindex/morphdict.h"
#include "engine/wordindex/morphfilecon.h"
#include "engine/wordindex/morphfileindex.h"
#include "engine/wordindex/morphfiles.h"
#include "platform/win/fileapi.h"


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

int ACCESS_MORPH::_OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param)
{
    CloseDb();
    m_morph = new DB_MORPH;
    m_morph->SetRefBookInfo(GetRefBookInfo());
    m_morph->SetInitDictsParm(&m_initDictsParm);
    if (m_morph->_OpenDb(path, mode, param)) {
        SetDbPath(m_morph->GetDbPath());
        return 1;
    }
    m_morph->Release();
    m_morph = nullptr;
    // The failed attempt's path goes with it; OpenCompiled builds the word list's path from the
    // one set here.
    SetDbPath(path);
    return OpenCompiled();
}

int ACCESS_MORPH::OpenCompiled()
{
    const std::string vocPath = std::string(GetDbPath()) + "\\" + kMorphVocName;
    DWORD size = 0;
    m_vocView = static_cast<const uint8_t*>(OvcMapFile(vocPath.c_str(), GENERIC_READ, &size, nullptr));
    // The whole block table must be there before any block end is read.
    if (!m_vocView || !m_voc.Attach(m_vocView, size))
        return 0;

    m_dict = MorphDictOpen(this, &m_initDictsParm);
    if (!m_dict)
        return 0;
    m_index = MorphFileIndexOpen(this);
    // The index is opened last, which lets IsDbOpen take a non-null m_index as proof that the
    // whole compiled form is open.
    return m_index != nullptr;
}

int ACCESS_MORPH::CloseDb()
{
    if (m_morph)
        m_morph->Release();
    m_morph = nullptr;
    // The word list reads from the mapped view, so it is detached before the view is unmapped.
    m_voc.Detach();
    if (m_vocView)
        OvcUnmapFile(m_vocView);
    m_vocView = nullptr;
    // The dictionary is given back by reference, as GetMorphDict may have handed out others, while
    // the index belongs to this store alone and is deleted.
    if (m_dict)
        m_dict->Release();
    m_dict = nullptr;
    delete m_index;
    m_index = nullptr;
    return 1;
}

int ACCESS_MORPH::IsDbOpen(const char* path, ACC_OPEN_FLAG mode) const
{
    if (m_morph)
        return m_morph->IsDbOpen(path, mode);
    if (!m_index)
        return false;
    if (path && std::strcmp(path, GetDbPath()) != 0)
        return false;
    return mode == ACC_OPEN_DEFAULT || mode == ACC_OPEN_READ;
}

int ACCESS_MORPH::IsAvailable(DB_PROPERTY property)
{
    if (m_morph)
        return m_morph->IsAvailable(property);
    return property != DB_PROPERTY_WRITE;
}

HRESULT ACCESS_MORPH::GetMorphDict(MORPH_DICT** dict)
{
    return m_morph ? m_morph->GetMorphDict(dict) : MorphDictHandOut(m_dict, dict);
}

SEARCH_CON* ACCESS_MORPH::CreateSearchCon(const REF_BOOK_ID& id, void* context)
{
    if (m_morph)
        return m_morph->CreateSearchCon(id, context);
    return m_index ? m_index->CreateWordCon(id) : nullptr;
}

A_COORD* ACCESS_MORPH::GetCoord(uint32_t document, uint32_t field, const FULL_REF_BOOK_ID_ARR3* groups, A_COORD* out,
                                uint32_t distance)
{
    if (m_morph)
        return m_morph->GetCoord(document, field, groups, out, distance);
    return m_index ? m_index->GetCoord(document, field, groups, out, distance) : nullptr;
}

uint32_t ACCESS_MORPH::FindWord(char* text, size_t capacity, int exact)
{
    return m_voc.FindWord(text, capacity, exact != 0);
}

uint32_t ACCESS_MORPH::FindFolderByName(const char* name, int exact)
{
    if (m_morph)
        return m_morph->FindFolderByName(name, exact);
    // FindWord writes the match back into its buffer, so the caller's const name is copied first.
    // The length must stay below the buffer size to leave room for the terminating zero.
    char word[kVocWordBuffer];
    if (!name || std::strlen(name) >= sizeof word)
        return 0;
    std::strcpy(word, name);
    return FindWord(word, sizeof word, exact);
}

int ACCESS_MORPH::EnumerateFoldrerByName(const char* prefix, const char* text, FLDR_NAME_CALLBACK callback, void* user)
{
    if (m_morph)
        return m_morph->EnumerateFoldrerByName(prefix, text, callback, user);
    return callback ? m_voc.Enumerate(prefix, text, callback, user) : 0;
}

REF_BOOK_ID ACCESS_MORPH::GetFolderId(uint32_t folder)
{
    return m_morph ? m_morph->GetFolderId(folder) : m_voc.GetId(folder);
}

// The record form is not asked: while it is open m_index is null and the answer is 0, whatever the
// id.
int ACCESS_MORPH::CheckFolderId(const REF_BOOK_ID& id) { return m_index ? m_index->IsWordIndexed(id) : 0; }

uint32_t ACCESS_MORPH::FindFolderById(const REF_BOOK_ID& id) { return m_morph ? m_morph->FindFolderById(id) : 0; }

const char* ACCESS_MORPH::GetFolderName(uint32_t folder)
{
    return m_morph ? m_morph->GetFolderName(folder) : nullptr;
}

uint32_t ACCESS_MORPH::CreateFolder(const char* name, const REF_BOOK_ID& id)
{
    return m_morph ? m_morph->CreateFolder(name, id) : 0;
}

int ACCESS_MORPH::DeleteDoc(ClDocId id) { return m_morph ? m_morph->DeleteDoc(id) : 0; }

// Without the record form the answer is 0xFFFFFFFF, not the 0 that FindFolderById gives, so a test
// for 0 does not detect it.
uint32_t ACCESS_MORPH::GetRootFolder() { return m_morph ? m_morph->GetRootFolder() : 0xFFFFFFFF; }
