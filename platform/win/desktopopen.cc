#include "platform/win/desktopopen.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/win/childreaper.h"
#include "platform/win/codepage.h"
#include "platform/win/hexdigit.h"
#include "platform/win/hresult.h"
#include "platform/win/spawn.h"

namespace {

ClXdgOpener g_xdgOpener;
ClDesktopOpener* g_pOpener = &g_xdgOpener;

constexpr char kFileScheme[] = "file:";
constexpr char kDesktopEntry[] = ".desktop";
constexpr int kPollMs = 10;

// xdg-open's exit statuses.
constexpr int kXdgMissingFile = 2;
constexpr int kXdgNoTool = 3;

bool EndsWithNoCase(const std::string& text, const char* end)
{
    const size_t length = std::strlen(end);
    return text.size() >= length && ::strcasecmp(text.c_str() + text.size() - length, end) == 0;
}

// %XX escapes decoded; a broken escape stays as written.
std::string PercentDecoded(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
            HexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The host path a target names when it is local: a path, or a "file:"
// address whose authority (when there is one) is skipped. False for any
// other address.
bool LocalPath(const std::string& target, std::string* path)
{
    if (!target.empty() && target[0] == '/') {
        *path = target;
        return true;
    }
    if (::strncasecmp(target.c_str(), kFileScheme, sizeof kFileScheme - 1) != 0)
        return false;
    std::string rest = target.substr(sizeof kFileScheme - 1);
    if (rest.compare(0, 2, "//") == 0) {
        const size_t slash = rest.find('/', 2);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    // A query or fragment is no part of the file's name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    *path = PercentDecoded(rest);
    return true;
}

// A name of a desktop entry, or an executable file.
bool RefusedFile(const std::string& path)
{
    if (EndsWithNoCase(path, kDesktopEntry))
        return true;
    // Through every link: what the name finally leads to counts.
    char canonical[PATH_MAX];
    if (::realpath(path.c_str(), canonical) != nullptr && EndsWithNoCase(canonical, kDesktopEntry))
        return true;
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0111) != 0;
}

// The xdg-open of PATH, or "" when there is none.
std::string FindXdgOpen()
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder[0] != '/')
            continue;  // a relative entry would depend on the current folder
        const std::string candidate = folder + "/xdg-open";
        struct stat info;
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

int AnswerOfStatus(int status)
{
    if (!WIFEXITED(status))
        return SE_ERR_ACCESSDENIED;
    switch (WEXITSTATUS(status)) {
    case 0: return kWinDesktopOpened;
    case kXdgMissingFile: return SE_ERR_FNF;
    case kXdgNoTool: return SE_ERR_NOASSOC;
    default: return SE_ERR_ACCESSDENIED;
    }
}

}  // namespace

ClDesktopOpener& ClDesktopOpener::Current()
{
    return *g_pOpener;
}

ClDesktopOpener* ClDesktopOpener::SetCurrent(ClDesktopOpener* opener)
{
    ClDesktopOpener* previous = g_pOpener;
    g_pOpener = opener != nullptr ? opener : &g_xdgOpener;
    return previous;
}

int ClXdgOpener::Open(const std::string& target)
{
    const std::string program = FindXdgOpen();
    if (program.empty())
        return SE_ERR_NOASSOC;
    // The starter takes the system's text and hands the child UTF-8.
    bool lossless = true;
    const std::string argument = Utf8ToAnsi(target, &lossless);
    if (!lossless)
        return SE_ERR_FNF;
    int pid = 0;
    const DWORD error = WinSpawnProcess(program, {argument}, &pid);
    if (error != 0)
        return error == ERROR_FILE_NOT_FOUND ? SE_ERR_NOASSOC : SE_ERR_ACCESSDENIED;
    for (int waited = 0;; waited += kPollMs) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return AnswerOfStatus(status);
        if (ended < 0 && errno != EINTR)
            return SE_ERR_ACCESSDENIED;
        if (waited >= m_waitMs) {
            WinForgetProcess(pid);
            return kWinDesktopOpened;
        }
        ::usleep(kPollMs * 1000);
    }
}

bool WinDesktopRefuses(const std::string& target)
{
    std::string path;
    return LocalPath(target, &path) && RefusedFile(path);
}

int WinOpenWithDesktop(const std::string& target)
{
    if (WinDesktopRefuses(target))
        return SE_ERR_ACCESSDENIED;
    return ClDesktopOpener::Current().Open(target);
}
