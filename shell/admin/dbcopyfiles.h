// The file steps of copying a base, without a window: the file copy with
// its one series of retries on a sharing violation, the single-file step
// and the tree walk, each counting the bytes it copies (or would copy) and
// moving a progress callback to the running total.
//
// Every failure shows its message (SfcMessageBox, MB_ICONERROR, no caption,
// owned by the given window) and returns FALSE; what was copied before
// stays. Paths are Windows paths ("platform/win/winpath.h").
//
// Where this differs from a plain copy of everything:
// - a target that is the same file as its source (same device and inode,
//   under any name) is refused with ERROR_SHARING_VIOLATION and no retry:
//   copying would truncate the source;
// - the walk never follows a symbolic link to a folder, so it cannot loop
//   or leave the source tree; a link to a file is copied as that file;
// - the walk stops at its first failure, so one failure shows one message.
//
// The host has no sharing violations between programs, so the retry series
// is reached only through the test hook that stands for the copy itself.
#pragma once

#include <functional>

#include "platform/framework/cstring.h"
#include "platform/win/types.h"

// "Ошибка копирования\rDst: %s\rSrc: %s\rError %d"
extern const char kOrvCopyFileFailed[];
// "Ошибка CheckAndCreateDirectory\rDir: %s\rError %d"
extern const char kOrvCreateDirFailed[];
// "Ошибка !!!\rБаза данных не скопирована."
extern const char kOrvDbNotCopied[];

// How many further tries a retry series makes, and the wait before each.
constexpr int kOrvCopyRetries = 30;
constexpr DWORD kOrvCopyRetryWaitMs = 1000;

class ClOrvDbCopyFiles {
public:
    // The copy of one file as CopyFileA makes it (with overwriting); tests
    // put their own in with TestSetCopyHook.
    typedef BOOL (*COPY_HOOK)(LPCSTR source, LPCSTR target, BOOL failIfExists);

    // owner: the window that owns the messages (may be null).
    explicit ClOrvDbCopyFiles(HWND owner = nullptr);

    // Called with the running total after each file of a step asked to show progress.
    void SetProgress(std::function<void(DWORD total)> progress) { m_progress = std::move(progress); }
    // Whether a sharing violation may still start a retry series. One series
    // is allowed per copy: the series spends it whatever its outcome.
    void AllowRetrySeries(BOOL allow) { m_bRetryAllowed = allow; }
    BOOL RetrySeriesAllowed() const { return m_bRetryAllowed; }

    // Copies source over target; the message on failure.
    BOOL CopyOneFile(LPCSTR source, LPCSTR target);

    // Adds the size (low 32 bits) of the file source to *total, moves the
    // progress when asked and, with copy, copies it to target. FALSE (and
    // no message) when source is missing or a folder.
    BOOL SingleFile(LPCSTR source, LPCSTR target, DWORD* total, BOOL progress, BOOL copy);

    // Every file of the folder source into the folder target with the same
    // name, then every sub-folder except "BackUp" and, unless exporting,
    // "DocMark" and "Search" (names without regard to case), at any depth.
    // With copy each target sub-folder is made (an existing one will do);
    // without it the walk only counts. FALSE (without a message) for an
    // empty source or target name or a source folder that cannot be listed,
    // and after the message of a copy or a folder creation that failed.
    BOOL WalkTree(LPCSTR source, LPCSTR target, DWORD* total, BOOL progress, BOOL copy, BOOL exportMode);

    // Installs the copy function (null: CopyFileA) and returns the previous one.
    static COPY_HOOK TestSetCopyHook(COPY_HOOK hook);

private:
    void Report(LPCSTR text) const;
    void Progress(BOOL progress, DWORD total) const;
    // TRUE when target names the file source is (through another name or link).
    static BOOL SameFile(LPCSTR source, LPCSTR target);

    HWND m_hOwner;
    BOOL m_bRetryAllowed = TRUE;
    std::function<void(DWORD)> m_progress;
};

// The folder names a walk leaves out: "BackUp" always, "DocMark" and
// "Search" unless exporting (without regard to case).
BOOL OrvSkipCopyFolder(LPCSTR name, BOOL exportMode);
