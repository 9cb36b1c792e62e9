/*
 * Keeps one heap-allocated toolkit font for all shift trees, in step with the description in
 * CNBShiftFontState. It is made on first use and replaced when a description is loaded or set;
 * setting one also refreshes the live trees. Replacing deletes the old object, so a reference from
 * ShiftTreeFont must not be kept across a font change.
 */
#include "guiobjects/cnbshiftfont.h"

#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "guiobjects/shiftfontstate.h"
#include "guiobjects/shiftfontvalue.h"
#include "guiobjects/shifttreelist.h"
#include "guiobjects/shifttreemodel.h"

namespace {

// Made on first use and kept to the end: the toolkit may be gone before
// static objects are destroyed.
wxFont*& SharedFont()
{
    static wxFont* font = nullptr;
    return font;
}

wxFont MakeFont(const LOGFONT& description)
{
    return UiFontFromLogFont(description, wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
}

int HeightOfW()
{
    // A memory context needs a bitmap before it can measure text; one pixel is enough.
    wxBitmap bitmap(1, 1);
    wxMemoryDC dc(bitmap);
    dc.SetFont(ShiftTreeFont());
    wxCoord width = 0, height = 0;
    dc.GetTextExtent("W", &width, &height);
    return height;
}

class CNBSharedFontSizer : public CNBFontSizer {
public:
    const LOGFONT& CurrentFont() override { return CNBShiftFontState::Shared().Get(); }
    // The leading :: picks the free function; without it the method would call itself.
    int HeightOfW() override { return ::HeightOfW(); }
    bool ApplyFont(const LOGFONT& font) override { return ShiftTreeSetFont(font); }
};

}  // namespace

const wxFont& ShiftTreeFont()
{
    wxFont*& font = SharedFont();
    if (font == nullptr) {
        const CNBShiftFontState& state = CNBShiftFontState::Shared();
        font = new wxFont(state.IsLoaded() ? MakeFont(state.Get())
                                           : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    }
    return *font;
}

void ShiftTreeLoadFont(ISrvIniData* ini)
{
    CNBShiftFontState& state = CNBShiftFontState::Shared();
    if (!state.Load(ini))
        return;
    const wxFont font = MakeFont(state.Get());
    if (font.IsOk()) {
        delete SharedFont();
        SharedFont() = new wxFont(font);
    }
}

bool ShiftTreeSetFont(const LOGFONT& description)
{
    const wxFont font = MakeFont(description);
    // Checked before anything changes, so a failure keeps both the old font and its description.
    if (!font.IsOk())
        return false;
    delete SharedFont();
    SharedFont() = new wxFont(font);
    CNBShiftFontState::Shared().Set(description);
    CNBShiftTreeList& live = CNBShiftTreeList::Live();
    // The trees refresh last, when the new font and description are both in place.
    for (int i = 0; i < live.GetCount(); ++i)
        live.GetAt(i)->RefreshFont();
    return true;
}

int ShiftTreeStepFont(bool bigger)
{
    CNBSharedFontSizer sizer;
    return ShiftStepFont(sizer, bigger);
}

void TestResetShiftTreeFont()
{
    CNBShiftFontState::Shared().TestReset();
    delete SharedFont();
    // Null makes the next ShiftTreeFont build the font again.
    SharedFont() = nullptr;
}
