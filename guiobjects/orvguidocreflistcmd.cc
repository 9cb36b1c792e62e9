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
#include "guiobjects/guiobjresources.h"
#include "guiobjects/orvdocrefrules.h"
#include "guiobjects/orvguidocreflist.h"
#include "guiobjects/orvpilotcmdids.h"
#include "guiobjects/orvpilotcmdrules.h"
#include "platform/framework/cmdui.h"
#include "platform/framework/winmsg.h"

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
    if (!m_pList)
        return;
    // The shown document heads the list; its references are not numbered.
    const CString header = DocRefSaveHeader(GetObjectName());
    SaveList(m_pDocument, "", header.IsEmpty() ? nullptr : header.GetString(), m_pSaverOptions != nullptr, m_pView);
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
