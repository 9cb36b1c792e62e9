/*
 * Puts the platform's combo box calls on top of a toolkit combo box. Each call fetches the toolkit
 * window through GetComboWindow and reports an error, zero or nothing done when there is none, so
 * the methods can be called before creation. Texts are converted on the way in and out. Focus
 * changes run the default handling and then go to the parent through NotifyParent.
 */
#include "platform/ui/uicombobox.h"

#include <string_view>

#include <wx/combobox.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uiwndmap.h"
#include "platform/win/codepage.h"

namespace {

class ClUiComboWindow : public wxComboBox, public ClUiControlId {
};

bool BeginsWithNoCase(const std::string& entry, const char* prefix)
{
    // An entry shorter than the prefix is ruled out first; otherwise just its first bytes are
    // compared.
    const std::string_view wanted(prefix);
    return entry.size() >= wanted.size() && Cp1251EqualNoCase(std::string_view(entry).substr(0, wanted.size()), wanted);
}

}  // namespace

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BEGIN_MESSAGE_MAP(CComboBox, CWnd)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CComboBox::CComboBox() = default;

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id);
}

wxWindow* CComboBox::NewChildWindow(wxWindow* parent, int toolkitId, const wxPoint& at, const wxSize& size,
                                    long toolkitStyle)
{
    // Built in two steps so that Hide comes before Create and the window does not flash up at
    // creation.
    auto* combo = new ClUiComboWindow();
    combo->Hide();
    // Of the style passed in, only the border bits are kept. wxTE_PROCESS_ENTER makes the toolkit
    // report the Enter key as an event.
    combo->Create(parent, toolkitId, wxEmptyString, at, size, 0, nullptr,
                  (toolkitStyle & wxBORDER_MASK) | wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    return combo;
}

wxComboBox* CComboBox::GetComboWindow() const
{
    // Null when there is no window yet or it is not a combo box; callers must check.
    return dynamic_cast<wxComboBox*>(GetWxWindow());
}

int CComboBox::GetCount() const
{
    wxComboBox* combo = GetComboWindow();
    return combo != nullptr ? static_cast<int>(combo->GetCount()) : 0;
}

int CComboBox::GetCurSel() const
{
    wxComboBox* combo = GetComboWindow();
    // The toolkit's wxNOT_FOUND is -1 as well, so no selection comes out as CB_ERR without a
    // translation.
    return combo != nullptr ? combo->GetSelection() : CB_ERR;
}

int CComboBox::SetCurSel(int index)
{
    wxComboBox* combo = GetComboWindow();
    // An index past the end leaves the selection as it was.
    if (combo == nullptr || index >= static_cast<int>(combo->GetCount()))
        return CB_ERR;
    combo->SetSelection(index < 0 ? wxNOT_FOUND : index);
    // Clearing the selection also returns CB_ERR, so that result alone does not mean failure.
    return index < 0 ? CB_ERR : index;
}

int CComboBox::GetLBText(int index, CString& text) const
{
    wxComboBox* combo = GetComboWindow();
    if (combo == nullptr || index < 0 || index >= static_cast<int>(combo->GetCount()))
        return CB_ERR;
    text = UiAnsiText(combo->GetString(static_cast<unsigned>(index))).c_str();
    return text.GetLength();
}

int CComboBox::AddString(LPCSTR text)
{
    return InsertString(-1, text);
}

int CComboBox::InsertString(int index, LPCSTR text)
{
    wxComboBox* combo = GetComboWindow();
    // An index equal to the count is allowed and appends.
    if (combo == nullptr || index > static_cast<int>(combo->GetCount()))
        return CB_ERR;
    if (index < 0)
        index = static_cast<int>(combo->GetCount());
    return combo->Insert(UiText(text), static_cast<unsigned>(index));
}

int CComboBox::DeleteString(UINT index)
{
    wxComboBox* combo = GetComboWindow();
    // A negative index passed by a caller becomes a huge unsigned number and is refused here.
    if (combo == nullptr || index >= combo->GetCount())
        return CB_ERR;
    combo->Delete(index);
    return static_cast<int>(combo->GetCount());
}

void CComboBox::ResetContent()
{
    if (wxComboBox* combo = GetComboWindow())
        combo->Clear();
}

int CComboBox::FindString(int startAfter, LPCSTR prefix) const
{
    const int count = GetCount();
    if (prefix == nullptr || count == 0)
        return CB_ERR;
    // The search starts behind startAfter and tests that entry last: with 4 entries and startAfter
    // 1 the order is 2, 3, 0, 1. From the last entry, 3, first is 4 and the remainder below brings
    // it to 0.
    const int first = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
    for (int n = 0; n < count; ++n) {
        const int index = (first + n) % count;
        CString entry;
        GetLBText(index, entry);
        if (BeginsWithNoCase(entry.GetString(), prefix))
            return index;
    }
    return CB_ERR;
}

BOOL CComboBox::SetEditSel(int start, int end)
{
    wxComboBox* combo = GetComboWindow();
    if (combo == nullptr)
        return FALSE;
    // With two arguments this marks text in the edit field; the one-argument form in SetCurSel
    // picks a list entry. A negative end means up to the end of the text.
    combo->SetSelection(start, end < 0 ? combo->GetLastPosition() : end);
    return TRUE;
}

void CComboBox::NotifyParent(UINT code)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), static_cast<int>(code)),
                            reinterpret_cast<LPARAM>(m_hWnd));
}

void CComboBox::OnSetFocus(CWnd*)
{
    // The default handling runs first, so the parent hears of the focus after the control has
    // dealt with it.
    Default();
    NotifyParent(CBN_SETFOCUS);
}

void CComboBox::OnKillFocus(CWnd*)
{
    Default();
    NotifyParent(CBN_KILLFOCUS);
}
