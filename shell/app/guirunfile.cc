/*
 * Launches what an address names, or tells the user that the document is unavailable. GuiRunFile
 * splits the address and Launch picks the way: a program goes to GuiRunProgram, anything else to
 * GuiOpenBaseFile, with Extract first copying a cabinet or storage entry to a temporary file. The
 * path helpers at the end also serve the launching code, which compares folders only in canonical
 * form.
 */
#include "shell/app/guirunfile.h"

#include <climits>
#include <cstdlib>

#include "base/filehelp.h"
#include "base/streamcab.h"
#include "base/streamhelp.h"
#include "classlib/services/sfcdrives.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvhelpers.h"
#include "common/model/orvparam.h"
#include "platform/win/errortext.h"
#include "platform/win/winpath.h"
#include "shell/app/guinavigate.h"

namespace {

constexpr char kTempPrefix[] = "~Orv";
constexpr char kStartFailed[] = "Ошибка запуска (%d):\r\n%s\r\nРабочая директория:\r\n%s\r\n\r\nКоманда:\r\n%s";

// The entry's bytes: from the cabinet file of the base, else from the
// storages of the base that param names (opened when it is not). Null
// when there are none.
IStream* OpenEntry(const ClOrvParam& param, const SGuiRunTarget& target)
{
    // "data.cab|a.txt" takes this branch; "|a.txt" leaves the cabinet part empty and is read from
    // the base's storages below.
    if (!target.m_strCabinet.IsEmpty()) {
        GUID base = GUID_NULL;
        param.GetDbid(&base);
        CString cabinet;
        if (!GuiLocateBaseFile(base, target.m_strCabinet, target.m_strWorking, &cabinet))
            return nullptr;
        ClStreamCab* cab = DllCanUnload(nullptr);
        if (cab == nullptr)
            return nullptr;
        int flag = 0;
        if (FAILED(cab->Open(cabinet, target.m_strEntry, &flag, 0))) {
            cab->Release();
            return nullptr;
        }
        // The caller owns the stream on either way out and releases it, as Extract does.
        return cab;
    }
    // The path is replaced in a copy, because GuiRunFile still needs the caller's parameter with
    // its full address if the launch fails.
    ClOrvParam entry(param);
    entry.m_strPath = target.m_strEntry;
    IStream* stream = nullptr;
    if (!entry.UpdateParam(nullptr, ClOrvParam::kAllParts) || entry.m_pDb == nullptr ||
        !entry.GetStream(&stream, nullptr))
        return nullptr;
    return stream;
}

// The entry copied into a new private file of the run's temporary folder,
// whose name goes to *file.
bool Extract(const ClOrvParam& param, const SGuiRunTarget& target, CString* file)
{
    LPCSTR folder = OvcGetTemporaryDirectory();
    if (folder == nullptr)
        return false;
    IStream* stream = OpenEntry(param, target);
    if (stream == nullptr)
        return false;
    char name[MAX_PATH];
    bool written = false;
    if (SrvCreateTmpFileIn(name, folder, kTempPrefix, target.m_strExtension)) {
        written = SrvCreateFileFromStream(stream, name) != 0;
        // *file changes only after a complete copy, so a failed extraction never hands out a
        // partial file's name.
        if (written)
            *file = name;
    }
    stream->Release();
    return written;
}

bool Launch(ClOrvParam* param, const SGuiRunTarget& target)
{
    GUID base = GUID_NULL;
    param->GetDbid(&base);
    // "cab|x.exe" has both an entry and the program extension, so it is refused here before
    // anything is extracted.
    if (target.IsProgram())
        return !target.HasEntry() && GuiRunProgram(target, base, param->m_strQuery);
    // Without an entry this stays the address's own path, and GuiOpenBaseFile joins it with the
    // base's folder.
    CString file = target.m_strPath;
    if (target.HasEntry() && !Extract(*param, target, &file))
        return false;
    return GuiOpenBaseFile(target, file, target.HasEntry(), base, param->m_strQuery);
}

// The canonical host path of a Windows-style path; false when it does not exist.
bool Canonical(LPCSTR path, std::string* canonical)
{
    std::string host;
    char resolved[PATH_MAX];
    // realpath resolves links and ".." and fails for a missing path, so success also proves that
    // the path exists.
    if (path == nullptr || WinResolvePath(path, &host) != 0 || ::realpath(host.c_str(), resolved) == nullptr)
        return false;
    *canonical = resolved;
    return true;
}

}  // namespace

BOOL GuiRunFile(ClOrvParam* param)
{
    if (param == nullptr)
        return FALSE;
    SGuiRunTarget target;
    if (GuiSplitRunTarget(*param, &target) && Launch(param, target))
        return TRUE;
    GuiShowDocUnavailable(param);
    return FALSE;
}

bool GuiCanonicalInside(LPCSTR path, LPCSTR folder, std::string* host)
{
    std::string inner;
    std::string outer;
    if (!Canonical(path, &inner) || !Canonical(folder, &outer))
        return false;
    // The closing slash makes the prefix test stop at a whole folder name: "/b/bin" becomes
    // "/b/bin/", which "/b/bin2/x" does not start with.
    if (outer.back() != '/')
        outer += '/';
    // The first comparison admits the folder itself, whose canonical path has no closing slash.
    if (inner + '/' != outer && inner.compare(0, outer.size(), outer) != 0)
        return false;
    *host = inner;
    return true;
}

bool GuiTestPath(ClNfDataBase* db, LPCSTR path)
{
    std::string full;
    if (path == nullptr || WinFullPath(path, &full) != 0)
        return false;
    return SfcTestPath(db != nullptr ? db->m_strCdLabel.GetString() : nullptr, full.c_str(),
                       db != nullptr ? db->m_strCdTitle.GetString() : nullptr, 0, 0) != 0;
}

CString GuiStartFailedText(DWORD error, LPCSTR folder, LPCSTR commandLine)
{
    CString text;
    text.Format(kStartFailed, static_cast<int>(error), WinSystemErrorText(error).c_str(), folder, commandLine);
    return text;
}
