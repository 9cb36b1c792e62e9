/*
 * Copies text into fixed-size caller buffers; source and buffer must not overlap.
 */
#include "platform/ui/uicommctrl.h"

#include <cstring>

void UiCopyText(LPSTR buffer, int size, const char* text)
{
    if (buffer == nullptr || size < 1)
        return;
    // One byte is kept for the terminator: size 4 and "abcdef" store "abc". The source is not read
    // beyond size - 1 bytes.
    const size_t length = text != nullptr ? strnlen(text, static_cast<size_t>(size) - 1) : 0;
    memcpy(buffer, text != nullptr ? text : "", length);
    buffer[length] = 0;
}
