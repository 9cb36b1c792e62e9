// The storage master tests' fixture: the configuration of
// testdata/master/Orv.ini copied into a fresh folder, with MainDir and
// CommonComponentPath put before it, the fake storage server's folder
// allowed for loading, and the fake server's log.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "classlib/services/msgboxhook.h"
#include "common/model/storagemaster.h"
#include "common/model/tests/fakestorage/fakestorage.h"
#include "platform/com/serverfile.h"
#include "platform/win/module.h"

namespace mastertest {

namespace fs = std::filesystem;

// Without the variable, the root is found from this header's own path: the four steps up pass
// tests, model and common. Moving the header to another depth means changing their number.
inline fs::path SourceRoot()
{
    if (const char* root = std::getenv("ORV_TEST_SRCDIR"))
        return root;
    return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

inline fs::path FakeServerDir()
{
    // Follows the link to the running program, so the folder is found whatever the current
    // directory is.
    return fs::read_symlink("/proc/self/exe").parent_path() / "fakestorage";
}

// A file that cannot be opened gives an empty string, just like an empty file; check for existence
// separately where the difference matters.
inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline FakeStorageLog ServerLog()
{
    FakeStorageLog log{};
    // Stays at -1 when the server's log function is not found, so the check for 0 in TearDown
    // fails instead of passing unnoticed.
    log.liveStorages = -1;
    HMODULE server = LoadLibraryA((FakeServerDir() / "OrvStore.dll").string().c_str());
    if (auto get = reinterpret_cast<FakeStorageGetLogFn>(GetProcAddress(server, "FakeStorageGetLog")))
        get(&log);
    return log;
}

inline void ResetServerLog()
{
    HMODULE server = LoadLibraryA((FakeServerDir() / "OrvStore.dll").string().c_str());
    if (auto reset = reinterpret_cast<FakeStorageResetLogFn>(GetProcAddress(server, "FakeStorageResetLog")))
        reset();
}

class MasterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_wasSilent = SfcSetSilentMode(TRUE);
        static int serial = 0;
        // The process id keeps parallel test programs apart, and the serial number the tests
        // within one program.
        m_dir = fs::temp_directory_path() / ("nfmaster_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(m_dir);
        // Must come before a storage is opened, since the server is loaded only from an allowed
        // folder.
        CoSetComponentFolders({FakeServerDir().string()});
        WriteConfiguration("");
        ResetServerLog();
    }
    void TearDown() override
    {
        // The master goes first: it releases its storages before the live ones are counted, and
        // does its last file work before the folder is removed.
        m_master.reset();
        EXPECT_EQ(ServerLog().liveStorages, 0);
        CoSetComponentFolders({});
        fs::remove_all(m_dir);
        SfcSetSilentMode(m_wasSilent);
    }
    // Orv.ini: the fixture with extra (main-section keys) at the top of [Root].
    void WriteConfiguration(const std::string& extraRootKeys)
    {
        std::string fixture = ReadBytes(SourceRoot() / "testdata" / "master" / "Orv.ini");
        const size_t root = fixture.find("[Root]\n");
        // 7 is the length of "[Root]\n", so the keys land right below the section's header. The
        // fixture must hold that header with a plain newline, and each extra key must end its own
        // line.
        fixture.insert(root + 7, extraRootKeys);
        std::ofstream(m_dir / "Orv.ini", std::ios::binary)
            << "MainDir = " << m_dir.string() << "\nCommonComponentPath = " << FakeServerDir().string() << "\n"
            << fixture;
    }
    std::string MainIni() const { return (m_dir / "Orv.ini").string(); }
    std::string InitString() const { return "Root," + MainIni(); }
    ClNfStorageMaster& Build()
    {
        // The new master is complete before the assignment destroys the old one, so both exist for
        // a moment. References from an earlier Build are invalid afterwards.
        m_master = std::make_unique<ClNfStorageMaster>(InitString().c_str());
        return *m_master;
    }
    ClNfStorageInfo* Storage(LPCSTR name) const
    {
        for (int i = 0; i < m_master->GetStorageNum(); ++i) {
            ClNfStorageInfo* storage = m_master->m_arrStorages.GetAt(i);
            // Wrapped in a CString to compare the texts; two plain pointers would be compared by
            // address.
            if (CString(storage->GetName()) == name)
                return storage;
        }
        return nullptr;
    }
    // Searches all storages in order and answers the first base of that name, or null. Build must
    // have run before, as for Storage.
    ClNfDataBase* Base(LPCSTR name) const
    {
        for (int i = 0; i < m_master->GetStorageNum(); ++i) {
            const ClNfStorageInfo* storage = m_master->m_arrStorages.GetAt(i);
            for (int b = 0; b < storage->m_arrDataBases.GetCount(); ++b) {
                if (CString(storage->m_arrDataBases.GetAt(b)->GetName()) == name)
                    return storage->m_arrDataBases.GetAt(b);
            }
        }
        return nullptr;
    }
    // The storages' names in the master's order, joined with ",".
    std::string StorageOrder() const
    {
        std::string order;
        for (int i = 0; i < m_master->GetStorageNum(); ++i)
            order += (i ? "," : "") + std::string(m_master->m_arrStorages.GetAt(i)->GetName());
        return order;
    }

    fs::path m_dir;
    std::unique_ptr<ClNfStorageMaster> m_master;
    BOOL m_wasSilent = FALSE;
};

}  // namespace mastertest
