// KitCom's own message box: MessageBoxX with its Russian buttons and
// time-out, and MessageBoxF and MessageBoxFId, which close themselves after
// 20 seconds with IDCANCEL.
//
// The box's behaviour is the plain SrvBoxLayout below: which buttons show,
// with which texts, where (dialog units of the 207 x 80 template), what
// each answers and which icon shows. The window layer draws it through the
// hook it installs (SrvSetDialogBoxHook); tests install a double. Without a
// hook nobody can answer: the text goes to the standard error stream and
// the answer is the time-out's answer when there is a time-out, else 0.
//
// Every call builds its own layout, so a box opened while another is up
// (from a timer, say) cannot change the first one's buttons or answers.
#pragma once

#include "platform/win/types.h"

// Control ids of the template.
constexpr int kBoxButtonFirst = 1;      // default push button
constexpr int kBoxButtonMiddle = 53253;
constexpr int kBoxButtonLast = 2;
constexpr int kBoxText = 53251;

struct SrvBoxPlace {
    int m_x, m_y, m_width, m_height;
};

struct SrvBoxButton {
    int m_id;           // kBoxButtonFirst, kBoxButtonMiddle or kBoxButtonLast
    int m_result;       // the answer when pressed
    bool m_shown;
    const char* m_text; // Windows-1251
    SrvBoxPlace m_place;
};

// Template sizes in dialog units.
constexpr int kBoxWidth = 207;
constexpr int kBoxHeight = 80;
constexpr SrvBoxPlace kBoxTextPlace = {34, 8, 165, 43};
constexpr SrvBoxPlace kBoxIconPlace = {9, 11, 11, 13};

struct SrvBoxLayout {
    const char* m_text;     // never null ("" for none)
    const char* m_caption;  // never null
    UINT m_style;
    int m_timeoutSeconds;   // above 0: the box closes itself
    int m_timeoutResult;
    UINT m_icon;            // 0 none, or MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONASTERISK
    SrvBoxButton m_buttons[3];  // first, middle, last, in tab order

    // The answer of the button with that id (Esc is the last button); 0 for another id.
    int ResultOf(int buttonId) const;
};

// The layout of a box of that style; text and caption null give "".
SrvBoxLayout SrvMakeBoxLayout(const char* text, const char* caption, UINT style, int timeoutSeconds,
                              int timeoutResult);

// Shows the box modally and returns the answer (the time-out's answer when
// it timed out). owner may be null.
typedef int (*SRV_DIALOGBOX_HOOK)(HWND owner, const SrvBoxLayout* box);
SRV_DIALOGBOX_HOOK SrvSetDialogBoxHook(SRV_DIALOGBOX_HOOK hook);

int MessageBoxX(HWND owner, const char* text, const char* caption, UINT style, int timeoutSeconds,
                int timeoutResult);
// Formats at most 251 bytes of text (null format: empty) and shows it
// task-modal with the caption (null: ""), closing after 20 seconds with IDCANCEL.
int MessageBoxF(UINT style, const char* caption, const char* format, ...) __attribute__((format(printf, 3, 4)));
// As MessageBoxF with the caption (up to 100 characters) and the format (up
// to 300) from KitCom's string resources ("base/srvkitstring.h"); a missing
// string is empty.
int MessageBoxFId(UINT style, int captionId, int formatId, ...);
