/*
 * Does the window-free work behind the log edit. SfcType reaches the control through
 * ClSfcTypeTarget alone, and the other two functions build a string or a list of entries purely
 * from their arguments.
 */
#include "classlib/ui/sfcrichtext.h"

#include <cstdio>

#include "platform/framework/afxids.h"

void SfcType(ClSfcTypeTarget* edit, const char* text)
{
    edit->SetRedraw(FALSE);
    const int length = edit->GetTextLength();
    const int firstLine = edit->GetFirstVisibleLine();
    int start = 0;
    int end = 0;
    edit->GetSel(&start, &end);
    edit->SetSel(length, length);
    edit->ReplaceSel(text != nullptr ? text : "");
    // A selection that merely reaches the end still belongs to a reader: with length 10, a caret
    // at 10..10 follows the text, but 4..10 and 3..3 are restored.
    if (start == end && end == length) {
        const int newLength = edit->GetTextLength();
        edit->SetSel(newLength, newLength);
    } else {
        edit->SetSel(start, end);
        // Scrolling comes last, so that it overrides any movement the insertion or SetSel caused.
        edit->ScrollToLine(firstLine);
    }
    edit->SetRedraw(TRUE);
    edit->Repaint();
}

CString SfcVFormatBounded(const char* format, va_list args)
{
    // The extra byte holds the terminating null: a 5000-character result keeps its first 4096.
    char buffer[kSfcFormatLimit + 1];
    if (format == nullptr || std::vsnprintf(buffer, sizeof buffer, format, args) < 0)
        return CString();
    return CString(buffer);
}

std::vector<SfcMenuItem> SfcEditMenu(BOOL writable, BOOL canUndo, BOOL hasSelection, BOOL canPaste)
{
    std::vector<SfcMenuItem> menu;
    if (writable) {
        menu.push_back({ID_EDIT_UNDO, "Отменить", canUndo});
        menu.push_back({0, nullptr, TRUE});
        menu.push_back({ID_EDIT_CUT, "Вырезать", hasSelection});
    }
    menu.push_back({ID_EDIT_COPY, "Копировать", hasSelection});
    if (writable) {
        menu.push_back({ID_EDIT_PASTE, "Вставить", canPaste});
        menu.push_back({ID_EDIT_CLEAR, "Удалить", hasSelection});
    }
    menu.push_back({0, nullptr, TRUE});
    menu.push_back({ID_EDIT_SELECT_ALL, "Выделить все", TRUE});
    return menu;
}
