// Headless tests on a base that the base maker compiles at test time from
// a few pages: the pages written, the program's configuration naming the
// base, and the storage master read from it, its bases served by the real
// server files beside the test program. Silent mode is on while the master
// lives, so nothing asks the user.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "classlib/services/msgboxhook.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "platform/com/serverfile.h"
#include "tools/tests/basemakerun.h"

namespace compiledmaster {

namespace fs = std::filesystem;

// A page whose title is title and whose text is the title and "текст".
inline void WritePage(const fs::path& path, const std::string& title)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "<html><head><title>" << title << "</title></head><body><p>" << title
                                          << " текст</p></body></html>";
}

// The rest of the stream's bytes.
inline std::string ReadAll(IStream* stream)
{
    std::string text;
    char buffer[256];
    ULONG count = 0;
    while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &count)) && count != 0)
        text.append(buffer, count);
    return text;
}

// The program's configuration in dir; mainKeys ("KEY = VALUE" lines) go
// into its main section, storages (lines) into its list of bases, which by
// default names the base compiled as dir/Help.
inline void WriteProgramIni(const fs::path& dir, const std::string& mainKeys = "",
                            const std::string& storages = "#include = [St,Help\\Help.ini]\n")
{
    std::ofstream(dir / "Orv.ini", std::ios::binary)
        << "MainDir = " << dir.string() << "\nCommonComponentPath = " << basemaketest::BinDir().string()
        << "\n\n[Orv]\n" << mainKeys << "\n[Orv\\Storages]\n" << storages;
}

// The storage master on dir's configuration, made the process's master,
// with the base opened; all undone when it goes.
class ClMasterScope {
public:
    explicit ClMasterScope(const fs::path& dir)
    {
        m_wasSilent = SfcSetSilentMode(TRUE);
        CoSetComponentFolders({basemaketest::BinDir().string()});
        m_master = std::make_unique<ClNfStorageMaster>(("Orv," + (dir / "Orv.ini").string()).c_str());
        ClOrvParam::SetSMaster(m_master.get());
        m_base = m_master->m_pLastShownDb;
        m_opened = m_base != nullptr && m_base->OpenDb();
    }
    ~ClMasterScope()
    {
        ClOrvParam::SetSMaster(nullptr);
        m_master.reset();
        CoSetComponentFolders({});
        SfcSetSilentMode(m_wasSilent);
    }
    ClMasterScope(const ClMasterScope&) = delete;
    ClMasterScope& operator=(const ClMasterScope&) = delete;

    // The base, opened; null when it is not in the master or did not open.
    ClNfDataBase* Base() const { return m_opened ? m_base : nullptr; }
    ClNfStorageMaster* Master() const { return m_master.get(); }

private:
    BOOL m_wasSilent = FALSE;
    std::unique_ptr<ClNfStorageMaster> m_master;
    ClNfDataBase* m_base = nullptr;
    bool m_opened = false;
};

}  // namespace compiledmaster
