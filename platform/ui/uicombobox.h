// CComboBox: a drop-down combo box with its own text, over the toolkit's
// combo box. Texts are Windows-1251; indices are from 0, CB_ERR (-1) for
// none.
//
// Notifications go to the parent as WM_COMMAND (id | code << 16, this
// window) and are reflected back to this object first: CBN_SELCHANGE when
// an entry is chosen, CBN_EDITCHANGE when the text is edited, CBN_SETFOCUS
// and CBN_KILLFOCUS when the control gains and loses the focus.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/ui/uiwnd.h"

class wxComboBox;

constexpr int CB_ERR = -1;

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)

public:
    CComboBox();

    // A child combo box of parent; WS_VISIBLE shows it.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetCount() const;
    int GetCurSel() const;
    // Selects the entry (its text becomes the edit's); -1 clears.
    int SetCurSel(int index);
    // The entry's text; CB_ERR for an index outside the list.
    int GetLBText(int index, CString& text) const;
    // Appends; the new index.
    int AddString(LPCSTR text);
    // Inserts at index (-1: at the end); the new index, CB_ERR outside.
    int InsertString(int index, LPCSTR text);
    // The number of entries left; CB_ERR outside.
    int DeleteString(UINT index);
    void ResetContent();
    // The first entry after startAfter (-1: from the top, wrapping round)
    // that begins with prefix, ignoring case; CB_ERR when none.
    int FindString(int startAfter, LPCSTR prefix) const;
    BOOL SetEditSel(int start, int end);

    wxComboBox* GetComboWindow() const;

protected:
    wxWindow* NewChildWindow(wxWindow* parent, int toolkitId, const wxPoint& at, const wxSize& size,
                             long toolkitStyle) override;
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnKillFocus(CWnd* next);

    DECLARE_MESSAGE_MAP()

private:
    void NotifyParent(UINT code);
};
