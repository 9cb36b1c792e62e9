/*
 * Lets a caller describe a pane once and paints it from that description whenever the item has to
 * be drawn. SetOwnerDrawPane copies the description into m_arrPaneInfo under the pane's index and
 * marks the pane as owner-drawn. DrawItem later finds the copy by the item's number, using
 * SplitStatusPaneText and StatusPaneColour to turn its text and colours into what appears.
 */
#include "classlib/ui/clstatusbar.h"

#include <cstring>

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

#include "platform/ui/uiapp.h"

IMPLEMENT_DYNAMIC(ClStatusBar, CStatusBar)

const char kStatusOwnerDrawMarker[] = "SfcStatusBarOwnerDraw";

StatusPaneParts SplitStatusPaneText(const char* text)
{
    StatusPaneParts parts;
    const char* at = text != nullptr ? text : "";
    CString* targets[] = {&parts.m_left, &parts.m_centre};
    // When no further tab is found, the rest goes to the current part and the later parts stay
    // empty. "a" fills only the left part, while "a\tb\tc\td" gives "a", "b" and "c\td".
    for (CString* target : targets) {
        const char* tab = std::strchr(at, '\t');
        if (tab == nullptr) {
            *target = at;
            return parts;
        }
        target->Append(at, static_cast<int>(tab - at));
        at = tab + 1;
    }
    parts.m_right = at;
    return parts;
}

COLORREF StatusPaneColour(COLORREF value, int sysIndex)
{
    return value == kPaneSystemColour ? GetSysColor(sysIndex) : value;
}

// The pointer leads into the vector, so a SetOwnerDrawPane call that resizes the vector makes it
// invalid.
const SStatusPaneInfo* ClStatusBar::GetPaneInfoOf(int pane) const
{
    return pane >= 0 && pane < static_cast<int>(m_arrPaneInfo.size()) ? &m_arrPaneInfo[pane] : nullptr;
}

BOOL ClStatusBar::SetOwnerDrawPane(int pane, SStatusPaneInfo* info)
{
    if (info == nullptr || pane < 0 || pane >= GetCount())
        return FALSE;
    if (m_arrPaneInfo.size() < static_cast<size_t>(GetCount()))
        m_arrPaneInfo.resize(GetCount());
    SStatusPaneInfo& stored = m_arrPaneInfo[pane];
    const BOOL enabled = (GetPaneStyle(pane) & SBPS_DISABLED) == 0;
    // A new entry has tag 0 and background 0, which a first description may have too; the marker
    // text tells the two cases apart.
    if (enabled && GetPaneText(pane) == kStatusOwnerDrawMarker &&
        stored.m_dwTag == info->m_dwTag && stored.m_clrBack == info->m_clrBack)
        return TRUE;
    SetPaneText(pane, kStatusOwnerDrawMarker);
    stored = *info;
    SetPaneStyle(pane, GetPaneStyle(pane) & ~SBPS_DISABLED);
    SetPaneOwnerDraw(pane, static_cast<ULONG_PTR>(pane));
    return TRUE;
}

void ClStatusBar::DrawItem(DRAWITEMSTRUCT* item)
{
    const int pane = static_cast<int>(item->itemID);
    const SStatusPaneInfo* info = GetPaneInfoOf(pane);
    auto* target = reinterpret_cast<wxDC*>(item->hDC);
    wxWindow* window = GetWxWindow();
    if (info == nullptr || item->itemData != static_cast<ULONG_PTR>(pane) || info->m_clrText == kPaneNotDrawn ||
        target == nullptr || window == nullptr)
        return;
    const RECT& r = item->rcItem;
    const wxSize size(r.right - r.left, r.bottom - r.top);
    if (size.x <= 0 || size.y <= 0)
        return;
    wxBitmap bitmap(size.x, size.y);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(UiColour(StatusPaneColour(info->m_clrBack, COLOR_BTNFACE))));
    dc.Clear();
    // wxFont copies on write, so the changes below do not reach the window's own font. Bold and
    // italic are only added to it, while underline and strikeout are set or cleared by their bits.
    wxFont font = window->GetFont().IsOk() ? window->GetFont() : *wxNORMAL_FONT;
    if (info->m_dwFontStyle & kPaneBold)
        font.SetNumericWeight(700);
    if (info->m_dwFontStyle & kPaneItalic)
        font.SetStyle(wxFONTSTYLE_ITALIC);
    font.SetUnderlined((info->m_dwFontStyle & kPaneUnderline) != 0);
    font.SetStrikethrough((info->m_dwFontStyle & kPaneStrikeOut) != 0);
    dc.SetFont(font);
    if (info->m_clrTextBack == kPaneTransparent) {
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    } else {
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        dc.SetTextBackground(UiColour(info->m_clrTextBack));
    }
    dc.SetTextForeground(UiColour(StatusPaneColour(info->m_clrText, COLOR_BTNTEXT)));
    const StatusPaneParts parts = SplitStatusPaneText(info->m_strText);
    const CString* texts[] = {&parts.m_left, &parts.m_centre, &parts.m_right};
    const int aligns[] = {wxALIGN_LEFT, wxALIGN_CENTRE_HORIZONTAL, wxALIGN_RIGHT};
    // Each part is shortened to the whole pane's width and drawn in the same rectangle, so only
    // the alignment keeps the parts apart.
    for (int i = 0; i < 3; ++i) {
        // Labels are drawn as they are: no prefix characters.
        const wxString text = wxControl::Ellipsize(UiText(*texts[i]), dc, wxELLIPSIZE_END, size.x);
        dc.DrawLabel(text, wxRect(0, 0, size.x, size.y), aligns[i] | wxALIGN_CENTRE_VERTICAL);
    }
    target->Blit(r.left, r.top, size.x, size.y, &dc, 0, 0);
}
