/*
 * Binds an object to one attribute of an opened base and gives the default answers that attribute
 * kinds override. Init comes first: it takes the base from the storage, looks the attribute up by
 * number and then reads the display settings. Access, flush and undo work through that base and
 * report failure or no access while there is none. SetCurObj chooses the document or item that
 * CurrentId and CurrentIsItem then describe. Operations without a default answer return E_NOTIMPL.
 */
#include "storage/objects/tavattrib.h"

#include <cstdlib>

#include "classlib/services/sfcwin.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "platform/framework/olelock.h"

// Both attribute ids lead to the one Attr part, which is declared as TavAttrImg.
IMPLEMENT_DYNCREATE(ClTavAttrib, CCmdTarget)

BEGIN_INTERFACE_MAP(ClTavAttrib, CCmdTarget)
    INTERFACE_PART(ClTavAttrib, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClTavAttrib, IID_IPrepLight, PrepLight)
    INTERFACE_PART(ClTavAttrib, IID_TavAttr, Attr)
    INTERFACE_PART(ClTavAttrib, IID_TavAttrImg, Attr)
    INTERFACE_PART(ClTavAttrib, IID_TavSchSource, SchSource)
    INTERFACE_PART(ClTavAttrib, IID_TavTextQuery, TextQuery)
END_INTERFACE_MAP()

bool ClTavAttrib::ReadKey(ISrvIniData* ini, const char* key, const char* defaultValue, CString* out)
{
    const char* value = nullptr;
    // On failure out keeps its old content, so a setting read again by a later Init holds its
    // previous value.
    if (FAILED(ini->GetKeyValue(key, &value, defaultValue)))
        return false;
    *out = value ? value : "";
    return true;
}

ClTavAttrib::ClTavAttrib()
{
    AfxOleLockApp();
}

ClTavAttrib::~ClTavAttrib()
{
    SrvImageList_Release(&m_hImageList);
    if (m_pCurObj)
        m_pCurObj->Release();
    if (m_pAccMultyDB)
        m_pAccMultyDB->Release();
    // Comes after the releases above, so the server lock is still held while they run.
    AfxOleUnlockApp();
}

HRESULT ClTavAttrib::Init(LPBYTE data, int)
{
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    if (!ini)
        return E_FAIL;
    TavStorage* storage = nullptr;
    // A failure up to here leaves an earlier binding untouched; past this point the old base is
    // given up.
    if (FAILED(ini->QueryInterface(IID_TavStorage, reinterpret_cast<void**>(&storage))) || !storage)
        return E_FAIL;
    if (m_pAccMultyDB) {
        m_pAccMultyDB->Release();
        m_pAccMultyDB = nullptr;
    }
    // The definition belongs to the base just released, so the pointer must not outlive it.
    m_pAttrib = nullptr;
    if (FAILED(storage->GetAccMultyDB(&m_pAccMultyDB)))
        m_pAccMultyDB = nullptr;
    CString typeId;
    // With no default a missing key can come back as null, which ReadKey turns into empty text and
    // strtol into 0.
    const bool read = ReadKey(ini, "TypeId", nullptr, &typeId);
    if (m_pAccMultyDB && read)
        m_pAttrib = m_pAccMultyDB->pGetAttrib(static_cast<int>(std::strtol(typeId, nullptr, 10)));
    // A failed read of TypeId is refused even for kinds that allow no attribute. The base stays
    // referenced after this failure, and the destructor or the next Init releases it.
    if (!m_pAccMultyDB || !read || (!m_pAttrib && !AllowsNoAttribute())) {
        m_pAttrib = nullptr;
        storage->Release();
        return E_FAIL;
    }
    CString imageList;
    SrvImageList_Release(&m_hImageList);
    if (ReadKey(ini, "ImageList", "", &imageList) && !imageList.IsEmpty())
        m_hImageList = SrvImageList_Create(imageList);
    ReadKey(ini, "DefaultText", "", &m_strDefaultText);
    ReadKey(ini, "Format", "", &m_strFormat);
    ReadKey(ini, "Glue", "", &m_strGlue);
    storage->Release();
    CString compact;
    // Base 0 lets the prefix choose the radix: "0x10" gives 16, "010" gives 8 and "10" gives 10.
    if (ReadKey(ini, "DoNotCompactDocList", "0", &compact))
        m_nDoNotCompactDocList = static_cast<uint32_t>(std::strtoul(compact, nullptr, 0));
    return S_OK;
}

BOOL ClTavAttrib::AllowsNoAttribute()
{
    return FALSE;
}

LONG ClTavAttrib::GetTypeId()
{
    return m_pAttrib ? m_pAttrib->GetTypeId() : -1;
}

int ClTavAttrib::GetAccess()
{
    ACCESS_DOC_ATTRIBUTES* store = m_pAccMultyDB ? m_pAccMultyDB->pGetAccAttr() : nullptr;
    if (!store || !m_pAttrib)
        return 0;
    ACCESS_FOLDER* book = m_pAttrib->GetAccRefBook();
    if (!store->IsDbOpen(nullptr, ACC_OPEN_DEFAULT) || (book && !book->IsDbOpen(nullptr, ACC_OPEN_DEFAULT)))
        return 0;
    // Values kept in folders do not need a writable attributes store. With that store read only
    // and a writable reference book, such an attribute still gives 3, any other gives 1.
    if (m_pAttrib->GetDirStg() != DIR_STG_FOLDERS && !store->IsAvailable(DB_PROPERTY_WRITE))
        return 1;
    if (book && !book->IsAvailable(DB_PROPERTY_WRITE))
        return 1;
    return 3;
}

HRESULT ClTavAttrib::Flush()
{
    return m_pAccMultyDB && SUCCEEDED(m_pAccMultyDB->DbFlush()) ? S_OK : E_FAIL;
}

HRESULT ClTavAttrib::Undo()
{
    return m_pAccMultyDB && SUCCEEDED(m_pAccMultyDB->DbUndo()) ? S_OK : E_FAIL;
}

HRESULT ClTavAttrib::SetCurObj(TavCurObj* object)
{
    if (m_pCurObj) {
        m_pCurObj->Release();
        m_pCurObj = nullptr;
    }
    if (!object)
        return E_INVALIDARG;
    object->AddRef();
    m_pCurObj = object;
    return S_OK;
}

const char* ClTavAttrib::GetDisplayText(char separator)
{
    // The call is virtual, so a kind that overrides only GetValueText changes the display text
    // too.
    return GetValueText(separator);
}

const ClDocId* ClTavAttrib::CurrentId() const
{
    return m_pCurObj ? m_pCurObj->GetDocId() : nullptr;
}

bool ClTavAttrib::CurrentIsItem() const
{
    return m_pCurObj && m_pCurObj->IsFolder();
}

HRESULT ClTavAttrib::GetValueObject(IUnknown** out)
{
    // Cleared even though the call fails, so the caller never releases a stale pointer.
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

HRESULT ClTavAttrib::HasValueObject()
{
    return E_NOTIMPL;
}

HRESULT ClTavAttrib::GetImageList(HIMAGELIST* out)
{
    if (!out)
        return E_POINTER;
    *out = m_hImageList ? SrvImageList_Combination(nullptr, m_hImageList, 0, -1, nullptr, 0, 0) : nullptr;
    return *out ? S_OK : E_FAIL;
}

int ClTavAttrib::GetImageIndex()
{
    return m_hImageList ? 0 : -1;
}

HRESULT ClTavAttrib::GetDecoration(DWORD*, DWORD*, DWORD*)
{
    return E_NOTIMPL;
}

HRESULT ClTavAttrib::IsComputed()
{
    return S_OK;
}

HRESULT ClTavAttrib::CreateSearchObject(const void*, int, IUnknown**)
{
    return E_NOTIMPL;
}

int ClTavAttrib::GetPriority()
{
    return 20;
}

HRESULT ClTavAttrib::Prepare(TavCurObj*, const ClHilightData*)
{
    return E_NOTIMPL;
}

HRESULT ClTavAttrib::CreateLightStream(IStream*, const char*[2], IStream**)
{
    return E_NOTIMPL;
}

HRESULT ClTavAttrib::GetParseResult(HRESULT*)
{
    return E_NOTIMPL;
}

HRESULT ClTavAttrib::GetStageText(const char**)
{
    return E_NOTIMPL;
}

HRESULT ClTavAttrib::GetMessageText(const char**)
{
    return E_NOTIMPL;
}

HRESULT ClTavAttrib::Reserved6(void*, void*)
{
    return E_NOTIMPL;
}

HRESULT ClTavAttrib::GetMissingWords(const CStringArray**)
{
    return E_NOTIMPL;
}

HRESULT ClTavAttrib::GetCoordinates(A_COORD*)
{
    return E_NOTIMPL;
}
