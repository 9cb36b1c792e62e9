// ClOrvComList: the control, its messages and commands.
#include "common/gui/orvcomlist.h"

#include <wx/listctrl.h>

#include "classlib/services/sfcwin.h"
#include "common/gui/orvcomguiresources.h"
#include "common/gui/orvlisttip.h"
#include "platform/framework/cmdui.h"
#include "platform/ui/uimetrics.h"
#include "platform/ui/uiwndmap.h"

IMPLEMENT_DYNCREATE(ClOrvComList, ClSfcComList)

namespace {

constexpr UINT ID_COPY_FOLDERS = 53304;
constexpr UINT ID_PASTE_FOLDERS = 53305;
constexpr UINT ID_RENAME_ITEM = 53264;
constexpr UINT ID_DELETE_ITEM = 53263;
constexpr UINT ID_INVERT_MARKS = 53260;
constexpr UINT ID_OPEN_ITEM = 53249;
constexpr UINT ID_MOVE_UP = 53287;
constexpr UINT ID_MOVE_DOWN = 53288;

// The header's sort marks: ascending, descending, fixed.
constexpr UINT kHeaderImages = 29441;

}  // namespace

// Some commands share an enabling rule: both copies ask CanCopy, both pastes ask CanPaste, and
// delete is enabled by CanRename together with rename.
BEGIN_MESSAGE_MAP(ClOrvComList, ClSfcComList)
ON_NOTIFY_REFLECT(LVN_GETDISPINFO, OnGetDispInfo)
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
ON_NOTIFY_REFLECT(LVN_ODSTATECHANGED, OnOdStateChanged)
ON_NOTIFY_REFLECT(LVN_KEYDOWN, OnKeyDownNotify)
ON_NOTIFY_REFLECT(LVN_BEGINLABELEDIT, OnBeginLabelEdit)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, OnEndLabelEdit)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClk)
ON_WM_CONTEXTMENU()
ON_MESSAGE(WM_SFC_USERNOTIFY, OnUserNotifyMsg)
ON_COMMAND(ID_EDIT_COPY, OnCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCopy)
ON_COMMAND(ID_COPY_FOLDERS, OnCopyFolders)
ON_UPDATE_COMMAND_UI(ID_COPY_FOLDERS, OnUpdateCopy)
ON_COMMAND(ID_EDIT_CUT, OnCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateCut)
ON_COMMAND(ID_EDIT_PASTE, OnPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdatePaste)
ON_COMMAND(ID_PASTE_FOLDERS, OnPasteFolders)
ON_UPDATE_COMMAND_UI(ID_PASTE_FOLDERS, OnUpdatePaste)
ON_COMMAND(ID_RENAME_ITEM, OnRename)
ON_UPDATE_COMMAND_UI(ID_RENAME_ITEM, OnUpdateRename)
ON_COMMAND(ID_DELETE_ITEM, OnDelete)
ON_UPDATE_COMMAND_UI(ID_DELETE_ITEM, OnUpdateRename)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
ON_COMMAND(ID_INVERT_MARKS, OnInvertMarks)
ON_COMMAND(ID_OPEN_ITEM, OnOpenItem)
ON_COMMAND(ID_MOVE_UP, OnMoveUp)
ON_UPDATE_COMMAND_UI(ID_MOVE_UP, OnUpdateMoveUp)
ON_COMMAND(ID_MOVE_DOWN, OnMoveDown)
ON_UPDATE_COMMAND_UI(ID_MOVE_DOWN, OnUpdateMoveDown)
END_MESSAGE_MAP()

ClOrvComList::ClOrvComList()
{
    // The sink is a part of this same object, so the core is given no separate object to keep
    // alive.
    m_core.SetSink(&m_xListEvents);
}

ClOrvComList::~ClOrvComList()
{
    // The core gives up its connection and interfaces with itself; the
    // provider's image lists are only attached.
    if (GetListWindow()) {
        CListCtrl::SetImageList(nullptr, LVSIL_SMALL);
        CListCtrl::SetImageList(nullptr, LVSIL_STATE);
        SetHeaderImageList(nullptr);
    }
    // Unlike the provider's lists, this one was made here. It is released after the header has let
    // go of it, so that the header never refers to a freed list.
    if (m_hHeaderImages)
        SrvImageList_Release(&m_hHeaderImages);
}

HWND ClOrvComList::CreateViews(CREATESTRUCT* cs)
{
    if (!cs)
        return nullptr;
    // LVS_OWNERDATA makes the list virtual: it stores a count, and cell contents are requested
    // through LVN_GETDISPINFO. The host's own style bits are kept.
    const DWORD style = static_cast<DWORD>(cs->style) | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA;
    const RECT rect{cs->x, cs->y, cs->x + cs->cx, cs->y + cs->cy};
    if (!Create(style, rect, CWnd::FromHandle(cs->hwndParent), static_cast<UINT>(cs->hMenu)))
        return nullptr;
    SetExtendedViewStyle(LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
    // A virtual list stores no cut state of its own, so LVIS_CUT has to be in this mask for the
    // control to ask for it.
    SetCallbackMask(LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT);
    m_toolTip.Create(this);
    // Longer texts wrap at half the screen's width: 960 pixels when the full-screen width is 1920.
    m_toolTip.SetMaxTipWidth(GetSystemMetrics(SM_CXFULLSCREEN) / 2);
    m_toolTip.Activate(TRUE);
    return m_hWnd;
}

long ClOrvComList::InitialUpdate(BYTE* const data, int len)
{
    ClSfcComList::InitialUpdate(data, len);
    const long result = m_core.InitialUpdate(data, len);
    // A failing core ends the call here with its own code, before the header images are loaded.
    if (result != 0)
        return result;
    // Loaded once and reused by later calls. A failed load leaves null, so the next call tries
    // again.
    if (!m_hHeaderImages)
        m_hHeaderImages = OrvComGuiImageList(kHeaderImages);
    return 0;
}

// Needs the window at its real size, because the core is given the client width when it lays out
// the columns.
long ClOrvComList::PostInitialUpdate()
{
    RECT client{};
    GetClientRect(&client);
    m_core.ForEachColumn(client.right - client.left, [this](int index, const char* name, int width) {
        InsertColumn(index, name, LVCFMT_LEFT, width);
    });
    // Comes after the columns are inserted, since the sort mark is an image set on an existing
    // column. TRUE limits the call to the header.
    m_core.UpdateSort(TRUE);
    return 0;
}

long ClOrvComList::Update(BYTE* const data, int len)
{
    const auto* record = reinterpret_cast<const SFC_GUIUPDATE*>(data);
    // The record is read only when it has its full size. Otherwise the core gets 0 together with
    // false, which lets it tell a missing hint from a hint that is 0.
    const bool hasHint = record && len >= static_cast<int>(sizeof(SFC_GUIUPDATE));
    return m_core.Update(hasHint ? record->lHint : 0, hasHint);
}

// Watches messages for the tooltip and returns FALSE on both paths, so that the list still
// receives the message in the normal way.
BOOL ClOrvComList::PreTranslateMessage(MSG* msg)
{
    if (!OrvIsListTipMessage(msg))
        return FALSE;
    const CPoint point{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    const char* text = m_core.GetToolTipText(point);
    // Compares addresses, not characters: kToolTipUnchanged is a marker, and for it the tip is
    // left as it is. A null text is still passed on.
    if (text != ClOrvComListCore::kToolTipUnchanged)
        OrvShowListTip(m_toolTip, m_hWnd, text);
    return FALSE;
}

// Completes the caller's header and sends it synchronously, so the caller can read what the parent
// wrote into the structure that begins with it. Without a parent the answer is 0.
LRESULT ClOrvComList::SendToParent(NMHDR* header, UINT code)
{
    header->hwndFrom = m_hWnd;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header->code = code;
    CWnd* parent = GetParent();
    return parent ? parent->SendMessage(WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header)) : 0;
}

BOOL ClOrvComList::GetItemScreenRect(int item, RECT* rect)
{
    wxListCtrl* list = GetListWindow();
    wxRect area;
    if (!list || !list->GetItemRect(item, area))
        return FALSE;
    // Right and bottom are exclusive, as usual for RECT: a row of 300 by 20 at screen position
    // (100, 50) gives 100, 50, 400, 70. On FALSE, rect is left untouched.
    const wxPoint origin = list->ClientToScreen(area.GetTopLeft());
    *rect = RECT{origin.x, origin.y, origin.x + area.width, origin.y + area.height};
    return TRUE;
}

void ClOrvComList::SetRedraw(BOOL redraw)
{
    wxListCtrl* list = GetListWindow();
    if (!list)
        return;
    // wxWidgets counts Freeze calls, and each needs its own Thaw. Checking IsFrozen keeps repeated
    // calls from adding up: after two calls with FALSE, one with TRUE is enough to draw again.
    if (!redraw && !list->IsFrozen())
        list->Freeze();
    else if (redraw && list->IsFrozen())
        list->Thaw();
}

void ClOrvComList::SetImageLists(HIMAGELIST small, HIMAGELIST state)
{
    CListCtrl::SetImageList(small, LVSIL_SMALL);
    CListCtrl::SetImageList(state, LVSIL_STATE);
    // The header's images are the object's own and are attached again along with the provider's
    // two lists.
    SetHeaderImageList(m_hHeaderImages);
}

void ClOrvComList::SetColumnImage(int column, int image)
{
    LVCOLUMN info{};
    // The mask limits the change to format and image, so the column keeps its name and width. An
    // image of -1 takes the mark away by leaving LVCFMT_IMAGE out of the format.
    info.mask = LVCF_FMT | LVCF_IMAGE;
    info.fmt = image == -1 ? LVCFMT_LEFT : LVCFMT_IMAGE | LVCFMT_BITMAP_ON_RIGHT;
    info.iImage = image;
    SetColumn(column, &info);
}

void ClOrvComList::SetEditLabels(BOOL allow)
{
    // The permission is held twice, in the window style and in the wxWidgets flags, and both must
    // change together.
    ModifyStyle(allow ? 0 : LVS_EDITLABELS, allow ? LVS_EDITLABELS : 0);
    if (wxListCtrl* list = GetListWindow()) {
        const long flags = list->GetWindowStyleFlag() & ~wxLC_EDIT_LABELS;
        list->SetWindowStyleFlag(flags | (allow ? wxLC_EDIT_LABELS : 0));
    }
}

void ClOrvComList::PutOnClipboard(COleDataSource* source)
{
    // The clipboard keeps the source's formats; the source itself goes.
    UiSetClipboard(source);
    // This uses up the caller's reference, so the caller must not release source again.
    source->InternalRelease();
}

void ClOrvComList::BeginDrag(NMHDR*, LRESULT*)
{
    DROPEFFECT allowed = DROPEFFECT_NONE;
    // A null source means there is nothing to drag, and no drag starts. Otherwise the reference
    // returned here is released after the drag call.
    if (COleDataSource* source = m_core.DragSource(&allowed)) {
        UiDoDragDrop(source, allowed);
        source->InternalRelease();
    }
}

DROPEFFECT ClOrvComList::OnDragEnter(COleDataObject* data, DWORD keys, CPoint point)
{
    return m_core.OnDragEnter(data, keys, point);
}

DROPEFFECT ClOrvComList::OnDragOver(COleDataObject* data, DWORD keys, CPoint point)
{
    return m_core.OnDragOver(data, keys, point);
}

BOOL ClOrvComList::OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point)
{
    return m_core.OnDrop(data, effect, point);
}

void ClOrvComList::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    // The core writes its answer into the notification's own item, where the control picks it up.
    m_core.GetDispInfo(&reinterpret_cast<NMLVDISPINFO*>(header)->item);
    *result = 0;
}

void ClOrvComList::OnItemChanged(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    // Changes without LVIF_STATE are not passed to the core.
    if (change->uChanged & LVIF_STATE)
        m_core.ItemChanged(change->iItem, change->uNewState, change->uOldState);
    *result = 0;
}

void ClOrvComList::OnOdStateChanged(NMHDR* header, LRESULT* result)
{
    // A virtual list can report a whole run of rows in one notification, both ends included:
    // extending a selection over rows 3 to 7 gives iFrom 3 and iTo 7.
    const auto* change = reinterpret_cast<NMLVODSTATECHANGE*>(header);
    m_core.RangeChanged(change->iFrom, change->iTo, change->uNewState, change->uOldState);
    *result = 0;
}

void ClOrvComList::OnKeyDownNotify(NMHDR* header, LRESULT* result)
{
    const auto* key = reinterpret_cast<NMLVKEYDOWN*>(header);
    *result = m_core.OnKeyDown(key->wVKey, key->flags);
}

// By the list control's convention a non-zero result stops the edit from starting.
void ClOrvComList::OnBeginLabelEdit(NMHDR*, LRESULT* result)
{
    *result = m_core.OnBeginLabelEdit();
}

void ClOrvComList::OnEndLabelEdit(NMHDR* header, LRESULT* result)
{
    // pszText is null when the user cancelled the edit. The result decides whether the control
    // accepts the new text.
    const LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(header)->item;
    *result = m_core.OnEndLabelEdit(item.iItem, item.iSubItem, item.pszText);
}

void ClOrvComList::OnColumnClick(NMHDR* header, LRESULT* result)
{
    m_core.OnColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
    *result = 0;
}

void ClOrvComList::OnDblClk(NMHDR*, LRESULT* result)
{
    // Takes the same path as the open command, OnOpenItem.
    m_core.OnOpen();
    *result = 0;
}

void ClOrvComList::OnContextMenu(CWnd*, POINT point)
{
    // The point is in screen coordinates, or (-1, -1) when the menu was asked for from the
    // keyboard. It reaches the core unchanged.
    m_core.OnContextMenu(point);
}

void ClOrvComList::OnUpdateCopy(CCmdUI* ui)
{
    ui->Enable(m_core.CanCopy());
}

void ClOrvComList::OnUpdateCut(CCmdUI* ui)
{
    ui->Enable(m_core.CanCut());
}

void ClOrvComList::OnUpdatePaste(CCmdUI* ui)
{
    ui->Enable(m_core.CanPaste());
}

void ClOrvComList::OnUpdateRename(CCmdUI* ui)
{
    ui->Enable(m_core.CanRename());
}

void ClOrvComList::OnUpdateMoveUp(CCmdUI* ui)
{
    // The argument is the direction, -1 for up and 1 for down, and must match the one OnMoveUp and
    // OnMoveDown give to Move.
    ui->Enable(m_core.CanMove(-1));
}

void ClOrvComList::OnUpdateMoveDown(CCmdUI* ui)
{
    ui->Enable(m_core.CanMove(1));
}
