/*
 * Replaces a rich edit's content with styled runs or one plain text. Both functions clear the
 * control, set a default style built by Look and append, since appended text takes the default
 * style of that moment. Without a text window they do nothing.
 */
#include "platform/ui/uirichruns.h"

#include <wx/font.h>
#include <wx/textctrl.h>

#include "platform/ui/uiapp.h"

namespace {

// Flags only add to the base font: a bold base stays bold for a run that is not.
wxTextAttr Look(const wxFont& base, COLORREF colour, bool bold, bool italic, bool underline)
{
    wxFont font = base.IsOk() ? base : *wxNORMAL_FONT;
    if (bold)
        font.SetWeight(wxFONTWEIGHT_BOLD);
    if (italic)
        font.SetStyle(wxFONTSTYLE_ITALIC);
    if (underline)
        font.SetUnderlined(true);
    wxTextAttr attr(UiColour(colour));
    attr.SetFont(font);
    return attr;
}

}  // namespace

void UiShowRichRuns(CRichEditCtrl& edit, const std::vector<UiRtfRun>& runs, const wxFont& font, COLORREF text)
{
    wxTextCtrl* control = edit.GetTextWindow();
    if (control == nullptr)
        return;
    control->Clear();
    for (const UiRtfRun& run : runs) {
        const COLORREF colour = run.m_colour == kUiRtfNoColour ? text : static_cast<COLORREF>(run.m_colour);
        control->SetDefaultStyle(Look(font, colour, run.m_bold, run.m_italic, run.m_underline));
        control->AppendText(UiText(run.m_text.c_str()));
    }
    // Back to the base look, so text appended later does not inherit the last run's style.
    control->SetDefaultStyle(Look(font, text, false, false, false));
    // Appending can leave the view at the end; this returns it to the top.
    control->ShowPosition(0);
}

void UiShowPlainText(CRichEditCtrl& edit, const char* text, const wxFont& font, COLORREF colour)
{
    wxTextCtrl* control = edit.GetTextWindow();
    if (control == nullptr)
        return;
    control->Clear();
    control->SetDefaultStyle(Look(font, colour, false, false, false));
    control->AppendText(UiText(text != nullptr ? text : ""));
    control->ShowPosition(0);
}
