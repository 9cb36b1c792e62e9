// Handing a file or an address to the desktop's default application, where
// Windows had the shell's "open".
//
// Answers keep the shell's terms: above 32 when the desktop took the
// target; SE_ERR_NOASSOC (31) when no application is available for it;
// SE_ERR_FNF (2) for a missing file; SE_ERR_ACCESSDENIED (5) for any other
// failure and for a refused target. There is no "open with" dialog to fall
// back on.
//
// Policy: a local file that is executable, or a desktop entry (a name
// ending in ".desktop"), is never handed over, whatever names it: a host
// path, a "file:" address, a symbolic link. Either would start a program
// instead of showing a document. WinOpenWithDesktop checks that before it
// asks the opener in force, so the policy holds with any opener.
//
// Targets are UTF-8, as the desktop takes them: an address, or the host
// path of a local file (a Windows-style path is resolved first,
// "platform/win/winpath.h").
//
// The opener in force is an interface so that tests install a recording
// one; the desktop's own (ClXdgOpener) starts xdg-open, found on PATH, with
// an argument vector, never through a shell.
#pragma once

#include <string>

constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_NOASSOC = 31;
// What the desktop's opener answers when it took the target.
constexpr int kWinDesktopOpened = 42;

class ClDesktopOpener {
public:
    virtual ~ClDesktopOpener() = default;

    // Opens target with the desktop's default application; the shell's
    // answer as above.
    virtual int Open(const std::string& target) = 0;

    // The opener in force (the desktop's own unless replaced).
    static ClDesktopOpener& Current();
    // Installs opener (null: the desktop's own again); returns the previous
    // one. The caller keeps ownership.
    static ClDesktopOpener* SetCurrent(ClDesktopOpener* opener);
};

// xdg-open's answers: 0 opened; 2 a missing file; 3 no tool or application
// for it; anything else a failure. xdg-open may stay in the foreground
// until the application it started ends: after waitMs the target counts as
// taken and the process is left to the reaper ("platform/win/childreaper.h").
class ClXdgOpener final : public ClDesktopOpener {
public:
    explicit ClXdgOpener(int waitMs = 5000) : m_waitMs(waitMs) {}
    int Open(const std::string& target) override;

private:
    int m_waitMs;
};

// True when target names a local file (a host path starting with "/", or
// a "file:" address) that the policy refuses.
bool WinDesktopRefuses(const std::string& target);
// The policy, then the opener in force: SE_ERR_ACCESSDENIED for a refused
// target, else the opener's answer.
int WinOpenWithDesktop(const std::string& target);
