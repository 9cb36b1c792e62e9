// ClSfcRichEdit: a multi-line text control for appending log text (Type,
// Format) without disturbing a reader (the rules are in
// "classlib/ui/sfcrichtext.h"), with its own context menu: undo, cut,
// copy, paste, delete and select all, the changing ones only when the
// control is writable. A menu asked for from the keyboard opens at client
// point (10, 10). Tabbing into the control does not select its text.
#pragma once

#include <cstdarg>

#include "classlib/ui/sfcrichtext.h"
#include "platform/ui/uiedit.h"

class ClSfcRichEdit : public CRichEditCtrl {
    DECLARE_DYNAMIC(ClSfcRichEdit)

public:
    void Type(const char* text);
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void VFormat(const char* format, va_list args);

    // The menu's entries as they would be offered now.
    std::vector<SfcMenuItem> MenuItems();
    // Carries out one of the menu's commands.
    void RunCommand(UINT command);

protected:
    afx_msg LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    afx_msg void OnContextMenu(CWnd* window, POINT point);
    afx_msg LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

};
