/*
 * Keeps a row of panes in m_panes and paints them along the bottom of a frame. A pane stores only
 * its wanted width: rectangles are worked out afresh by StatusPaneRects whenever GetItemRect is
 * asked, so painting and partial repaints agree on where a pane lies. Setters change the stored
 * pane first and then invalidate the bar or that one pane, and OnPaint later draws from the stored
 * state. The lock key indicators are ordinary panes whose SBPS_DISABLED bit follows the keyboard,
 * refreshed by idle updates and by a timer.
 */
#include "platform/ui/uistatusbar.h"

#include <algorithm>
#include <cstring>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uilayout.h"

IMPLEMENT_DYNAMIC(CStatusBar, CWnd)

namespace {
// The lock keys are looked at this often while the bar shows indicators.
constexpr UINT_PTR kIndicatorTimer = 0xE701;
// In milliseconds; this bounds how stale an indicator can get while no WM_IDLEUPDATECMDUI arrives.
constexpr UINT kIndicatorMs = 300;
}  // namespace

const char kUiIdleMessage[] = "Готово";

// WM_TIMER is answered with 0 for other timer ids too, so they go no further than this map.
BEGIN_MESSAGE_MAP(CStatusBar, CWnd)
ON_WM_PAINT()
ORV_ON_WM(WM_SETTEXT, return self->OnSetText(reinterpret_cast<LPCSTR>(l));)
ORV_ON_WM(WM_SIZEPARENT, return self->OnSizeParent(reinterpret_cast<void*>(l));)
ORV_ON_WM(WM_IDLEUPDATECMDUI, self->UpdateIndicators(); return 0;)
ORV_ON_WM(WM_TIMER, if (w == kIndicatorTimer) self->UpdateIndicators(); return 0;)
END_MESSAGE_MAP()

namespace {

// A null result is also the test for "not an indicator" used by SetIndicators and
// UpdateIndicators.
const char* IndicatorText(UINT id)
{
    return id == ID_INDICATOR_CAPS ? "CAP" : id == ID_INDICATOR_NUM ? "NUM" : id == ID_INDICATOR_SCRL ? "SCRL" : nullptr;
}

// Any id other than caps and num reads as scroll lock, so the caller must have checked the id with
// IndicatorText. For lock keys wxGetKeyState tells whether the lock is on, not whether the key is
// held down.
bool IndicatorOn(UINT id)
{
    return wxGetKeyState(id == ID_INDICATOR_CAPS ? WXK_CAPITAL : id == ID_INDICATOR_NUM ? WXK_NUMLOCK : WXK_SCROLL);
}

}  // namespace

// Works in two passes: the first adds up fixed widths and gaps and counts the stretching panes,
// the second places them. With widths 0 (stretching) and 30 in a bar of 100, used is 32 and spare
// 68, giving panes 0..68 and 70..100.
std::vector<RECT> StatusPaneRects(const std::vector<int>& widths, const std::vector<UINT>& styles, int width,
                                  int height)
{
    const size_t count = std::min(widths.size(), styles.size());
    long long used = 0;
    int stretching = 0;
    for (size_t i = 0; i < count; ++i) {
        used += std::max(widths[i], 0) + (i > 0 ? kStatusPaneGap : 0);
        if (styles[i] & SBPS_STRETCH)
            ++stretching;
    }
    // Zero when the panes need more than the bar has; they then keep their own widths and run past
    // its right edge.
    const long long spare = std::max(0LL, width - used);
    std::vector<RECT> rects;
    long long left = 0;
    int stretched = 0;
    for (size_t i = 0; i < count; ++i) {
        long long paneWidth = std::max(widths[i], 0);
        // The first pass counted this pane, so stretching is at least 1 here. A spare of 10 over
        // three panes gives 3, 3 and 4, as each share is the difference of two rounded running
        // totals.
        if (styles[i] & SBPS_STRETCH) {
            // The shares add up to the spare room exactly.
            paneWidth += spare * (stretched + 1) / stretching - spare * stretched / stretching;
            ++stretched;
        }
        rects.push_back(RECT{static_cast<LONG>(left), 0, static_cast<LONG>(left + paneWidth), height});
        left += paneWidth + kStatusPaneGap;
    }
    return rects;
}

// The bar starts with an empty rectangle and gets its place when the frame's layout sends
// WM_SIZEPARENT.
BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    if (parent == nullptr)
        return FALSE;
    return CWnd::Create(nullptr, nullptr, style | WS_CHILD, RECT{0, 0, 0, 0}, parent, id);
}

// Replaces all panes, so earlier texts, styles and owner-draw values are lost. A count of zero or
// less leaves no panes, and null ids give count separators.
BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    m_panes.assign(count > 0 ? count : 0, Pane());
    for (int i = 0; i < count; ++i) {
        Pane& pane = m_panes[i];
        pane.m_id = ids != nullptr ? ids[i] : ID_SEPARATOR;
        if (const char* text = IndicatorText(pane.m_id)) {
            pane.m_text = text;
            pane.m_width = IndicatorWidth(text);
        }
    }
    // New panes start as SBPS_NORMAL; this call disables the indicators whose lock is off before
    // the first repaint.
    UpdateIndicators();
    const bool indicators = std::any_of(m_panes.begin(), m_panes.end(),
                                        [](const Pane& pane) { return IndicatorText(pane.m_id) != nullptr; });
    if (indicators)
        SetTimer(kIndicatorTimer, kIndicatorMs);
    else
        KillTimer(kIndicatorTimer);
    Invalidate(TRUE);
    return TRUE;
}

// Adds the border and a 2 pixel margin on both sides, matching where OnPaint puts the text.
// Without a window there is no font to measure, so 8 pixels a character are assumed: 24 for "CAP".
int CStatusBar::IndicatorWidth(LPCSTR text) const
{
    wxWindow* window = GetWxWindow();
    if (window == nullptr)
        return 8 * static_cast<int>(strlen(text));
    return window->GetTextExtent(UiText(text)).x + 2 * (kStatusPaneBorder + 2);
}

void CStatusBar::UpdateIndicators()
{
    if (GetWxWindow() == nullptr)
        return;  // the key states come from the display
    for (int i = 0; i < GetCount(); ++i) {
        const UINT id = m_panes[i].m_id;
        if (IndicatorText(id) == nullptr)
            continue;
        const UINT style = IndicatorOn(id) ? m_panes[i].m_style & ~SBPS_DISABLED : m_panes[i].m_style | SBPS_DISABLED;
        // Runs several times a second, so a pane is touched only when its lock has really changed.
        if (style != m_panes[i].m_style)
            SetPaneStyle(i, style);
    }
}

// The range check the accessors share. The pointer holds only until SetIndicators replaces the
// panes.
const CStatusBar::Pane* CStatusBar::At(int index) const
{
    return index >= 0 && index < GetCount() ? &m_panes[index] : nullptr;
}

UINT CStatusBar::GetItemID(int index) const
{
    const Pane* pane = At(index);
    return pane != nullptr ? pane->m_id : ID_SEPARATOR;
}

int CStatusBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_panes[i].m_id == id)
            return i;
    }
    return -1;
}

// Lays out the whole row to find one pane, since its left edge depends on all panes before it and
// on the stretching shares.
void CStatusBar::GetItemRect(int index, RECT* rect) const
{
    *rect = RECT{0, 0, 0, 0};
    wxWindow* window = GetWxWindow();
    if (window == nullptr || At(index) == nullptr)
        return;
    std::vector<int> widths;
    std::vector<UINT> styles;
    for (const Pane& pane : m_panes) {
        widths.push_back(pane.m_width);
        styles.push_back(pane.m_style);
    }
    const wxSize client = window->GetClientSize();
    *rect = StatusPaneRects(widths, styles, client.x, client.y)[index];
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    const Pane* pane = At(index);
    id = pane != nullptr ? pane->m_id : ID_SEPARATOR;
    style = pane != nullptr ? pane->m_style : SBPS_NORMAL;
    width = pane != nullptr ? pane->m_width : 0;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (At(index) == nullptr)
        return;
    Pane& pane = m_panes[index];
    pane.m_id = id;
    pane.m_style = style;
    pane.m_width = width;
    // A new width or style can move the other panes, so the whole bar is repainted.
    Invalidate(TRUE);
}

UINT CStatusBar::GetPaneStyle(int index) const
{
    const Pane* pane = At(index);
    return pane != nullptr ? pane->m_style : SBPS_NORMAL;
}

void CStatusBar::SetPaneStyle(int index, UINT style)
{
    if (At(index) == nullptr || m_panes[index].m_style == style)
        return;
    m_panes[index].m_style = style;
    RepaintPane(index);
}

CString CStatusBar::GetPaneText(int index) const
{
    const Pane* pane = At(index);
    return pane != nullptr ? pane->m_text : CString();
}

BOOL CStatusBar::SetPaneText(int index, LPCSTR text, BOOL update)
{
    if (At(index) == nullptr)
        return FALSE;
    Pane& pane = m_panes[index];
    const CString newText(text != nullptr ? text : "");
    // An equal text returns before m_ownerDraw is cleared, so an owner-drawn pane stays so and
    // nothing is repainted. Null counts as the empty text.
    if (pane.m_text == newText)
        return TRUE;
    pane.m_text = newText;
    pane.m_ownerDraw = FALSE;
    if (update)
        RepaintPane(index);
    return TRUE;
}

// Repaints even when the pane was owner-drawn already, because the value handed to DrawItem may
// stand for new content.
BOOL CStatusBar::SetPaneOwnerDraw(int index, ULONG_PTR itemData)
{
    if (At(index) == nullptr)
        return FALSE;
    m_panes[index].m_ownerDraw = TRUE;
    m_panes[index].m_itemData = itemData;
    RepaintPane(index);
    return TRUE;
}

BOOL CStatusBar::IsPaneOwnerDraw(int index) const
{
    const Pane* pane = At(index);
    return pane != nullptr && pane->m_ownerDraw;
}

void CStatusBar::RepaintPane(int index)
{
    wxWindow* window = GetWxWindow();
    if (window == nullptr)
        return;
    RECT rect;
    GetItemRect(index, &rect);
    // No background erase is asked for, as OnPaint clears the background itself.
    window->RefreshRect(wxRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), false);
}

// One line of text plus 4 pixels above and below; without a window a text height of 16 is assumed,
// giving 24.
int CStatusBar::GetBarHeight() const
{
    wxWindow* window = GetWxWindow();
    const int text = window != nullptr ? window->GetCharHeight() : 16;
    return text + 2 * (kStatusPaneBorder + 3);
}

LRESULT CStatusBar::OnSetText(LPCSTR text)
{
    return SetPaneText(0, text);
}

// A hidden bar takes no room. With bQuery set the room is still reduced and the totals still grow,
// but the window stays where it is.
LRESULT CStatusBar::OnSizeParent(void* param)
{
    auto* layout = static_cast<AFX_SIZEPARENTPARAMS*>(param);
    wxWindow* window = GetWxWindow();
    if (window == nullptr || !window->IsShown())
        return 0;
    const int height = GetBarHeight();
    RECT& room = layout->rect;
    if (!layout->bQuery) {
        const RECT place{room.left, room.bottom - height, room.right, room.bottom};
        MoveWindow(place);
    }
    // Done after placing, as the place is measured from the old bottom; whatever is laid out next
    // sees only the room that is left.
    room.bottom -= height;
    layout->sizeTotal.cy += height;
    layout->sizeTotal.cx = std::max<LONG>(layout->sizeTotal.cx, room.right - room.left);
    return 0;
}

void CStatusBar::OnPaint()
{
    wxWindow* window = GetWxWindow();
    wxPaintDC dc(window);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetFont(window->GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    const wxPen shadow(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    const wxPen light(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
    for (int i = 0; i < GetCount(); ++i) {
        const Pane& pane = m_panes[i];
        RECT rect;
        GetItemRect(i, &rect);
        // Shadow on top and left with light on bottom and right looks sunken; SBPS_POPOUT swaps
        // the two. DrawLine leaves out its end point, so the bottom line runs to rect.right to
        // fill the corner.
        if (!(pane.m_style & SBPS_NOBORDERS)) {
            const bool popOut = (pane.m_style & SBPS_POPOUT) != 0;
            dc.SetPen(popOut ? light : shadow);
            dc.DrawLine(rect.left, rect.top, rect.right - 1, rect.top);
            dc.DrawLine(rect.left, rect.top, rect.left, rect.bottom - 1);
            dc.SetPen(popOut ? shadow : light);
            dc.DrawLine(rect.left, rect.bottom - 1, rect.right, rect.bottom - 1);
            dc.DrawLine(rect.right - 1, rect.top, rect.right - 1, rect.bottom - 1);
        }
        const RECT inner{rect.left + kStatusPaneBorder, rect.top + kStatusPaneBorder, rect.right - kStatusPaneBorder,
                         rect.bottom - kStatusPaneBorder};
        if (inner.right <= inner.left || inner.bottom <= inner.top)
            continue;
        // Tested before SBPS_DISABLED, so a disabled owner-drawn pane is still drawn.
        if (pane.m_ownerDraw) {
            // hDC carries a wxDC pointer, so DrawItem must cast it back to wxDC*, and may use it
            // only during the call.
            DRAWITEMSTRUCT item{0, static_cast<UINT>(GetDlgCtrlID()), static_cast<UINT>(i), 0, 0, m_hWnd,
                                reinterpret_cast<HDC>(static_cast<wxDC*>(&dc)), inner, pane.m_itemData};
            DrawItem(&item);
            continue;
        }
        if (pane.m_style & SBPS_DISABLED)
            continue;
        // Keeps a long text inside its pane; the clipping ends with this turn of the loop.
        wxDCClipper clip(dc, wxRect(inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top));
        const wxString text = UiText(pane.m_text);
        const int y = inner.top + (inner.bottom - inner.top - dc.GetCharHeight()) / 2;
        dc.DrawText(text, inner.left + 2, y);
    }
}
