// ClOrvGuiDocRefList's commands: their update rules (the pilot's, over
// what this object has), the status pane, sorting, the selection to the
// binder or the favourites, the list saved to a text file, finding text,
// the reference to the view, and the context menu.
#include <new>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "classlib/ui/clframewnd.h"
#include "classlib/ui/sfccomview.h"
#include "classlib/ui/sfclocalsearchdlg.h"
#include "common/gui/orvsavefolderiface.h"
#include "common/gui/orvsortdlg.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvdocparam.h"
#include "common/model/orvguibookmark.h"
#include "common/model/storagemaster.h"
#include "guiobjects/guiobjresources.h"
#include "guiobjects/orvdocrefrules.h"
#include "guiobjects/orvguidocreflist.h"
#include "guiobjects/orvpilotcmdids.h"
#include "guiobjects/orvpilotcmdrules.h"
#include "platform/framework/cmdui.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uiwait.h"

void ClOrvGuiDocRefList::OnUpdateCommand(CCmdUI* cmdUI)
{
    SPilotCmdState state;
    state.m_bHasSorts = m_nHasSorts != 0;
    state.m_bBinder = m_pDlgBinder != nullptr;
    state.m_bFavorites = m_pDlgFavorites != nullptr;
    state.m_bSelection = m_pList && m_pList->HasSelection();
    state.m_bSaver = m_pSaver != nullptr;
    // Without a list (a style that failed) nothing is on.
    cmdUI->Enable(m_pList && PilotCommandEnabled(cmdUI->m_nID, state));
}

void ClOrvGuiDocRefList::OnUpdateDocStatus(CCmdUI* cmdUI)
{
    ClOrvListParam list;
    if (!m_pList || FAILED(m_pList->GetCurParam(&list))) {
        cmdUI->Enable(FALSE);
        return;
    }
    cmdUI->Enable(TRUE);
    cmdUI->SetText(PilotStatusText(static_cast<int>(list.m_dwItem), m_pListData ? m_pListData->GetItemCount() : 0));
}

INT_PTR ClOrvGuiDocRefList::RunSortDialog(OrvIListSorts* sorts, LONG_PTR* sort, int* direction)
{
    return ClOrvSortDlg::Start(sorts, sort, direction, m_pFrame);
}

void ClOrvGuiDocRefList::OnSort()
{
    if (!m_pListConfig || !m_pList || !m_nHasSorts)
        return;
    OrvIListSorts* sorts = m_pListConfig->GetSorts();
    if (!sorts)
        return;
    LONG_PTR sort = -1;
    int direction = 1;
    if (RunSortDialog(sorts, &sort, &direction) == IDOK)
        m_pList->SetSortIndex(sort, direction);
}

void ClOrvGuiDocRefList::SendSelectionTo(ClOrvGuiBookMark* dialog)
{
    IUnknown* data = nullptr;
    if (!dialog || !m_pList || !m_pList->HasSelection() || FAILED(m_pList->GetDataObject(&data)) || !data)
        return;
    dialog->SendToBookMarkDialog(data);
    data->Release();
}

void ClOrvGuiDocRefList::OnSaveList()
{
    ClNfStorageMaster* master = ClOrvParam::GetSMaster();
    ClNfDataBase* base = master && m_pIni ? master->GetDbFromIni(m_pIni) : nullptr;
    if (!m_pSaver || !base || !m_pList)
        return;
    const CString title = PilotSaveTitle(base->GetName());
    const CString header = DocRefSaveHeader(GetObjectName());
    if (FAILED(m_pSaver->OpenFile(0, title.IsEmpty() ? nullptr : title.GetString(), INVALID_HANDLE_VALUE)))
        return;
    OrvCopyPaste* selection = nullptr;
    if (!m_pSaverOptions || FAILED(m_pList->GetCopyPaste(&selection)))
        selection = nullptr;
    TavDList* list = nullptr;
    IUnknown* sort = nullptr;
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
        ClUiWaitCursor wait(m_pFrame);
        ClUiUpdateLock lock(m_pView);
        // The shown document heads the list; its references are not numbered.
        m_pSaver->WriteItem(list, order, m_pDocument, "", header.IsEmpty() ? nullptr : header.GetString());
    }
    m_pSaver->Close();
    if (selection) {
        selection->ClearCopy();
        selection->Release();
    }
    ComRelease(order);
    ComRelease(sort);
    ComRelease(list);
}

int ClOrvGuiDocRefList::RunFindDialog(ISfcLocalSearch* target)
{
    ClSfcLocalSearchDialog dialog(m_dwSearchFlags, m_pFrame);
    return dialog.Start(target, m_pIni, m_pParam ? m_pParam->GetDbSection() : nullptr, nullptr);
}

void ClOrvGuiDocRefList::OnFindText()
{
    if (m_pList && m_pListSearch)
        RunFindDialog(m_pListSearch);
}

void ClOrvGuiDocRefList::OnRefToView()
{
    if (!m_pParam || !m_pList)
        return;
    m_pList->GetCurParam(&m_list);
    ClOrvURL address(*m_pParam);
    // The whole path: the reference names this object, not its parent.
    address.m_strObjPath = m_pParam->m_strObjPrefix;
    if (!m_pParam->UpdateUrl(&address, ClOrvParam::kAllParts))
        return;
    m_list.UpdateUrl(&address, ClOrvParam::kAllParts);
    auto* text = new (std::nothrow) CString;
    if (!text)
        return;
    address.GetUrl(text);
    if (!PostToHost(SFC_UCMD_REFERENCE, reinterpret_cast<LPARAM>(text)))
        delete text;  // never posted: nobody else frees it
}

UINT ClOrvGuiDocRefList::TrackMenu(LPCSTR popup, const POINT& point)
{
    // The chosen command goes to the host, whose frame object routes it here.
    if (!m_hHost)
        return 0;
    SFC_MANAGE_RESOURCE own(GuiObjResourceModule());
    return SfcContextMenu(IDR_PILOT_MENU, popup, &point, m_hHost);
}
