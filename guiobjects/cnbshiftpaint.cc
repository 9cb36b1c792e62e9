// The shift tree window's painting: the off-screen picture, the
// background, the rows with their images, captions and words, and the
// measuring of text in the shared font.
#include <algorithm>
#include <string>

#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

#include "guiobjects/cnbshiftfont.h"
#include "guiobjects/cnbshifttree.h"
#include "guiobjects/shiftcolours.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uicolour.h"
#include "platform/ui/uiimages.h"

namespace {

// The right and bottom edges of a RECT lie outside it, so left 10 and right 30 give a width of 20.
wxRect ToRect(const RECT& rc)
{
    return wxRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

COLORREF ColourRef(const wxColour& colour)
{
    return RGB(colour.Red(), colour.Green(), colour.Blue());
}

// Offset and length count bytes of the stored string, so the piece is cut out before it is
// converted to toolkit text.
wxString TextOf(const std::string& text, size_t offset, size_t length)
{
    return UiText(text.substr(offset, length).c_str());
}

}  // namespace

// The context needs a bitmap to measure with. The class declares m_bitmap before m_dc, so the
// bitmap is made first and destroyed last.
CNBDcMeasurer::CNBDcMeasurer() : m_bitmap(1, 1), m_dc(m_bitmap)
{
}

SIZE CNBDcMeasurer::Measure(const char* text, size_t length)
{
    // Set at every call, since the shared font may have been replaced since the last one.
    m_dc.SetFont(ShiftTreeFont());
    wxCoord width = 0, height = 0;
    m_dc.GetTextExtent(UiText(std::string(text, length).c_str()), &width, &height);
    return SIZE{width, height};
}

LRESULT CNBShiftTree::OnPaintMsg(WPARAM, LPARAM)
{
    wxWindow* window = GetWxWindow();
    // The paint context is made even when redrawing is off. Without it the window would stay
    // invalid and be asked to paint again and again.
    wxPaintDC dc(window);
    if (!GetRedraw())
        return 0;
    // The toolkit lays out a window's scroll bars after they were set, and
    // the client area they leave comes with no sizing message: the bars
    // and the row heights follow it here, before the rows are drawn.
    if (ClientSizeChanged())
        UpdateScrollBars(false);
    Paint(dc);
    return 0;
}

void CNBShiftTree::Paint(wxDC& target)
{
    const SIZE client = HostClientSize();
    // A bitmap cannot be made with an empty side, and there is nothing to show.
    if (client.cx <= 0 || client.cy <= 0)
        return;
    const wxSize size(client.cx, client.cy);
    wxBitmap picture(size);
    wxMemoryDC dc(picture);
    // A new bitmap has no defined content, so the background must fill it before the rows are
    // drawn over it.
    PaintBackground(dc, size);
    dc.SetFont(ShiftTreeFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (const CNBPaintRow& paint : GetPaintRows()) {
        if (CNBShiftRow* row = GetRow(paint.m_index, false))
            DrawRow(dc, *row, paint.m_rect, paint.m_state);
    }
    // Only the part to be repainted goes to the screen.
    wxRect box(wxPoint(0, 0), size);
    wxCoord x = 0, y = 0, width = 0, height = 0;
    // With a 200 x 100 client area and a clipping box of 50 x 40 at (20, 30), just those 50 x 40
    // pixels are copied, to the same place. An empty box leaves the whole area to be copied.
    target.GetClippingBox(&x, &y, &width, &height);
    if (width > 0 && height > 0)
        box.Intersect(wxRect(x, y, width, height));
    target.Blit(box.x, box.y, box.width, box.height, &dc, box.x, box.y);
}

void CNBShiftTree::PaintBackground(wxDC& dc, const wxSize& size)
{
    // Tiles start at the upper left corner: a bitmap 128 wide over a client 300 wide is drawn at
    // 0, 128 and 256, the last one cut off by the edge. IsOk also guards the loops, which step by
    // the bitmap's size.
    if (m_backKind == kShiftBackBitmap && m_backBitmap.IsOk()) {
        const int width = m_backBitmap.GetWidth();
        const int height = m_backBitmap.GetHeight();
        for (int y = 0; y < size.y; y += height) {
            for (int x = 0; x < size.x; x += width)
                dc.DrawBitmap(m_backBitmap, x, y, false);
        }
        return;
    }
    const wxColour colour = UiColour(m_backColour);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    // For a 100 x 50 picture this is 102 x 52 from (-1, -1), so the edge pixels are covered even
    // if the transparent pen leaves out the last row and column.
    dc.DrawRectangle(-1, -1, size.x + 2, size.y + 2);
}

void CNBShiftTree::DrawRow(wxDC& dc, CNBShiftRow& row, const RECT& rect, unsigned state)
{
    // All rows share one context, so its pen, brush and text colour are kept here and put back at
    // the end.
    const wxPen oldPen = dc.GetPen();
    const wxBrush oldBrush = dc.GetBrush();
    const wxColour oldText = dc.GetTextForeground();
    const wxColour windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    dc.SetTextForeground(windowText);
    // Bit 2 is the selected row. Its fill depends on the focus, and the text colour is then chosen
    // for that fill from the highlight and window text colours.
    if (state & 2) {
        const wxColour fill =
            wxSystemSettings::GetColour(HostHasFocus() ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_INACTIVECAPTION);
        dc.SetPen(wxPen(fill, 1));
        dc.SetBrush(wxBrush(fill));
        dc.DrawRectangle(ToRect(rect));
        const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
        dc.SetTextForeground(
            UiColour(ShiftSelectedTextColour(ColourRef(fill), ColourRef(text), ColourRef(windowText))));
    }
    // Bit 4 adds a dotted frame. It comes after the selection so that it takes the final text
    // colour and is not painted over; the transparent brush keeps the fill below.
    if (state & 4) {
        dc.SetPen(wxPen(dc.GetTextForeground(), 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(ToRect(rect));
    }

    const CNBRowLayout layout = Layout(rect, row);
    if (layout.m_parts & kShiftPartState)
        DrawStateImage(dc, row, layout.m_state.left, layout.m_state.top, 0);
    // Called for every row without a part bit to check; the base method draws nothing, and a
    // view's override decides.
    DrawMarks(dc, row, layout.m_marks.left, layout.m_marks.top, 0);
    if (layout.m_parts & kShiftPartIcon)
        DrawIcon(dc, row, layout.m_icon.left, layout.m_icon.top, 0);
    if (layout.m_parts & kShiftPartCaption)
        dc.DrawLabel(UiText(row.m_caption.c_str()), ToRect(layout.m_caption), wxALIGN_CENTRE);
    if (layout.m_parts & kShiftPartText) {
        // Each word has its own position, which lets a line be justified. Position i belongs to
        // word i of the row, so both are read with one index.
        const std::vector<POINT> at = ShiftWordPositions(row, POINT{layout.m_text.left, layout.m_text.top});
        for (size_t i = 0; i < at.size(); ++i) {
            const CNBShiftWord& word = row.m_words[i];
            dc.DrawText(TextOf(row.m_text, word.m_offset, word.m_length), at[i].x, at[i].y);
        }
    }
    dc.SetPen(oldPen);
    dc.SetBrush(oldBrush);
    dc.SetTextForeground(oldText);
}

void CNBShiftTree::DrawIcon(wxDC& dc, CNBShiftRow& row, int x, int y, UINT style)
{
    wxImageList* icons = UiImageListOf(m_hIcons);
    // An index outside the list draws nothing: with 10 icons, 0 to 9 are drawn, and -1 or 10 is
    // passed over.
    if (icons != nullptr && row.m_icon >= 0 && row.m_icon < icons->GetImageCount())
        icons->Draw(row.m_icon, dc, x, y, wxIMAGELIST_DRAW_TRANSPARENT);
}

void CNBShiftTree::DrawStateImage(wxDC& dc, CNBShiftRow& row, int x, int y, UINT style)
{
    wxImageList* states = UiImageListOf(m_hStates);
    if (states != nullptr && row.m_icon >= 0 && row.m_icon < states->GetImageCount())
        states->Draw(row.m_icon, dc, x, y, wxIMAGELIST_DRAW_TRANSPARENT);
}
