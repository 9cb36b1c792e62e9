/*
 * Forwards plain function calls to the process's one debug window object, preparing the text on
 * the way. OEM text is converted and format strings are expanded into stack buffers here, and the
 * result then goes through AddLine, which does the locking and answers 0 without a window.
 */
#include "base/debwin.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/debwinmodel.h"
#include "platform/win/codepage.h"
#include "platform/win/timeapi.h"

namespace {

constexpr size_t kLineCapacity = 1024;

// line from OEM into buffer (kLineCapacity bytes), cut to fit.
void OemLine(const char* line, char* buffer)
{
    // The conversion maps byte for byte, so the length stays the same. It is given a counted block
    // without a terminator, so the zero is written afterwards, at index 1023 at most.
    const size_t length = strnlen(line, kLineCapacity - 1);
    OemToCharBuffA(line, buffer, static_cast<DWORD>(length));
    buffer[length] = 0;
}

}  // namespace

int InitDebugWindow(HWND owner)
{
    return DebWindow().Init(owner);
}

int ReInitDebWnd(HWND owner)
{
    return DebWindow().ReInit(owner);
}

int DestroyDebWnd()
{
    return DebWindow().Destroy();
}

int IsDebWndPresent()
{
    return DebWindow().IsPresent() ? 1 : 0;
}

int AddDebStr(const char* line)
{
    return DebWindow().AddLine(line);
}

int AddOEMDebStr(const char* line)
{
    // Checked first to save the conversion when nobody is looking; AddLine checks again under its
    // lock, as the window may close in between. A null line gives 0 here, while AddDebStr passes
    // null on and an empty line is added.
    if (!DebWindow().IsPresent() || line == nullptr)
        return 0;
    char buffer[kLineCapacity];
    OemLine(line, buffer);
    return DebWindow().AddLine(buffer);
}

int AddDebFStr(const char* format, ...)
{
    if (!DebWindow().IsPresent() || format == nullptr)
        return 0;
    char line[kLineCapacity];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return DebWindow().AddLine(line);
}

int AddOEMDebFStr(const char* format, ...)
{
    if (!DebWindow().IsPresent() || format == nullptr)
        return 0;
    char line[kLineCapacity];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // Converted only after formatting, so string arguments must be OEM text like the format
    // itself.
    return AddOEMDebStr(line);
}

int AddDebTimeStr(int flags)
{
    return DebWindow().AddTimeLine(flags, GetTickCount());
}
