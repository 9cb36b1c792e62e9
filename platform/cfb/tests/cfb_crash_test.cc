// The crash test of the transacted commit (commit rules 1 to 5 at the top
// of cfbcommit.cc): the writer of a change from state A to state B is
// stopped after its k-th write, size change or sync, for every k through
// the whole commit, and the machine "crashes" with the unsynced writes
// kept, dropped or torn (several seeds). Every reopening must find state A
// or state B, and B once the commit reported success. The same sweep runs
// on a file whose header carries no check value, as other writers leave it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "platform/cfb/cfbapi.h"
#include "platform/cfb/tests/cfbtestfixture.h"

namespace {

struct ClCrashCase {
    const char* m_name;
    ClCrashMode m_mode;
    int m_seeds;
    bool m_foreignHeader;
};

class CfbCrash : public ::testing::TestWithParam<ClCrashCase> {
protected:
    static void SetUpTestSuite() { s_states = CfbTestMakeTwoStates(); }
    static ClCfbTwoStates s_states;
};

ClCfbTwoStates CfbCrash::s_states;

TEST_P(CfbCrash, EveryReopeningFindsTheStateBeforeOrAfter)
{
    const ClCrashCase& param = GetParam();
    std::string fileA = s_states.m_fileA;
    if (param.m_foreignHeader)
        fileA.replace(0x34, 4, 4, '\0');
    const unsigned ops = kTestOpWrite | kTestOpSync | kTestOpSize;
    int reopenings = 0;
    int bad = 0;
    int lostAfterSuccess = 0;
    for (int seed = 1; seed <= param.m_seeds; ++seed) {
        for (uint64_t k = 0;; ++k) {
            ClTestEnv env(static_cast<uint64_t>(seed));
            ClTestEnvScope scope(&env);
            ASSERT_TRUE(env.PutFile(kCfbTestPath, fileA));
            IStorage* root = nullptr;
            ASSERT_EQ(S_OK, CfbOpenHostFile(kCfbTestPath, kCfbTestRw | STGM_TRANSACTED, &root));
            ASSERT_EQ(S_OK, CfbTestApplyChangeB(root));
            // The writer stops after k more calls: every later one fails.
            env.FailCall(ops, k + 1, EIO, true);
            const HRESULT committed = root->Commit(STGC_DEFAULT);
            const bool finished = env.Calls(ops) > 0 && SUCCEEDED(committed);
            env.ClearFault();
            env.Crash(param.m_mode);
            root->Release();

            HRESULT hr;
            const ClCfbTreeModel seen = CfbTestReadFile(kCfbTestPath, &hr);
            ++reopenings;
            const bool isA = SUCCEEDED(hr) && seen == s_states.m_a;
            const bool isB = SUCCEEDED(hr) && seen == s_states.m_b;
            if (!isA && !isB) {
                ++bad;
                ADD_FAILURE() << "seed " << seed << ", stopped after call " << k << ": hr " << std::hex << hr;
            }
            if (SUCCEEDED(committed) && !isB) {
                ++lostAfterSuccess;
                ADD_FAILURE() << "seed " << seed << ": a reported commit was lost";
            }
            if (finished)
                break;
        }
    }
    std::printf("crash test %s: %d reopenings, %d bad states, %d commits lost after success\n", param.m_name,
                reopenings, bad, lostAfterSuccess);
}

INSTANTIATE_TEST_SUITE_P(Modes, CfbCrash,
                         ::testing::Values(ClCrashCase{"keep", ClCrashMode::kKeepUnsynced, 1, false},
                                           ClCrashCase{"drop", ClCrashMode::kDropUnsynced, 1, false},
                                           ClCrashCase{"tear", ClCrashMode::kTearUnsynced, 16, false},
                                           ClCrashCase{"keep_foreign", ClCrashMode::kKeepUnsynced, 1, true},
                                           ClCrashCase{"drop_foreign", ClCrashMode::kDropUnsynced, 1, true},
                                           ClCrashCase{"tear_foreign", ClCrashMode::kTearUnsynced, 16, true}),
                         [](const ::testing::TestParamInfo<ClCrashCase>& info) {
                             return std::string(info.param.m_name);
                         });

}  // namespace
