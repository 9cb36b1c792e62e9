/*
 * Test doubles for a bookmark dialog, with the configuration text that leads to them. The view,
 * the position attribute and the storage write into one log that the test owns, so the order of
 * calls across all three can be checked; the log must outlive them. The storage aggregates a clone
 * of the ini data, so a caller holding the ini interface can query it for TavStorage and arrive
 * back here.
 */
#include "common/gui/tests/helpers/bookmarkkit.h"

#include "classlib/services/srvinidata.h"

ClBookMarkView::ClBookMarkView(BookMarkLog* log) : m_pLog(log)
{
    AddFolder(0, 1, "Закладки");
    AddFolder(1, 2, "Работа");
    AddFolder(1, 3, "Дом");
}

HRESULT ClBookMarkView::Flush()
{
    m_pLog->push_back("view flush");
    return ClTreeKitView::Flush();
}

HRESULT ClBookMarkView::NewFolder(ULONG parent, ULONG* out)
{
    // New handles run from 10 up, clear of the constructor's 1 to 3, and the folder starts with an
    // empty name.
    m_pLog->push_back("new folder under " + std::to_string(parent));
    *out = m_nNext++;
    AddFolder(parent, *out, "");
    return S_OK;
}

HRESULT ClBookMarkView::AddObject(ULONG folder, TavCurObj* object)
{
    const ClDocId* id = object ? object->GetDocId() : nullptr;
    m_pLog->push_back("add " + std::to_string(id ? id->GetArtId() : 0) + " to " + std::to_string(folder));
    return m_hrAdd;
}

HRESULT ClBookMarkView::Paste(int foldersOnly, IDataObject* data, int effect, int target)
{
    // Kept without a reference, so the test may only compare it once the caller has released the
    // data.
    m_pPasted = data;
    return ClTreeKitView::Paste(foldersOnly, data, effect, target);
}

HRESULT ClBookMarkPosAttr::QueryInterface(REFIID iid, void** out)
{
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_TavAttr)) {
        *out = static_cast<TavAttr*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT ClBookMarkPosAttr::Flush()
{
    m_pLog->push_back("position flush");
    return S_OK;
}

HRESULT ClBookMarkPosAttr::SetCurObj(TavCurObj* object)
{
    m_pLog->push_back(object ? "position bound" : "position unbound");
    return S_OK;
}

HRESULT ClBookMarkPosAttr::SetValueText(const char* text)
{
    m_pLog->push_back("position set");
    // Reads 8 bytes whatever they hold, so zero bytes are kept and the buffer must be at least
    // that long.
    m_bytes.assign(text, text + 8);
    return S_OK;
}

ClBookMarkStorage::ClBookMarkStorage(ISrvIniData* ini, BookMarkLog* log) : m_pLog(log)
{
    // If the clone fails both pointers stay null and GetIni returns null. Otherwise the query
    // below raises this object's count from 1 to 2, and Release brings it back to 1.
    if (FAILED(ini->Clone(this, &m_pInner)) || !m_pInner)
        return;
    // The interface's reference is the aggregate's: the storage counts none.
    if (SUCCEEDED(m_pInner->QueryInterface(IID_ISrvIniData, reinterpret_cast<void**>(&m_pIni))))
        Release();
}

ClBookMarkStorage::~ClBookMarkStorage()
{
    // m_pIni is not released here, as its reference was given back in the constructor.
    if (m_pInner)
        m_pInner->Release();
}

HRESULT ClBookMarkStorage::QueryInterface(REFIID iid, void** out)
{
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_TavStorage)) {
        *out = static_cast<TavStorage*>(this);
        AddRef();
        return S_OK;
    }
    return m_pInner ? m_pInner->QueryInterface(iid, out) : E_NOINTERFACE;
}

HRESULT ClBookMarkStorage::CreateDocument(const char* name, int nameAsIs, const char* title, TavCurObj** out)
{
    m_pLog->push_back(std::string("create ") + (name ? name : "<null>") + " as is " + std::to_string(nameAsIs) +
                      (title ? " titled" : ""));
    *out = new ClGuiKitDoc(GuiKitItem::Document(77, name ? name : ""));
    return S_OK;
}

HRESULT ClBookMarkStorage::DeleteDocument(TavCurObj* object)
{
    const ClDocId* id = object ? object->GetDocId() : nullptr;
    m_pLog->push_back("delete " + std::to_string(id ? id->GetArtId() : 0));
    return S_OK;
}

std::string BookMarkIniText(const std::string& dialogExtra, bool object, const std::string& nameExtra)
{
    std::string text = "[Base]\n_BookMarkCreate = [Bmk]\n[Bmk]\n_Attrib = [Names]\n_AttribBmkPos = [Position]\n";
    if (object)
        text += "_Object = [Binders]\n";
    // Has to come before [Names], since these lines belong to [Bmk]; they must end with a newline
    // of their own.
    text += dialogExtra;
    text += "[Names]\nTypeId = 1\nCLSID = " + GuiKitAttrClsid() + "\n" + nameExtra;
    text += "[Position]\nCLSID = " + GuiKitServedClsid(1) + "\n";
    // Written even when object is false, which drops only the reference to it.
    text += "[Binders]\nCLSID = " + GuiKitServedClsid(0) + "\nUpdated = 0\n";
    return text;
}
