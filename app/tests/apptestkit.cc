/*
 * Gives the tests a private file system corner and the means to run the built program and read
 * back what it left. A ClAppTestFolder redirects registry storage and XDG_RUNTIME_DIR for the
 * whole process, so it must exist before code that uses either and two must not overlap. RunOrv
 * hands the child the process's environment, redirected runtime folder included, and sends its
 * stderr to a file that ReadAll or ReadLines can then take in. The reader functions treat a file
 * that cannot be opened as empty.
 */
#include "app/tests/apptestkit.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iterator>
#include <thread>

#include <filesystem>
#include <fstream>

#include <wx/image.h>

#include "platform/win/registry.h"

extern char** environ;

ClAppTestFolder::ClAppTestFolder()
{
    // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvappXXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr)
        m_path = pattern;
    std::filesystem::create_directories(m_path + "/registry");
    std::filesystem::create_directories(m_path + "/run");
    // A runtime folder must belong to its user alone, mode 0700, whatever the umask made of it.
    std::filesystem::permissions(m_path + "/run", std::filesystem::perms::owner_all);
    RegSetStorageFolder(m_path + "/registry");
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        // Remembered apart from the value, so that a variable set to an empty string is not unset
        // at the end.
        m_hadRuntime = true;
        m_savedRuntime = runtime;
    }
    ::setenv("XDG_RUNTIME_DIR", (m_path + "/run").c_str(), 1);
}

ClAppTestFolder::~ClAppTestFolder()
{
    if (m_hadRuntime)
        ::setenv("XDG_RUNTIME_DIR", m_savedRuntime.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    RegSetStorageFolder("");
    // With an error_code remove_all reports a failure instead of throwing, which in a destructor
    // would end the test program.
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

void ClAppTestFolder::Write(const std::string& name, const std::string& text) const
{
    std::ofstream(File(name), std::ios::binary) << text;
}

ClAppPictureReaders::ClAppPictureReaders()
{
    // Without a toolkit application not even the standard BMP reader is there.
    if (wxImage::FindHandler(wxBITMAP_TYPE_BMP) != nullptr)
        return;
    // wxImage owns the handler from here on and deletes it in CleanUpHandlers.
    wxImage::AddHandler(new wxBMPHandler);
    wxInitAllImageHandlers();
    m_added = true;
}

ClAppPictureReaders::~ClAppPictureReaders()
{
    // CleanUpHandlers drops the whole handler list, so it must not run when the readers were there
    // before this object.
    if (m_added)
        wxImage::CleanUpHandlers();
}

std::string TestShellPath(const std::string& name)
{
    const char* bin = std::getenv("ORV_TEST_BINDIR");
    return std::string(bin != nullptr ? bin : ".") + "/testshell/" + name + ".so";
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream file(path, std::ios::binary);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

std::string OrvPath()
{
    const char* bin = std::getenv("ORV_TEST_BINDIR");
    return std::string(bin != nullptr ? bin : ".") + "/orv";
}

// Runs orv with args and the environment changed as given (an empty value
// removes the variable); its stderr goes to errFile. The exit status, or -1
// when it had to be killed after 30 seconds.
int RunOrv(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& changes,
           const std::string& errFile)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool changed = false;
        for (const auto& change : changes)
            changed = changed || change.first == name;
        if (!changed)
            env.push_back(entry);
    }
    // The changed names were left out above and are appended once here, so the child never sees an
    // old value beside the new one.
    for (const auto& change : changes) {
        if (!change.second.empty())
            env.push_back(change.first + "=" + change.second);
    }
    // These pointers lead into env's strings: env must not grow or change until the spawn is done.
    // The same holds for argv and words.
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = args;
    words.insert(words.begin(), OrvPath());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = -1;
    // posix_spawn does not search PATH, so argv[0] has to be a path. A failed spawn gives -2,
    // which tells it from a child that was killed.
    const int err = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0)
        return -2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int status = 0;
    // WNOHANG answers 0 while the child still runs, which leaves room to check the deadline
    // between naps of 20 ms. After a kill the second waitpid blocks, so no zombie stays behind.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child ended by a signal has no exit status and counts as -1 too.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

bool KeyExists(const char* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyA(HKEY_CURRENT_USER, path, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

std::vector<std::string> g_traced;

void Trace(const char* line)
{
    g_traced.emplace_back(line);
}
