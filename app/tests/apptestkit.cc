#include "app/tests/apptestkit.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/win/registry.h"

ClAppTestFolder::ClAppTestFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orvappXXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr)
        m_path = pattern;
    std::filesystem::create_directories(m_path + "/registry");
    std::filesystem::create_directories(m_path + "/run");
    std::filesystem::permissions(m_path + "/run", std::filesystem::perms::owner_all);
    RegSetStorageFolder(m_path + "/registry");
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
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
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

void ClAppTestFolder::Write(const std::string& name, const std::string& text) const
{
    std::ofstream(File(name), std::ios::binary) << text;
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
