// The message box of the window layer: one dialog for KitCom's own boxes
// (MessageBoxX and friends, with their time-out) and for the plain boxes
// of KitCom and the class library, always with the Russian button texts.
//
// The dialog only draws an SrvBoxLayout ("base/debwinbox.h"): the buttons,
// places, answers and icon come from there. It is centred on the screen; a
// button press, Esc (the last button's answer), closing it from the title
// bar (likewise) or the time-out ends it, and the timer stops in every case.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

class wxButton;

#include "base/debwinbox.h"

class ClUiMessageDialog : public wxDialog {
public:
    ClUiMessageDialog(wxWindow* parent, const SrvBoxLayout& box);
    // Shows the dialog modally; the answer.
    int Run();
    // The button with a template id (kBoxButtonFirst, kBoxButtonMiddle,
    // kBoxButtonLast); the toolkit keeps window ids below 32767, so the
    // buttons carry ids of its own.
    wxButton* Button(int templateId) const;

private:
    void Finish(int answer);

    SrvBoxLayout m_box;
    wxTimer m_timer;
    wxButton* m_buttons[3] = {};
};

// The hooks: KitCom's dialog box, KitCom's plain box, and the class
// library's box (a null caption is the application's name).
int UiShowBox(HWND owner, const SrvBoxLayout* box);
int UiSrvMessageBox(HWND owner, const char* text, const char* caption, UINT type);
int UiSfcMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
