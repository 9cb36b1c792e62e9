/*
 * Builds a frame around one read-only text control, which a sizer stretches over it, then scrolls
 * to the start and shows it. The caller gets the frame's pointer but need not delete it, since a
 * wxFrame destroys itself on closing.
 */
#include "htmlview/mshtmlsourcewnd.h"

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uiwnd.h"

const char kMsHtmlSourceWindowName[] = "OrvHtmlSource";

wxFrame* MsHtmlShowSource(CWnd* owner, const std::string& address, const std::string& source)
{
    wxWindow* parent = owner ? owner->GetWxWindow() : nullptr;
    // The owner may be a nested child, so its top-level window is looked up for the frame to float
    // on.
    if (parent)
        parent = wxGetTopLevelParent(parent);
    auto* frame = new wxFrame(parent, wxID_ANY, UiText(address.c_str()), wxDefaultPosition, wxSize(640, 480),
                              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT, kMsHtmlSourceWindowName);
    auto* text = new wxTextCtrl(frame, wxID_ANY, UiText(source.c_str()), wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxTE_RICH2);
    text->SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, 1, wxEXPAND);
    frame->SetSizer(sizer);
    // Read from the page's start.
    text->SetInsertionPoint(0);
    text->ShowPosition(0);
    frame->Show();
    return frame;
}
