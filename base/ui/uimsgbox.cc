/*
 * Builds a modal message box from a layout given in dialog units and returns the chosen answer.
 * Buttons, Escape, the close box and the timeout all end in Finish, whose answer comes back
 * through ShowModal and Run. UiSrvMessageBox and UiSfcMessageBox make their own layout and differ
 * in what replaces a null owner.
 */
#include "base/ui/uimsgbox.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uiwindows.h"
#include "platform/win/codepage.h"

namespace {

constexpr int kIconPixels = 32;

// Dialog units follow the font: with characters averaging 8 by 16 pixels, 10 by 10 units become 20
// by 20 pixels.
wxRect DialogRect(wxWindow* dialog, const SrvBoxPlace& place)
{
    return wxRect(dialog->ConvertDialogToPixels(wxPoint(place.m_x, place.m_y)),
                  dialog->ConvertDialogToPixels(wxSize(place.m_width, place.m_height)));
}

// Any other value gets the information picture; zero does not come here, as the constructor then
// draws no icon.
wxArtID IconArt(UINT icon)
{
    switch (icon) {
    case 0x10:
        return wxART_ERROR;
    case 0x20:
        return wxART_QUESTION;
    case 0x30:
        return wxART_WARNING;
    default:
        return wxART_INFORMATION;
    }
}

// The owner as a window of this process; null otherwise.
wxWindow* Parent(HWND owner)
{
    wxWindow* window = UiFindWindow(owner);
    return window != nullptr ? wxGetTopLevelParent(window) : nullptr;
}

}  // namespace

ClUiMessageDialog::ClUiMessageDialog(wxWindow* parent, const SrvBoxLayout& box)
    : wxDialog(parent, wxID_ANY, UiText(box.m_caption), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_box(box),
      m_timer(this)
{
    SetClientSize(ConvertDialogToPixels(wxSize(kBoxWidth, kBoxHeight)));
    const wxRect textRect = DialogRect(this, kBoxTextPlace);
    auto* text = new wxStaticText(this, wxID_ANY, UiText(m_box.m_text), textRect.GetPosition(), textRect.GetSize(),
                                  wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    text->Wrap(textRect.GetWidth());
    if (m_box.m_icon != 0) {
        const wxBitmap icon = wxArtProvider::GetBitmap(IconArt(m_box.m_icon), wxART_MESSAGE_BOX,
                                                       wxSize(kIconPixels, kIconPixels));
        new wxStaticBitmap(this, wxID_ANY, icon, DialogRect(this, kBoxIconPlace).GetPosition());
    }
    for (int i = 0; i < 3; ++i) {
        const SrvBoxButton& spec = m_box.m_buttons[i];
        const wxRect place = DialogRect(this, spec.m_place);
        auto* button = new wxButton(this, wxID_ANY, UiText(spec.m_text), place.GetPosition(), place.GetSize());
        m_buttons[i] = button;
        // All three buttons exist and unused ones are only hidden, so m_buttons keeps the same
        // indexes as the layout, which Button relies on.
        button->Show(spec.m_shown);
        const int answer = spec.m_result;
        button->Bind(wxEVT_BUTTON, [this, answer](wxCommandEvent&) { Finish(answer); });
        if (spec.m_id == kBoxButtonFirst) {
            button->SetDefault();
            button->SetFocus();
        }
    }
    // The hook sees a key before the focused control does. Without Skip for the other keys, Tab
    // and Enter would not reach the buttons.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            Finish(m_box.ResultOf(kBoxButtonLast));
        else
            event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Finish(m_box.ResultOf(kBoxButtonLast)); });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Finish(m_box.m_timeoutResult); });
    Centre(wxBOTH);
}

wxButton* ClUiMessageDialog::Button(int templateId) const
{
    for (int i = 0; i < 3; ++i) {
        if (m_box.m_buttons[i].m_id == templateId)
            return m_buttons[i];
    }
    return nullptr;
}

int ClUiMessageDialog::Run()
{
    // Seconds become milliseconds, so 5 waits 5000; zero or less starts no timer and the box waits
    // for the user.
    if (m_box.m_timeoutSeconds > 0)
        m_timer.StartOnce(m_box.m_timeoutSeconds * 1000);
    return ShowModal();
}

void ClUiMessageDialog::Finish(int answer)
{
    // Stopping the timer keeps a later timeout from answering again, and IsModal guards EndModal,
    // which is allowed only during a modal run.
    m_timer.Stop();
    if (IsModal())
        EndModal(answer);
}

int UiShowBox(HWND owner, const SrvBoxLayout* box)
{
    ClUiMessageDialog dialog(Parent(owner), *box);
    return dialog.Run();
}

int UiSrvMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    // A null owner is the window that has the focus.
    wxWindow* parent = owner != nullptr ? Parent(owner) : wxWindow::FindFocus();
    const SrvBoxLayout box = SrvMakeBoxLayout(text, caption, type, 0, 0);
    ClUiMessageDialog dialog(parent != nullptr ? wxGetTopLevelParent(parent) : nullptr, box);
    return dialog.Run();
}

int UiSfcMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    // Declared outside the if because caption points into its buffer until the layout is made.
    // Without an application object a null caption becomes an empty string.
    std::string appName;
    if (caption == nullptr) {
        if (wxTheApp != nullptr)
            appName = Utf8ToAnsi(wxTheApp->GetAppDisplayName().utf8_string());
        caption = appName.c_str();
    }
    // A null owner is the application's main window.
    wxWindow* parent = Parent(owner != nullptr ? owner : UiMainWindow());
    const SrvBoxLayout box = SrvMakeBoxLayout(text, caption, type, 0, 0);
    ClUiMessageDialog dialog(parent, box);
    return dialog.Run();
}
