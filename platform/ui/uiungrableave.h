// The toolkit tells a window that the pointer left it in one of two ways:
// a plain crossing, or the hand-back of a pointer grab when the pointer had
// already gone while the window held it (a button pressed, and the pointer
// moved on before the release reached the program). wxWidgets passes on
// only the first as wxEVT_LEAVE_WINDOW; a window that tracks the button
// under the pointer needs both, or a button stays lit after a click.
#pragma once

class wxWindow;

// From now on window also hears a grab's hand-back that leaves it as
// wxEVT_LEAVE_WINDOW, at the place where the pointer is.
void UiPassUngrabLeaves(wxWindow* window);
