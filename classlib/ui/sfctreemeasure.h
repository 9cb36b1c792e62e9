// The multi-line tree's text measurer on a toolkit device context: text
// wrapped at blanks within the rectangle's width, as text drawing with
// word breaks does (a word wider than the room keeps a line of its own).
// It keeps the wrapped text of its last measuring, with a line break at
// each place it broke, which the tree shows as the item's label.
#pragma once

#include <wx/string.h>

#include "classlib/ui/sfctreelines.h"

class wxDC;

class ClSfcTreeMeasurer : public ISfcTextMeasurer {
public:
    // dc is used with its current font; it must outlive the measurer.
    explicit ClSfcTreeMeasurer(wxDC* dc) : m_dc(dc) {}

    RECT Measure(std::u16string_view text, const RECT& rect) override;
    const wxString& LastWrapped() const { return m_wrapped; }
    // The font's line height.
    int LineHeight() const;

private:
    wxDC* m_dc;
    wxString m_wrapped;
};

// UTF-16 text as the toolkit's string.
wxString SfcToolkitText(std::u16string_view text);
