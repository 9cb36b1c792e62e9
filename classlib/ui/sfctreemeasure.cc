/*
 * Breaks text greedily at blanks to fit a width, using the device context's current font, and
 * keeps the broken text for the label.
 */
#include "classlib/ui/sfctreemeasure.h"

#include <algorithm>

#include <wx/dc.h>

#include "platform/win/codepage.h"

wxString SfcToolkitText(std::u16string_view text)
{
    return wxString::FromUTF8(Utf16ToUtf8(text));
}

int ClSfcTreeMeasurer::LineHeight() const
{
    return m_dc->GetCharHeight();
}

RECT ClSfcTreeMeasurer::Measure(std::u16string_view text, const RECT& rect)
{
    // Cleared before the empty-text return, so LastWrapped never yields the previous item's text.
    m_wrapped.clear();
    if (text.empty())
        return RECT{rect.left, rect.top, rect.left, rect.top};
    const wxString whole = SfcToolkitText(text);
    const int room = std::max<int>(1, rect.right - rect.left);
    const int lineHeight = LineHeight();
    int widest = 0;
    int lines = 0;
    wxString line;
    auto close = [&] {
        widest = std::max(widest, m_dc->GetTextExtent(line).x);
        m_wrapped += (lines++ == 0 ? wxString() : wxString("\n")) + line;
        line.clear();
    };
    size_t at = 0;
    while (at <= whole.length()) {
        size_t end = whole.find(' ', at);
        if (end == wxString::npos)
            end = whole.length();
        const wxString word = whole.Mid(at, end - at);
        const wxString joined = line.empty() ? word : line + " " + word;
        // The empty-line test keeps an overwide first word from closing a blank line ahead of it.
        if (!line.empty() && m_dc->GetTextExtent(joined).x > room)
            close();
        line = line.empty() ? word : line + " " + word;
        at = end + 1;
    }
    close();
    // The right edge may pass rect.right; three lines of 16 give height 48, which LineCount turns
    // back into (48 - 1) / 16 + 1 = 3.
    return RECT{rect.left, rect.top, rect.left + widest, rect.top + lines * lineHeight};
}
