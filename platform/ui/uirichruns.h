// Styled text in a read-only rich edit: the runs of the rich-text reader
// ("platform/ui/uirtf.h") or one plain text, in a base font and text
// colour. A run's bold, italic and underline go over the base font, its
// colour replaces the base colour; the base font's size holds for all of
// it. The control's earlier text goes first.
#pragma once

#include <vector>

#include "platform/ui/uicolour.h"
#include "platform/ui/uiedit.h"
#include "platform/ui/uirtf.h"

class wxFont;

void UiShowRichRuns(CRichEditCtrl& edit, const std::vector<UiRtfRun>& runs, const wxFont& font, COLORREF text);
void UiShowPlainText(CRichEditCtrl& edit, const char* text, const wxFont& font, COLORREF colour);
