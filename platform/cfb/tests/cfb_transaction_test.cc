// Transactions of compound files, through the in-memory test environment
// with its log, injected failures and simulated crashes. Each test names
// the commit rule it proves (the numbered rules at the top of
// cfbcommit.cc).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "platform/cfb/cfbapi.h"
#include "platform/cfb/tests/cfbtestfixture.h"

namespace {

class CfbTransaction : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_states = CfbTestMakeTwoStates(); }

    void SetUp() override { ASSERT_TRUE(m_env.PutFile(kCfbTestPath, s_states.m_fileA)); }

    IStorage* OpenWritable()
    {
        IStorage* root = nullptr;
        EXPECT_EQ(S_OK, CfbOpenHostFile(kCfbTestPath, kCfbTestRw | STGM_TRANSACTED, &root));
        return root;
    }

    ClCfbTreeModel ReadBack()
    {
        HRESULT hr;
        ClCfbTreeModel model = CfbTestReadFile(kCfbTestPath, &hr);
        EXPECT_EQ(S_OK, hr);
        return model;
    }

    static ClCfbTwoStates s_states;
    ClTestEnv m_env;
    ClTestEnvScope m_scope{&m_env};
};

ClCfbTwoStates CfbTransaction::s_states;

TEST_F(CfbTransaction, CommitMakesTheChangeVisible)
{
    EXPECT_EQ(s_states.m_a, ReadBack());
    IStorage* root = OpenWritable();
    ASSERT_EQ(S_OK, CfbTestApplyChangeB(root));
    ASSERT_EQ(S_OK, root->Commit(STGC_ONLYIFCURRENT));
    root->Release();
    EXPECT_EQ(s_states.m_b, ReadBack());
}

TEST_F(CfbTransaction, ReleaseWithoutCommitDropsTheChange)
{
    IStorage* root = OpenWritable();
    ASSERT_EQ(S_OK, CfbTestApplyChangeB(root));
    root->Release();
    EXPECT_EQ(s_states.m_a, ReadBack());
}

TEST_F(CfbTransaction, RevertRestoresTheCommittedStateAndRevertsOpenElements)
{
    // Rule 7.
    IStorage* root = OpenWritable();
    IStream* before = nullptr;
    ASSERT_EQ(S_OK, root->OpenStream(u"keep", nullptr, kCfbTestRw, 0, &before));
    ASSERT_EQ(S_OK, CfbTestApplyChangeB(root));
    ASSERT_EQ(S_OK, root->Revert());

    HRESULT hr;
    EXPECT_EQ(s_states.m_a, CfbTestReadTree(root, &hr));
    EXPECT_EQ(S_OK, hr);
    EXPECT_EQ(STG_E_REVERTED, before->Write("x", 1, nullptr));
    before->Release();
    // The root goes on: a change after the revert commits as usual.
    ASSERT_EQ(S_OK, CfbTestApplyChangeB(root));
    ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    root->Release();
    EXPECT_EQ(s_states.m_b, ReadBack());
}

TEST_F(CfbTransaction, DestroyedElementIsRevertedForItsOpenObject)
{
    IStorage* root = OpenWritable();
    IStream* stream = nullptr;
    ASSERT_EQ(S_OK, root->OpenStream(u"gone", nullptr, kCfbTestRw, 0, &stream));
    ASSERT_EQ(S_OK, root->DestroyElement(u"gone"));
    // The slot is reused by the next element; the old object must not reach it.
    IStream* other = nullptr;
    ASSERT_EQ(S_OK, root->CreateStream(u"other", kCfbTestRw, 0, 0, &other));
    char byte;
    EXPECT_EQ(STG_E_REVERTED, stream->Read(&byte, 1, nullptr));
    stream->Release();
    other->Release();
    root->Release();
}

TEST_F(CfbTransaction, UncommittedWritesNeverTouchTheCommittedImage)
{
    // Rule 1: even with every unsynced write kept, a crash before the
    // commit finds state A.
    IStorage* root = OpenWritable();
    ASSERT_EQ(S_OK, CfbTestApplyChangeB(root));
    m_env.Crash(ClCrashMode::kKeepUnsynced);
    root->Release();
    EXPECT_EQ(s_states.m_a, ReadBack());
}

TEST_F(CfbTransaction, HeaderIsWrittenLastBetweenTwoSyncs)
{
    // Rules 2, 3 and 5: in the commit's log the header write (offset 0)
    // comes after a sync that follows every other write, and a sync
    // follows it.
    IStorage* root = OpenWritable();
    ASSERT_EQ(S_OK, CfbTestApplyChangeB(root));
    m_env.ClearLog();
    ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    root->Release();
    const std::vector<ClTestLogEntry> log = m_env.Log();
    size_t header = log.size();
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].m_kind == ClTestLogEntry::kWrite && log[i].m_offset == 0)
            header = i;
    ASSERT_LT(header, log.size());
    ASSERT_GE(header, 2u);
    EXPECT_EQ(ClTestLogEntry::kSync, log[header - 1].m_kind);
    ASSERT_LT(header + 1, log.size());
    EXPECT_EQ(ClTestLogEntry::kSync, log[header + 1].m_kind);
    for (size_t i = header + 1; i < log.size(); ++i)
        EXPECT_NE(ClTestLogEntry::kWrite, log[i].m_kind) << "write after the header";
}

TEST_F(CfbTransaction, IoErrorSweepNeverReportsSuccessAfterAFailedCall)
{
    // Rule 6: the k-th write, size change or sync of a commit fails once;
    // the commit fails, a second commit still fails with the first error,
    // and the file reopens in state A or B.
    const unsigned ops = kTestOpWrite | kTestOpSync | kTestOpSize;
    uint64_t callsOfCommit = 0;
    {
        IStorage* root = OpenWritable();
        ASSERT_EQ(S_OK, CfbTestApplyChangeB(root));
        const uint64_t start = m_env.Calls(ops);
        ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
        callsOfCommit = m_env.Calls(ops) - start;
        root->Release();
    }
    ASSERT_GT(callsOfCommit, 3u);
    int inA = 0;
    int inB = 0;
    for (uint64_t k = 1; k <= callsOfCommit; ++k) {
        ASSERT_TRUE(m_env.PutFile(kCfbTestPath, s_states.m_fileA));
        IStorage* root = OpenWritable();
        ASSERT_EQ(S_OK, CfbTestApplyChangeB(root));
        m_env.FailCall(ops, k, ENOSPC);
        const HRESULT first = root->Commit(STGC_DEFAULT);
        EXPECT_TRUE(FAILED(first)) << "call " << k;
        EXPECT_EQ(first, root->Commit(STGC_DEFAULT)) << "call " << k;
        m_env.ClearFault();
        root->Release();
        const ClCfbTreeModel seen = ReadBack();
        inA += seen == s_states.m_a;
        inB += seen == s_states.m_b;
        EXPECT_TRUE(seen == s_states.m_a || seen == s_states.m_b) << "call " << k;
    }
    std::printf("I/O-error sweep: %llu failing calls, %d left state A, %d state B\n",
                static_cast<unsigned long long>(callsOfCommit), inA, inB);
}

TEST_F(CfbTransaction, FirstErrorSticksForStreamWritesToo)
{
    IStorage* root = OpenWritable();
    IStream* stream = nullptr;
    ASSERT_EQ(S_OK, root->OpenStream(u"keep", nullptr, kCfbTestRw, 0, &stream));
    m_env.FailCall(kTestOpWrite, 1, EIO);
    EXPECT_EQ(STG_E_WRITEFAULT, stream->Write("abc", 3, nullptr));
    m_env.ClearFault();
    EXPECT_EQ(STG_E_WRITEFAULT, stream->Write("abc", 3, nullptr));
    EXPECT_EQ(STG_E_WRITEFAULT, root->Commit(STGC_DEFAULT));
    stream->Release();
    root->Release();
    EXPECT_EQ(s_states.m_a, ReadBack());
}

}  // namespace
