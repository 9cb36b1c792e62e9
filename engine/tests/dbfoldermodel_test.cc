// Random sequences of folder and document operations against a plain
// in-memory tree: folders created under a parent, attached under another
// (a cycle refused), detached and deleted; documents attached, detached
// and removed. After every step each folder's parents, sub-folder count,
// direct documents and closure (the documents at or below it) equal the
// model's, and which document records exist. The seed is printed
// (RECDB_SEED repeats a run); the closed base ends with the checker.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "classlib/services/errchain.h"
#include "engine/tests/dbfolderkit.h"
#include "engine/tests/storekit.h"
#include "recdb/tests/testseed.h"

namespace {

using dbfoldertest::DbFolderTest;
using enginetest::ChainCodes;

// The expected state of the store, kept as plain sets. A folder is live while it has an entry in
// parents, and its entries in subs and direct come and go with that one. Each link is held twice,
// in the parent's subs and in the sub-folder's parents, so links are changed through Link and
// Unlink only.
struct Model {
    std::map<uint32_t, std::set<uint32_t>> parents, subs, direct;  // by folder address
    std::set<uint32_t> documents;                                  // numbers with a record

    bool Live(uint32_t folder) const { return parents.count(folder) != 0; }
    void Add(uint32_t folder)
    {
        // Indexing creates the empty sets. They must exist even for a folder with no links,
        // because the const methods read with at(), which throws on a missing key.
        parents[folder];
        subs[folder];
        direct[folder];
    }
    void Link(uint32_t parent, uint32_t sub)
    {
        parents[sub].insert(parent);
        subs[parent].insert(sub);
    }
    void Unlink(uint32_t parent, uint32_t sub)
    {
        parents[sub].erase(parent);
        subs[parent].erase(sub);
    }
    // Whether folder is other or lies above it.
    bool AtOrAbove(uint32_t folder, uint32_t other) const
    {
        if (folder == other)
            return true;
        // The climb ends because the model never holds a cycle: the test links a pair only after
        // this method has ruled one out.
        for (const uint32_t p : parents.at(other))
            if (AtOrAbove(folder, p))
                return true;
        return false;
    }
    std::set<uint32_t> Closure(uint32_t folder) const
    {
        // Being a set, the result holds a document once however many paths reach it: a folder with
        // 1 and a sub-folder with 1 and 2 give 1 and 2.
        std::set<uint32_t> out = direct.at(folder);
        for (const uint32_t sub : subs.at(folder)) {
            const std::set<uint32_t> below = Closure(sub);
            out.insert(below.begin(), below.end());
        }
        return out;
    }
    bool HeldAnywhere(uint32_t number) const
    {
        for (const auto& [folder, numbers] : direct)
            if (numbers.count(number))
                return true;
        return false;
    }
    // A document taken off a folder; removing also drops its record when
    // no folder holds it any more.
    void Detach(uint32_t folder, uint32_t number, bool remove)
    {
        // The number is erased first, or the folder it is leaving would still count as a holder
        // and the record would never go.
        direct[folder].erase(number);
        if (remove && !HeldAnywhere(number))
            documents.erase(number);
    }
    // Deletes a folder as reached through one parent. If another parent holds it too, only this
    // link is cut and everything below stays. Otherwise its sub-folders are deleted the same way,
    // its documents are removed and its entries go. The set collects the folders whose deletion
    // has begun; one met again just loses the link.
    void Delete(uint32_t parent, uint32_t folder, std::set<uint32_t>& deleting)
    {
        if (deleting.count(folder)) {
            Unlink(parent, folder);
            return;
        }
        bool shared = false;
        for (const uint32_t p : parents[folder])
            shared = shared || p != parent;
        if (shared) {
            Unlink(parent, folder);
            return;
        }
        deleting.insert(folder);
        // Taking the first element anew each time is needed because the call changes this set.
        // Whichever way it ends, it cuts the link to that sub-folder, so the loop runs out.
        while (!subs[folder].empty())
            Delete(folder, *subs[folder].begin(), deleting);
        while (!direct[folder].empty())
            Detach(folder, *direct[folder].begin(), true);
        // This must come before the erasing: Unlink indexes the maps, so afterwards it would
        // create an empty parents entry and the folder would look live again.
        Unlink(parent, folder);
        parents.erase(folder);
        subs.erase(folder);
        direct.erase(folder);
    }
};

class ModelTest : public DbFolderTest {
protected:
    std::set<uint32_t> Parents(uint32_t folder)
    {
        DBA_ARRAY array;
        EXPECT_NE(m_store->GetAllParents(folder, &array, false), nullptr);
        std::set<uint32_t> out;
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
            out.insert(array[i]);
        return out;
    }
    void Compare(const Model& model)
    {
        for (const auto& [folder, parents] : model.parents) {
            SCOPED_TRACE(m_store->GetFolderName(folder));
            EXPECT_EQ(Parents(folder), parents);
            EXPECT_EQ(Count(folder), model.subs.at(folder).size());
            EXPECT_EQ(Direct(folder), model.direct.at(folder));
            EXPECT_EQ(Closure(folder), model.Closure(folder));
        }
        for (uint32_t number = 1; number <= kDocuments; ++number)
            EXPECT_EQ(m_store->FindArticle(ClDocId(number, 0x10000)) != 0, model.documents.count(number) != 0)
                << "document " << number;
        // The next step must start with an empty chain whatever the reads above left, as a pending
        // code would make its operation fail at once.
        CleareError();
    }
    static constexpr uint32_t kDocuments = 12;
};

template <typename T>
T Pick(const std::set<T>& set, std::mt19937& random)
{
    // The set must not be empty, as size() - 1 would wrap around to a huge number; callers test
    // for that first.
    auto it = set.begin();
    std::advance(it, std::uniform_int_distribution<size_t>(0, set.size() - 1)(random));
    return *it;
}

TEST_F(ModelTest, RandomOperationsKeepParentsCountsAndClosures)
{
    std::mt19937 random(recdbtest::TestSeed());
    MakeAndOpen();
    Model model;
    model.Add(m_root);
    std::set<uint32_t> folders{m_root};
    std::map<uint32_t, uint32_t> address;  // document number -> its record
    int made = 0;
    // The run stops at the first failure, since from there on the model and the store differ and
    // later steps would tell nothing new.
    for (int step = 0; step < 300 && !HasFailure(); ++step) {
        // The ranges set the mix in percent: 22 create, 15 attach, 10 detach, 8 delete, 27 attach
        // a document and 18 take one off, 8 of these with its record.
        const int op = std::uniform_int_distribution<int>(0, 99)(random);
        const uint32_t folder = Pick(folders, random);
        const uint32_t other = Pick(folders, random);
        const uint32_t number = std::uniform_int_distribution<uint32_t>(1, kDocuments)(random);
        std::string what;
        if (op < 22) {
            const std::string name = "f" + std::to_string(++made);
            what = "create " + name;
            const uint32_t created = Folder(name.c_str(), folder);
            model.Add(created);
            model.Link(folder, created);
            folders.insert(created);
        } else if (op < 37) {
            what = "attach";
            // A detached folder does not lie below the root, so the cycle rule alone would not
            // keep the root from being given a parent.
            if (other == m_root)
                continue;
            // The arguments are turned round: putting other under folder closes a cycle when other
            // is folder itself or already lies above it.
            const bool cycle = model.AtOrAbove(other, folder);
            EXPECT_EQ(m_store->AttachSubFolder(folder, other) != 0, !cycle);
            if (cycle) {
                EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{7202});
                CleareError();
            } else {
                // A pair that is already linked must be accepted too. The sets do not change then,
                // so Compare expects the same count as before.
                model.Link(folder, other);
            }
        } else if (op < 47) {
            what = "detach";
            if (model.subs[folder].empty())
                continue;
            const uint32_t sub = Pick(model.subs[folder], random);
            EXPECT_TRUE(m_store->DettachSubFolder(folder, sub));
            // The sub-folder stays in folders even when this was its last parent, so later steps
            // can build on it or attach it again.
            model.Unlink(folder, sub);
        } else if (op < 55) {
            what = "delete";
            if (model.subs[folder].empty())
                continue;
            const uint32_t sub = Pick(model.subs[folder], random);
            EXPECT_TRUE(m_store->DeleteFolder(folder, sub)) << testing::PrintToString(ChainCodes());
            std::set<uint32_t> deleting;
            model.Delete(folder, sub, deleting);
            // Deleted folders must leave the pool, or a later Pick would hand the store the
            // address of a folder that is gone.
            for (const uint32_t gone : deleting)
                if (!model.Live(gone))
                    folders.erase(gone);
        } else if (op < 82) {
            what = "attach document";
            if (!model.documents.count(number)) {
                // A number whose record was removed still has its old address in the map; the
                // entry is renewed here before it is used again.
                address[number] = m_store->CreateDoc(ClDocId(number, 0x10000));
                model.documents.insert(number);
            }
            EXPECT_TRUE(m_store->AttachDoc(folder, address[number]));
            model.direct[folder].insert(number);
        } else {
            what = "detach document";
            if (model.direct[folder].empty())
                continue;
            const uint32_t held = Pick(model.direct[folder], random);
            // Both forms take the document off the folder, but only DeleteRBDoc also drops the
            // record when no other folder holds it. After DettachDoc the model keeps the number
            // among its documents.
            const bool remove = op >= 92;
            EXPECT_TRUE(remove ? m_store->DeleteRBDoc(folder, address[held])
                               : m_store->DettachDoc(folder, address[held]));
            model.Detach(folder, held, remove);
        }
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        // The chain has to be looked at before Compare, which clears it.
        EXPECT_EQ(ChainCodes(), std::vector<uint16_t>{});
        Compare(model);
    }
}

}  // namespace
