/*
 * Keeps one tool's id and text and puts them on the owner window's toolkit tooltip. The setters
 * store their value and call Apply, which shows the text only while the control is active and a
 * tool is set. Create must come first: Apply looks the owner up by its handle and does nothing
 * without one.
 */
#include "platform/ui/uitooltip.h"

#include <cstdlib>

#include <wx/textwrapper.h>
#include <wx/window.h>

#include "platform/ui/uiapp.h"

namespace {

// The text broken at blanks into lines that fit a width.
class ClUiTipWrapper : public wxTextWrapper {
public:
    wxString Wrap(wxWindow* window, const wxString& text, int width)
    {
        wxTextWrapper::Wrap(window, text, width);
        return m_text;
    }

protected:
    void OnOutputLine(const wxString& line) override { m_text += line; }
    void OnNewLine() override { m_text += '\n'; }

private:
    wxString m_text;
};

}  // namespace

int CToolTipCtrl::SetMaxTipWidth(int width)
{
    const int previous = m_nMaxWidth;
    m_nMaxWidth = width;
    Apply();
    return previous;
}

BOOL CToolTipCtrl::Create(CWnd* parent)
{
    if (parent == nullptr || parent->GetWxWindow() == nullptr)
        return FALSE;
    m_hOwner = parent->m_hWnd;
    return TRUE;
}

void CToolTipCtrl::Activate(BOOL active)
{
    m_bActive = active;
    Apply();
}

void CToolTipCtrl::SetCurrentTool(TOOLINFO* tool)
{
    UINT_PTR id = 0;
    CString text;
    if (tool != nullptr) {
        id = tool->uId;
        if (tool->lpszText != nullptr)
            text = tool->lpszText;
        // Freed before the comparison below, so the caller's copy is released even when the tool
        // has not changed.
        std::free(tool->lpszText);
        tool->lpszText = nullptr;
    }
    if (id == m_nId && text == m_strText)
        return;
    m_nId = id;
    m_strText = text;
    Apply();
}

void CToolTipCtrl::Apply()
{
    wxWindow* owner = UiFindWindow(m_hOwner);
    if (owner == nullptr)
        return;
    if (m_bActive && m_nId != 0)
        owner->SetToolTip(m_nMaxWidth > 0 ? ClUiTipWrapper().Wrap(owner, UiText(m_strText), m_nMaxWidth)
                                          : UiText(m_strText));
    else
        owner->UnsetToolTip();
}
