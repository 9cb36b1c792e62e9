// ClOrvFolderList: creation, configuration, binding and destruction.
#include "common/gui/folderlist.h"

#include "classlib/services/sfcwin.h"
#include "classlib/services/srvcache.h"
#include "common/gui/folderlistdata.h"
#include "platform/com/combase.h"
#include "platform/com/unknwn.h"
#include "platform/framework/olelock.h"
#include "contracts/tavinterfaces.h"

// Sets the provider up in two stages: Init reads sorts, columns, image attributes and the comment
// attribute from an ini section and makes the cache, then SetData ties them to one document list.
// SetData asks the list for its current object, hands that to the columns and the comment
// attribute, and starts the cache and item states afresh. SetMarks belongs before SetData, which
// marks the folder only when marks are already held.
ORV_DEFINE_GUID(IID_OrvIListData, 0x2BE6D940, 0xF01E, 0x11D2, 0x86, 0x6F, 0xF0, 0xA7, 0x02, 0xC1, 0x00, 0x00);
ORV_DEFINE_GUID(IID_OrvIListColumns, 0x2BE6D941, 0xF01E, 0x11D2, 0x86, 0x6F, 0xF0, 0xA7, 0x02, 0xC1, 0x00, 0x00);
ORV_DEFINE_GUID(IID_OrvIListSorts, 0x2BE6D942, 0xF01E, 0x11D2, 0x86, 0x6F, 0xF0, 0xA7, 0x02, 0xC1, 0x00, 0x00);
ORV_DEFINE_GUID(IID_OrvIListConfig, 0x38C54ED0, 0xF291, 0x11D2, 0x92, 0x14, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D);

IMPLEMENT_DYNCREATE(ClOrvFolderList, CCmdTarget)

BEGIN_INTERFACE_MAP(ClOrvFolderList, CCmdTarget)
    INTERFACE_PART(ClOrvFolderList, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClOrvFolderList, IID_ISrvGetInterface, GetInterface)
    INTERFACE_PART(ClOrvFolderList, IID_OrvIListData, ListData)
    INTERFACE_PART(ClOrvFolderList, IID_OrvIListColumns, ListColumns)
    INTERFACE_PART(ClOrvFolderList, IID_OrvIListSorts, ListSorts)
    INTERFACE_PART(ClOrvFolderList, IID_OrvIListConfig, ListConfig)
END_INTERFACE_MAP()

namespace {

constexpr int kCacheSlots = 512;

// Replaces held by a new reference on given (nothing for null).
template <class T>
void HoldInterface(T*& held, T* given)
{
    if (!given)
        return;
    given->AddRef();
    // The new reference is taken before the old one is dropped, so passing the pointer already
    // held cannot destroy the object in between.
    ComRelease(held);
    held = given;
}

}  // namespace

ClOrvFolderList::ClOrvFolderList()
{
    AfxOleLockApp();
}

// The columns are reset before the sorts and attributes they were constructed with pointers to,
// and the sorts before the attributes. The module lock is given up last, after the held
// references.
ClOrvFolderList::~ClOrvFolderList()
{
    ReleaseData();
    delete m_pCache;
    m_columns.Reset();
    m_sorts.Reset();
    m_attributes.Reset();
    AfxOleUnlockApp();
}

void ClOrvFolderList::ReleaseData()
{
    SrvImageList_Release(&m_hSmallImages);
    SrvImageList_Release(&m_hLabelImages);
    SrvImageList_Release(&m_hFolderImages);
    SrvImageList_Release(&m_hMarkImages);
    ComRelease(m_pCurObj);
    ComRelease(m_pList);
    ComRelease(m_pFolderView);
    ComRelease(m_pTypeAttr);
    ComRelease(m_pLabelAttr);
    ComRelease(m_pMarks);
    ComRelease(m_pCommentAttr);
    m_states.clear();
    m_bStates = false;
}

HRESULT ClOrvFolderList::Init(LPBYTE data, int)
{
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    if (!ini)
        return E_FAIL;
    IniSectionGuard guard(ini);
    // The sorts are created first, as the columns work with that collection; if the sorts fail,
    // the columns are not attempted.
    if (FAILED(m_sorts.Create(ini)) || FAILED(m_columns.Create(ini, nullptr))) {
        // All or nothing: no attribute made on the way stays behind.
        m_columns.Reset();
        m_sorts.Reset();
        m_attributes.Reset();
        return E_FAIL;
    }
    m_hCurrentSort = m_sorts.GetObjectA(ini, "_Default_Sort");

    TavAttrImg* typeAttr = GetImageInterface(ini, "_ListTypeImage");
    ComRelease(m_pTypeAttr);
    m_pTypeAttr = typeAttr;
    TavAttrImg* labelAttr = GetImageInterface(ini, "_ListLabelImage");
    ComRelease(m_pLabelAttr);
    m_pLabelAttr = labelAttr;

    ComRelease(m_pCommentAttr);
    // The comment attribute is optional: on failure the pointer ends up null, Init goes on, and
    // SetData skips it.
    if (FAILED(ini->CreateInstance("CLSID", nullptr, CLSCTX_INPROC_SERVER, IID_TavAttr,
                                   reinterpret_cast<void**>(&m_pCommentAttr), "Comment", nullptr, 0)))
        m_pCommentAttr = nullptr;

    delete m_pCache;
    m_pCache = new (std::nothrow) ClSrvCache;
    // A cache that cannot be created fails Init and leaves m_pCache null, which SetData tests
    // before resetting it.
    if (!m_pCache || !m_pCache->Create(kCacheSlots, RUNTIME_CLASS(ClOrvFListData), 0)) {
        delete m_pCache;
        m_pCache = nullptr;
        return E_FAIL;
    }
    return S_OK;
}

TavAttrImg* ClOrvFolderList::GetImageInterface(ISrvIniData* ini, LPCSTR key)
{
    LPCSTR value = nullptr;
    // A missing or empty key means no image attribute, so null comes back without trying to create
    // one. Otherwise the caller owns the reference returned.
    if (FAILED(ini->GetKeyValue(key, &value, "")) || !value || !*value)
        return nullptr;
    TavAttrImg* attr = nullptr;
    if (FAILED(ini->CreateInstance("CLSID", nullptr, CLSCTX_INPROC_SERVER, IID_TavAttrImg,
                                   reinterpret_cast<void**>(&attr), key, nullptr, 0)))
        return nullptr;
    return attr;
}

HRESULT ClOrvFolderList::GetInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    IUnknown* source = nullptr;
    if (IsEqualIID(iid, IID_OrvCopyPaste) || IsEqualIID(iid, IID_IConnectionPointContainer) ||
        IsEqualIID(iid, IID_TavCurObj))
        source = m_pList;
    else if (IsEqualIID(iid, IID_TavMarks))
        source = m_pMarks;
    else
        return E_NOINTERFACE;
    // Tells an interface that is served here but has no source bound yet from an unsupported one,
    // which gets E_NOINTERFACE.
    if (!source)
        return E_UNEXPECTED;
    return source->QueryInterface(iid, out);
}

HRESULT ClOrvFolderList::SetData(TavDList* list, TavFolderView* view, DWORD folder)
{
    // Null for list or view keeps the one from an earlier call, so a null list binds the former
    // list again instead of unbinding it.
    HoldInterface(m_pList, list);
    HoldInterface(m_pFolderView, view);
    m_dwFolder = folder;

    ComRelease(m_pCurObj);
    if (!m_pList || FAILED(m_pList->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&m_pCurObj))) ||
        !m_pCurObj) {
        m_pCurObj = nullptr;
        return E_FAIL;
    }
    // A column whose attribute will not bind shows "***"; the rest still work.
    m_columns.SetCurrentObject(m_pCurObj);
    BuildImageList();
    // Records are matched by item and column, not by folder: without the reset, a cached text of
    // item 3 in the old list would answer for item 3 of the new one.
    if (m_pCache)
        m_pCache->Reset();
    if (m_pCommentAttr)
        m_pCommentAttr->SetCurObj(m_pCurObj);

    const int count = m_pList->GetCount();
    // A count of 5 gives five zeroed states; a negative count gives none, since the cast would
    // turn it into a huge size.
    m_states.assign(count > 0 ? static_cast<size_t>(count) : 0, 0);
    m_bStates = true;

    // The view passed in is tested, not the held one, so a null view marks nothing. It is moved to
    // the folder before being asked for the object to mark. A failure here leaves the result at
    // S_OK.
    if (view && m_pMarks && SUCCEEDED(view->SetCurrentFolder(folder))) {
        TavCurObj* folderObject = nullptr;
        if (SUCCEEDED(view->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&folderObject))) &&
            folderObject) {
            m_pMarks->SetMark(folderObject, 1, 1);
            folderObject->Release();
        }
    }
    return S_OK;
}

HRESULT ClOrvFolderList::SetMarks(TavMarks* marks, HIMAGELIST images, int kind)
{
    if (!marks)
        return E_FAIL;
    HoldInterface(m_pMarks, marks);
    SrvImageList_Release(&m_hMarkImages);
    if (images)
        m_hMarkImages = SrvImageList_Combination(nullptr, images, 0, -1, nullptr, 0, 0);
    m_nMarkKind = kind;
    return S_OK;
}

HRESULT ClOrvFolderList::GetFolderView(TavFolderView** out)
{
    if (!out)
        return E_POINTER;
    *out = m_pFolderView;
    if (!m_pFolderView)
        return E_FAIL;
    // The caller gets a reference of its own and must release it.
    m_pFolderView->AddRef();
    return S_OK;
}

HRESULT ClOrvFolderList::GetCurrentSortAttribute(IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    return CurrentSort() ? m_sorts.GetInterface(m_hCurrentSort, out) : E_FAIL;
}

HRESULT ClOrvFolderList::GetList(TavDList** out)
{
    if (!out)
        return E_POINTER;
    *out = m_pList;
    if (!m_pList)
        return E_FAIL;
    m_pList->AddRef();
    return S_OK;
}
