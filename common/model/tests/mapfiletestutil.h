// Test helpers for mapped files: a private host folder removed at the end,
// files written into it, read back, and their Windows names.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win/winpath.h"

class ClMapTempFolder {
public:
    ClMapTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orv-mapfile-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_host = pattern;
    }
    ~ClMapTempFolder()
    {
        std::error_code ignored;
        if (!m_host.empty())
            std::filesystem::remove_all(m_host, ignored);
    }
    const std::string& Host() const { return m_host; }

    // Writes bytes to the file name in the folder; returns its host path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = m_host + "/" + name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }
    // The Windows name of a host path.
    static std::string WinName(const std::string& hostPath)
    {
        std::string win;
        EXPECT_TRUE(WinPathFromHost(hostPath, &win)) << hostPath;
        return win;
    }

private:
    std::string m_host;
};

// The whole content of a host file; empty when it cannot be read.
inline std::string ReadHost(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
