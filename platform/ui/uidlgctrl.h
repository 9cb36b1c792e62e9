// The controls of a dialog resource made as toolkit windows inside a
// dialog or a form view, and their texts and checks by control id.
//
// Each control keeps its control id (UiGetControlId), its place in pixels
// (dialog units through base, "platform/ui/uidlgres.h") and its kind's
// toolkit window: static and placeholder texts as labels, an icon as the
// picture its text names among the current resource module's icons
// (nothing without one), edits as
// text fields (multi-line ones too), buttons (the default one marked),
// check boxes, radio buttons, combo boxes, report lists, trees and group
// boxes. Buttons and edits report to the parent as WM_COMMAND (BN_CLICKED,
// EN_CHANGE) through the window layer's translation.
#pragma once

#include <string>

#include "platform/ui/uidlgres.h"

class wxWindow;

// Makes the template's controls in parent, in order; the id of the
// default button (0 without one).
int UiMakeDialogControls(wxWindow* parent, const UiDlgTemplate& dialog, SIZE base);
// The child of parent with the control id, or null.
wxWindow* UiFindControl(wxWindow* parent, int id);
// Marks the button id as the default one (and no other).
void UiSetDefaultButton(wxWindow* parent, int id);

// Text of a control: an edit's or combo box's value, any other control's
// label; Windows-1251. FALSE (nothing set) without such a control.
BOOL UiSetControlText(wxWindow* parent, int id, const char* text);
BOOL UiGetControlText(wxWindow* parent, int id, std::string* text);
// Check state of a check box or radio button (1 checked, 0 not); FALSE
// without such a control.
BOOL UiSetControlCheck(wxWindow* parent, int id, int check);
// -1 without such a control.
int UiGetControlCheck(wxWindow* parent, int id);
// Whether the control is a multi-line edit that takes Enter itself.
bool UiControlWantsReturn(wxWindow* control);
