// "Docid.dat" and the sort files are replaced whole: written beside the
// old file, synced, renamed over it, the folder synced. Every write, sync
// and rename of a rewrite is failed in turn, and crashes tear what was not
// synced: the file is always the old one or the new one, or "Docid.dat"
// is gone and the next open builds it again from the records. Never short.
// "Docid.dat" also keeps in step with the flushed records: after a crash
// between flushes, an undo or a failed flush it names exactly the
// documents the records hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "classlib/services/errchain.h"
#include "classlib/services/sfcdate.h"
#include "engine/attrib/attrfiles.h"
#include "engine/attrib/docattribdb.h"
#include "engine/tests/attribkit.h"
#include "engine/tests/storekit.h"
#include "platform/win/lebytes.h"
#include "platform/win/testenv.h"
#include "recdb/tests/checkkit.h"
#include "tools/basemaker.h"

namespace {

using attribtest::Entries;
using enginetest::ChainCodes;

constexpr unsigned kFileOps = kTestOpOpen | kTestOpWrite | kTestOpSync | kTestOpRename | kTestOpSyncDir;

// The list of documents (field 0) as "Docid.dat" holds it.
std::string Listed(const std::vector<uint32_t>& docs)
{
    std::string out;
    for (uint32_t doc : docs)
        out += Entries({doc, 0});
    return out;
}

// A store made by the base maker, moved into a test environment.
class AttribFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CleareError();
        ASSERT_EQ(enginetest::MakeStore("attrib", m_folder.Path(), "Attrib"), "");
        Populate(&m_env);
    }
    // Makes the store again in form (for the environments populated after).
    void Remake(ClBaseForm form)
    {
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            std::filesystem::remove(entry.path());
        ASSERT_EQ(enginetest::MakeStore("attrib", m_folder.Path(), "Attrib", form), "");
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
    // Drops the store as a process that died would: nothing flushed.
    void Abandon()
    {
        SetIgnoreError(true);
        m_store->CloseDb();
        SetIgnoreError(false);
        m_store->Release();
        m_store = nullptr;
        CleareError();
    }
    std::string Bytes(const char* name, const ClTestEnv* env = nullptr)
    {
        std::string bytes;
        return (env ? env : &m_env)->GetFile(Path(name), &bytes) ? bytes : std::string("(absent)");
    }
    // The documents of the all-documents array.
    std::vector<uint32_t> ArrayDocs()
    {
        std::vector<uint32_t> docs;
        if (const ClDocIdArr* ids = m_store->GetAllDocsArray())
            for (INT_PTR i = 0; i < ids->GetSize(); ++i)
                docs.push_back((*ids)[i].GetArtId());
        return docs;
    }
    // The documents among 1..last that the records hold.
    std::vector<uint32_t> RecordDocs(uint32_t last)
    {
        std::vector<uint32_t> docs;
        for (uint32_t doc = 1; doc <= last; ++doc)
            if (m_store->FindArticle(ClDocId(doc, 0)))
                docs.push_back(doc);
        CleareError();
        return docs;
    }
    void Delete(uint32_t doc)
    {
        ASSERT_TRUE(m_store->FindArticle(ClDocId(doc, 0)));
        ASSERT_TRUE(m_store->DeleteCurrentDoc()) << ::testing::PrintToString(ChainCodes());
    }

    containertest::TempFolder m_folder;
    attribtest::FakeRefBookMakers m_makers;
    ClTestEnv m_env;
    DOC_ATTRIBUTES_DB* m_store = nullptr;
};

// A creation then a flush, with each file operation of both failed in
// turn (the list's removal, the records' write-back and commit, the list's
// rewrite): the document is always made and answered; the file is the new
// list or none, and after a reopen it names exactly what the records hold.
TEST_F(AttribFilesTest, EveryFailedStepOfACreationAndItsFlushLeavesTheListInStepWithTheRecords)
{
    constexpr unsigned kOps = kFileOps | kTestOpRemove;
    ClTestEnvScope scope(&m_env);
    Open();
    ASSERT_NE(m_store->CreateDoc(ClDocId(1, 0)), 0u);
    ASSERT_EQ(m_store->DbFlush(), 1);
    ASSERT_EQ(Bytes("Docid.dat"), Listed({1}));
    bool succeeded = false;
    for (uint64_t nth = 1; !succeeded && nth < 60; ++nth) {
        const uint32_t doc = static_cast<uint32_t>(nth) + 1;
        m_env.FailCall(kOps, nth, EIO);
        const uint64_t before = m_env.Calls(kOps);
        ASSERT_NE(m_store->CreateDoc(ClDocId(doc, 0)), 0u) << nth;
        EXPECT_TRUE(ChainCodes().empty()) << nth;
        const std::vector<uint32_t> made = ArrayDocs();
        const bool flushed = m_store->DbFlush() == 1;
        succeeded = m_env.Calls(kOps) - before < nth;
        m_env.ClearFault();
        CleareError();
        const std::string file = Bytes("Docid.dat");
        if (succeeded)
            EXPECT_EQ(file, Listed(made)) << nth;
        else if (flushed)
            EXPECT_TRUE(file == Listed(made) || file == "(absent)") << nth;
        else
            EXPECT_EQ(file, "(absent)") << nth;
        if (!succeeded) {
            Abandon();
            Open();
            const std::vector<uint32_t> held = RecordDocs(doc);
            EXPECT_EQ(ArrayDocs(), held) << nth;
            EXPECT_EQ(Bytes("Docid.dat"), Listed(held)) << nth;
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

// The whole store crashed, in each form, with changes since its last flush
// (or none): reopened, it holds what was flushed, its records and indexes
// sound, and its document list names exactly the flushed documents. Before
// the open the file is that list or absent, never one naming a document
// the records lost or lacking one they hold.
TEST_F(AttribFilesTest, ACrashedStoreReopensAtItsLastFlushWithExactlyItsFlushedDocuments)
{
    struct Case {
        const char* m_name;
        std::vector<uint32_t> m_flushed;  // created and flushed first
        std::vector<uint32_t> m_create;   // then these created
        std::vector<uint32_t> m_delete;   // and these deleted
        bool m_flushAgain;                // and the changes flushed
    };
    const Case cases[] = {
        {"a creation", {1}, {2}, {}, false},
        {"a deletion", {1, 2}, {}, {2}, false},
        {"a creation and a deletion", {1, 2}, {3}, {2}, false},
        {"changes flushed", {1, 2}, {3}, {2}, true},
    };
    const std::pair<const char*, ClBaseForm> forms[] = {{"plain files", ClBaseForm::kPlainFiles},
                                                        {"compound file", ClBaseForm::kCompoundFile}};
    for (const auto& [formName, form] : forms) {
        Remake(form);
        for (const Case& c : cases) {
            std::vector<uint32_t> expected = c.m_flushed;
            if (c.m_flushAgain) {
                expected.insert(expected.end(), c.m_create.begin(), c.m_create.end());
                std::erase_if(expected, [&](uint32_t doc) {
                    return std::find(c.m_delete.begin(), c.m_delete.end(), doc) != c.m_delete.end();
                });
            }
            for (uint64_t seed = 1; seed <= 12; ++seed) {
                SCOPED_TRACE(::testing::Message() << formName << ", " << c.m_name << ", seed " << seed);
                ClTestEnv env(seed);
                Populate(&env);
                ClTestEnvScope scope(&env);
                uint8_t date[4];
                Open();
                for (uint32_t doc : c.m_flushed)
                    ASSERT_NE(m_store->CreateDoc(ClDocId(doc, 0)), 0u);
                ASSERT_TRUE(m_store->FindArticle(ClDocId(1, 0)));
                LeStore32(date, clDATE(2001, 3, 5).GetBufDate());
                ASSERT_TRUE(m_store->SetDocAttrib(date, m_store->FindAttrib(12), 0));
                ASSERT_EQ(m_store->DbFlush(), 1);
                for (uint32_t doc : c.m_create)
                    ASSERT_NE(m_store->CreateDoc(ClDocId(doc, 0)), 0u);
                for (uint32_t doc : c.m_delete)
                    Delete(doc);
                LeStore32(date, clDATE(2002, 4, 6).GetBufDate());
                ASSERT_TRUE(m_store->FindArticle(ClDocId(1, 0)));
                ASSERT_TRUE(m_store->SetDocAttrib(date, m_store->FindAttrib(12), 0));
                if (c.m_flushAgain) {
                    ASSERT_EQ(m_store->DbFlush(), 1);
                }
                env.Crash(ClCrashMode::kTearUnsynced);
                // The old process's files went with it.
                Abandon();

                const std::string list = Bytes("Docid.dat", &env);
                EXPECT_TRUE(list == Listed(expected) || list == "(absent)") << list.size() << " bytes";
                Open();
                EXPECT_STREQ(m_store->GetAttribByDocId(ClDocId(1, 0), 12, ','),
                             c.m_flushAgain ? "06.04.2002" : "05.03.2001");
                EXPECT_EQ(RecordDocs(3), expected);
                EXPECT_EQ(ArrayDocs(), expected);
                EXPECT_EQ(Bytes("Docid.dat", &env), Listed(expected));
                Close();
            }
        }
    }
}

// An undo takes the records back to their last flush, and the list with
// them; a container that cannot undo keeps both. Either way the next flush
// writes the list the records then hold.
TEST_F(AttribFilesTest, AnUndoTakesTheListBackWithTheRecords)
{
    struct Case {
        const char* m_name;
        ClBaseForm m_form;
        bool m_undone;
        std::vector<uint32_t> m_afterUndo;
        std::vector<uint32_t> m_afterFlush;
    };
    const Case cases[] = {
        {"compound file", ClBaseForm::kCompoundFile, true, {1, 2}, {1, 2, 4}},
        {"plain files", ClBaseForm::kPlainFiles, false, {1, 3}, {1, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        Remake(c.m_form);
        ClTestEnv env;
        Populate(&env);
        ClTestEnvScope scope(&env);
        Open();
        ASSERT_NE(m_store->CreateDoc(ClDocId(1, 0)), 0u);
        ASSERT_NE(m_store->CreateDoc(ClDocId(2, 0)), 0u);
        ASSERT_EQ(m_store->DbFlush(), 1);
        ASSERT_NE(m_store->CreateDoc(ClDocId(3, 0)), 0u);
        Delete(2);
        EXPECT_EQ(ArrayDocs(), (std::vector<uint32_t>{1, 3}));
        EXPECT_EQ(Bytes("Docid.dat", &env), "(absent)");

        EXPECT_EQ(m_store->DbUndo() != 0, c.m_undone);
        CleareError();
        EXPECT_EQ(RecordDocs(3), c.m_afterUndo);
        EXPECT_EQ(ArrayDocs(), c.m_afterUndo);
        EXPECT_EQ(Bytes("Docid.dat", &env), c.m_undone ? Listed(c.m_afterUndo) : "(absent)");

        ASSERT_NE(m_store->CreateDoc(ClDocId(4, 0)), 0u);
        ASSERT_EQ(m_store->DbFlush(), 1);
        EXPECT_EQ(Bytes("Docid.dat", &env), Listed(c.m_afterFlush));
        Close();
        Open();
        EXPECT_EQ(ArrayDocs(), c.m_afterFlush);
        Close();
    }
}

// Closed with changes it never flushed, the store leaves no list: the close
// may have kept the changes (plain files) or thrown them away (a compound
// file), and the next open builds the list from what the records hold.
TEST_F(AttribFilesTest, AStoreClosedWithoutAFlushLeavesTheListToTheNextOpen)
{
    const std::pair<ClBaseForm, std::vector<uint32_t>> cases[] = {{ClBaseForm::kPlainFiles, {1, 2}},
                                                                  {ClBaseForm::kCompoundFile, {1}}};
    for (const auto& [form, held] : cases) {
        SCOPED_TRACE(form == ClBaseForm::kPlainFiles ? "plain files" : "compound file");
        Remake(form);
        ClTestEnv env;
        Populate(&env);
        ClTestEnvScope scope(&env);
        Open();
        ASSERT_NE(m_store->CreateDoc(ClDocId(1, 0)), 0u);
        ASSERT_EQ(m_store->DbFlush(), 1);
        ASSERT_NE(m_store->CreateDoc(ClDocId(2, 0)), 0u);
        EXPECT_TRUE(m_store->CloseDb());
        EXPECT_EQ(Bytes("Docid.dat", &env), "(absent)");
        // The same store opened again builds its list anew.
        ASSERT_TRUE(m_store->Open(Path("Attrib.def").c_str(), m_folder.Path().c_str(), ACC_OPEN_DEFAULT, 0));
        EXPECT_EQ(ArrayDocs(), held);
        EXPECT_EQ(Bytes("Docid.dat", &env), Listed(held));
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
        if (env.GetFile("/base/Docid.dat", &after)) {
            EXPECT_TRUE(after == old || after == fresh) << "seed " << seed << ": " << after.size() << " bytes";
        }
    }
}

}  // namespace
