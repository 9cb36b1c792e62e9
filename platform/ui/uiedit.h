// CEdit and CRichEditCtrl: text controls over the toolkit's text control.
// Texts are Windows-1251, one byte a character, so positions are the same
// in the system's text and in the toolkit's; lines are counted from 0.
//
// CEdit is a single-line edit unless ES_MULTILINE is given. Its text
// change reaches the parent as WM_COMMAND with EN_CHANGE.
// CRichEditCtrl is a multi-line text control; ES_READONLY makes it
// read-only. Its scroll bars come and go with the content.
//
// Both keep an undo history of the user's changes (Undo, CanUndo and
// Ctrl+Z; "platform/ui/uieditundo.h"); a text set by the program, or a
// ReplaceSel without canUndo, ends it.
//
// GetWindowText and SetWindowText (CWnd) read and set the text; setting it
// sends no EN_CHANGE.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/ui/uiwnd.h"

class wxTextCtrl;

constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)

public:
    CEdit();

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The selection [start, end); an empty one is the caret.
    void GetSel(int& start, int& end) const;
    // -1 as start clears the selection; end -1 is the end of the text.
    // The caret is scrolled into view unless noScroll.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    // Replaces the selection; the caret follows the new text.
    void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE);
    BOOL GetModify() const;
    void SetModify(BOOL modified = TRUE);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    BOOL IsReadOnly() const;
    int GetLineCount() const;
    int LineFromChar(int index = -1) const;
    int LineIndex(int line) const;
    int GetFirstVisibleLine() const;
    // Scrolls by lines (negative: up).
    void LineScroll(int lines);
    void ScrollCaret();
    BOOL CanUndo() const;
    BOOL Undo();
    void Cut();
    void Copy();
    void Paste();
    void Clear();
    // The text length in characters.
    int GetTextLength() const;

    wxTextCtrl* GetTextWindow() const;

protected:
    wxWindow* NewChildWindow(wxWindow* parent, int toolkitId, const wxPoint& at, const wxSize& size,
                             long toolkitStyle) override;

    DWORD m_dwEditStyle = 0;
};

class CRichEditCtrl : public CEdit {
    DECLARE_DYNAMIC(CRichEditCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
};

// Whether the clipboard holds text that a paste would take.
BOOL UiCanPasteText();
