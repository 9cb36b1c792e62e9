/*
 * Appends log text to a rich edit control and serves its context menu. Format and VFormat end in
 * Type, which wraps the control in a short-lived adapter and hands it to SfcType, where the
 * appending rules are. For the menu, OnContextMenu shows what MenuItems builds from the control's
 * present state and passes the chosen command to RunCommand.
 */
#include "classlib/ui/sfcrichedit.h"

#include <wx/textctrl.h>
#include <wx/utils.h>

#include "platform/framework/afxids.h"
#include "platform/ui/uipopup.h"
#include "platform/ui/uiwndmap.h"

namespace {

// WM_GETDLGCODE's bit that has a dialog select the text on tabbing in.
constexpr LRESULT kDlgCodeHasSetSel = 0x0008;
// WM_SETCURSOR's hit-test code of a window's caption.
constexpr WORD kHitCaption = 2;
constexpr POINT kKeyboardMenuAt{10, 10};

}  // namespace

// The control as appending sees it.
class ClSfcRichEditTarget : public ClSfcTypeTarget {
public:
    explicit ClSfcRichEditTarget(ClSfcRichEdit& edit) : m_edit(edit) {}
    // The toolkit draws the text view once per frame after the changes, so
    // there is no redraw to switch off (and freezing it swaps its buffer).
    void SetRedraw(BOOL) override {}
    int GetTextLength() override { return m_edit.GetTextLength(); }
    int GetFirstVisibleLine() override { return m_edit.GetFirstVisibleLine(); }
    void GetSel(int* start, int* end) override { m_edit.GetSel(*start, *end); }
    void SetSel(int start, int end) override { m_edit.SetSel(start, end); }
    void ReplaceSel(const char* text) override { m_edit.ReplaceSel(text); }
    void ScrollToLine(int line) override { m_edit.LineScroll(line - m_edit.GetFirstVisibleLine()); }
    void Repaint() override
    {
        m_edit.Invalidate();
        m_edit.UpdateWindow();
    }

private:
    ClSfcRichEdit& m_edit;
};

IMPLEMENT_DYNAMIC(ClSfcRichEdit, CRichEditCtrl)

BEGIN_MESSAGE_MAP(ClSfcRichEdit, CRichEditCtrl)
ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
ON_WM_CONTEXTMENU()
ON_MESSAGE(WM_SETCURSOR, OnSetCursor)
END_MESSAGE_MAP()

void ClSfcRichEdit::Type(const char* text)
{
    ClSfcRichEditTarget target(*this);
    SfcType(&target, text);
}

void ClSfcRichEdit::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    VFormat(format, args);
    va_end(args);
}

void ClSfcRichEdit::VFormat(const char* format, va_list args)
{
    // Formatting uses up args, so a caller that needs them again must pass a copy made with
    // va_copy.
    Type(SfcVFormatBounded(format, args));
}

LRESULT ClSfcRichEdit::OnGetDlgCode(WPARAM, LPARAM)
{
    return Default() & ~kDlgCodeHasSetSel;
}

LRESULT ClSfcRichEdit::OnSetCursor(WPARAM, LPARAM lParam)
{
    // The low word is the hit-test code and the high word the mouse message: 0x00000002 gets the
    // arrow here, while 0x02000002, a mouse move over the caption, goes to the default handling.
    if (LOWORD(static_cast<uint32_t>(lParam)) == kHitCaption && HIWORD(static_cast<uint32_t>(lParam)) == 0) {
        wxSetCursor(wxCursor(wxCURSOR_ARROW));
        return TRUE;
    }
    return Default();
}

std::vector<SfcMenuItem> ClSfcRichEdit::MenuItems()
{
    int start = 0;
    int end = 0;
    GetSel(start, end);
    const BOOL writable = !IsReadOnly();
    // The clipboard is asked only when the control is writable, since a read-only menu has no
    // paste entry.
    return SfcEditMenu(writable, CanUndo(), start != end, writable && UiCanPasteText());
}

void ClSfcRichEdit::RunCommand(UINT command)
{
    switch (command) {
    case ID_EDIT_UNDO:
        Undo();
        break;
    case ID_EDIT_CUT:
        Cut();
        break;
    case ID_EDIT_COPY:
        Copy();
        break;
    case ID_EDIT_PASTE:
        Paste();
        break;
    case ID_EDIT_CLEAR:
        Clear();
        break;
    case ID_EDIT_SELECT_ALL:
        SetSel(0, -1);
        break;
    default:
        break;
    }
}

void ClSfcRichEdit::OnContextMenu(CWnd*, POINT point)
{
    POINT at = kKeyboardMenuAt;
    // A request from the keyboard comes as (-1, -1). A single -1 can be a real screen coordinate
    // when a display lies left of or above the main one, so both are tested.
    if (point.x != -1 || point.y != -1) {
        const wxPoint client = GetWxWindow()->ScreenToClient(wxPoint(point.x, point.y));
        at = POINT{client.x, client.y};
    }
    std::vector<UiPopupItem> items;
    for (const SfcMenuItem& item : MenuItems())
        items.push_back({item.m_command, item.m_text != nullptr ? item.m_text : "", item.m_enabled});
    RunCommand(UiTrackPopupMenu(m_hWnd, items, at));
}
