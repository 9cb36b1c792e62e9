// WritePrivateProfileStringA: the edited text replaces the ini file whole
// ("platform/win/replacefile.h").
#include <cerrno>
#include <string>

#include "platform/win/fileerrors.h"
#include "platform/win/hresult.h"
#include "platform/win/osenv.h"
#include "platform/win/profile.h"
#include "platform/win/replacefile.h"
#include "platform/win/winpath.h"

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    std::string hostPath;
    if (fileName == nullptr || section == nullptr)
        return WinFail(ERROR_INVALID_PARAMETER);
    if (DWORD err = WinResolvePath(fileName, &hostPath); err != 0)
        return WinFail(err);
    std::string text;
    const int readErr = WinReadProfileFile(hostPath, &text);
    // A missing file goes on as empty text, so that setting a key creates it. After any other
    // error the old content is unknown, and writing would lose it.
    if (readErr != 0 && readErr != ENOENT)
        return WinFail(WinErrorForHostPath(readErr, hostPath));
    const bool removing = key == nullptr || value == nullptr;
    // Returns before the names are checked, so a deletion from a missing file succeeds whatever
    // the names are.
    if (readErr == ENOENT && removing)
        return TRUE;
    std::string edited;
    if (!WinProfileEdit(text, section, key, value, &edited))
        return WinFail(ERROR_INVALID_PARAMETER);
    // Unchanged text is not written, so such a call succeeds even on a read-only file. The
    // comparison covers line ends too: a file with bare LF ends is rewritten with CR LF though its
    // value stays the same.
    if (readErr == 0 && edited == text)
        return TRUE;
    ClOsEnv& env = ClOsEnv::Current();
    // A read-only file stays as it is, as Windows refuses to write it.
    ClOsFileInfo info;
    if (readErr == 0 && env.Stat(hostPath, &info) == 0 && info.m_readOnly)
        return WinFail(ERROR_ACCESS_DENIED);
    if (int err = WinReplaceFile(hostPath, edited); err != 0)
        return WinFail(WinErrorForHostPath(err, hostPath));
    return TRUE;
}
