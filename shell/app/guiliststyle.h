// The combinations of navigator style and list style that the main section
// offers: its keys beginning with "_NavigatorStyle_" (any case, in their
// order, at most 1024), each valued "<navigator style>,<list style>" before
// an optional "-" and a title ("Tree,Table - Таблица"). Blanks never count:
// they are removed from every value before it is compared or written.
//
// Both functions work on the ini data's current section, which the caller
// has made the main section; the section stays current.
#pragma once

#include "platform/win/types.h"

struct ISrvIniData;

// The index of the last combination that equals the settings
// "NavigatorStyle" + "," + "PilotListStyle"; -1 when none does.
int GuiFindListStyle(ISrvIniData* ini);

// Makes combination index the settings: each of "NavigatorStyle" and
// "PilotListStyle" whose value is neither empty nor the new one already is
// written (an existing key). TRUE when index names a combination and both
// settings ended right.
BOOL GuiWriteListStyle(ISrvIniData* ini, int index);
