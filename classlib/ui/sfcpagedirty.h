// Which control notifications make a property page modified. The table is
// kept by the kind of control and its event, since the toolkit's controls
// have no window classes:
//   an edit (the three edit classes of the system's pages)  text changed (EN_CHANGE)
//   a button (push, check or radio)                         clicked (BN_CLICKED), double-clicked (BN_DOUBLECLICKED)
//   a combo box                                              text edited (CBN_EDITCHANGE), selection changed (CBN_SELCHANGE)
// Nothing else (statics, lists, other codes) changes the page.
#pragma once

#include "platform/win/types.h"

enum class SfcCtrlKind { kEdit, kButton, kComboBox, kOther };

BOOL SfcIsDirtyingCommand(SfcCtrlKind kind, UINT code);
