#include "platform/ui/uiscroll.h"

#include <algorithm>

#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include "platform/ui/uiapp.h"

namespace {

// The pixel size of a multi-line text control's whole text: its lines at
// the control's line height, and its widest line.
wxSize TextExtent(const wxTextCtrl& text)
{
    const int lines = std::max(text.GetNumberOfLines(), 1);
    int widest = 0;
    for (int line = 0; line < lines; ++line)
        widest = std::max(widest, text.GetTextExtent(text.GetLineText(line)).x);
    return wxSize(widest, lines * text.GetCharHeight());
}

}  // namespace

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info)
{
    // The toolkit's text controls keep their bars to themselves: their
    // range is the text's extent and their page the visible part of it.
    auto* text = dynamic_cast<wxTextCtrl*>(UiFindWindow(window));
    if (!text || !text->IsMultiLine() || !info || (bar != SB_HORZ && bar != SB_VERT))
        return FALSE;
    const wxSize extent = TextExtent(*text);
    const wxSize page = text->GetClientSize();
    if (info->fMask & SIF_RANGE) {
        info->nMin = 0;
        info->nMax = (bar == SB_HORZ ? extent.x : extent.y) - 1;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = static_cast<UINT>(std::max(bar == SB_HORZ ? page.x : page.y, 0));
    if (info->fMask & SIF_POS)
        info->nPos = info->nTrackPos = 0;
    return TRUE;
}
