// The tab view's picture, drawn into a device context (the view's
// off-screen bitmap) from a layout: the face-coloured client area with the
// content rectangle in the window colour, the visible tabs with their
// pictures, icons and titles (the current one blue and joined to the
// content), the overflow box and zigzag of a scrolled strip, and the
// content frame (sunken, or heavier with kTabStyle3D).
#pragma once

#include <vector>

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/string.h>

#include "classlib/ui/cnbtablayout.h"
#include "platform/ui/uicolour.h"

class wxDC;

struct CNBTabPaintTab {
    wxString m_title;
    wxBitmap m_picture;  // not drawn when empty
    HICON m_hIcon = nullptr;
};

// The current tab's title colour.
constexpr COLORREF kTabCurrentTitle = RGB(0, 0, 255);

void CNBPaintTabs(wxDC& dc, wxSize client, const CNBTabLayout& layout, DWORD style, int current,
                  const std::vector<CNBTabPaintTab>& tabs, const wxFont& font);
