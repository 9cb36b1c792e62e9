// Helpers of the main program's tests: a private temporary folder that
// also holds the registry stand-in's files and the runtime folder, and the
// test shells' call log, the registry's keys and the debug window's lines.
#pragma once

#include <string>
#include <utility>
#include <vector>

class ClAppTestFolder {
public:
    // Makes the folder and points the registry and XDG_RUNTIME_DIR into it.
    ClAppTestFolder();
    // Removes it and restores both.
    ~ClAppTestFolder();

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    // Writes a file (the system's text as it stands).
    void Write(const std::string& name, const std::string& text) const;

private:
    std::string m_path;
    std::string m_savedRuntime;
    bool m_hadRuntime = false;
};

// The toolkit's picture readers (BMP, PNG and the rest) while the object
// lives, for tests that read pictures without a toolkit application;
// those it added go again with it.
class ClAppPictureReaders {
public:
    ClAppPictureReaders();
    ~ClAppPictureReaders();
    ClAppPictureReaders(const ClAppPictureReaders&) = delete;
    ClAppPictureReaders& operator=(const ClAppPictureReaders&) = delete;

private:
    bool m_added = false;
};

// The test shell's host path in the build (bin/testshell/NAME.so).
std::string TestShellPath(const std::string& name);
// The program orv in the build (bin/orv).
std::string OrvPath();
// Runs orv with args and the environment changed as given (an empty value
// removes the variable); its stderr goes to errFile. The exit status, or -1
// when it had to be killed after 120 seconds (a hang guard: a loaded
// machine running the sanitizer build takes half a minute for the longest
// runs).
int RunOrv(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& changes,
           const std::string& errFile);
// A whole file, "" when it is missing.
std::string ReadAll(const std::string& path);
// The lines of a log file; none when it is missing.
std::vector<std::string> ReadLines(const std::string& path);
// Whether the key HKEY_CURRENT_USER\path exists.
bool KeyExists(const char* path);

// The lines the debug-window hook was given, for tests that install Trace
// as that hook; a test clears them first.
extern std::vector<std::string> g_traced;
void Trace(const char* line);
