/*
 * Connects the attribute list behaviour to a real list control. Reflected notifications are
 * unpacked here and passed to the core, which holds the values and calls back through
 * IOrvComListView to redraw, select or start an edit. Rows carry no check state of their own: the
 * control asks for it through LVN_GETDISPINFO and the core answers from the value array.
 * InitialUpdate must run after the window exists, since it sets up the column, the tooltip and the
 * callback mask before it loads the values.
 */
#include "common/gui/orvattriblist.h"

#include <wx/listctrl.h>

#include "common/gui/orvcomguiresources.h"
#include "common/gui/orvlisttip.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uictrlnotify.h"
#include "platform/ui/uimetrics.h"
#include "platform/ui/uiwndmap.h"

IMPLEMENT_DYNCREATE(ClOrvAttribList, ClSfcComList)

namespace {

// The check boxes: 0 an empty box, 1 a ticked one.
constexpr UINT kCheckImages = 1003;

}  // namespace

BEGIN_MESSAGE_MAP(ClOrvAttribList, ClSfcComList)
ON_NOTIFY_REFLECT(LVN_GETDISPINFO, OnGetDispInfo)
ON_NOTIFY_REFLECT(NM_CLICK, OnClickNotify)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClkNotify)
ON_NOTIFY_REFLECT(LVN_KEYDOWN, OnKeyDownNotify)
ON_NOTIFY_REFLECT(LVN_BEGINLABELEDIT, OnBeginLabelEdit)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, OnEndLabelEdit)
END_MESSAGE_MAP()

ClOrvAttribList::ClOrvAttribList() : ClOrvAttribListCore(static_cast<IOrvComListView*>(this))
{
    // If this yields null, HasCheckImages is false and the core neither draws boxes nor reacts to
    // clicks on them, even with kCheckBoxes set.
    m_hCheckImages = OrvComGuiImageList(kCheckImages);
}

ClOrvAttribList::~ClOrvAttribList()
{
    // The images are the control's: it lets go of them before they go.
    if (GetListWindow())
        CListCtrl::SetImageList(nullptr, LVSIL_STATE);
    if (m_hCheckImages)
        SrvImageList_Release(&m_hCheckImages);
}

long ClOrvAttribList::InitialUpdate(BYTE* const data, int len)
{
    // The len argument carries style bits here, not the size of data.
    const auto style = static_cast<DWORD>(len);
    if ((style & kCheckBoxes) && m_hCheckImages)
        CListCtrl::SetImageList(m_hCheckImages, LVSIL_STATE);
    RECT client{};
    GetClientRect(&client);
    // The tooltip's owner window marks the first call. A later InitialUpdate skips this block, so
    // it neither inserts a second column nor creates the tooltip twice; the width is still
    // refreshed below.
    if (!m_toolTip.GetOwnerWindow()) {
        InsertColumn(0, "", LVCFMT_LEFT, client.right - client.left);
        m_toolTip.Create(this);
        m_toolTip.SetMaxTipWidth(GetSystemMetrics(SM_CXFULLSCREEN) / 2);
        m_toolTip.Activate(TRUE);
    }
    // Makes the control request the state image for a row instead of keeping it, so ticking a
    // value needs no more than a changed field and a redraw.
    SetCallbackMask(LVIS_STATEIMAGEMASK);
    LVCOLUMN width{};
    width.mask = LVCF_WIDTH;
    width.cx = client.right - client.left;
    SetColumn(0, &width);
    PostMessage(WM_SFC_POSTINITIALUPDATE, 0, 0);
    SetValues(reinterpret_cast<const ClArrPtrAttribListDataItems*>(data), style);
    return 0;
}

CWnd* ClOrvAttribList::EditItem(int index)
{
    SetFocus();
    // The core starts the edit but returns null, so the edit control is fetched from the wx list
    // afterwards.
    ClOrvAttribListCore::EditItem(index);
    wxListCtrl* list = GetListWindow();
    wxWindow* edit = list ? list->GetEditControl() : nullptr;
    return edit ? CWnd::FromHandle(UiHandle(edit)) : nullptr;
}

BOOL ClOrvAttribList::PreTranslateMessage(MSG* msg)
{
    if (!OrvIsListTipMessage(msg))
        return FALSE;
    const char* text = GetToolTipText(POINT{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)});
    // The marker is an address, not text: it must be compared and never read. Null is a different
    // answer, meaning that no value lies under the point.
    if (text != kToolTipUnchanged)
        OrvShowListTip(m_toolTip, m_hWnd, text);
    // The message is never consumed, so the list still gets its mouse input.
    return FALSE;
}

LRESULT ClOrvAttribList::SendToParent(NMHDR* header, UINT code)
{
    return UiNotifyParent(this, header, code);
}

void ClOrvAttribList::SetRedraw(BOOL redraw)
{
    wxListCtrl* list = GetListWindow();
    if (!list)
        return;
    // wx counts nested Freeze calls. Testing IsFrozen keeps the count from rising on repeated
    // FALSE calls, so a single TRUE is enough to thaw.
    if (!redraw && !list->IsFrozen())
        list->Freeze();
    else if (redraw && list->IsFrozen())
        list->Thaw();
}

void ClOrvAttribList::PutOnClipboard(COleDataSource* source)
{
    // The values are never copied; a source handed here just goes.
    if (source)
        source->InternalRelease();
}

void ClOrvAttribList::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    // The item is passed by address because the core writes its answer straight into the control's
    // structure.
    GetDispInfo(&reinterpret_cast<NMLVDISPINFO*>(header)->item);
    *result = 0;
}

void ClOrvAttribList::OnClickNotify(NMHDR* header, LRESULT* result)
{
    OnClick(reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction);
    *result = 0;
}

void ClOrvAttribList::OnDblClkNotify(NMHDR* header, LRESULT* result)
{
    OnDblClk(reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction);
    *result = 0;
}

void ClOrvAttribList::OnKeyDownNotify(NMHDR* header, LRESULT* result)
{
    const auto* key = reinterpret_cast<NMLVKEYDOWN*>(header);
    *result = ClOrvAttribListCore::OnKeyDown(key->wVKey, key->flags);
}

void ClOrvAttribList::OnBeginLabelEdit(NMHDR*, LRESULT* result)
{
    *result = ClOrvAttribListCore::OnBeginLabelEdit();
}

void ClOrvAttribList::OnEndLabelEdit(NMHDR* header, LRESULT* result)
{
    // pszText is null when the user cancelled the edit; the core relies on that to leave the value
    // alone.
    const LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(header)->item;
    *result = ClOrvAttribListCore::OnEndLabelEdit(item.iItem, item.pszText);
}
