// Found-word highlights of the HTML viewer: the tags the base's highlighter
// wraps every found word in, and the stepping through the wrapped elements
// of the page shown, as index arithmetic without a page or a window.
//
// The tags make SPAN elements with the id "Highlight"; once a page is
// complete the viewer counts them (page order) and hands the count to
// Collected. The current highlight starts at -1 (none selected yet) and
// survives a new page that still has it, so a reload keeps the place.
#pragma once

// The opening and closing tags (the system's text). The viewer's
// GetHighlightTags gives pointers to these, never copies.
extern const char kMsHtmlHighlightOpen[];
extern const char kMsHtmlHighlightClose[];
// The element name (lower case, as the engines name elements) and the id
// that the opening tag gives.
extern const char kMsHtmlHighlightTag[];
extern const char kMsHtmlHighlightId[];

class ClMsHtmlHighlights {
public:
    // Where a step goes.
    struct Step {
        bool m_bMove = false;  // false: no highlights, nothing happens
        bool m_bBeep = false;  // an end was passed: the bell first
        long m_index = -1;     // the highlight to select
    };

    // A page's highlights were counted (count 0 when it has none or they
    // could not be counted). A current index the new page does not have
    // becomes -1: stepping on from it would select nothing for ever.
    void Collected(long count);
    // The page is gone (the view starts anew): no highlights, the current
    // index kept for the next page.
    void Drop() { m_count = 0; }
    // The highlight selected.
    void MovedTo(long index) { m_current = index; }

    Step NextStep(bool forward, bool stopAtEnd) const;
    bool CanStep(bool forward, bool stopAtEnd) const;

    long Count() const { return m_count; }
    long Current() const { return m_current; }

private:
    long m_count = 0;
    long m_current = -1;
};
