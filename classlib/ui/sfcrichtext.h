// The log edit's rules without a window (ClSfcRichEdit is the window over
// them): appending text so that a reader is not disturbed, formatting into
// a bounded buffer, and the entries of its context menu.
//
// Appending (SfcType), with redraw off:
//  1. the text length, the first visible line and the selection are noted;
//  2. the caret goes to the end and the text is inserted there;
//  3. when the selection was an empty caret at the end, the caret stays at
//     the new end (the view follows the text); otherwise the old selection
//     comes back and the view scrolls back to the same first line;
//  4. redraw goes on and the control is repainted.
#pragma once

#include <cstdarg>
#include <vector>

#include "platform/framework/cstring.h"
#include "platform/win/types.h"

// What appending needs of the control; positions are characters from 0.
class ClSfcTypeTarget {
public:
    virtual ~ClSfcTypeTarget() = default;
    virtual void SetRedraw(BOOL redraw) = 0;
    virtual int GetTextLength() = 0;
    virtual int GetFirstVisibleLine() = 0;
    virtual void GetSel(int* start, int* end) = 0;
    virtual void SetSel(int start, int end) = 0;
    virtual void ReplaceSel(const char* text) = 0;
    // Scrolls so that line is the first visible one.
    virtual void ScrollToLine(int line) = 0;
    virtual void Repaint() = 0;
};

void SfcType(ClSfcTypeTarget* edit, const char* text);

// The formatted text, cut to at most kSfcFormatLimit characters.
constexpr int kSfcFormatLimit = 4096;
CString SfcVFormatBounded(const char* format, va_list args);

// One entry of the context menu; command 0 is a separator.
struct SfcMenuItem {
    UINT m_command;
    const char* m_text;  // Windows-1251; null for a separator
    BOOL m_enabled;
};
// The menu of an edit: the writable-only entries only when writable, cut,
// copy and delete disabled with an empty selection, undo and paste as
// the control and the clipboard allow.
std::vector<SfcMenuItem> SfcEditMenu(BOOL writable, BOOL canUndo, BOOL hasSelection, BOOL canPaste);
