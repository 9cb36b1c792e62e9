/*
 * Turns the current object's two file strings into display text. GetValueText fetches them into
 * m_pNames and calls the folder or the file hook, which the concrete kinds override and which
 * normally end in Keep. The hooks use m_pCurObj and m_pNames unchecked, so they must be reached
 * through GetValueText.
 */
#include "storage/objects/tavfileattr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "classlib/services/sfcwin.h"
#include "engine/baseopen/accmultydb.h"

IMPLEMENT_DYNCREATE(ClTavFileAttrib, ClTavAttrib)
IMPLEMENT_DYNCREATE(ClTavFName, ClTavFileAttrib)
IMPLEMENT_DYNCREATE(ClTavFPath, ClTavFileAttrib)

namespace {

// The text of both file kinds; a file's name comes from outside the base
// (a folder on disc), so every write is bounded by it.
char g_fileText[ClTavFileAttrib::kTextSize];

}  // namespace

HRESULT ClTavFileAttrib::Init(LPBYTE data, int)
{
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    if (!ini)
        return E_FAIL;
    TavStorage* storage = nullptr;
    if (FAILED(ini->QueryInterface(IID_TavStorage, reinterpret_cast<void**>(&storage))) || !storage)
        return E_FAIL;
    // Init may run again: the reference from an earlier call is given up before the pointer is
    // overwritten.
    if (m_pAccMultyDB) {
        m_pAccMultyDB->Release();
        m_pAccMultyDB = nullptr;
    }
    if (FAILED(storage->GetAccMultyDB(&m_pAccMultyDB)) || !m_pAccMultyDB) {
        m_pAccMultyDB = nullptr;
        storage->Release();
        return E_FAIL;
    }
    CString text;
    if (ReadKey(ini, "TypeId", nullptr, &text) && !text.IsEmpty()) {
        m_nTypeId = static_cast<int32_t>(std::strtol(text, nullptr, 10));
        m_pAttrib = m_pAccMultyDB->pGetAttrib(m_nTypeId);
    }
    SrvImageList_Release(&m_hImageList);
    if (ReadKey(ini, "ImageList", "", &text) && !text.IsEmpty())
        m_hImageList = SrvImageList_Create(text);
    ReadKey(ini, "DefaultText", "", &m_strDefaultText);
    storage->Release();
    return S_OK;
}

LONG ClTavFileAttrib::GetTypeId()
{
    return m_nTypeId;
}

const char* ClTavFileAttrib::GetValueText(char separator)
{
    if (!m_pCurObj)
        return nullptr;
    m_pNames = m_pCurObj->GetFileName();
    // An empty file name gives no text even when the folder path is filled.
    if (!m_pNames || m_pNames[1].IsEmpty())
        return nullptr;
    return m_pCurObj->IsFolder() ? GetFolderText(separator) : GetFileText(separator);
}

HRESULT ClTavFileAttrib::GetValue(const void**)
{
    return E_NOTIMPL;
}

HRESULT ClTavFileAttrib::SetValueText(const char*)
{
    return E_NOTIMPL;
}

HRESULT ClTavFileAttrib::SetValue(const void*)
{
    return E_NOTIMPL;
}

const char* ClTavFileAttrib::GetFolderText(char)
{
    return nullptr;
}

const char* ClTavFileAttrib::GetFileText(char)
{
    return nullptr;
}

const char* ClTavFileAttrib::Keep(const char* text)
{
    // A text of 300 bytes keeps its first 259, which leaves room for the NUL.
    const size_t length = std::min(std::strlen(text), sizeof g_fileText - 1);
    std::memmove(g_fileText, text, length);
    g_fileText[length] = '\0';
    return g_fileText;
}

const char* ClTavFName::GetFolderText(char separator)
{
    return GetFileText(separator);
}

const char* ClTavFName::GetFileText(char)
{
    const char* name = m_pNames[1];
    const char* slash = std::strrchr(name, '\\');
    // "docs\a.txt" gives "a.txt"; a name without a backslash is kept whole.
    return Keep(slash ? slash + 1 : name);
}

const char* ClTavFPath::GetFolderText(char separator)
{
    return GetFileText(separator);
}

const char* ClTavFPath::GetFileText(char separator)
{
    // The base class's answer is returned as it is, without passing through Keep.
    if (m_pCurObj->IsBaseDocument())
        return ClTavAttrib::GetValueText(separator);
    CString path = m_pNames[0];
    // "C:\Data" and "C:\Data\" both lead to "C:\Data\a.txt"; an empty folder path adds no
    // backslash in front of the name.
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\')
        path += '\\';
    path += m_pNames[1];
    return Keep(path);
}
