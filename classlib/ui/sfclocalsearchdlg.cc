/*
 * Puts a window over the find model, either modal through Start or usually modeless through the
 * static Create. Both set up the model before the window is made, because OnInitDialog fills the
 * controls from it. From then on button clicks, edits and idle time are passed to the model, which
 * calls back through the host methods at the end to read the controls, move the dialog and refill
 * the list. Closing goes through EndDialog, so the history is saved while the controls can still
 * be read.
 */
#include "classlib/ui/sfclocalsearchdlg.h"

#include <string>

#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/window.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "classlib/ui/kitresources.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidlgctrl.h"

IMPLEMENT_DYNAMIC(ClSfcLocalSearchDialog, ClSfcDialog)

BEGIN_MESSAGE_MAP(ClSfcLocalSearchDialog, ClSfcDialog)
ON_CONTROL(BN_CLICKED, IDC_FIND, OnFind)
ON_CONTROL(BN_CLICKED, IDC_SELECT, OnSelect)
ON_CONTROL(CBN_EDITCHANGE, IDC_TEXT, OnTextChange)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

ClSfcLocalSearchDialog::ClSfcLocalSearchDialog(DWORD flags, CWnd* parent)
    : ClSfcDialog(IDD, parent), m_pParentWnd(parent), m_model(flags)
{
}

ClSfcLocalSearchDialog::~ClSfcLocalSearchDialog()
{
    m_model.Release();
}

ClSfcLocalSearchDialog* ClSfcLocalSearchDialog::Create(ISfcLocalSearch* target, CWnd* parent, BOOL modeless,
                                                       ISrvIniData* ini, ClSrvIniSection* section, const char* text)
{
    if (target == nullptr)
        return nullptr;
    auto* dialog = new ClSfcLocalSearchDialog(0, parent);
    // Decides who deletes the object. When TRUE, PostNcDestroy does it after the window has gone;
    // when FALSE, that is left to the caller.
    dialog->m_bModeless = modeless;
    dialog->m_model.Setup(target, ini, section, text);
    BOOL created = FALSE;
    {
        // Limits the kit's resource module to the creation of the window, which takes the template
        // IDD from it.
        SFC_MANAGE_RESOURCE kit(SfcKitResourceModule());
        // Qualified because the static Create of this class hides the one that makes the window.
        created = dialog->CDialog::Create(IDD, parent);
    }
    if (!created) {
        delete dialog;
        return nullptr;
    }
    return dialog;
}

int ClSfcLocalSearchDialog::Start(ISfcLocalSearch* target, ISrvIniData* ini, ClSrvIniSection* section,
                                  const char* text)
{
    if (target == nullptr)
        return 0;
    // The object belongs to the caller here, so PostNcDestroy must not delete it.
    m_bModeless = FALSE;
    m_model.Setup(target, ini, section, text);
    SFC_MANAGE_RESOURCE kit(SfcKitResourceModule());
    return static_cast<int>(DoModal());
}

BOOL ClSfcLocalSearchDialog::OnInitDialog()
{
    const BOOL result = ClSfcDialog::OnInitDialog();
    // The list is filled before the text is set, so the initial text is what finally stands in the
    // combo box.
    m_model.LoadHistory(this);
    // Marks the change as the program's own. Without it OnTextChange could take the initial text
    // for typing and make a search pending too early.
    m_bFilling = TRUE;
    UiSetControlText(GetWxWindow(), IDC_TEXT, m_model.GetText());
    m_bFilling = FALSE;
    CheckDlgButton(IDC_LINESTART, m_model.GetFromStart() ? 1 : 0);
    CheckDlgButton(IDC_WHOLEWORDS, m_model.GetWholeWords() ? 1 : 0);
    CheckDlgButton(IDC_MATCHCASE, m_model.GetMatchCase() ? 1 : 0);
    CheckDlgButton(IDC_DOWN, m_model.GetDirection() == 0 ? 1 : 0);
    CheckDlgButton(IDC_UP, m_model.GetDirection() == 1 ? 1 : 0);
    if (wxWindow* select = UiFindControl(GetWxWindow(), IDC_SELECT))
        select->Show(m_model.ShowsSelect() != FALSE);
    // A modal dialog gets WM_KICKIDLE instead. Passing 0 on each idle event is harmless, since the
    // model does nothing unless a search is pending.
    if (!IsModal()) {
        // Modeless: the pending search runs in the application's idle time.
        GetWxWindow()->Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
            m_model.OnIdle(this, 0);
            event.Skip();
        });
    }
    return result;
}

// Waits until the dialog is up, because a hit may move it. Selecting the whole text lets the
// user's first key replace it.
long ClSfcLocalSearchDialog::PostInitialUpdate()
{
    if (!m_model.GetText().IsEmpty()) {
        if (auto* combo = dynamic_cast<wxComboBox*>(UiFindControl(GetWxWindow(), IDC_TEXT)))
            combo->SelectAll();
        m_model.StartInitialSearch();
    }
    return 0;
}

BOOL ClSfcLocalSearchDialog::PreTranslateMessage(MSG* msg)
{
    // Insert marks the found item instead of reaching the combo box; without a target the answer
    // is FALSE and the key is not consumed.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_INSERT)
        return m_model.Insert();
    return ClSfcDialog::PreTranslateMessage(msg);
}

void ClSfcLocalSearchDialog::EndDialog(int result)
{
    // Must come before the base call, because the model reads the text from the controls and
    // updates the list.
    m_model.End(this);
    CDialog::EndDialog(result);
}

void ClSfcLocalSearchDialog::OnCancel()
{
    EndDialog(IDCANCEL);
    // EndDialog does not remove a modeless window. DestroyWindow leads to PostNcDestroy, which
    // deletes this object, so no member may be used after it.
    if (m_bModeless)
        DestroyWindow();
}

void ClSfcLocalSearchDialog::PostNcDestroy()
{
    // The last thing that touches a modeless dialog: nothing runs on it
    // after this.
    if (m_bModeless)
        delete this;
}

void ClSfcLocalSearchDialog::OnFind()
{
    m_model.Find(this);
}

void ClSfcLocalSearchDialog::OnSelect()
{
    // Marks the item while the target is still held; closing a modeless dialog below deletes the
    // object and releases the target.
    m_model.Select();
    EndDialog(IDOK);
    if (m_bModeless)
        DestroyWindow();
}

void ClSfcLocalSearchDialog::OnTextChange()
{
    // Only the user's typing and choosing: the list and text set here are not.
    if (!m_bFilling)
        m_model.OnEditChange();
}

LRESULT ClSfcLocalSearchDialog::OnKickIdle(WPARAM, LPARAM count)
{
    // The count is passed on because the model searches only at 0, the first call of an idle
    // period.
    m_model.OnIdle(this, static_cast<long>(count));
    return FALSE;
}

BOOL ClSfcLocalSearchDialog::ReadControls(CString* text, BOOL* fromStart, BOOL* wholeWords, BOOL* matchCase,
                                          int* direction)
{
    wxWindow* window = GetWxWindow();
    std::string value;
    const int checks[] = {UiGetControlCheck(window, IDC_LINESTART), UiGetControlCheck(window, IDC_WHOLEWORDS),
                          UiGetControlCheck(window, IDC_MATCHCASE), UiGetControlCheck(window, IDC_UP)};
    if (window == nullptr || !UiGetControlText(window, IDC_TEXT, &value))
        return FALSE;
    // A negative state means that a check could not be read. The outputs are written only after
    // this loop, so a FALSE answer leaves the caller's values as they were.
    for (const int check : checks) {
        if (check < 0)
            return FALSE;
    }
    *text = value.c_str();
    *fromStart = checks[0];
    *wholeWords = checks[1];
    *matchCase = checks[2];
    *direction = checks[3] == 1 ? 1 : 0;
    return TRUE;
}

BOOL ClSfcLocalSearchDialog::GetPlacement(RECT* dialog, RECT* parent)
{
    if (m_hWnd == nullptr)
        return FALSE;
    GetWindowRect(dialog);
    if (m_pParentWnd != nullptr && m_pParentWnd->GetSafeHwnd() != nullptr) {
        m_pParentWnd->GetWindowRect(parent);
        return TRUE;
    }
    // Without a parent window the dialog is kept inside the usable area of the first display.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    *parent = RECT{screen.x, screen.y, screen.x + screen.width, screen.y + screen.height};
    return TRUE;
}

void ClSfcLocalSearchDialog::MoveTo(const RECT& rect)
{
    // The zero width and height are ignored because of SWP_NOSIZE; the dialog also keeps its
    // stacking order and does not take the focus.
    SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ClSfcLocalSearchDialog::ShowList(const std::vector<CString>& entries, int selected)
{
    auto* combo = dynamic_cast<wxComboBox*>(UiFindControl(GetWxWindow(), IDC_TEXT));
    if (combo == nullptr)
        return;
    // Saved first because replacing the items can lose what the user typed.
    const wxString text = combo->GetValue();
    m_bFilling = TRUE;
    wxArrayString items;
    for (const CString& entry : entries)
        items.Add(UiText(entry));
    combo->Set(items);
    // A valid index shows that entry as the text. Otherwise, as with the -1 from LoadHistory, the
    // saved text is put back. Both happen while m_bFilling is set, so neither starts a search.
    if (selected >= 0 && selected < static_cast<int>(items.size()))
        combo->SetSelection(selected);
    else
        combo->ChangeValue(text);
    m_bFilling = FALSE;
}
