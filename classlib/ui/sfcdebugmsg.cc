/*
 * Shows a text in a modal box that is built, run and discarded within a single call.
 * SfcDebugMessage settles the caption and owner, then hands copies of the strings to a local
 * dialog object. When the dialog initialises, it fills the edit control from those copies and sets
 * the caption.
 */
#include "classlib/ui/sfcdebugmsg.h"

#include <string>

#include <wx/app.h>
#include <wx/textctrl.h>

#include "classlib/services/sfcwin.h"
#include "classlib/ui/kitresources.h"
#include "classlib/ui/sfcdialog.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidlgctrl.h"
#include "platform/ui/uiwindows.h"
#include "platform/win/codepage.h"

namespace {

constexpr UINT kDialogId = 29198;
constexpr int kTextId = 8458;

class ClSfcDebugDialog : public ClSfcDialog {
public:
    ClSfcDebugDialog(CWnd* owner, const char* text, const char* title)
        : ClSfcDialog(kDialogId, owner), m_text(text != nullptr ? text : ""), m_title(title != nullptr ? title : "")
    {
    }

    BOOL OnInitDialog() override
    {
        const BOOL result = ClSfcDialog::OnInitDialog();
        // Line breaks as the edit shows them.
        std::string text;
        // Drops a CR only when an LF follows it, so "a\r\nb" becomes "a\nb" while a lone CR stays.
        // The test of i + 1 keeps a CR at the very end from reading past the text.
        for (size_t i = 0; i < m_text.size(); ++i) {
            if (!(m_text[i] == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n'))
                text += m_text[i];
        }
        if (auto* edit = dynamic_cast<wxTextCtrl*>(UiFindControl(GetWxWindow(), kTextId))) {
            // Long lines scroll instead of wrapping: each scroll bar comes
            // only when the text exceeds the page that way.
            edit->SetWindowStyleFlag(edit->GetWindowStyleFlag() | wxTE_DONTWRAP | wxHSCROLL);
            edit->ChangeValue(UiText(text.c_str()));
        }
        // With an empty title the caption from the dialog resource stays.
        if (!m_title.empty())
            SetWindowText(m_title.c_str());
        return result;
    }

private:
    std::string m_text;
    std::string m_title;
};

}  // namespace

void SfcDebugMessage(HWND owner, const char* text, const char* title)
{
    // Declared at function level because title may point into this string until the dialog has
    // copied it.
    std::string appName;
    if (title == nullptr || *title == '\0') {
        if (wxTheApp != nullptr)
            appName = Utf8ToAnsi(wxTheApp->GetAppDisplayName().utf8_string());
        title = appName.c_str();
    }
    // A null owner falls back to the main window, so the box is still modal to the application.
    CWnd* ownerWnd = CWnd::FromHandle(owner != nullptr ? owner : UiMainWindow());
    ClSfcDebugDialog dialog(ownerWnd, text, title);
    SFC_MANAGE_RESOURCE kit(SfcKitResourceModule());
    dialog.DoModal();
}
