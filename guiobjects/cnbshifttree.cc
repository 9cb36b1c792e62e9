// The shift tree window: creation, the model's window side and the
// messages that reach the model.
#include "guiobjects/cnbshifttree.h"

#include <cstdlib>
#include <cstring>

#include <wx/imaglist.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "classlib/services/srvinidata.h"
#include "classlib/ui/sfcsplashbmp.h"
#include "guiobjects/cnbshiftfont.h"
#include "guiobjects/guiobjresources.h"
#include "guiobjects/shiftfontstate.h"
#include "guiobjects/shiftinput.h"
#include "guiobjects/shiftsearch.h"
#include "platform/ui/uigdi.h"
#include "platform/ui/uiimages.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uimetrics.h"
#include "platform/ui/uiscroll.h"
#include "platform/ui/uiwndhook.h"
#include "platform/ui/uiwndmap.h"

namespace {

// The one tool of the tooltip, covering the whole window.
constexpr UINT_PTR kTipTool = 1;

// The range covers moves and the left, right and middle buttons in the client area. HostKeyHeld
// relies on it, as the wParam of these messages carries the MK_ button flags.
bool IsMouseMessage(UINT message)
{
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
}

// The macros keep the sign, which matters when a drag leaves the window to the left or above: a
// low word of 0xFFFB is x = -5, not 65531.
POINT PointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

}  // namespace

BEGIN_MESSAGE_MAP(CNBShiftTree, CWnd)
ON_MESSAGE(WM_CREATE, OnCreateMsg)
ON_MESSAGE(WM_PAINT, OnPaintMsg)
ON_MESSAGE(WM_SETFOCUS, OnSetFocusMsg)
ON_MESSAGE(WM_KILLFOCUS, OnKillFocusMsg)
ON_MESSAGE(WM_MOUSEMOVE, OnMouseMoveMsg)
ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDownMsg)
ON_MESSAGE(WM_LBUTTONUP, OnLButtonUpMsg)
ON_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClkMsg)
ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonMsg)
ON_MESSAGE(WM_RBUTTONUP, OnRButtonMsg)
ON_MESSAGE(WM_KEYDOWN, OnKeyDownMsg)
ON_MESSAGE(WM_SIZE, OnSizeMsg)
ON_MESSAGE(WM_VSCROLL, OnVScrollMsg)
ON_MESSAGE(WM_HSCROLL, OnHScrollMsg)
ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheelMsg)
ON_MESSAGE(WM_MOUSEACTIVATE, OnMouseActivateMsg)
ON_MESSAGE(WM_WINDOWPOSCHANGED, OnWindowPosChangedMsg)
ON_MESSAGE(WM_TIMER, OnTimerMsg)
ON_MESSAGE(WM_SETREDRAW, OnSetRedrawMsg)
ON_MESSAGE(WM_SFC_POSTINITIALUPDATE, OnPostInitialUpdateMsg)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
ON_COMMAND(ID_INVERT_MARKS, OnInvertMarks)
ON_COMMAND(ID_CHOOSE_FONT, OnChooseFont)
ON_COMMAND(ID_FONT_BIGGER, OnFontBigger)
ON_COMMAND(ID_FONT_SMALLER, OnFontSmaller)
ON_COMMAND(ID_FIND_TEXT, OnFindText)
ON_COMMAND(ID_FIND_NEXT_TEXT, OnFindNextText)
ON_COMMAND(ID_FIND_PREVIOUS_TEXT, OnFindPreviousText)
ON_COMMAND(ID_SAVE_LIST, OnSaveList)
ON_UPDATE_COMMAND_UI(ID_FIND_TEXT, OnUpdateHasRows)
ON_UPDATE_COMMAND_UI(ID_SAVE_LIST, OnUpdateHasRows)
ON_UPDATE_COMMAND_UI(ID_FIND_NEXT_TEXT, OnUpdateFindAgain)
ON_UPDATE_COMMAND_UI(ID_FIND_PREVIOUS_TEXT, OnUpdateFindAgain)
END_MESSAGE_MAP()

CNBShiftTree::CNBShiftTree() = default;

CNBShiftTree::~CNBShiftTree()
{
    // The window goes while this object is whole, so its last messages
    // reach the shift tree and not a half-destroyed one.
    DestroyWindow();
    CNBShiftSearch::Shared().Discard();
    // Saved while this object still holds its reference to the ini data, which is released just
    // after.
    CNBShiftFontState::Shared().Save(m_pIniData);
    if (m_pIniData != nullptr)
        m_pIniData->Release();
}

BOOL CNBShiftTree::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The toolkit gives a window its scroll bars only when it is made;
    // they show only while the model sets a range wider than the page.
    if (!CWnd::Create(nullptr, "CNBShiftTree", style | WS_CHILD | WS_VSCROLL | WS_HSCROLL, rect, parent, id))
        return FALSE;
    // Registered only when creation succeeded, since the drop target needs the window.
    m_dropTarget.Register(this);
    return TRUE;
}

HRESULT CNBShiftTree::Init(ISrvIniData* iniData, ULONG length)
{
    if (iniData == nullptr)
        return E_FAIL;
    // The new reference is taken before the old one is released. If the same object is given
    // twice, releasing first could destroy it.
    iniData->AddRef();
    if (m_pIniData != nullptr)
        m_pIniData->Release();
    m_pIniData = iniData;
    ShiftTreeLoadFont(iniData);
    return S_OK;
}

// Only the kind is set here. Nothing in this method keeps the row, so the caller must take charge
// of it.
CNBShiftRow* CNBShiftTree::NewRow(int kind)
{
    auto* row = new CNBShiftRow;
    row->m_kind = kind;
    return row;
}

// May run before the window exists; OnCreateMsg calls it again with the kept handles.
void CNBShiftTree::SetImageLists(HIMAGELIST icons, HIMAGELIST states)
{
    m_hIcons = icons;
    m_hStates = states;
    // Sizes come from image 0 of each list.
    SIZE iconSize{0, 0};
    // A null list passes a null size to the model, while a list whose image 0 cannot be measured
    // passes 0 x 0.
    SIZE stateSize{0, 0};
    int width = 0, height = 0;
    wxImageList* list = UiImageListOf(icons);
    if (list != nullptr && list->GetSize(0, width, height))
        iconSize = {width, height};
    list = UiImageListOf(states);
    if (list != nullptr && list->GetSize(0, width, height))
        stateSize = {width, height};
    SetImageSizes(UiImageListOf(icons) != nullptr ? &iconSize : nullptr,
                  UiImageListOf(states) != nullptr ? &stateSize : nullptr);
    // Row heights measured with the old image sizes no longer hold.
    ResetHeights();
}

void CNBShiftTree::MakeMarksList()
{
    SFC_MANAGE_RESOURCE resources(GuiObjResourceModule());
    CBitmap strip;
    // Without the bitmap m_marks stays null, so a caller of GetMarksList must allow for that.
    if (!strip.LoadBitmap(kMarksBitmap))
        return;
    wxImage image = strip.GetToolkitBitmap().ConvertToImage();
    // Magenta pixels become the transparent part of each mark.
    image.SetMaskColour(255, 0, 255);
    m_marks = std::make_unique<wxImageList>(kMarkSide, kMarkSide, true, 16);
    // The division drops a remainder: with marks 8 wide, a strip of 72 pixels gives 9 images and
    // one of 75 still gives 9.
    const int count = image.GetWidth() / kMarkSide;
    for (int i = 0; i < count; ++i)
        m_marks->Add(wxBitmap(image.GetSubImage(wxRect(i * kMarkSide, 0, kMarkSide, kMarkSide))));
}

// --- The model's window

SIZE CNBShiftTree::HostClientSize()
{
    // Starts as zeros, so a rectangle that is not filled in counts as an empty client area, for
    // which Paint draws nothing.
    RECT rc{};
    GetClientRect(&rc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

bool CNBShiftTree::HostKeyHeld(UINT vk)
{
    // A negative state means the key is down; the low bit, which tells a toggled key, is ignored.
    if (vk != VK_LBUTTON)
        return GetKeyState(static_cast<int>(vk)) < 0;
    // The button as the mouse message being handled carries it.
    const MSG* current = UiCurrentMessage();
    if (current != nullptr && IsMouseMessage(current->message))
        return (current->wParam & MK_LBUTTON) != 0;
    // Outside a mouse message, such as in a timer, the present state of the button is asked for.
    return wxGetMouseState().LeftIsDown();
}

CNBTextMeasurer& CNBShiftTree::HostMeasurer()
{
    // Made on first use and kept, so that measuring many rows shares one memory context.
    if (!m_measurer)
        m_measurer = std::make_unique<CNBDcMeasurer>();
    return *m_measurer;
}

void CNBShiftTree::HostInvalidate(const RECT* rect)
{
    // The model can ask for this while there is no window; then there is nothing to repaint.
    wxWindow* window = GetWxWindow();
    if (window == nullptr)
        return;
    if (rect == nullptr) {
        // False leaves out erasing the background, since Paint covers the whole client area
        // itself. A null rectangle means the whole window.
        window->Refresh(false);
        return;
    }
    const wxRect area(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    window->Refresh(false, &area);
}

// The model's last position is part of its range, hence the 1 added. For a range of 10 to 109 with
// the position at 30, the toolkit gets position 20 and range 100.
void CNBShiftTree::HostSetScrollBar(int bar, const CNBScrollBar& state, bool redraw)
{
    wxWindow* window = GetWxWindow();
    if (window == nullptr)
        return;
    const int orientation = bar == SB_VERT ? wxVERTICAL : wxHORIZONTAL;
    // The toolkit counts positions from 0 over range units; a bar that
    // does not show has no range.
    if (state.IsShown())
        window->SetScrollbar(orientation, state.m_pos - state.m_min, state.m_page, state.m_max - state.m_min + 1,
                             redraw);
    else
        window->SetScrollbar(orientation, 0, 0, 0, redraw);
}

void CNBShiftTree::HostNotifyKeyDown(UINT vk, UINT flags)
{
    CWnd* parent = GetParent();
    if (parent == nullptr)
        return;
    NMKEY key{};
    key.hdr.hwndFrom = m_hWnd;
    key.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    key.hdr.code = NM_KEYDOWN;
    key.nVKey = vk;
    key.uFlags = flags;
    // Sent and not posted: the structure is on the stack and must last until the parent has
    // handled it.
    parent->SendMessage(WM_NOTIFY, key.hdr.idFrom, reinterpret_cast<LPARAM>(&key));
}

// --- Background

void CNBShiftTree::SetBackColor(COLORREF colour)
{
    // The system colour is read now and stored as a plain value. A loaded background bitmap is
    // kept but no longer drawn, because the kind changes to brush.
    m_backColour = colour == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_WINDOW) : colour;
    m_backKind = kShiftBackBrush;
    Invalidate(FALSE);
}

bool CNBShiftTree::LoadBackground(LPCSTR path)
{
    // The old picture is dropped and the kind set back first, so every failure below ends with the
    // brush background.
    m_backBitmap = wxBitmap();
    m_backKind = kShiftBackBrush;
    wxImage image;
    if (path == nullptr || !SfcReadBitmapFile(path, &image))
        return false;
    m_backBitmap = wxBitmap(image);
    if (!m_backBitmap.IsOk())
        return false;
    m_backKind = kShiftBackBitmap;
    Invalidate(FALSE);
    return true;
}

// --- Tooltips and the keypad's font keys

BOOL CNBShiftTree::PreTranslateMessage(MSG* msg)
{
    // Messages for other windows pass through here too and are left alone.
    if (msg->hwnd != m_hWnd)
        return FALSE;
    switch (msg->message) {
    case WM_NCMOUSEMOVE:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        // The tip stays as it is while a button is held. A button-up message no longer carries its
        // own button, so releasing the last one brings the tip up to date.
        if ((msg->wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0)
            ShowToolTipAt(PointOf(msg->lParam));
        break;
    case WM_KEYDOWN:
        // The font commands run and the key goes on as typed.
        if ((msg->wParam == VK_ADD || msg->wParam == VK_SUBTRACT) && GetKeyState(VK_CONTROL) < 0)
            SendMessage(WM_COMMAND, msg->wParam == VK_ADD ? ID_FONT_BIGGER : ID_FONT_SMALLER, 0);
        break;
    default:
        break;
    }
    // The message is only watched here; false lets it go on to its usual handling in every case.
    return FALSE;
}

void CNBShiftTree::ShowToolTipAt(POINT pt)
{
    CString text;
    if (GetToolTipText(pt.x, pt.y, &text) == kShiftTipUnchanged)
        return;
    // The old tip is hidden before the new text is looked at, so an empty text leaves no tip
    // showing.
    m_toolTip.Activate(FALSE);
    if (text.IsEmpty())
        return;
    TOOLINFO tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = m_hWnd;
    tool.uId = kTipTool;
    tool.lpszText = static_cast<LPSTR>(std::malloc(static_cast<size_t>(text.GetLength()) + 1));
    if (tool.lpszText == nullptr)
        return;
    // One byte more than the length, to take the closing null along.
    std::memcpy(tool.lpszText, static_cast<LPCSTR>(text), static_cast<size_t>(text.GetLength()) + 1);
    m_toolTip.SetCurrentTool(&tool);
    m_toolTip.Activate(TRUE);
}

// --- Messages

LRESULT CNBShiftTree::OnCreateMsg(WPARAM, LPARAM)
{
    // The base handling comes first, and its failure is passed on so that creation fails too.
    if (Default() == -1)
        return -1;
    wxWindow* window = GetWxWindow();
    window->SetBackgroundStyle(wxBG_STYLE_PAINT);  // no background brush: painting covers it all
    window->SetCursor(*wxSTANDARD_CURSOR);
    MakeMarksList();
    SetImageLists(m_hIcons, m_hStates);
    // This replaces a colour given earlier, so SetBackColor takes effect only after creation.
    m_backColour = GetSysColor(COLOR_WINDOW);
    m_toolTip.Create(this);
    // A maximum width lets a long tip break into several lines, here at half the screen's width.
    m_toolTip.SetMaxTipWidth(GetSystemMetrics(SM_CXFULLSCREEN) / 2);
    return 0;
}

LRESULT CNBShiftTree::OnSetFocusMsg(WPARAM, LPARAM)
{
    // Set before the model is told, since the model asks HostHasFocus for this flag; losing the
    // focus follows the same order.
    m_hasFocus = true;
    CNBShiftTreeModel::OnSetFocus();
    return Default();
}

LRESULT CNBShiftTree::OnKillFocusMsg(WPARAM, LPARAM)
{
    m_hasFocus = false;
    CNBShiftTreeModel::OnKillFocus();
    return Default();
}

LRESULT CNBShiftTree::OnMouseMoveMsg(WPARAM wParam, LPARAM lParam)
{
    CNBShiftTreeModel::OnMouseMove(static_cast<UINT>(wParam), PointOf(lParam));
    return Default();
}

LRESULT CNBShiftTree::OnLButtonDownMsg(WPARAM wParam, LPARAM lParam)
{
    if (!CNBShiftTreeModel::OnLButtonDown(static_cast<UINT>(wParam), PointOf(lParam)))
        return 0;  // a pending rename: the click stops here
    return Default();
}

LRESULT CNBShiftTree::OnLButtonUpMsg(WPARAM wParam, LPARAM lParam)
{
    CNBShiftTreeModel::OnLButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
    return Default();
}

LRESULT CNBShiftTree::OnLButtonDblClkMsg(WPARAM wParam, LPARAM lParam)
{
    CNBShiftTreeModel::OnLButtonDblClk(static_cast<UINT>(wParam), PointOf(lParam));
    return Default();
}

// Serves both the press and the release. The model is not told which it was, apart from the
// MK_RBUTTON flag that a press carries in wParam.
LRESULT CNBShiftTree::OnRButtonMsg(WPARAM wParam, LPARAM lParam)
{
    CNBShiftTreeModel::OnRButton(static_cast<UINT>(wParam), PointOf(lParam));
    return Default();
}

LRESULT CNBShiftTree::OnKeyDownMsg(WPARAM wParam, LPARAM lParam)
{
    // The high word holds the scan code and the key's state flags; the repeat count in the low
    // word is left out.
    CNBShiftTreeModel::OnKeyDown(static_cast<UINT>(wParam), HIWORD(static_cast<uint32_t>(lParam)));
    return Default();
}

LRESULT CNBShiftTree::OnSizeMsg(WPARAM wParam, LPARAM lParam)
{
    // The base handling runs first, so the scroll bars are worked out for the new size.
    const LRESULT result = Default();
    // A minimized window, or one with an empty side such as 300 x 0, changes nothing in the model.
    if (wParam == SIZE_RESTORED && LOWORD(static_cast<uint32_t>(lParam)) != 0 &&
        HIWORD(static_cast<uint32_t>(lParam)) != 0) {
        UpdateScrollBars(true);
        Invalidate(FALSE);
    }
    return result;
}

LRESULT CNBShiftTree::OnVScrollMsg(WPARAM wParam, LPARAM)
{
    // The low word is the scroll code and the high word the thumb's position. The base handling is
    // not called, as the model does the scrolling.
    CNBShiftTreeModel::OnVScroll(LOWORD(static_cast<uint32_t>(wParam)), HIWORD(static_cast<uint32_t>(wParam)));
    return 0;
}

LRESULT CNBShiftTree::OnHScrollMsg(WPARAM wParam, LPARAM)
{
    CNBShiftTreeModel::OnHScroll(LOWORD(static_cast<uint32_t>(wParam)), HIWORD(static_cast<uint32_t>(wParam)));
    return 0;
}

LRESULT CNBShiftTree::OnMouseWheelMsg(WPARAM wParam, LPARAM)
{
    // The turn of the wheel is signed: a high word of 0xFF88 is -120, one notch back. Without the
    // cast it would read as 65416.
    CNBShiftTreeModel::OnMouseWheel(LOWORD(static_cast<uint32_t>(wParam)),
                                    static_cast<SHORT>(HIWORD(static_cast<uint32_t>(wParam))));
    return 0;
}

LRESULT CNBShiftTree::OnMouseActivateMsg(WPARAM, LPARAM)
{
    const LRESULT answer = Default();
    // A click takes the focus unless the answer says that the window must not be activated.
    if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT)
        SetFocus();
    return answer;
}

LRESULT CNBShiftTree::OnWindowPosChangedMsg(WPARAM, LPARAM lParam)
{
    const LRESULT result = Default();
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    // Only the first change that gives the window a width counts. The flag is cleared before
    // posting, so the views get their initial update once.
    if (m_firstSizing && pos != nullptr && !(pos->flags & SWP_NOSIZE) && pos->cx > 0) {
        m_firstSizing = false;
        // Posted, so that PostInitialUpdate runs after the sizing now being handled and not in the
        // middle of it.
        PostMessage(WM_SFC_POSTINITIALUPDATE);
    }
    return result;
}

LRESULT CNBShiftTree::OnTimerMsg(WPARAM wParam, LPARAM)
{
    CNBShiftTreeModel::OnTimer(static_cast<UINT>(wParam));
    return 0;
}

LRESULT CNBShiftTree::OnSetRedrawMsg(WPARAM wParam, LPARAM lParam)
{
    // The base handling is not called. OnPaintMsg asks GetRedraw instead and draws nothing while
    // redrawing is off.
    OnSetRedraw(wParam != 0, lParam != 0);
    return 0;
}

// Reached through the message posted at the first sizing; the views override PostInitialUpdate to
// do their work here.
LRESULT CNBShiftTree::OnPostInitialUpdateMsg(WPARAM, LPARAM)
{
    PostInitialUpdate();
    return 0;
}

// Commands sent to the window are passed to the model by id. HostCommand goes the other way, from
// the model to the window.
void CNBShiftTree::OnSelectAll()
{
    CNBShiftTreeModel::OnCommand(ID_EDIT_SELECT_ALL);
}

void CNBShiftTree::OnInvertMarks()
{
    CNBShiftTreeModel::OnCommand(ID_INVERT_MARKS);
}
