/*
 * Runs a file dialog from panel loading to the accepted path. DoModal loads the check boxes into
 * m_panel, calls OnInitDialog, lets the runner or the toolkit's dialog fill m_strPath, completes
 * the extension and then asks OnFileNameOK. ClPanelHook copies m_panel into the toolkit's check
 * boxes and reads the ticks back, so both hooks of a derived class work on m_panel alone. The
 * filter text is parsed twice: by ToolkitWildcard for display and by PatternOf for the extension.
 */
#include "platform/ui/uifiledlg.h"

#include <algorithm>
#include <string>

#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>

#include "platform/win/msgboxids.h"
#include "platform/framework/resmodule.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidlgres.h"
#include "platform/ui/uiresource.h"
#include "platform/ui/uiwindows.h"
#include "platform/ui/uiwnd.h"

IMPLEMENT_DYNAMIC(CFileDialog, CCmdTarget)

namespace {

UI_FILEDIALOG_RUNNER g_fileDialogRunner;
// Points at a local of RunToolkitDialog, so it is set only around ShowModal and cleared as soon as
// that returns.
wxDialog* g_showing = nullptr;

// Carries the panel's check boxes into the toolkit's dialog and back.
class ClPanelHook : public wxFileDialogCustomizeHook {
public:
    explicit ClPanelHook(std::vector<CFileDialog::PanelItem>* panel) : m_pPanel(panel) {}

    void AddCustomControls(wxFileDialogCustomize& customizer) override
    {
        for (const auto& item : *m_pPanel) {
            wxFileDialogCheckBox* box = customizer.AddCheckBox(UiText(item.m_text));
            box->SetValue(item.m_bChecked);
            box->Enable(item.m_bEnabled);
            box->Show(item.m_bShown);
            // Boxes are stored in panel order, because the way back pairs box i with item i; the
            // panel must not gain, lose or reorder items while the dialog is up.
            m_boxes.push_back(box);
        }
    }
    void TransferDataFromCustomControls() override
    {
        for (size_t i = 0; i < m_boxes.size(); ++i)
            (*m_pPanel)[i].m_bChecked = m_boxes[i]->GetValue();
    }

private:
    std::vector<CFileDialog::PanelItem>* m_pPanel;
    std::vector<wxFileDialogCheckBox*> m_boxes;  // the toolkit's
};

}  // namespace

wxDialog* UiTestShowingFileDialog()
{
    return g_showing;
}

void UiSetFileDialogRunner(UI_FILEDIALOG_RUNNER runner)
{
    g_fileDialogRunner = std::move(runner);
}

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : m_dwFlags(flags),
      m_bOpen(openFileDialog),
      m_strDefaultExt(defaultExt ? defaultExt : ""),
      m_strFileName(fileName ? fileName : ""),
      m_strFilter(filter ? filter : ""),
      m_pParent(parent)
{
}

CFileDialog::~CFileDialog() = default;

CString CFileDialog::GetFileName() const
{
    // ReverseFind gives -1 when there is no separator, so a bare name is taken from 0.
    // "C:\docs\a.htm" has its last separator at 7 and gives "a.htm".
    const int cut = std::max(m_strPath.ReverseFind('\\'), m_strPath.ReverseFind('/'));
    return m_strPath.Mid(cut + 1);
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // A dot at 0 starts the name rather than an extension, so ".profile" stays whole; "a.tar.gz"
    // gives "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

// Walks the filter one name and pattern at a time: "Web|*.htm|All|*.*||" becomes
// "Web|*.htm|All|*", without the closing bars. A null filter gives an empty text.
CString CFileDialog::ToolkitWildcard(LPCSTR filter)
{
    // "Name|pattern|Name|pattern||": pairs up to the empty entry.
    CString wildcard;
    CString text = filter ? filter : "";
    int start = 0;
    for (;;) {
        const int bar = text.Find('|', start);
        const CString name = bar < 0 ? text.Mid(start) : text.Mid(start, bar - start);
        // The empty name before the final bar ends the list; a last name with no bar after it has
        // no pattern and is dropped.
        if (name.IsEmpty() || bar < 0)
            break;
        const int next = text.Find('|', bar + 1);
        CString pattern = next < 0 ? text.Mid(bar + 1) : text.Mid(bar + 1, next - bar - 1);
        // Taken literally, "*.*" would demand a dot in the name; "*" also matches names without
        // one.
        pattern.Replace("*.*", "*");
        if (!wildcard.IsEmpty())
            wildcard += '|';
        wildcard += name + "|" + pattern;
        if (next < 0)
            break;
        start = next + 1;
    }
    return wildcard;
}

void CFileDialog::CheckDlgButton(int id, UINT check)
{
    if (PanelItem* item = FindPanelItem(id))
        item->m_bChecked = check != 0;
}

UINT CFileDialog::IsDlgButtonChecked(int id) const
{
    // An id that is not in the panel reads as 0, the same as an unticked box.
    for (const auto& item : m_panel)
        if (item.m_id == id)
            return item.m_bChecked ? 1 : 0;
    return 0;
}

void CFileDialog::EnableDlgItem(int id, bool enable)
{
    if (PanelItem* item = FindPanelItem(id))
        item->m_bEnabled = enable;
}

void CFileDialog::ShowDlgItem(int id, bool show)
{
    if (PanelItem* item = FindPanelItem(id))
        item->m_bShown = show;
}

CFileDialog::PanelItem* CFileDialog::FindPanelItem(int id)
{
    for (auto& item : m_panel)
        if (item.m_id == id)
            return &item;
    return nullptr;
}

bool CFileDialog::LoadPanel()
{
    // The panel is rebuilt on each DoModal with all boxes unticked, so states set before DoModal
    // are lost; OnInitDialog is the place to set them.
    m_panel.clear();
    if (m_nTemplateId == 0)
        return true;
    ClUiResourceModule module;
    UiDlgTemplate panel;
    if (!module.Attach(AfxGetResourceHandle()) || !UiLoadDialog(module, std::to_string(m_nTemplateId), &panel))
        return false;
    for (const auto& control : panel.m_controls) {
        if (control.m_kind != UiDlgKind::Check)
            continue;
        PanelItem item;
        item.m_id = control.m_id;
        item.m_text = control.m_text.c_str();
        item.m_bEnabled = !(control.m_style & kDlgDisabled);
        item.m_bShown = !(control.m_style & kDlgHidden);
        m_panel.push_back(item);
    }
    return true;
}

namespace {

// ".ext" of a pattern "*.ext" (the first of "a;b") or an extension "ext";
// empty for wildcards.
std::string ExtensionOf(std::string pattern)
{
    // "*.htm;*.html" is cut to "*.htm" and ends as ".htm"; "*.*" is stripped to nothing and
    // "*.ht?" still holds a wildcard, so both give an empty text.
    if (const size_t semicolon = pattern.find(';'); semicolon != std::string::npos)
        pattern.resize(semicolon);
    while (!pattern.empty() && (pattern[0] == '*' || pattern[0] == '.'))
        pattern.erase(0, 1);
    if (pattern.empty() || pattern.find_first_of("*?") != std::string::npos)
        return std::string();
    return "." + pattern;
}

// The pattern of the filter's type index (from 1; 0 the first).
std::string PatternOf(LPCSTR filter, DWORD filterIndex)
{
    const std::string text = filter != nullptr ? filter : "";
    // Names sit at the even parts and patterns at the odd ones, counted from 0: index 0 or 1 wants
    // part 1, index 2 wants part 3.
    const DWORD wanted = 2 * (std::max<DWORD>(filterIndex, 1) - 1) + 1;
    size_t start = 0;
    for (DWORD part = 0; start <= text.size(); ++part) {
        // Without a further bar the part runs to the end of the text; start then passes
        // text.size() and the loop stops, so an index beyond the list gives an empty pattern.
        const size_t bar = std::min(text.find('|', start), text.size());
        if (part == wanted)
            return text.substr(start, bar - start);
        start = bar + 1;
    }
    return std::string();
}

}  // namespace

CString CFileDialog::WithExtension(LPCSTR path, LPCSTR filter, DWORD filterIndex, LPCSTR defaultExt)
{
    const std::string chosen = path != nullptr ? path : "";
    const size_t slash = chosen.find_last_of("\\/");
    const size_t dot = chosen.find_last_of('.');
    // Only a dot after the last separator counts: "C:\v1.2\page" still gets an extension, while
    // "page." is left alone.
    if (chosen.empty() || (dot != std::string::npos && (slash == std::string::npos || dot > slash)))
        return chosen.c_str();
    std::string extension = ExtensionOf(PatternOf(filter, filterIndex));
    if (extension.empty())
        extension = ExtensionOf(defaultExt != nullptr ? defaultExt : "");
    return (chosen + extension).c_str();
}

void CFileDialog::AddDefaultExtension()
{
    m_strPath = WithExtension(m_strPath, m_strFilter, m_nFilterIndex, m_strDefaultExt);
}

INT_PTR CFileDialog::DoModal()
{
    // Clears the path of an earlier run, so that an IDOK without a new path is answered as
    // IDCANCEL below.
    m_strPath.Empty();
    if (!LoadPanel())
        return -1;
    if (!OnInitDialog())
        return IDCANCEL;
    const INT_PTR result = g_fileDialogRunner ? g_fileDialogRunner(*this) : RunToolkitDialog();
    if (result != IDOK || m_strPath.IsEmpty())
        return IDCANCEL;
    // Comes before OnFileNameOK, so an override that looks at GetPathName sees the completed name.
    AddDefaultExtension();
    return OnFileNameOK() ? IDCANCEL : IDOK;
}

INT_PTR CFileDialog::RunToolkitDialog()
{
    wxWindow* owner = UiFindWindow(m_pParent ? m_pParent->GetSafeHwnd() : UiMainWindow());
    long style = m_bOpen ? wxFD_OPEN : wxFD_SAVE;
    if (!m_bOpen && (m_dwFlags & OFN_OVERWRITEPROMPT))
        style |= wxFD_OVERWRITE_PROMPT;
    wxFileDialog dialog(owner ? wxGetTopLevelParent(owner) : nullptr, UiText(m_strTitle), UiText(m_strInitialDir),
                        UiText(m_strFileName), UiText(ToolkitWildcard(m_strFilter)), style);
    // The toolkit counts the types from 0.
    if (!m_strFilter.IsEmpty())
        dialog.SetFilterIndex(static_cast<int>(std::max<DWORD>(m_nFilterIndex, 1) - 1));
    ClPanelHook hook(&m_panel);
    // The hook is set only when there are boxes to add. It works directly on m_panel, so the ticks
    // are already back there when ShowModal returns.
    if (!m_panel.empty())
        dialog.SetCustomizeHook(hook);
    g_showing = &dialog;
    const int answer = dialog.ShowModal();
    g_showing = nullptr;
    // Cancelling leaves m_nFilterIndex as it was and m_strPath empty.
    if (answer != wxID_OK)
        return IDCANCEL;
    m_strPath = UiAnsiText(dialog.GetPath()).c_str();
    // Back to counting from 1, as PatternOf expects: the toolkit's 1 becomes 2, the second type.
    m_nFilterIndex = static_cast<DWORD>(dialog.GetFilterIndex()) + 1;
    return IDOK;
}
