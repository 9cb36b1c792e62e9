// ClOrvGuiDocRefList's list at work: binding it, its state written into
// and read from an address, a new list style, the list's notifications,
// opening a referenced document, and the marks' event.
#include <memory>

#include "classlib/services/sfcwin.h"
#include "classlib/ui/clframewnd.h"
#include "classlib/ui/sfccomview.h"
#include "common/model/orvdocparam.h"
#include "guiobjects/orvguidocreflist.h"
#include "guiobjects/orvlistsupport.h"
#include "guiobjects/orvpilotcmdids.h"
#include "guiobjects/orvpilotcmdrules.h"
#include "platform/framework/afxids.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uiwait.h"

// Keeps m_list, the list's parameter, in step with the list pane and acts on what the pane
// reports. SaveState and ChangeListStyle fetch the parameter from the list with GetCurParam;
// BindList and RestoreState hand it back with Navigate. An opened item becomes a document
// parameter that is posted to the host. A failed style change leaves m_pList and m_pView null, so
// the methods here test them before use.
BEGIN_MESSAGE_MAP(ClOrvGuiDocRefList, ClOrvListNavigator)
ON_NOTIFY(ORV_LN_OPEN, ClOrvGuiDocRefList::kListId, OnListNotifyMsg)
ON_NOTIFY(ORV_LN_CONTEXTMENU, ClOrvGuiDocRefList::kListId, OnListNotifyMsg)
ON_NOTIFY(NM_KEYDOWN, ClOrvGuiDocRefList::kListId, OnKeyDownMsg)
ON_COMMAND(ID_SORT, OnSort)
ON_COMMAND(ID_ADD_TO_BINDER, OnAddToBinder)
ON_COMMAND(ID_ADD_TO_FAVORITES, OnAddToFavorites)
ON_COMMAND(ID_FILE_SAVE_AS, OnSaveList)
ON_COMMAND(ID_FIND_TEXT, OnFindText)
ON_COMMAND(ID_REF_TO_VIEW, OnRefToView)
ON_UPDATE_COMMAND_UI(ID_SORT, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_ADD_TO_BINDER, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_ADD_TO_FAVORITES, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_FIND_TEXT, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_REF_TO_VIEW, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_DOCSTATUS, OnUpdateDocStatus)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(ClOrvGuiDocRefList, ClOrvListNavigator)
    ON_EVENT(ClOrvGuiDocRefList, 1, 1, OnMarkEvent1)
END_EVENTSINK_MAP()

void ClOrvGuiDocRefList::BindList()
{
    if (!m_pListObj || !m_pList)
        return;
    // The list receives this object's ISrvGetInterface part as its initial data, which gives it a
    // way to ask its owner for interfaces through GetListInterface.
    auto* host = reinterpret_cast<BYTE*>(&m_xGetIface);
    if (m_pView) {
        m_pView->InitialUpdate(host, 0);
        m_pView->OnUpdate(nullptr, 0, nullptr);
    } else {
        // Without a view the list object is taken through the same two steps directly; the zeroed
        // record stands for the null arguments that the view is given above.
        m_pListObj->InitialUpdate(host, 0);
        SFC_GUIUPDATE empty{nullptr, 0, nullptr};
        m_pListObj->OnUpdate(&empty, sizeof empty);
    }
    // Comes last, when the list has had its initial data and its first update.
    m_pList->Navigate(&m_list);
}

HRESULT ClOrvGuiDocRefList::SaveState(CString* text)
{
    ClOrvURL address;
    // The text is input as well as output: it must already hold an address that parses, and the
    // list's state is added to that address.
    if (!text || !address.Parse(*text, 0))
        return E_FAIL;
    // Without a list, the m_list kept from earlier is written instead.
    if (m_pList)
        m_pList->GetCurParam(&m_list);
    if (!m_list.UpdateUrl(&address, ClOrvParam::kAllParts))
        return E_FAIL;
    address.GetUrl(text);
    return S_OK;
}

HRESULT ClOrvGuiDocRefList::RestoreState(LPCSTR text)
{
    ClOrvURL address;
    if (!text || !address.Parse(text, 0))
        return E_FAIL;
    // Flags left by an earlier navigation must not take part in this one.
    m_list.m_dwFlags = 0;
    if (!m_list.UpdateParam(&address, ClOrvParam::kAllParts))
        return E_FAIL;
    // Without a list (a style that failed) the state waits for the next.
    if (m_pList)
        m_pList->Navigate(&m_list);
    return S_OK;
}

HRESULT ClOrvGuiDocRefList::ChangeListStyle(LPCSTR value)
{
    CString style = value ? value : "";
    // Spaces do not count in a style, so "a b" and "ab" compare equal and cause no rebuild. A null
    // value is treated as the empty style.
    style.Remove(' ');
    // After a failed change there is no list: any good style, the one
    // shown before included, brings one back.
    if (style == m_strListStyle && m_pList)
        return 0;
    if (!m_pIni || !m_pListData)
        return E_FAIL;

    // Must be read while the old list still exists; BindList then takes the new list to the same
    // parameter.
    if (m_pList)
        m_pList->GetCurParam(&m_list);
    // The old list goes whole before the new one is made, so a failure
    // leaves no view and no pane behind.
    DestroyView();
    // Follows DestroyView, because the view lets go of the pane when its window is destroyed.
    ReleaseList();
    if (FAILED(MakeList(style)))
        return E_FAIL;
    // Without a frame there is no window to put a view in, so a new list alone counts as success.
    if (m_pFrame && !MakeView()) {
        ReleaseList();
        return E_FAIL;
    }
    m_strListStyle = style;
    BindList();
    // MakeView creates the pane with an empty rectangle; this layout pass is what gives it a size.
    if (m_pFrame)
        m_pFrame->RecalcLayout();
    return S_OK;
}

void ClOrvGuiDocRefList::OnListNotifyMsg(NMHDR* header, LRESULT* result)
{
    *result = OnListNotify(header->code, reinterpret_cast<const ORV_NMCOMLIST*>(header));
}

void ClOrvGuiDocRefList::OnKeyDownMsg(NMHDR* header, LRESULT* result)
{
    *result = OnListKeyDown(reinterpret_cast<const NMKEY*>(header));
}

LRESULT ClOrvGuiDocRefList::OnListNotify(UINT code, const ORV_NMCOMLIST* notify)
{
    switch (code) {
    case ORV_LN_OPEN:
        if (notify)
            OpenItem(notify->iItem);
        return 0;
    case ORV_LN_CONTEXTMENU: {
        RECT pane{0, 0, 0, 0};
        if (m_pView && m_pView->GetGuiObjHandle())
            SfcGetWindowRect(m_pView->GetGuiObjHandle(), FALSE, &pane);
        // For this notification lParam carries a pointer to the click point. It stays null without
        // a record, and PilotMenuPoint then has only the pane's rectangle to go by, which is all
        // zeros when there is no view.
        const auto* point = notify ? reinterpret_cast<const POINT*>(notify->lParam) : nullptr;
        TrackMenu(PilotMenuName(false), PilotMenuPoint(point, pane));
        return 1;
    }
    default:
        return 0;
    }
}

LRESULT ClOrvGuiDocRefList::OnListKeyDown(const NMKEY* key)
{
    if (!key || !m_pList)
        return 0;
    // F3 is used up here as the find command. Any other key is sent on to the host, whose answer
    // becomes the result.
    if (key->nVKey == VK_F3) {
        OnFindText();
        return 1;
    }
    return m_hHost ? UiSendMessage(m_hHost, WM_KEYDOWN, key->nVKey, key->uFlags) : 0;
}

void ClOrvGuiDocRefList::OpenItem(int item)
{
    // An item of -1 means that no row was hit.
    if (item == -1 || !m_pParam || !m_pListData)
        return;
    ClUiWaitCursor wait(m_pFrame);
    std::unique_ptr<ClOrvDocParam> param;
    {
        // The guard lives only in this block, so it is gone before the post below, also when
        // EnterSection fails.
        IniSectionGuard back(m_pIni);
        if (!EnterSection())
            return;
        SOrvListDocSource source;
        source.m_pOwner = m_pParam;
        source.m_pIni = m_pIni;
        source.m_pSection = &m_section;
        source.m_pListData = m_pListData;
        source.m_pDocList = m_pRefs;
        // A reference opened leaves no mark: the marks stay the pilot's.
        param.reset(OrvMakeListDocParam(source, item, nullptr));
    }
    // Ownership passes on only when the post succeeds. Without a host, or when posting fails, the
    // unique_ptr still deletes the parameter.
    if (param && PostToHost(SFC_UCMD_NAVIGATE_PARAM, reinterpret_cast<LPARAM>(param.get())))
        param.release();  // the host's relay deletes it
}

void ClOrvGuiDocRefList::OnMarksChanged()
{
    RedrawView();
}

BOOL ClOrvGuiDocRefList::OnMarkEvent1(AFX_EVENT*)
{
    OnMarksChanged();
    return TRUE;
}
