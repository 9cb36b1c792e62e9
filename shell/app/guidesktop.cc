/*
 * Hands addresses and files to the desktop's programs, after converting them to the form the host
 * uses. An address may be refused outright, and one outside the plain schemes is opened only if
 * the user agrees.
 */
#include "shell/app/guidesktop.h"

#include <string>
#include <strings.h>

#include "classlib/services/msgboxhook.h"
#include "platform/framework/cstring.h"
#include "platform/win/codepage.h"
#include "platform/win/desktopopen.h"
#include "platform/win/winpath.h"

namespace {

// Schemes whose addresses name pages and messages, never a local program.
constexpr const char* kPlainSchemes[] = {"http", "https", "ftp", "mailto", "news"};
constexpr char kAskOpen[] = "Открыть адрес программой рабочего стола?\r\n\r\n%s";

bool IsPlainScheme(const std::string& address)
{
    const size_t colon = address.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string scheme = address.substr(0, colon);
    for (const char* plain : kPlainSchemes) {
        if (::strcasecmp(scheme.c_str(), plain) == 0)
            return true;
    }
    return false;
}

}  // namespace

BOOL GuiOpenAddressWithDesktop(LPCSTR address)
{
    if (address == nullptr || *address == '\0')
        return FALSE;
    const std::string target = AnsiToUtf8(address);
    // Judged on the same converted string that is opened, and before the user is asked.
    if (WinDesktopRefuses(target))
        return FALSE;
    if (!IsPlainScheme(address)) {
        CString question;
        question.Format(kAskOpen, address);
        if (SfcMessageBox(nullptr, question, nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FALSE;
    }
    // Follows the ShellExecute convention: values above 32 mean success.
    return WinOpenWithDesktop(target) > 32 ? TRUE : FALSE;
}

int GuiOpenFileWithDesktop(LPCSTR path)
{
    std::string host;
    // SE_ERR_FNF is 2, so callers testing for more than 32 see a failure.
    if (path == nullptr || WinResolvePath(path, &host) != 0)
        return SE_ERR_FNF;
    return WinOpenWithDesktop(host);
}
