/*
 * Shows a font chooser that starts from and writes back to m_lf. DoModal leaves everything to the
 * runner when one is set; otherwise it converts m_lf to a toolkit font, shows the dialog and
 * converts the choice back.
 */
#include "platform/ui/uifontdlg.h"

#include <wx/fontdlg.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include "platform/win/msgboxids.h"
#include "platform/ui/uilogfont.h"
#include "platform/ui/uiwnd.h"

namespace {

UI_FONT_DIALOG_RUNNER g_fontDialogRunner;

}  // namespace

void UiSetFontDialogRunner(UI_FONT_DIALOG_RUNNER runner)
{
    g_fontDialogRunner = std::move(runner);
}

CFontDialog::CFontDialog(const LOGFONT* initial, DWORD flags, CWnd* parent) : m_dwFlags(flags), m_pParent(parent)
{
    if (initial != nullptr) {
        // A copy is kept, so the caller's LOGFONT does not change; the result is read from m_lf.
        m_lf = *initial;
        m_dwFlags |= CF_INITTOLOGFONTSTRUCT;
    }
}

INT_PTR CFontDialog::DoModal()
{
    if (g_fontDialogRunner)
        return g_fontDialogRunner(*this);
    wxFontData data;
    if (m_dwFlags & CF_INITTOLOGFONTSTRUCT)
        data.SetInitialFont(UiFontFromLogFont(m_lf, wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)));
    data.EnableEffects((m_dwFlags & CF_EFFECTS) != 0);
    wxWindow* parent = m_pParent != nullptr ? wxGetTopLevelParent(m_pParent->GetWxWindow()) : nullptr;
    wxFontDialog dialog(parent, data);
    if (dialog.ShowModal() != wxID_OK)
        return IDCANCEL;
    // The old m_lf goes in as the base for the fields the chooser does not set. A cancel returns
    // earlier and leaves m_lf alone.
    m_lf = UiLogFontFromFont(dialog.GetFontData().GetChosenFont(), m_lf);
    return IDOK;
}
