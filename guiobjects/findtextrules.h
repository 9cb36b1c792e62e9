// The find-text dialog's behaviour without a window (ClFindTextDlg is the
// window over it): which options the target's capabilities enable, when
// "Найти далее" may search, the options the controls give, and what the
// target's answer shows.
//
// Rules:
//  1. Opening: "Вперед" ticked; option 1 leaves both directions enabled,
//     16 both scopes (else "Везде" is ticked and both are disabled); 2, 4,
//     8 and 32 enable "Учитывать регистр", "Слово целиком", "Слова рядом"
//     and "С начала".
//  2. "Найти далее" is enabled only for a text that is not empty after
//     trimming, at opening and on every edit.
//  3. A search: the trimmed text with the ticked options; an empty text or
//     no target searches nothing.
//  4. Answers: 1 clears "С начала" when it was given; 0 says "Искомая
//     строка не найдена"; 2 asks whether to go on from the other end and,
//     on Yes, searches again from the start.
//
// Message boxes go through SfcMessageBox, caption "Поиск", owned by the
// dialog. GUI thread only.
#pragma once

#include <string>

#include "guiobjects/orvifindtarget.h"

// Dialog 137 and its controls.
enum : int {
    IDD_FINDTEXT = 137,
    IDC_FINDTEXT_TEXT = 1002,
    IDC_FINDTEXT_MATCHCASE = 1003,
    IDC_FINDTEXT_WHOLEWORD = 1004,
    IDC_FINDTEXT_NEAR = 1005,
    IDC_FINDTEXT_EVERYWHERE = 1006,
    IDC_FINDTEXT_DOWN = 1008,
    IDC_FINDTEXT_UP = 1009,
    IDC_FINDTEXT_FROMSTART = 1017,
    IDC_FINDTEXT_SELECTION = 1020,
};

// What the rules need of the dialog's window.
class ClFindTextHost {
public:
    virtual ~ClFindTextHost() = default;
    virtual void EnableControl(int id, bool enable) = 0;
    virtual void CheckControl(int id, bool check) = 0;
    virtual bool IsControlChecked(int id) = 0;
    // The combo box's text as typed.
    virtual std::string GetSearchText() = 0;
    virtual HWND BoxOwner() = 0;
};

class ClFindTextRules {
public:
    // Rules 1 and 2, for a target's capabilities.
    static void Open(ClFindTextHost& host, DWORD caps);
    // Rule 2.
    static void OnEditChange(ClFindTextHost& host);
    static DWORD Options(ClFindTextHost& host);
    // Rules 3 and 4: the target's answer, or -1 when nothing was searched.
    static int FindNext(ClFindTextHost& host, OrvIFindTarget* target);
    // The text trimmed of blanks, tabs and line ends on both sides.
    static std::string Trimmed(const std::string& text);
};
