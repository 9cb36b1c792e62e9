// Objects of the real server file made as the program makes them: from a
// configuration section whose "CLSID" names the class id and the server
// file ("OrvStore.dll" meaning build/bin/OrvStore.so). A missing file, or a
// file without the class-object entry point, gives 0x80004014. The storage
// master's own file storage is such an object, registered under its name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/tests/cabtestkit.h"
#include "classlib/services/inidata.h"
#include "classlib/services/msgboxhook.h"
#include "common/model/namespacetable.h"
#include "common/model/storagemaster.h"
#include "contracts/tavinterfaces.h"
#include "storage/tests/server/tavserverkit.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCabClassId = "{24488D82-347C-11D3-92F7-006052049B36}";

// Each test works in a fresh folder holding a small cabinet and writes its own configuration
// there, naming the server file it wants to try.
class TavCreateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_wasSilent = SfcSetSilentMode(TRUE);
        std::string pattern = (fs::temp_directory_path() / "tavcreateXXXXXX").string();
        // mkdtemp replaces the six X characters in the string itself, so it needs a writable
        // buffer, and m_dir is taken from the string only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        // The cabinet holds one file, doc/one.htm, with the single byte '1'. The tests look for
        // exactly that name and byte.
        const cabtest::Bytes cabinet = cabtest::MakeGcabCabinet({{"doc/one.htm", {'1'}}}, false);
        ASSERT_FALSE(cabinet.empty());
        std::ofstream(m_dir / "files.cab", std::ios::binary)
            .write(reinterpret_cast<const char*>(cabinet.data()), static_cast<std::streamsize>(cabinet.size()));
    }
    void TearDown() override
    {
        fs::remove_all(m_dir);
        SfcSetSilentMode(m_wasSilent);
    }
    // ini text of a section "Files" creating the cabinet storage from server.
    std::string FilesSection(const std::string& server) const
    {
        return std::string("[Files]\nCLSID = ") + kCabClassId + "," + server + "\nCabFile = " +
               (m_dir / "files.cab").string() + "\n";
    }
    // The object its "CLSID" key creates, with the creation's answer.
    HRESULT Create(const std::string& server, TavFileStorage** out)
    {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before Init reads it. A second call overwrites it.
        std::ofstream(m_dir / "create.ini", std::ios::binary) << FilesSection(server);
        auto* ini = new ClIniData;
        EXPECT_EQ(ini->Init(("Files," + (m_dir / "create.ini").string()).c_str()), S_OK);
        const HRESULT hr =
            ini->CreateInstance("CLSID", nullptr, 0, IID_TavFileStorage, reinterpret_cast<void**>(out), nullptr,
                                nullptr, 0);
        // The configuration is given back before the caller uses the new object, so the storage
        // cannot count on this reference.
        ini->ExternalRelease();
        return hr;
    }

    fs::path m_dir;
    BOOL m_wasSilent = FALSE;
};

TEST_F(TavCreateTest, AConfiguredClassIsMadeFromTheServerFileAndInitialised)
{
    TavFileStorage* storage = nullptr;
    ASSERT_EQ(Create("OrvStore.dll", &storage), S_OK);
    ASSERT_NE(storage, nullptr);
    const char* name = nullptr;
    void* handle = nullptr;
    // The pattern differs from the stored name in case and in its separator. The name comes back
    // in capitals with a forward slash, and it is read before FindClose ends the search.
    ASSERT_EQ(storage->FindFirst("DOC\\*", &name, &handle), S_OK);
    EXPECT_STREQ(name, "DOC/ONE.HTM");
    EXPECT_EQ(storage->FindClose(handle), S_OK);
    storage->Release();
}

TEST_F(TavCreateTest, AMissingFileOrEntryPointIsServerFileMissing)
{
    // Makes sure the file is really there. Otherwise the second name would fail as a missing file,
    // with the same code, and the entry point would go untested.
    ASSERT_TRUE(fs::exists(ProgramHostFolder() + "/OrvTestNoEntry.so"));
    for (const char* server : {"NoSuchServer.dll", "OrvTestNoEntry.dll"}) {
        // A pointer that is not null on entry shows that a failed creation clears the result
        // instead of leaving it alone.
        TavFileStorage* storage = reinterpret_cast<TavFileStorage*>(1);
        EXPECT_EQ(Create(server, &storage), MakeHresult(0x80004014)) << server;
        EXPECT_EQ(storage, nullptr) << server;
    }
}

TEST_F(TavCreateTest, TheMastersFileStorageComesFromTheServerFile)
{
    const fs::path main = m_dir / "Orv.ini";
    // The _MasterFileStorage key refers to the [Files] section, which FilesSection adds at the end
    // with the macro path in place of a bare name.
    std::ofstream(main, std::ios::binary)
        << "CommonComponentPath = " << ProgramHostFolder() << "\n"
        << "[Root]\n_MasterFileStorage = [Files]\n"
        << "[Root\\Storages\\St]\nCLSID = {9D33BB60-D7A1-11D2-91EE-00605203251D},<CommonComponentPath>\\OrvStore.dll\n"
        << "[Root\\Storages\\St\\B]\nDBName = B\n"
        << FilesSection("<CommonComponentPath>\\OrvStore.dll");
    auto master = std::make_unique<ClNfStorageMaster>(("Root," + main.string()).c_str());
    ASSERT_TRUE(master->IsValid());
    TavFileStorage* files = nullptr;
    ASSERT_EQ(master->GetFileStorage(&files), S_OK);
    ASSERT_NE(files, nullptr);
    // The registered name is the cabinet's path between "@CAB:" and "@", with each slash turned
    // into a bar: /tmp/x/files.cab becomes @CAB:|tmp|x|files.cab@.
    std::string expected = "@CAB:" + (m_dir / "files.cab").string() + "@";
    for (char& c : expected) {
        if (c == '/')
            c = '|';
    }
    IUnknown* registered = nullptr;
    ASSERT_EQ(OvcNameSpaceTable.Get(expected.c_str(), &registered), S_OK);
    // Compared as IUnknown pointers, to show that the table holds the master's own object and not
    // a second storage over the same cabinet.
    EXPECT_EQ(registered, static_cast<IUnknown*>(files));
    registered->Release();
    IStream* stream = nullptr;
    ASSERT_EQ(files->OpenStream("doc/one.htm", 0, &stream), S_OK);
    char byte = 0;
    ULONG got = 0;
    EXPECT_EQ(stream->Read(&byte, 1, &got), S_OK);
    EXPECT_EQ(byte, '1');
    stream->Release();
    files->Release();
    master.reset();
    // The name outlives the master. Success here shows that the entry was still present, and
    // removing it keeps the table, which the whole program shares, free of this test's storage.
    EXPECT_EQ(OvcNameSpaceTable.UnRegister(expected.c_str()), S_OK);
}

}  // namespace
