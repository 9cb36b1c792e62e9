/*
 * Appends a text to a file through a run-time stream; failures to open, write or close all end in
 * one message box and -2.
 */
#include "base/appendtext.h"

#include <cstring>

#include "base/crtstream.h"
#include "base/srvbox.h"
#include "base/texthelp.h"

namespace {

constexpr size_t kShownPathLength = 255;

int ReportFailure(const char* path)
{
    // The extra zeroed byte ends the string when strncpy fills all 255; a null path shows as empty
    // text.
    char shown[kShownPathLength + 1] = {};
    if (path)
        std::strncpy(shown, path, kShownPathLength);
    OemToAnsiX(shown, shown);
    SrvMessageBox(nullptr, shown, "Ошибка в функции AddFileToFile( DestFile ...)",
                  MB_ICONWARNING | MB_TASKMODAL);
    return -2;
}

}  // namespace

int AddStringToFile(const char* path, const char* text)
{
    FILE* stream = path ? SrvOpenCrtStream(path, "a", kSrvPlainOpen, nullptr) : nullptr;
    if (!stream)
        return ReportFailure(path);
    bool written = !text || std::fputs(text, stream) >= 0;
    // Closing comes first in the condition so that it also happens after a failed write; buffered
    // bytes may fail only here.
    written = std::fclose(stream) == 0 && written;
    return written ? 1 : ReportFailure(path);
}
