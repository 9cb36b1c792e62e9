// Enabling and disabling a dialog's buttons as the dialog's state changes.
#pragma once

class CWnd;

// Enables or disables the button id of dialog. A button that is disabled
// while it has the focus hands the focus to main (the dialog's list or
// tree, when that window exists), so that the keyboard still works in the
// dialog. Nothing happens without such a button.
void DlgEnableButton(CWnd* dialog, int id, bool enable, CWnd* main);
