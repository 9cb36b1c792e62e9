// The debug window's settings file "pelvrin.ini", section "Debug".
//
// The file is a private-profile text ("[Section]" lines and "key=value"
// lines, names compared ignoring case). It lives in the user's
// configuration folder: $ORV_PELVRIN_DIR when set (tests), else
// $XDG_CONFIG_HOME/orv, else ~/.config/orv. Every read reads the file
// afresh and every write rewrites it whole, keeping the other lines, as the
// private-profile functions do. A missing or unreadable file reads as
// empty; a line without '=' is skipped. A file that exists but cannot be
// read is never rewritten (the write fails instead of losing it).
//
// Keys: "DebugWindow" (0 none, 1 window, 2 window with the log emptied and
// started), "DebLogFile" (log path), "DebWndPos" ("left top width height"),
// "DebWndSW" (0 restored, 1 hidden, 2 maximised).
#pragma once

#include <cstdint>
#include <string>

struct DebWndPos {
    uint32_t m_left = 450;
    uint32_t m_top = 300;
    uint32_t m_width = 320;
    uint32_t m_height = 180;
};

class ClDebSettings {
public:
    // The file's host path; folder "" means the default folder above.
    explicit ClDebSettings(const std::string& folder = std::string());
    const std::string& FilePath() const { return m_file; }

    // The value of key in "Debug", or def when the key is missing.
    std::string GetString(const char* key, const char* def) const;
    int GetInt(const char* key, int def) const;
    // Sets key in "Debug" (adding the section or key when missing).
    bool WriteString(const char* key, const char* value) const;

    int DebugWindow() const { return GetInt("DebugWindow", 0); }
    std::string LogFile() const;
    // "DebWndPos" read with "%u %u %u %u"; fields it lacks keep the default.
    DebWndPos WindowPos() const;
    bool WriteWindowPos(const DebWndPos& pos) const;
    int ShowState() const { return GetInt("DebWndSW", 0); }

private:
    std::string m_file;
};
