// Keys typed in toolkit windows that have no window object of their own
// (a tab strip, the inner parts of composite controls) reach the
// accelerators as keys typed in any window with an object do: a filter on
// every event offers such a key press to PreTranslateMessage from the
// window up to its top-level window; one nobody takes goes on to the
// toolkit's handling.
//
// Each key press is offered once. Composite controls hand a key on from
// their inner window to the control itself (which has an object): the
// press is recognised by its toolkit time stamp and key codes and is then
// dispatched without a second offer. A window that offers its own keys
// (the web view, whose engine asks its host first) is passed by.
// Key releases are not offered from windows without objects.
//
// GUI thread only.
#pragma once

class wxKeyEvent;
class wxWindow;

// Adds and removes the filter (UiStartWindowLayer, UiStopWindowLayer).
void UiInstallKeyOffer();
void UiRemoveKeyOffer();

// window offers its own key presses: the filter leaves them alone. Forgotten
// when the window is destroyed.
void UiOffersOwnKeys(wxWindow* window);

// True unless the key press of event has been offered already; a press
// without a time stamp (made in code rather than typed) is always new. A
// first press is remembered until the next key release.
bool UiFirstKeyOffer(const wxKeyEvent& event);
