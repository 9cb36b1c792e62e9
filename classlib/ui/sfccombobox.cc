/*
 * Feeds one process-wide search history into the lists of many combo boxes and collects new texts
 * back from them. Construction and destruction count the boxes that share the history, and
 * attaching supplies the ini data it is loaded from and saved to. After that the focus drives it:
 * gaining it copies the history into the list, losing it adds the typed text.
 */
#include "classlib/ui/sfccombobox.h"

#include <cstring>
#include <string>

#include <wx/window.h>

#include "base/texthelp.h"
#include "classlib/services/srvinidata.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidlgctrl.h"

CSearchParam* ClSfcComboBox::s_lpStrings = nullptr;
int ClSfcComboBox::s_UsNumSP = 0;
BOOL ClSfcComboBox::s_bLoad = FALSE;

IMPLEMENT_DYNAMIC(ClSfcComboBox, CComboBox)

BEGIN_MESSAGE_MAP(ClSfcComboBox, CComboBox)
ON_CONTROL_REFLECT(CBN_SETFOCUS, OnSetFocusReflect)
ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnKillFocusReflect)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChangeReflect)
END_MESSAGE_MAP()

ClSfcComboBox::ClSfcComboBox()
{
    // The flag is raised with each new history, since one made after the last box went is empty
    // again.
    if (s_lpStrings == nullptr) {
        s_lpStrings = new CSearchParam("SearchParam10");
        s_bLoad = TRUE;
    }
    ++s_UsNumSP;
}

ClSfcComboBox::~ClSfcComboBox()
{
    // Must precede both the delete and the Release below, as saving uses the history and the held
    // ini data.
    SaveStrings();
    if (--s_UsNumSP == 0) {
        delete s_lpStrings;
        s_lpStrings = nullptr;
    }
    if (m_pIni != nullptr)
        m_pIni->Release();
}

BOOL ClSfcComboBox::AttachCtrl(UINT id, CWnd* parent, ISrvIniData* ini, DWORD style, DWORD)
{
    if (ini != nullptr) {
        // Taken before the old reference is released, so passing the object already held cannot
        // drop its last reference.
        ini->AddRef();
        if (m_pIni != nullptr)
            m_pIni->Release();
        m_pIni = ini;
    }
    // A box attached without ini data leaves the flag up, and the load falls to a later one.
    if (s_bLoad && m_pIni != nullptr) {
        s_lpStrings->Load(m_pIni);
        s_bLoad = FALSE;
    }
    wxWindow* placeholder = parent != nullptr ? UiFindControl(parent->GetWxWindow(), static_cast<int>(id)) : nullptr;
    if (placeholder == nullptr)
        return FALSE;
    const wxRect at = placeholder->GetRect();
    // The platform's height of a combo box includes its drop-down list
    // (kDropHeightFactor times the placeholder's); the toolkit's control
    // keeps its own height and sizes its list itself.
    const BOOL created =
        Create(style & ~WS_VISIBLE, RECT{at.x, at.y, at.x + at.width, at.y + at.height}, parent, id);
    // The control was created without WS_VISIBLE and is shown only once its font and tab position
    // are set. Both come from the placeholder, which therefore has to outlive this block.
    if (created) {
        wxWindow* combo = GetWxWindow();
        combo->SetFont(placeholder->GetFont());
        combo->MoveAfterInTabOrder(placeholder);
        combo->Show();
    }
    placeholder->Destroy();
    return created;
}

BOOL ClSfcComboBox::SaveStrings()
{
    if (s_lpStrings == nullptr || !s_lpStrings->IsChanged())
        return FALSE;
    return s_lpStrings->Save(m_pIni);
}

void ClSfcComboBox::ResetStrings()
{
    ResetContent();
}

int ClSfcComboBox::InsertNewString(int index, char* text)
{
    if (text == nullptr)
        return -1;
    for (int i = 0; i < GetCount(); ++i) {
        CString entry;
        GetLBText(i, entry);
        if (std::strcmp(entry, text) == 0)
            return i;
    }
    return InsertString(index, text);
}

void ClSfcComboBox::OnSetFocusReflect()
{
    // Entries already listed are found and left in place, so getting the focus repeatedly adds no
    // duplicates.
    for (int i = 0; s_lpStrings != nullptr && i < s_lpStrings->GetNumber(); ++i)
        InsertNewString(i, s_lpStrings->GetItem(i));
}

void ClSfcComboBox::OnKillFocusReflect()
{
    std::string text = GetWindowText().GetString();
    if (text.size() > kMaxText)
        text.resize(kMaxText);
    // DelSpace works on the raw buffer and cannot change the string's own size, so the text is
    // read through c_str() from here on, up to its terminator.
    DelSpace(text.data());
    if (text.c_str()[0] != '\0' && s_lpStrings != nullptr)
        s_lpStrings->AddString(text.c_str());
}

void ClSfcComboBox::OnSelChangeReflect()
{
    // Posted rather than sent: CBN_SELCHANGE arrives before the edit field shows the new choice,
    // so the parent should read the text only after this notification is over.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CBN_EDITCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}
