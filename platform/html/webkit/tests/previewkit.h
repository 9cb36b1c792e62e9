// The print preview window as the tests find and look at it.
#pragma once

#include <wx/print.h>
#include <wx/toplevel.h>

#include "platform/ui/tests/uitestkit.h"

namespace previewtest {

// The preview window shown now, or null.
inline wxPreviewFrame* ShownPreview()
{
    for (wxWindow* top : wxTopLevelWindows) {
        if (auto* frame = dynamic_cast<wxPreviewFrame*>(top); frame != nullptr && frame->IsShown())
            return frame;
    }
    return nullptr;
}

// Whether the preview, once painted, shows dark text where a page's first
// lines stand (left of the page's middle, in the upper third, away from
// the page's shadow); its screenshot is written to name.
inline bool ShowsText(wxPreviewFrame* preview, const char* name)
{
    wxWindow* canvas = nullptr;
    for (wxWindow* child : preview->GetChildren()) {
        if (dynamic_cast<wxPreviewCanvas*>(child) != nullptr)
            canvas = child;
    }
    if (canvas == nullptr)
        return false;
    const wxRect area = canvas->GetScreenRect();
    const wxRect text(area.x + area.width / 8, area.y, area.width * 3 / 8, area.height / 3);
    return UiTestRunUntil(
        [&] {
            return UiTestAnyPixel(UiTestShot(name), text, [](int r, int g, int b) { return r < 90 && g < 90 && b < 90; });
        },
        10000);
}

}  // namespace previewtest
