// The sort dialog's direction combo box: a drop-down list whose entries
// the dialog draws itself, each with its picture at the left and its text
// 20 pixels to the right on one line, in the colours of OrvSortEntryLook;
// an entry is as high as the text "X". It takes the place of a dialog's
// placeholder, with its id. The pictures stay the caller's.
#pragma once

#include <wx/odcombo.h>

#include "platform/win/types.h"

class CWnd;
class wxImageList;

class ClOrvSortCombo : public wxOwnerDrawnComboBox {
public:
    // Made in place of the placeholder id of dialog; null without one.
    static ClOrvSortCombo* InPlaceOf(CWnd* dialog, int id, wxImageList* pictures);

    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override { return -1; }

private:
    ClOrvSortCombo() = default;
    wxImageList* m_pPictures = nullptr;
};
