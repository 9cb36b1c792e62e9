// ClOrvListNavigator: the object id aggregate, Init's frame, the shared
// list pane, the binder and favourites commands and the binding let go.
#include "guiobjects/orvlistnavigator.h"

#include "classlib/services/sfccreate.h"
#include "classlib/services/srvobjid.h"
#include "classlib/ui/clframewnd.h"
#include "common/gui/folderlist.h"
#include "common/gui/orvsavefolderiface.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvguibookmark.h"
#include "common/model/orvlistparam.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "guiobjects/orvlistsupport.h"
#include "guiobjects/orvpilotcmdrules.h"
#include "platform/framework/cmdui.h"
#include "platform/framework/olelock.h"
#include "platform/ui/uiwait.h"

IMPLEMENT_DYNAMIC(ClOrvListNavigator, ClDoc)

ClOrvListNavigator::ClOrvListNavigator()
{
    // Counted once for each navigator; the unlock in the destructor is its pair.
    AfxOleLockApp();
}

ClOrvListNavigator::~ClOrvListNavigator()
{
    ComRelease(m_pObjID);
    AfxOleUnlockApp();
}

BOOL ClOrvListNavigator::OnCreateAggregates()
{
    // The controlling unknown is passed as the outer object, and COM lets an aggregated object be
    // created only through IID_IUnknown. m_pObjID is thus the inner unknown, which the destructor
    // releases.
    return SUCCEEDED(SfcNewInstance(RUNTIME_CLASS(ClSfcObjID), GetControllingUnknown(), IID_IUnknown,
                                    reinterpret_cast<void**>(&m_pObjID), SfcNoInitData(), 0)) &&
           m_pObjID;
}

HRESULT ClOrvListNavigator::Init(const ClOrvParam* param)
{
    ISrvIniData* ini = param ? param->GetIni() : nullptr;
    // Checked before anything is torn down, so a call refused here leaves an earlier binding as it
    // was.
    if (!ini || !m_pObjID)
        return E_FAIL;
    // A second Init starts over.
    DestroyGui();
    Forget();
    ini->AddRef();
    m_pIni = ini;
    IniSectionGuard back(ini);
    const HRESULT hr = Bind(param);
    if (FAILED(hr))
        Forget();
    return hr;
}

// Makes the section current but does not restore the one before. Callers therefore create an
// IniSectionGuard first, while the earlier section is still current. A section without m_pOwner
// counts as not open, the same test ReleaseBinding uses before closing it.
bool ClOrvListNavigator::EnterSection() const
{
    return m_pIni && m_section.m_pOwner && SUCCEEDED(m_pIni->SetSection(&m_section));
}

HRESULT ClOrvListNavigator::MakeList(LPCSTR style)
{
    IniSectionGuard back(m_pIni);
    if (!EnterSection())
        return E_FAIL;
    return OrvMakeListPane(m_pIni, &m_section, style, &m_pListObj, &m_pList, &m_pListSearch);
}

void ClOrvListNavigator::ReleaseList()
{
    OrvReleaseListPane(&m_pListObj, &m_pList, &m_pListSearch);
}

void ClOrvListNavigator::ReleaseBinding()
{
    OrvDisconnectMarks(&m_hOverlayImages, &m_pMarks, &m_pMarkSink);
    ComRelease(m_pSaverOptions);
    ComRelease(m_pSaver);
    // The advice and the section are both given back through m_pIni, so this must happen before
    // its release below. A cookie of 0 means that nothing was advised.
    if (m_pIni) {
        if (m_dwStyleCookie)
            m_pIni->Unadvise(m_dwStyleCookie);
        if (m_section.m_pOwner)
            m_pIni->CloseSection(&m_section);
    }
    m_dwStyleCookie = 0;
    ComRelease(m_pIni);
}

void ClOrvListNavigator::OnAddToBinder()
{
    SendSelectionTo(m_pDlgBinder);
}

void ClOrvListNavigator::OnAddToFavorites()
{
    SendSelectionTo(m_pDlgFavorites);
}

void ClOrvListNavigator::TestSetSaver(OrvISaveFolderWriter* saver)
{
    // The new reference is taken before the old one is released, so passing the saver already held
    // does not destroy it in between. Null simply clears the saver.
    if (saver)
        saver->AddRef();
    ComRelease(m_pSaver);
    m_pSaver = saver;
}

void ClOrvListNavigator::OnUpdateDocStatus(CCmdUI* cmdUI)
{
    ClOrvListParam list;
    if (!m_pList || FAILED(m_pList->GetCurParam(&list))) {
        cmdUI->Enable(FALSE);
        return;
    }
    cmdUI->Enable(TRUE);
    cmdUI->SetText(PilotStatusText(static_cast<int>(list.m_dwItem), m_pListData ? m_pListData->GetItemCount() : 0));
}

// Overwrites m_pListData and m_pListConfig without releasing them, so earlier ones must have been
// let go before the call.
HRESULT ClOrvListNavigator::MakeListData()
{
    IniSectionGuard back(m_pIni);
    if (!EnterSection() || FAILED(m_pIni->NewInstance(RUNTIME_CLASS(ClOrvFolderList), nullptr, IID_OrvIListData,
                                                      reinterpret_cast<void**>(&m_pListData), nullptr, nullptr, 0)))
        m_pListData = nullptr;
    if (!m_pListData ||
        FAILED(m_pListData->QueryInterface(IID_OrvIListConfig, reinterpret_cast<void**>(&m_pListConfig)))) {
        // A folder list without its configuration interface is of no use here, so both pointers
        // end up null and the caller never sees half a pair.
        m_pListConfig = nullptr;
        ComRelease(m_pListData);
        return E_FAIL;
    }
    OrvIListSorts* sorts = m_pListConfig->GetSorts();
    // A yes or no, not a number of sorts: three sorts still give 1.
    m_nHasSorts = sorts && sorts->GetCount() > 0 ? 1 : 0;
    // Both are tested because OrvConnectMarks can make the images and still find no marks.
    if (m_pMarks && m_hOverlayImages)
        m_pListConfig->SetMarks(m_pMarks, m_hOverlayImages, 1);
    return S_OK;
}

void ClOrvListNavigator::SaveList(TavCurObj* head, LPCSTR prefix, LPCSTR header, bool selection, const CWnd* busy)
{
    ClNfStorageMaster* master = ClOrvParam::GetSMaster();
    ClNfDataBase* base = master && m_pIni ? master->GetDbFromIni(m_pIni) : nullptr;
    if (!m_pSaver || !base)
        return;
    const CString title = PilotSaveTitle(base->GetName());
    // Once the file is open there is no early return any more, so Close and the releases at the
    // end are always reached. An empty title is passed as null.
    if (FAILED(m_pSaver->OpenFile(0, title.IsEmpty() ? nullptr : title.GetString(), INVALID_HANDLE_VALUE)))
        return;
    OrvCopyPaste* copy = nullptr;
    // The selection is taken only after the file has opened, so the returns above have no copy to
    // clear.
    if (!selection || !m_pList || FAILED(m_pList->GetCopyPaste(&copy)))
        copy = nullptr;
    TavDList* list = nullptr;
    IUnknown* sort = nullptr;
    // The list and the sort order are fetched independently. Without an order the list is still
    // written, with null in its place; without a list the file is opened and closed with nothing
    // written.
    if (m_pListConfig) {
        if (FAILED(m_pListConfig->GetList(&list)))
            list = nullptr;
        if (FAILED(m_pListConfig->GetCurrentSortAttribute(&sort)))
            sort = nullptr;
    }
    TavAttr* order = nullptr;
    if (sort && FAILED(sort->QueryInterface(IID_TavAttr, reinterpret_cast<void**>(&order))))
        order = nullptr;
    if (list) {
        // The inner block ends the wait cursor and the update lock as soon as the writing is done,
        // before the file is closed.
        ClUiWaitCursor wait(m_pFrame);
        ClUiUpdateLock lock(busy);
        m_pSaver->WriteItem(list, order, head, prefix, header);
    }
    m_pSaver->Close();
    if (copy) {
        copy->ClearCopy();
        copy->Release();
    }
    ComRelease(order);
    ComRelease(sort);
    ComRelease(list);
}
