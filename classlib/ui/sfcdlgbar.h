// A progress bar in a dialog, in the place its resource keeps for it: the
// dialog resources have no progress bar, so a dialog's resource holds a
// placeholder with the bar's id, which the dialog replaces with the bar
// when it initialises.
#pragma once

#include "platform/ui/uiprogress.h"

// Makes bar, visible, with the placeholder's id and place, and removes the
// placeholder; FALSE (nothing made) when dialog has no child with id.
BOOL SfcBarInPlaceOf(CWnd* dialog, int id, CProgressCtrl& bar);
