// "Docid.dat" and the sort files are replaced whole: written beside the
// old file, synced, renamed over it, the folder synced. Every write, sync
// and rename of a rewrite is failed in turn, and crashes tear what was not
// synced: the file is always the old one or the new one, or "Docid.dat"
// is gone and the next open builds it again from the records. Never short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "classlib/services/errchain.h"
#include "classlib/services/sfcdate.h"
#include "engine/attrfiles.h"
#include "engine/docattribdb.h"
#include "engine/tests/attribkit.h"
#include "engine/tests/storekit.h"
#include "platform/win/lebytes.h"
#include "platform/win/testenv.h"
#include "recdb/tests/checkkit.h"

namespace {

using attribtest::Entries;
using enginetest::ChainCodes;

constexpr unsigned kFileOps = kTestOpOpen | kTestOpWrite | kTestOpSync | kTestOpRename | kTestOpSyncDir;

// A store made by the base maker, moved into a test environment.
class AttribFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CleareError();
        ASSERT_EQ(enginetest::MakeStore("attrib", m_folder.Path(), "Attrib"), "");
        Populate(&m_env);
    }
    // The made store, its definition and sort file, put into env.
    void Populate(ClTestEnv* env)
    {
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
            const containertest::Bytes bytes = containertest::ReadHostFile(entry.path().string());
            ASSERT_TRUE(env->PutFile(entry.path().string(), std::string(bytes.begin(), bytes.end())));
        }
        ASSERT_TRUE(env->PutFile(Path("Attrib.def"),
                                 "[Global]\nOpenMode=2\n"
                                 "[Global\\Attributes\\Date]\nTypeId=12\nType=3\nValueStg=1\nSortType=1\n"
                                 "FileSort=SDate.dat\n"));
        ASSERT_TRUE(env->PutFile(Path("SDate.dat"), Entries({1, 0, 0})));
    }
    void TearDown() override { CleareError(); }
    std::string Path(const char* name) const { return m_folder.Path() + name; }
    void Open()
    {
        m_store = new DOC_ATTRIBUTES_DB;
        ASSERT_TRUE(m_store->Open(Path("Attrib.def").c_str(), m_folder.Path().c_str(), ACC_OPEN_DEFAULT, 0))
            << ::testing::PrintToString(ChainCodes());
    }
    void Close()
    {
        EXPECT_EQ(m_store->DbFlush(), 1);
        EXPECT_TRUE(m_store->CloseDb());
        m_store->Release();
        m_store = nullptr;
        EXPECT_TRUE(checktest::BaseIsSound(Path("ATTRIB.DBS")));
    }
    std::string Bytes(const char* name, const ClTestEnv* env = nullptr)
    {
        std::string bytes;
        return (env ? env : &m_env)->GetFile(Path(name), &bytes) ? bytes : std::string("(absent)");
    }

    containertest::TempFolder m_folder;
    attribtest::FakeRefBookMakers m_makers;
    ClTestEnv m_env;
    DOC_ATTRIBUTES_DB* m_store = nullptr;
};

TEST_F(AttribFilesTest, EveryFailedStepOfADocListRewriteLeavesTheNewFileOrNone)
{
    ClTestEnvScope scope(&m_env);
    Open();
    ASSERT_NE(m_store->CreateDoc(ClDocId(1, 0)), 0u);
    ASSERT_EQ(Bytes("Docid.dat"), Entries({1, 0}));
    bool succeeded = false;
    for (uint64_t nth = 1; !succeeded && nth < 20; ++nth) {
        m_env.FailCall(kFileOps, nth, EIO);
        const uint64_t before = m_env.Calls(kFileOps);
        const uint32_t made = m_store->CreateDoc(ClDocId(static_cast<uint32_t>(nth) + 1, 0));
        // The document is made and answered whatever became of the file.
        ASSERT_NE(made, 0u) << nth;
        EXPECT_TRUE(ChainCodes().empty()) << nth;
        succeeded = m_env.Calls(kFileOps) - before < nth;
        m_env.ClearFault();
        const std::string file = Bytes("Docid.dat");
        const std::string full = [&] {
            std::string all;
            for (uint32_t doc = 1; doc <= nth + 1; ++doc)
                all += Entries({doc, 0});
            return all;
        }();
        if (succeeded)
            EXPECT_EQ(file, full) << nth;
        else
            EXPECT_EQ(file, "(absent)") << nth;
        // The list in memory stays whole.
        EXPECT_EQ(m_store->GetAllDocsArray()->GetSize(), static_cast<INT_PTR>(nth + 1)) << nth;
        if (!succeeded) {
            // Absent, it is built again from the records at the next open.
            Close();
            Open();
            EXPECT_EQ(Bytes("Docid.dat"), full) << nth;
        }
    }
    EXPECT_TRUE(succeeded);
    Close();
}

TEST_F(AttribFilesTest, EveryFailedStepOfASortFileRewriteKeepsAWholeFile)
{
    ClTestEnvScope scope(&m_env);
    Open();
    const std::string old = Entries({1, 0, 0});
    bool succeeded = false;
    for (uint64_t nth = 1; !succeeded && nth < 20; ++nth) {
        const ORDER_ART_ID_ARR entries{{1, 0, 0}, {static_cast<uint32_t>(nth) + 1, 0, 1}};
        const std::string fresh = Entries({1, 0, 0, static_cast<uint32_t>(nth) + 1, 0, 1});
        m_env.FailCall(kFileOps, nth, EIO);
        const uint64_t before = m_env.Calls(kFileOps);
        const int written = m_store->WriteSortFile(entries, m_store->FindAttrib(12));
        succeeded = m_env.Calls(kFileOps) - before < nth;
        m_env.ClearFault();
        EXPECT_EQ(written != 0, succeeded) << nth;
        const std::string file = Bytes("SDate.dat");
        EXPECT_TRUE(file == fresh || (!succeeded && file == old)) << nth;
        if (!succeeded) {
            EXPECT_EQ(ChainCodes(), (std::vector<uint16_t>{8022})) << nth;
            CleareError();
            // Put the old file back for the next round.
            ASSERT_TRUE(m_env.PutFile(Path("SDate.dat"), old));
        }
    }
    EXPECT_TRUE(succeeded);
    Close();
}

TEST_F(AttribFilesTest, FlushFailsWhenTheStoresOwnFlushFails)
{
    ClTestEnvScope scope(&m_env);
    Open();
    ASSERT_NE(m_store->CreateDoc(ClDocId(1, 0)), 0u);
    m_env.FailCall(kTestOpWrite | kTestOpSync, 1, EIO, true);
    EXPECT_FALSE(m_store->DbFlush());
    m_env.ClearFault();
    CleareError();
    m_store->CloseDb();
    m_store->Release();
    CleareError();
    // The next open for writing rolls the base back to its last flush.
    Open();
    Close();
}

// The whole store crashed with changes since its last flush: reopened, it
// holds what was flushed, its records and indexes sound, and its document
// list is one of the lists it wrote, whole and ascending, never torn.
TEST_F(AttribFilesTest, ACrashedStoreReopensAtItsLastFlushWithAWholeDocumentList)
{
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        ClTestEnv env(seed);
        Populate(&env);
        ClTestEnvScope scope(&env);
        uint8_t date[4];
        Open();
        ASSERT_NE(m_store->CreateDoc(ClDocId(1, 0)), 0u);
        LeStore32(date, clDATE(2001, 3, 5).GetBufDate());
        ASSERT_TRUE(m_store->SetDocAttrib(date, m_store->FindAttrib(12), 0));
        ASSERT_EQ(m_store->DbFlush(), 1);
        // Unflushed: a second document, and a new value of the first.
        ASSERT_NE(m_store->CreateDoc(ClDocId(2, 0)), 0u);
        ASSERT_TRUE(m_store->SetDocAttrib(date, m_store->FindAttrib(12), 0));
        LeStore32(date, clDATE(2002, 4, 6).GetBufDate());
        ASSERT_TRUE(m_store->FindArticle(ClDocId(1, 0)));
        ASSERT_TRUE(m_store->SetDocAttrib(date, m_store->FindAttrib(12), 0));
        env.Crash(ClCrashMode::kTearUnsynced);
        // The old process's files went with it.
        SetIgnoreError(true);
        m_store->CloseDb();
        SetIgnoreError(false);
        m_store->Release();
        m_store = nullptr;
        CleareError();

        const std::string list = Bytes("Docid.dat", &env);
        EXPECT_TRUE(list == Entries({1, 0}) || list == Entries({1, 0, 2, 0}) || list == "(absent)")
            << list.size() << " bytes";
        Open();
        EXPECT_STREQ(m_store->GetAttribByDocId(ClDocId(1, 0), 12, ','), "05.03.2001");
        EXPECT_FALSE(m_store->FindArticle(ClDocId(2, 0)));
        CleareError();
        const ClDocIdArr* ids = m_store->GetAllDocsArray();
        ASSERT_NE(ids, nullptr);
        ASSERT_GE(ids->GetSize(), 1);
        EXPECT_EQ((*ids)[0], ClDocId(1, 0));
        EXPECT_TRUE(std::is_sorted(ids->GetData(), ids->GetData() + ids->GetSize()));
        Close();
    }
}

TEST(AttribReplaceFile, CrashesLeaveTheOldFileOrTheNewOne)
{
    const std::string old(40, 'o');
    const std::string fresh(56, 'n');
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        ClTestEnv env(seed);
        ClTestEnvScope scope(&env);
        ASSERT_TRUE(env.PutFile("/base/Docid.dat", old));
        EXPECT_TRUE(AttrReplaceFile("/base/Docid.dat", fresh.data(), fresh.size()));
        env.Crash(ClCrashMode::kTearUnsynced);
        std::string after;
        ASSERT_TRUE(env.GetFile("/base/Docid.dat", &after)) << "seed " << seed;
        EXPECT_TRUE(after == old || after == fresh) << "seed " << seed << ": " << after.size() << " bytes";
    }
    // Torn before the rename was made durable: still old or new.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        ClTestEnv env(seed);
        ClTestEnvScope scope(&env);
        ASSERT_TRUE(env.PutFile("/base/Docid.dat", old));
        env.FailCall(kTestOpSyncDir, 1, EIO);
        EXPECT_FALSE(AttrReplaceFile("/base/Docid.dat", fresh.data(), fresh.size()));
        env.Crash(ClCrashMode::kTearUnsynced);
        std::string after;
        if (env.GetFile("/base/Docid.dat", &after))
            EXPECT_TRUE(after == old || after == fresh) << "seed " << seed << ": " << after.size() << " bytes";
    }
}

}  // namespace
