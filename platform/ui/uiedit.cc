/*
 * Implements the edit controls on top of the toolkit's text control, adding an undo history that
 * the program can bypass. CEdit::Create stores the edit style, and NewChildWindow turns it into
 * toolkit flags and makes a ClUiTextWindow. The other CEdit methods fetch that control through
 * GetTextWindow and forward to it, answering with a neutral value when there is none. User changes
 * arrive as text events and become undo steps, while changes made under m_bApplying are kept out
 * of the history.
 */
#include "platform/ui/uiedit.h"

#include <wx/clipbrd.h>
#include <wx/textctrl.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uieditundo.h"

namespace {

// The toolkit's text control with an undo history of its own: every
// change it reports is a step of the user's, unless the program makes it
// without undo (a new text, or ReplaceSel without canUndo).
class ClUiTextWindow : public wxTextCtrl, public ClUiControlId {
public:
    ClUiTextWindow()
    {
        Bind(wxEVT_TEXT, &ClUiTextWindow::OnTextChange, this);
        Bind(wxEVT_KEY_DOWN, &ClUiTextWindow::OnKey, this);
    }

    // A read-only control offers no undo, though its history is kept and counts again once it is
    // editable.
    bool CanUndo() const override { return IsEditable() && m_undo.CanUndo(); }
    void Undo() override
    {
        std::wstring before;
        long start = 0;
        long end = 0;
        if (!IsEditable() || !m_undo.Undo(&before, &start, &end))
            return;
        // Replace below raises a text event too; the flag keeps OnTextChange from recording the
        // undo as a new step.
        m_bApplying = true;
        const std::wstring now = GetValue().ToStdWstring();
        // Only the part that differs is put back, so the rest keeps its look.
        size_t head = 0;
        // Counts the common start. With "abXcd" now and "abcd" before, head is 2 and the tail
        // below is 2, so only the X at 2 to 3 is replaced, by nothing.
        while (head < now.size() && head < before.size() && now[head] == before[head])
            ++head;
        size_t tail = 0;
        // Both bounds leave out the head, so the two parts cannot overlap. From "aa" back to
        // "aaa", head is 2 and tail stays 0, which inserts one "a" at 2.
        while (tail < now.size() - head && tail < before.size() - head &&
               now[now.size() - 1 - tail] == before[before.size() - 1 - tail])
            ++tail;
        Replace(static_cast<long>(head), static_cast<long>(now.size() - tail),
                wxString(before.substr(head, before.size() - head - tail)));
        m_bApplying = false;
        SetSelection(start, end);
        // An undone text counts as modified, even when it equals the text the control started
        // with.
        MarkDirty();
    }
    // Runs change (a change of the program's) without a step: the history ends.
    template <class Change>
    void WithoutUndo(Change change)
    {
        // The flag is a plain bool and not a count: change must not come back here, for example by
        // setting the whole value, or the inner call would clear the flag too early.
        m_bApplying = true;
        change();
        m_bApplying = false;
        m_undo.Reset(GetValue().ToStdWstring());
    }

protected:
    void DoSetValue(const wxString& value, int flags) override
    {
        // SetValue and ChangeValue both pass through DoSetValue, so a text set by the program
        // starts a fresh history either way.
        WithoutUndo([&] { wxTextCtrl::DoSetValue(value, flags); });
    }

private:
    void OnTextChange(wxCommandEvent& event)
    {
        // Skipped before the test below, so that other handlers hear of the program's changes as
        // well.
        event.Skip();
        if (m_bApplying)
            return;
        m_undo.Changed(GetValue().ToStdWstring());
        // The toolkit may report one key or command as two changes; the
        // step stays open until it has handled it.
        if (!m_bClosePending) {
            // One closing call is queued however many changes come before it runs: a second report
            // finds the flag set and joins the same open step.
            m_bClosePending = true;
            CallAfter([this] {
                m_bClosePending = false;
                m_undo.CloseStep();
            });
        }
    }
    // Ctrl+Z, which the toolkit's text control leaves alone.
    void OnKey(wxKeyEvent& event)
    {
        // The modifiers must be Ctrl alone, so Ctrl+Shift+Z passes through, as does Ctrl+Z when
        // there is nothing to undo.
        if (event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == 'Z' || event.GetKeyCode() == 'z') &&
            CanUndo()) {
            Undo();
            return;
        }
        event.Skip();
    }

    ClUiEditUndo m_undo;
    bool m_bApplying = false;
    bool m_bClosePending = false;
};

}  // namespace

IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CEdit)

CEdit::CEdit() = default;

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Stored before the window is made, because NewChildWindow reads it to choose the toolkit
    // flags.
    m_dwEditStyle = style;
    return CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id);
}

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CEdit::Create(style | ES_MULTILINE, rect, parent, id);
}

wxWindow* CEdit::NewChildWindow(wxWindow* parent, int toolkitId, const wxPoint& at, const wxSize& size,
                                long toolkitStyle)
{
    // Of the toolkit style only the border bits are kept; the rest is derived from the edit style.
    // Multi-line text does not wrap, so a long line stays one line in the line counts.
    long style = toolkitStyle & wxBORDER_MASK;
    if (m_dwEditStyle & ES_MULTILINE)
        style |= wxTE_MULTILINE | wxTE_DONTWRAP | wxHSCROLL;
    if (m_dwEditStyle & ES_READONLY)
        style |= wxTE_READONLY;
    auto* text = new ClUiTextWindow();
    // Hiding before Create makes the window start out hidden instead of appearing briefly.
    text->Hide();
    text->Create(parent, toolkitId, wxEmptyString, at, size, style);
    return text;
}

wxTextCtrl* CEdit::GetTextWindow() const
{
    // Null before the window exists and when it is not a text control, so callers test the result.
    return dynamic_cast<wxTextCtrl*>(GetWxWindow());
}

void CEdit::GetSel(int& start, int& end) const
{
    // Set first, so that both outputs are defined without a window.
    start = end = 0;
    if (wxTextCtrl* text = GetTextWindow()) {
        long from = 0;
        long to = 0;
        text->GetSelection(&from, &to);
        start = static_cast<int>(from);
        end = static_cast<int>(to);
    }
}

void CEdit::SetSel(int start, int end, BOOL noScroll)
{
    wxTextCtrl* text = GetTextWindow();
    if (text == nullptr)
        return;
    const long last = text->GetLastPosition();
    if (start < 0) {
        // Putting the caret where it already is drops the selection without moving it.
        text->SetInsertionPoint(text->GetInsertionPoint());
        return;
    }
    // Limits the range to the text, a negative end meaning its end. In a text of 10 characters, 0
    // and -1 select all of it, while 20 and 30 both become 10 and only place the caret.
    const long to = end < 0 || end > last ? last : end;
    const long from = start > last ? last : start;
    text->SetSelection(from, to);
    // A single-line edit keeps its selection in view itself; showing a
    // position there would move the caret and drop the selection.
    if (!noScroll && text->IsMultiLine())
        text->ShowPosition(to);
}

void CEdit::ReplaceSel(LPCSTR replacement, BOOL canUndo)
{
    wxTextCtrl* text = GetTextWindow();
    if (text == nullptr)
        return;
    long from = 0;
    long to = 0;
    text->GetSelection(&from, &to);
    // A null replacement deletes the selection; with nothing selected the text is inserted at the
    // caret.
    auto replace = [&] { text->Replace(from, to, UiText(replacement != nullptr ? replacement : "")); };
    auto* own = dynamic_cast<ClUiTextWindow*>(text);
    // Without canUndo the whole earlier history is dropped too, since its steps no longer fit the
    // text.
    if (own != nullptr && !canUndo)
        own->WithoutUndo(replace);
    else
        replace();
    if (text->IsMultiLine())
        text->ShowPosition(text->GetInsertionPoint());
}

BOOL CEdit::GetModify() const
{
    wxTextCtrl* text = GetTextWindow();
    return text != nullptr && text->IsModified();
}

void CEdit::SetModify(BOOL modified)
{
    if (wxTextCtrl* text = GetTextWindow()) {
        if (modified)
            text->MarkDirty();
        else
            text->DiscardEdits();
    }
}

BOOL CEdit::SetReadOnly(BOOL readOnly)
{
    wxTextCtrl* text = GetTextWindow();
    if (text == nullptr)
        return FALSE;
    text->SetEditable(!readOnly);
    return TRUE;
}

BOOL CEdit::IsReadOnly() const
{
    wxTextCtrl* text = GetTextWindow();
    // Without a window the answer is read-only, so a caller does not take it for editable.
    return text == nullptr || !text->IsEditable();
}

int CEdit::GetLineCount() const
{
    wxTextCtrl* text = GetTextWindow();
    return text != nullptr ? text->GetNumberOfLines() : 0;
}

int CEdit::LineFromChar(int index) const
{
    wxTextCtrl* text = GetTextWindow();
    if (text == nullptr)
        return 0;
    long x = 0;
    long y = 0;
    // A negative index asks for the line of the caret. Lines count from 0.
    text->PositionToXY(index < 0 ? text->GetInsertionPoint() : index, &x, &y);
    return static_cast<int>(y);
}

int CEdit::LineIndex(int line) const
{
    wxTextCtrl* text = GetTextWindow();
    // The toolkit answers -1 for a line that does not exist, the same value as for no window.
    return text != nullptr ? static_cast<int>(text->XYToPosition(0, line)) : -1;
}

int CEdit::GetFirstVisibleLine() const
{
    wxTextCtrl* text = GetTextWindow();
    if (text == nullptr || !text->IsMultiLine())
        return 0;
    long position = 0;
    // Finds the character at a point just inside the top left corner; its line is the first one
    // showing.
    if (text->HitTest(wxPoint(2, 2), &position) == wxTE_HT_UNKNOWN)
        return 0;
    return LineFromChar(static_cast<int>(position));
}

void CEdit::LineScroll(int lines)
{
    wxTextCtrl* text = GetTextWindow();
    if (text == nullptr || lines == 0)
        return;
    const int count = GetLineCount();
    int target = GetFirstVisibleLine() + lines;
    target = target < 0 ? 0 : (target >= count ? count - 1 : target);
    // Showing the end first and then the line scrolls up to it, which
    // leaves it as the first visible line.
    text->ShowPosition(text->GetLastPosition());
    text->ShowPosition(text->XYToPosition(0, target));
}

void CEdit::ScrollCaret()
{
    // Single-line edits are left alone for the reason given in SetSel.
    if (wxTextCtrl* text = GetTextWindow(); text != nullptr && text->IsMultiLine())
        text->ShowPosition(text->GetInsertionPoint());
}

BOOL CEdit::CanUndo() const
{
    wxTextCtrl* text = GetTextWindow();
    // The call is virtual, so it reaches ClUiTextWindow's own history and not the toolkit's.
    return text != nullptr && text->CanUndo();
}

BOOL CEdit::Undo()
{
    wxTextCtrl* text = GetTextWindow();
    if (text == nullptr || !text->CanUndo())
        return FALSE;
    text->Undo();
    return TRUE;
}

void CEdit::Cut()
{
    if (wxTextCtrl* text = GetTextWindow())
        text->Cut();
}

void CEdit::Copy()
{
    if (wxTextCtrl* text = GetTextWindow())
        text->Copy();
}

void CEdit::Paste()
{
    if (wxTextCtrl* text = GetTextWindow())
        text->Paste();
}

void CEdit::Clear()
{
    if (wxTextCtrl* text = GetTextWindow()) {
        long from = 0;
        long to = 0;
        text->GetSelection(&from, &to);
        // Not run under WithoutUndo, so the deletion can be undone; unlike Cut, it leaves the
        // clipboard as it was.
        text->Remove(from, to);
    }
}

int CEdit::GetTextLength() const
{
    wxTextCtrl* text = GetTextWindow();
    // Counted in the toolkit's positions, the same ones GetSel and SetSel use.
    return text != nullptr ? static_cast<int>(text->GetLastPosition()) : 0;
}

BOOL UiCanPasteText()
{
    // The formats can be asked for only while the clipboard is open. If it cannot be opened, the
    // answer is FALSE, whatever it holds.
    if (!wxTheClipboard->Open())
        return FALSE;
    const bool text = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
    wxTheClipboard->Close();
    return text ? TRUE : FALSE;
}
