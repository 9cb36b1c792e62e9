// Controls in a dialog in the place its resource keeps for them: the
// dialog resources have no progress bar and no list, tree or combo box
// that a dialog draws or fills itself, so a dialog's resource holds a
// placeholder with the control's id, which the dialog replaces with the
// control when it initialises.
#pragma once

#include "platform/ui/uiprogress.h"

// The placeholder's place in dialog (client coordinates), removing it;
// FALSE (nothing removed) when dialog has no child with id.
BOOL SfcTakePlaceholder(CWnd* dialog, int id, RECT* place);

// Makes bar, visible, with the placeholder's id and place, and removes the
// placeholder; FALSE (nothing made) when dialog has no child with id.
BOOL SfcBarInPlaceOf(CWnd* dialog, int id, CProgressCtrl& bar);
