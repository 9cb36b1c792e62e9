// Looks for the HTML engine's shared object in the library folders.
#include "platform/win/registryprobe.h"

#include <filesystem>
#include <mutex>

namespace {

// The sonames of the engine's two API generations the HTML view can use.
const char* const kEngineFiles[] = {"libwebkit2gtk-4.1.so.0", "libwebkit2gtk-4.0.so.37"};

struct ClEngineProbe {
    std::mutex m_lock;
    std::vector<std::string> m_folders;  // empty: the system's folders
    int m_answer = -1;                   // -1 not yet looked, else 0/1
};

ClEngineProbe& Probe()
{
    static ClEngineProbe probe;
    return probe;
}

std::vector<std::string> SystemLibraryFolders()
{
    std::vector<std::string> folders = {"/usr/lib", "/usr/lib64", "/usr/local/lib"};
    // Multiarch folders such as /usr/lib/x86_64-linux-gnu.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib", ec)) {
        std::string name = entry.path().filename().string();
        if (name.find("-linux-") != std::string::npos && entry.is_directory(ec))
            folders.push_back(entry.path().string());
    }
    return folders;
}

bool LookForEngine(const std::vector<std::string>& folders)
{
    std::error_code ec;
    for (const std::string& folder : folders)
        for (const char* file : kEngineFiles)
            if (std::filesystem::exists(std::filesystem::path(folder) / file, ec))
                return true;
    return false;
}

}  // namespace

bool RegHtmlEngineInstalled()
{
    ClEngineProbe& probe = Probe();
    std::lock_guard<std::mutex> guard(probe.m_lock);
    if (probe.m_answer < 0)
        probe.m_answer = LookForEngine(probe.m_folders.empty() ? SystemLibraryFolders() : probe.m_folders) ? 1 : 0;
    return probe.m_answer == 1;
}

void RegSetHtmlEngineFolders(const std::vector<std::string>& folders)
{
    ClEngineProbe& probe = Probe();
    std::lock_guard<std::mutex> guard(probe.m_lock);
    probe.m_folders = folders;
    probe.m_answer = -1;
}
