/*
 * Builds reference-book definitions from configuration text and keeps them in an owning list.
 * SetRefBooksSection must first record a section in a variable shared by the process;
 * AttachRefBookDef then reads one sub-section of it, fills a definition and has it make its store.
 * The caller owns the result until Add accepts it.
 */
#include "engine/attrib/refbookinfoarr.h"

#include <cstring>

#include "classlib/services/srvinidata.h"
#include "engine/folders/accessfolder.h"
#include "engine/store/attrerror.h"
#include "engine/attrib/defparam.h"

namespace {

constexpr uint16_t kAttrDefinitionNotRead = 8051;

// The "RefBooks" section of the definition being read. Its handle holds a
// reference on the reader's configuration, so it is closed as soon as the
// reader is done (SetRefBooksSection with null).
ClSrvIniSection g_refBooks;

}  // namespace

ClRefBookInfoArr::~ClRefBookInfoArr()
{
    for (ClRefBookInfo* info : m_items)
        delete info;
}

int ClRefBookInfoArr::Add(ClRefBookInfo* info)
{
    // Two definitions with empty key sections also count as duplicates. After -1 the caller still
    // has to delete info.
    if (!info || FindRefBookInfo(info->pGetKeySection()))
        return -1;
    m_items.push_back(info);
    return GetSize() - 1;
}

ClRefBookInfo* ClRefBookInfoArr::FindRefBookInfo(const char* key) const
{
    if (!key)
        return nullptr;
    for (ClRefBookInfo* info : m_items)
        if (std::strcmp(info->pGetKeySection(), key) == 0)
            return info;
    return nullptr;
}

bool SetRefBooksSection(ISrvIniData* ini, const ClSrvIniSection* section)
{
    if (!section || !ini) {
        // Closing goes through the owner kept in the handle, so it works with a null ini; the null
        // node is what AttachRefBookDef tests.
        if (g_refBooks.m_pOwner)
            g_refBooks.m_pOwner->CloseSection(&g_refBooks);
        g_refBooks.m_pNode = nullptr;
        return true;
    }
    return SUCCEEDED(ini->DuplicateSection(section, &g_refBooks));
}

ClRefBookInfo* AttachRefBookDef(ISrvIniData* ini, const char* key)
{
    if (!ini || !key || !g_refBooks.m_pNode) {
        AttrSetErrorCode(kAttrDefinitionNotRead, nullptr);
        return nullptr;
    }
    IniSectionGuard guard(ini);
    if (FAILED(ini->SetSection(&g_refBooks)) || FAILED(ini->SetSubSection(key))) {
        AttrSetErrorCode(kAttrDefinitionNotRead, nullptr);
        return nullptr;
    }
    auto* info = new ClRefBookInfo;
    info->SetKeySection(key);
    // The value names another key and is not a path: with "RefBook" set to "Numbers", Open reads
    // the path from "Numbers" and the template's from "NumbersEmpty".
    info->SetKeyPathRefBook(ReadDefParam(ini, "RefBook"));
    if (!*info->pGetKeyPathRefBook()) {
        delete info;
        AttrSetErrorCode(kAttrDefinitionNotRead, nullptr);
        return nullptr;
    }
    info->SetTypeRefBook(ReadDefInt(ini, "TypeRefBook"));
    info->SetOpenMode(ReadDefInt(ini, "OpenMode"));
    info->SetCreateType(ReadDefInt(ini, "TypeCreate"));
    info->SetDefaultTitle(ReadDefParam(ini, "RefBookTitle"));
    info->SetFolderUniqe(ReadDefFlag(ini, "FolderUniqe"));
    info->SetMorphVersion(ReadDefParam(ini, "MorphVersion"));
    // Must follow SetTypeRefBook, because the kind selects the maker. On failure 8051 is recorded
    // after the 8058 or 8059 of CreateRefBook.
    info->SetAccFldr(info->CreateRefBook());
    if (!info->pGetAccFldr()) {
        delete info;
        AttrSetErrorCode(kAttrDefinitionNotRead, nullptr);
        return nullptr;
    }
    return info;
}
