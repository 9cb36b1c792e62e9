/*
 * Adds case conversion on Alt+Up and Alt+Down to an edit control by catching the keys before they
 * are dispatched.
 */
#include "classlib/ui/sfcedit.h"

#include <string>

#include "classlib/ui/sfccaseconv.h"

IMPLEMENT_DYNAMIC(ClSfcEdit, CEdit)

void ClSfcEdit::ConvertString(char* text, BOOL up)
{
    SfcConvertCase(text, up);
}

BOOL ClSfcEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->hwnd != m_hWnd || msg->message != WM_SYSKEYDOWN || (msg->wParam != VK_UP && msg->wParam != VK_DOWN))
        return CEdit::PreTranslateMessage(msg);
    const BOOL up = msg->wParam == VK_UP;
    int start = 0;
    int end = 0;
    GetSel(start, end);
    const std::string whole = GetWindowText().GetString();
    // Keeps the end of the selection within the bytes fetched, since it is used to index them.
    if (static_cast<size_t>(end) > whole.size())
        end = static_cast<int>(whole.size());
    if (start < end) {
        std::string part = whole.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
        // Converts in the string's own buffer, so the length stays the same and start and end
        // still fit for SetSel below.
        ConvertString(part.data(), up);
        ReplaceSel(part.c_str(), TRUE);
    } else {
        std::string text = whole;
        ConvertString(text.data(), up);
        SetWindowText(text.c_str());
    }
    SetSel(start, end);
    ScrollCaret();
    SetModify(TRUE);
    return TRUE;
}
