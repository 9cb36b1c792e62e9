// OrvIHighlight: the HTML viewer's found-word highlights. The document
// viewer asks for the pair of tags the base's highlighter wraps every found
// word in before the page is loaded; once the page is complete the viewer
// knows the wrapped elements and steps from one to the next. Slots follow
// IUnknown's three in the order declared here. GUI thread only.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/objidl.h"

// {B4C4CF90-441D-11D3-9270-00605203251D}
inline constexpr IID IID_OrvIHighlight = {0xB4C4CF90, 0x441D, 0x11D3, {0x92, 0x70, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D}};

struct OrvIHighlight : public IUnknown {
    // 3: pointers to the viewer's opening and closing tag texts (Windows-
    // 1251), valid while the viewer's server file is loaded; 0.
    STDMETHOD(GetHighlightTags)(const char** open, const char** close) = 0;
    // 4: selects the next (forward) or previous highlight and scrolls it
    // into view, beeping when it passes an end: it then stays (stopAtEnd)
    // or wraps round. 0 on a page without highlights; E_FAIL when the
    // selection failed, the current highlight then unchanged.
    STDMETHOD(GoToHighlight)(BOOL forward, BOOL stopAtEnd) = 0;
    // 5: whether such a step would select another highlight.
    STDMETHOD_(BOOL, CanGoToHighlight)(BOOL forward, BOOL stopAtEnd) = 0;
};
