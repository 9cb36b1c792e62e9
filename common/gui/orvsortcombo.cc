/*
 * Builds a read-only, owner-drawn combo box over a dialog's placeholder and paints its entries.
 * InPlaceOf creates the control and keeps the picture list, which OnDrawItem indexes by entry
 * number, so entries must be appended in the order of their pictures.
 */
#include "common/gui/orvsortcombo.h"

#include <wx/dc.h>
#include <wx/imaglist.h>

#include "classlib/ui/sfcdlgbar.h"
#include "common/gui/orvsortrules.h"
#include "platform/ui/uiwnd.h"

namespace {
// Where an entry's text starts, right of its picture.
constexpr int kTextIndent = 20;
}  // namespace

ClOrvSortCombo* ClOrvSortCombo::InPlaceOf(CWnd* dialog, int id, wxImageList* pictures)
{
    RECT place;
    if (!SfcTakePlaceholder(dialog, id, &place))
        return nullptr;
    auto* combo = new ClOrvSortCombo;
    combo->m_pPictures = pictures;
    // Only the placeholder's position and width are used; a height of -1 leaves the control its
    // default height.
    combo->Create(dialog->GetWxWindow(), UiToolkitId(static_cast<UINT>(id)), wxEmptyString,
                  wxPoint(place.left, place.top), wxSize(place.right - place.left, -1), 0, nullptr,
                  wxCB_READONLY);
    return combo;
}

void ClOrvSortCombo::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    if (item == wxNOT_FOUND)
        return;
    const bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0;
    const OrvSortEntryColours look = OrvSortEntryLook(!IsEnabled(), selected);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(look.m_background)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
    dc.SetTextForeground(wxSystemSettings::GetColour(look.m_text));
    // An entry without a picture of its own is drawn as text alone. The picture is centred by
    // height: 16 pixels high in a row of 20, it starts 2 pixels down.
    if (m_pPictures && item < m_pPictures->GetImageCount()) {
        const wxSize size = m_pPictures->GetSize();
        m_pPictures->Draw(item, dc, rect.x + 1, rect.y + (rect.height - size.y) / 2, wxIMAGELIST_DRAW_TRANSPARENT);
    }
    const wxString text = GetString(static_cast<unsigned>(item));
    dc.DrawText(text, rect.x + kTextIndent, rect.y + (rect.height - dc.GetCharHeight()) / 2);
}

wxCoord ClOrvSortCombo::OnMeasureItem(size_t) const
{
    return GetTextExtent("X").y;
}
