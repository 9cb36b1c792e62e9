// SfcDebugMessage: the modal "Debug message" box (kit dialog 29198): the
// text in a read-only multi-line edit (8458), whose scroll bars show only
// when the text exceeds the visible page, and OK. The owner is the given
// window or the application's main window; the caption is the given title
// or the application's name.
#pragma once

#include "platform/win/types.h"

void SfcDebugMessage(HWND owner, const char* text, const char* title);
