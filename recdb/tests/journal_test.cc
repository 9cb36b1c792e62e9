// The rollback journal of plain-file bases (rules at the top of
// recdb/journal.h), in the in-memory OS environment. State A is a base
// with batch 1 flushed; the change inserts batch 2 and flushes (state B).
//  - A writer that stops at its k-th write, size change, sync, folder sync
//    or removal, for every k through the change and its flush, and a crash
//    that keeps, drops or tears the unsynced writes: the base reopens in
//    state A or B, in B whenever the flush reported success, and the
//    checker finds nothing (rules 1-3, 5).
//  - One failing call at each step of a flush: the flush or the close
//    reports it, and the base reopens in state A (B only when the failure
//    came after the journal's removal) (rule 4). The same for each step of
//    a close, after a flush or with the change left for the close to write:
//    Freez reports it, and a journal the close left is rolled back by the
//    next open. A change a failure left half made is never written by the
//    close: the next open finds state A.
//  - A torn journal is ignored, a foreign one refuses the open and is left
//    as it is, and a journal is never applied in part (rule 5).
//  - A read-only open finds the base left mid-change and puts it back
//    under the administrator's lock; where it cannot write the files or
//    the lock is held elsewhere it refuses, saying so, with nothing
//    changed (recdb/containerset.h, rule 6); the checker, which opens for
//    reading, does the same.
// The state is read through a read-only open, as every reader opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/win/adminlock.h"
#include "platform/win/testenv.h"
#include "recdb/dbopen.h"
#include "recdb/journallayout.h"
#include "recdb/pagecache.h"
#include "recdb/tests/checkkit.h"
#include "recdb/tests/dbclasskit.h"
#include "classlib/services/errchain.h"
#include "recdb/tests/keyedkit.h"
#include "tools/checker.h"

namespace {

constexpr uint32_t kCount = 300;
const std::vector<std::string> kBaseFiles = {"DB.DBS", "DB.DBV", "DB.dat", "DB1.dat"};
constexpr unsigned kSteps = kTestOpWrite | kTestOpSize | kTestOpSync | kTestOpSyncDir | kTestOpRemove;

uint32_t KeyOf(int batch, uint32_t i)
{
    return static_cast<uint32_t>(batch) * 1000 + i;
}

// The files of a closed base, to start each case from.
struct Snapshot {
    std::vector<std::string> m_bytes;
    uint32_t m_root = 0;

    void Take(const ClTestEnv& env)
    {
        m_bytes.clear();
        for (const std::string& name : kBaseFiles) {
            std::string bytes;
            EXPECT_TRUE(env.GetFile("/db/" + name, &bytes)) << name;
            m_bytes.push_back(bytes);
        }
    }
    void Put(ClTestEnv& env) const
    {
        for (size_t i = 0; i < kBaseFiles.size(); ++i)
            EXPECT_TRUE(env.PutFile("/db/" + kBaseFiles[i], m_bytes[i]));
    }
};

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        ASSERT_EQ(env.MakeDir("/db"), 0);
        std::string error;
        ASSERT_TRUE(keyedtest::MakeKeyedBase("/db/", &m_stateA.m_root, &error)) << error;
        ASSERT_TRUE(Change(1)) << "batch 1";
        m_stateA.Take(env);
    }
    void TearDown() override
    {
        MmSetCacheSize(4096);
        CleareError();
    }

    // Inserts a batch of keyed records through the class layer and
    // flushes; true when the flush and the close both succeeded.
    bool Change(int batch, bool* flushed = nullptr)
    {
        DB_DATA_BASE* database = new DB_DATA_BASE("/db/DB", DB_OPEN_WRITE, 0);
        bool ok = database->IsOpen();
        if (ok) {
            keyedtest::KeyedItems items(database, m_stateA.m_root);
            for (uint32_t i = 0; i < kCount && ok; ++i)
                ok = items.Insert(KeyOf(batch, i));
        }
        ok = ok && database->DbFlush() == 1;
        if (flushed)
            *flushed = ok;
        const bool closed = database->IsOpen() && database->Freez() == 0;
        if (database->IsOpen())
            database->Freez();
        database->Release();
        CleareError();
        return ok && closed;
    }

    // 'A' or 'B' as the base opened reads (for reading unless asked, as
    // every reader opens it), '?' for a mix or a failure (with the reason in
    // *why).
    char State(std::string* why, DB_OPEN_FLAG mode = DB_OPEN_READ)
    {
        DB_DATA_BASE* database = new DB_DATA_BASE("/db/DB", mode, 0);
        char state = '?';
        if (!database->IsOpen()) {
            *why = "does not open: " + DbOpenRefusal();
        } else {
            keyedtest::KeyedItems items(database, m_stateA.m_root);
            uint32_t first = 0, second = 0;
            for (uint32_t i = 0; i < kCount; ++i) {
                std::string text;
                first += items.Find(KeyOf(1, i), &text) == 1 && text == keyedtest::TextOf(KeyOf(1, i));
                second += items.Find(KeyOf(2, i), &text) == 1 && text == keyedtest::TextOf(KeyOf(2, i));
            }
            if (first == kCount && (second == 0 || second == kCount))
                state = second == 0 ? 'A' : 'B';
            else
                *why = std::to_string(first) + " of batch 1, " + std::to_string(second) + " of batch 2";

        }
        database->Release();
        CleareError();
        return state;
    }

    Snapshot m_stateA;
};

class JournalStepTest : public JournalTest, public ::testing::WithParamInterface<uint16_t> {};

TEST_P(JournalStepTest, ACrashAtEveryStepLeavesTheLastFlushOrTheNewOne)
{
    ASSERT_TRUE(MmSetCacheSize(GetParam()));
    uint64_t steps = 0;
    {
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        m_stateA.Put(env);
        const uint64_t before = env.Calls(kSteps);
        ASSERT_TRUE(Change(2));
        steps = env.Calls(kSteps) - before;
    }
    const ClCrashMode modes[] = {ClCrashMode::kKeepUnsynced, ClCrashMode::kDropUnsynced, ClCrashMode::kTearUnsynced};
    for (uint64_t k = 1; k <= steps; ++k) {
        for (ClCrashMode mode : modes) {
            SCOPED_TRACE("stopped at step " + std::to_string(k) + " of " + std::to_string(steps) + ", crash mode " +
                         std::to_string(static_cast<int>(mode)));
            ClTestEnv env(k);
            ClTestEnvScope scope(&env);
            m_stateA.Put(env);
            // From step k on nothing reaches the files, as if the machine stopped there.
            env.FailCall(kSteps, k, EIO, true);
            bool flushed = false;
            Change(2, &flushed);
            env.ClearFault();
            env.Crash(mode);
            std::string why;
            const char state = State(&why);
            ASSERT_NE(state, '?') << why;
            if (flushed) {
                EXPECT_EQ(state, 'B') << "the flush reported success";
            }
            ASSERT_TRUE(checktest::BaseIsSound("/db/DB.DBS"));
        }
    }
}

TEST_P(JournalStepTest, AFailingCallInAFlushIsReportedAndRolledBack)
{
    ASSERT_TRUE(MmSetCacheSize(GetParam()));
    for (uint64_t k = 1;; ++k) {
        SCOPED_TRACE("failing step " + std::to_string(k));
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        m_stateA.Put(env);
        DB_DATA_BASE* database = new DB_DATA_BASE("/db/DB", DB_OPEN_WRITE, 0);
        bool inserted = database->IsOpen();
        if (inserted) {
            keyedtest::KeyedItems items(database, m_stateA.m_root);
            for (uint32_t i = 0; i < kCount && inserted; ++i)
                inserted = items.Insert(KeyOf(2, i));
        }
        if (!inserted) {
            database->Release();
            FAIL() << "batch 2 cannot be inserted";
        }
        const uint64_t before = env.Calls(kSteps);
        env.FailCall(kSteps, k, EIO);
        env.ClearLog();
        const bool flushed = database->DbFlush() == 1;
        const uint64_t used = env.Calls(kSteps) - before;
        env.ClearFault();
        const bool closed = database->Freez() == 0;
        if (database->IsOpen())
            database->Freez();
        database->Release();
        CleareError();
        if (k > used) {
            EXPECT_TRUE(flushed && closed) << "no step failed";
            break;
        }
        EXPECT_FALSE(flushed) << "the failure is reported";
        bool removed = false;
        for (const ClTestLogEntry& entry : env.Log())
            removed = removed || (entry.m_kind == ClTestLogEntry::kRemoveFile && entry.m_path == "/db/DB.JNL");
        std::string why;
        const char state = State(&why);
        EXPECT_EQ(state, removed ? 'B' : 'A') << why;
        ASSERT_TRUE(checktest::BaseIsSound("/db/DB.DBS"));
    }
}

TEST_P(JournalStepTest, AFailingCallInACloseIsReportedAndTheNextOpenRollsBack)
{
    // Batch 2 inserted and flushed before the close (which then has nothing
    // to write but its syncs and closes), or left for the close to write
    // back and commit. Every failing step fails Freez; the next open finds
    // the last flush (B when the close's own commit was done: state B).
    ASSERT_TRUE(MmSetCacheSize(GetParam()));
    for (const bool flushFirst : {true, false}) {
        for (uint64_t k = 1;; ++k) {
            SCOPED_TRACE(std::string(flushFirst ? "flushed" : "unflushed") + ", failing step " + std::to_string(k));
            ClTestEnv env;
            ClTestEnvScope scope(&env);
            m_stateA.Put(env);
            DB_DATA_BASE* database = new DB_DATA_BASE("/db/DB", DB_OPEN_WRITE, 0);
            bool ready = database->IsOpen();
            if (ready) {
                keyedtest::KeyedItems items(database, m_stateA.m_root);
                for (uint32_t i = 0; i < kCount && ready; ++i)
                    ready = items.Insert(KeyOf(2, i));
            }
            ready = ready && (!flushFirst || database->DbFlush() == 1);
            if (!ready) {
                database->Release();
                FAIL() << "batch 2 cannot be inserted";
            }
            const uint64_t before = env.Calls(kSteps);
            env.FailCall(kSteps, k, EIO);
            env.ClearLog();
            const bool closed = database->Freez() == 0;
            const uint64_t used = env.Calls(kSteps) - before;
            env.ClearFault();
            if (database->IsOpen())
                database->Freez();
            database->Release();
            CleareError();
            if (k > used) {
                EXPECT_TRUE(closed) << "no step failed";
                break;
            }
            EXPECT_FALSE(closed) << "the failure is reported";
            bool committed = flushFirst;
            for (const ClTestLogEntry& entry : env.Log())
                committed = committed || (entry.m_kind == ClTestLogEntry::kRemoveFile && entry.m_path == "/db/DB.JNL");
            std::string why;
            EXPECT_EQ(State(&why), committed ? 'B' : 'A') << why;
            ASSERT_TRUE(checktest::BaseIsSound("/db/DB.DBS"));
        }
    }
}

TEST_P(JournalStepTest, AChangeAFailureLeftHalfMadeIsRolledBackNeverKept)
{
    // A failing step while batch 2 is inserted (pages written back as the
    // cache fills, file sizes read as pages are added): the writer gives up
    // and closes. A plain-file base cannot undo, so the close writes nothing
    // and leaves the journal; the next open finds state A.
    ASSERT_TRUE(MmSetCacheSize(GetParam()));
    for (uint64_t k = 1;; ++k) {
        SCOPED_TRACE("failing step " + std::to_string(k));
        ClTestEnv env;
        ClTestEnvScope scope(&env);
        m_stateA.Put(env);
        DB_DATA_BASE* database = new DB_DATA_BASE("/db/DB", DB_OPEN_WRITE, 0);
        ASSERT_TRUE(database->IsOpen());
        const uint64_t before = env.Calls(kSteps);
        env.FailCall(kSteps, k, EIO);
        bool inserted = true;
        {
            keyedtest::KeyedItems items(database, m_stateA.m_root);
            for (uint32_t i = 0; i < kCount && inserted; ++i)
                inserted = items.Insert(KeyOf(2, i));
        }
        const uint64_t used = env.Calls(kSteps) - before;
        env.ClearFault();
        const bool closed = database->Freez() == 0;
        if (database->IsOpen())
            database->Freez();
        database->Release();
        CleareError();
        if (k > used)
            break;
        std::string why;
        const char state = State(&why);
        if (inserted) {
            EXPECT_TRUE(state == 'A' || state == 'B') << why;
        } else {
            EXPECT_FALSE(closed);
            EXPECT_EQ(state, 'A') << why;
        }
        ASSERT_TRUE(checktest::BaseIsSound("/db/DB.DBS"));
    }
}

INSTANTIATE_TEST_SUITE_P(Caches, JournalStepTest, ::testing::Values(uint16_t{8}, uint16_t{4096}),
                         [](const auto& info) { return "Cache" + std::to_string(info.param); });

// A journal left by a flush whose commit failed: the files hold state B
// whole, the journal the pages of state A.
class LeftJournalTest : public JournalTest {
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        ClTestEnvScope scope(&m_env);
        m_stateA.Put(m_env);
        m_env.FailCall(kTestOpRemove, 1, EIO, true);
        EXPECT_FALSE(Change(2));
        m_env.ClearFault();
        ASSERT_TRUE(m_env.GetFile("/db/DB.JNL", &m_journal));
    }
    std::vector<std::string> DataFiles() const
    {
        std::vector<std::string> files;
        for (const char* name : {"/db/DB.dat", "/db/DB1.dat"}) {
            std::string bytes;
            EXPECT_TRUE(m_env.GetFile(name, &bytes));
            files.push_back(bytes);
        }
        return files;
    }
    ClTestEnv m_env;
    std::string m_journal;
};

TEST_F(LeftJournalTest, ATornOrForeignJournalIsIgnoredOrRefusedNeverAppliedInPart)
{
    JnlHeader header;
    size_t headerSize = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(m_journal.data());
    ASSERT_EQ(JnlDecodeHeader(bytes, bytes + m_journal.size(), &header, &headerSize), JnlHeaderState::kSound);
    ASSERT_GT(m_journal.size(), headerSize) << "the change logged pages";
    JnlHeader renamed = header;
    renamed.m_files[1].m_name = "OTHER.d1";
    const std::vector<uint8_t> renamedHeader = JnlEncodeHeader(renamed);
    // A record that verifies but names a page the file never had.
    std::string beyond = m_journal.substr(0, headerSize + kJnlRecordSize);
    JnlSealRecord(reinterpret_cast<uint8_t*>(beyond.data() + headerSize), header.m_salt, 0, 100000);
    std::string flipped = m_journal;
    flipped[headerSize - 6] ^= 1;

    struct Case {
        const char* name;
        std::string journal;
        char state;    // what the writer then finds; 'R' when the open is refused
        bool removed;  // the journal is gone afterwards
    };
    const Case cases[] = {
        {"the journal as left", m_journal, 'A', true},
        {"a cut-short record after the last one", m_journal + std::string(100, 'x'), 'A', true},
        {"empty", "", 'B', true},
        {"zeros", std::string(4096, '\0'), 'B', true},
        {"a prefix of the header", m_journal.substr(0, 20), 'B', true},
        {"a header failing its checksum", flipped, 'B', true},
        {"another file format", "PK\x03\x04 some archive" + std::string(100, 'z'), 'R', false},
        {"other data files", std::string(renamedHeader.begin(), renamedHeader.end()) + m_journal.substr(headerSize),
         'R', false},
        {"a page the base never had", beyond, 'R', false},
    };
    const std::vector<std::string> filesB = DataFiles();
    ClTestEnvScope scope(&m_env);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < filesB.size(); ++i)
            ASSERT_TRUE(m_env.PutFile(i == 0 ? "/db/DB.dat" : "/db/DB1.dat", filesB[i]));
        ASSERT_TRUE(m_env.PutFile("/db/DB.JNL", c.journal));
        std::string why;
        // A writer's open: only a writer removes a torn journal.
        const char state = State(&why, DB_OPEN_WRITE);
        std::string left;
        const bool kept = m_env.GetFile("/db/DB.JNL", &left);
        EXPECT_EQ(kept, !c.removed);
        if (c.state == 'R') {
            EXPECT_EQ(state, '?');
            EXPECT_NE(why.find("DB.JNL"), std::string::npos) << why;
            EXPECT_EQ(left, c.journal) << "a refused journal is left as it is";
            EXPECT_EQ(DataFiles(), filesB) << "nothing was written";
        } else {
            EXPECT_EQ(state, c.state) << why;
            EXPECT_TRUE(checktest::BaseIsSound("/db/DB.DBS"));
        }
    }
}

TEST_F(LeftJournalTest, AReaderPutsTheBaseBackUnderTheAdministratorsLock)
{
    ClTestEnvScope scope(&m_env);
    DbSetRecoveryLock("/db/~DbLock.flg");
    m_env.ClearLog();
    std::string why;
    const char state = State(&why, DB_OPEN_READ);
    DbSetRecoveryLock("");
    EXPECT_EQ(state, 'A') << why;
    std::string journal;
    EXPECT_FALSE(m_env.GetFile("/db/DB.JNL", &journal)) << "the journal was replayed and removed";
    EXPECT_FALSE(m_env.GetFile("/db/~DbLock.flg", &journal)) << "the lock was let go";
    // The lock is made before the first page goes back and removed after the journal.
    const std::vector<ClTestLogEntry> log = m_env.Log();
    const auto at = [&](ClTestLogEntry::Kind kind, const std::string& path) {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].m_kind == kind && log[i].m_path == path)
                return static_cast<int>(i);
        return -1;
    };
    const auto firstWrite = std::find_if(log.begin(), log.end(), [](const ClTestLogEntry& e) {
        return e.m_kind == ClTestLogEntry::kWrite && (e.m_path == "/db/DB.dat" || e.m_path == "/db/DB1.dat");
    });
    ASSERT_NE(firstWrite, log.end());
    const int locked = at(ClTestLogEntry::kCreate, "/db/~DbLock.flg");
    ASSERT_GE(locked, 0);
    EXPECT_LT(locked, firstWrite - log.begin());
    EXPECT_LT(at(ClTestLogEntry::kRemoveFile, "/db/DB.JNL"), at(ClTestLogEntry::kRemoveFile, "/db/~DbLock.flg"));
}

TEST_F(LeftJournalTest, AReaderThatCannotPutTheBaseBackRefusesChangingNothing)
{
    ClTestEnvScope scope(&m_env);
    const std::vector<std::string> filesB = DataFiles();
    struct Case {
        const char* name;
        bool readOnlyFiles;  // as on a read-only medium, or without the right to write
        bool lockHeld;       // the administrator's lock held by another
        const char* says;
    };
    const Case cases[] = {
        {"files that cannot be written", true, false, "orvdbcheck /db/DB.DBS"},
        {"the administrator's lock held", false, true, "is held"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"/db/DB.dat", "/db/DB1.dat"})
            ASSERT_EQ(m_env.SetReadOnly(name, c.readOnlyFiles), 0);
        ClAdminLock other;
        if (c.lockHeld) {
            ASSERT_EQ(other.Acquire("/db/~DbLock.flg"), 0);
        }
        DbSetRecoveryLock("/db/~DbLock.flg");
        DB_DATA_BASE* reader = new DB_DATA_BASE("/db/DB", DB_OPEN_READ, 0);
        DbSetRecoveryLock("");
        EXPECT_FALSE(reader->IsOpen());
        const std::vector<classtest::ChainEntry> chain = classtest::Chain();
        ASSERT_FALSE(chain.empty());
        EXPECT_EQ(chain.back().code, kDbcOpenFailed);
        EXPECT_NE(chain.back().text.find("left in the middle of a change"), std::string::npos) << chain.back().text;
        EXPECT_NE(chain.back().text.find(c.says), std::string::npos) << chain.back().text;
        reader->Release();
        CleareError();
        (void)other.Release();
        std::string journal;
        EXPECT_TRUE(m_env.GetFile("/db/DB.JNL", &journal));
        EXPECT_EQ(journal, m_journal);
        EXPECT_EQ(DataFiles(), filesB) << "nothing was written";
    }
    for (const char* name : {"/db/DB.dat", "/db/DB1.dat"})
        ASSERT_EQ(m_env.SetReadOnly(name, false), 0);
    std::string why;
    EXPECT_EQ(State(&why, DB_OPEN_READ), 'A') << why << ": once it can, a reader puts the base back";
}

TEST_F(LeftJournalTest, TheCheckerPutsTheBaseBackOrSaysWhyNot)
{
    ClTestEnvScope scope(&m_env);
    for (const char* name : {"/db/DB.dat", "/db/DB1.dat"})
        ASSERT_EQ(m_env.SetReadOnly(name, true), 0);
    std::vector<std::string> problems;
    EXPECT_FALSE(ClCheckDatabase("/db/DB.DBS", &problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("left in the middle of a change"), std::string::npos) << problems[0];
    std::string journal;
    EXPECT_TRUE(m_env.GetFile("/db/DB.JNL", &journal));
    for (const char* name : {"/db/DB.dat", "/db/DB1.dat"})
        ASSERT_EQ(m_env.SetReadOnly(name, false), 0);
    EXPECT_TRUE(checktest::BaseIsSound("/db/DB.DBS"));
    EXPECT_FALSE(m_env.GetFile("/db/DB.JNL", &journal));
}

TEST_F(JournalTest, ACleanCloseLeavesNoJournal)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    m_stateA.Put(env);
    ASSERT_TRUE(Change(2));
    std::string journal;
    EXPECT_FALSE(env.GetFile("/db/DB.JNL", &journal));
    std::string why;
    EXPECT_EQ(State(&why), 'B') << why;
}

}  // namespace
