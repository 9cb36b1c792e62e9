// Bases compiled at test time by the base maker program (build/bin/
// orvbasemake beside the test program) from folders of pages, for tests
// that open them through the storage master and the real server file.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace basemaketest {

inline std::filesystem::path BinDir()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

inline std::filesystem::path SourceDir()
{
    const char* root = std::getenv("ORV_TEST_SRCDIR");
    return root ? std::filesystem::path(root)
                : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One root of a compiled base: its name and the folder of its pages.
struct SBaseRoot {
    std::string m_name;
    std::filesystem::path m_pages;
};

// Compiles the roots, in order, into folder/name with the small thesaurus
// (installed: as a base of an installation, folder then being its
// "Database" folder); the maker's output goes to folder/name.log. The
// base's DBID, or empty when the maker failed.
inline std::string CompileBase(const std::filesystem::path& folder, const std::string& name,
                               const std::vector<SBaseRoot>& roots, bool installed = false)
{
    std::filesystem::create_directories(folder);
    const std::filesystem::path log = folder / (name + ".log");
    std::string command = (BinDir() / "orvbasemake").string() + (installed ? " --installed" : "") + " --thesaurus '" +
                          (SourceDir() / "testdata" / "thesaurus" / "th_small.dat").string() + "' '" +
                          (folder / name).string() + "'";
    for (const SBaseRoot& root : roots)
        command += " '" + root.m_name + "=" + root.m_pages.string() + "'";
    command += " >'" + log.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0)
        return "";
    const std::string ini = ReadText(folder / name / (name + ".ini"));
    const size_t at = ini.find("DBID = ");
    return at == std::string::npos ? "" : ini.substr(at + 7, 38);
}

// The pages folder as the one root "Pages".
inline std::string CompileBase(const std::filesystem::path& folder, const std::string& name,
                               const std::filesystem::path& pages)
{
    return CompileBase(folder, name, std::vector<SBaseRoot>{{"Pages", pages}});
}

}  // namespace basemaketest
