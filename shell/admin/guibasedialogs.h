// The administration dialogs of a base window that the shell has: which
// commands have one, and showing it modally with the library's resources
// (ClGuiShellParts::HasBaseDialog and ShowBaseDialog).
#pragma once

#include "platform/win/types.h"

class ClNfDataBase;
struct ISrvIniData;

BOOL GuiHasBaseDialog(UINT command);
// config: the publication manager's "MakeCD" section; the others take the base.
void GuiShowBaseDialog(UINT command, ClNfDataBase* base, ISrvIniData* config);
