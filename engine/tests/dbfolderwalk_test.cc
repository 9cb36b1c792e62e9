// Walking a folder tree from a path: forward in pre-order, backward with a
// folder after everything below it, each from the top and from a folder
// inside, with and without going round (0x20); a callback that stops the
// walk leaves the path to where it stopped; sub-folders by order number
// in the walk and by name in the lists; bad paths. Then the search for
// the next folder whose name holds a text, and the name match's flags.
#include <gtest/gtest.h>

#include <algorithm>

#include "classlib/services/errchain.h"
#include "engine/store/fldrerror.h"
#include "engine/tests/dbfolderkit.h"
#include "engine/tests/storekit.h"

namespace {

using dbfoldertest::DbFolderTest;
using enginetest::ChainCodes;
using Codes = std::vector<uint16_t>;
using Names = std::vector<std::string>;

// Handed to the walk as its untyped user pointer and cast back in Visit, so it must outlive the
// call. The names pile up in visiting order.
struct Walk {
    DB_FOLDER* store;
    Names names;
    // No folder in the tree has an empty name, so an empty text here lets the walk run to its end.
    std::string stopAt;
};

// A non-zero return stops the walk, zero lets it go on. The stopping folder is recorded before the
// return, so it is the last of the names.
int Visit(uint32_t folder, uint32_t parent, int level, void* user)
{
    auto* walk = static_cast<Walk*>(user);
    const std::string name = walk->store->GetFolderName(folder);
    // Each folder's parent and level as the walk sees them.
    EXPECT_EQ(walk->store->FindSubFolder(parent, name.c_str()), folder) << name;
    // Works because MakeTree's names spell their own depth: "a" has no dot and is at level 1,
    // "a.2.x" has two and is at level 3. A folder added under another naming scheme would fail
    // here.
    EXPECT_EQ(level, static_cast<int>(std::count(name.begin(), name.end(), '.')) + 1) << name;
    walk->names.push_back(name);
    return name == walk->stopAt ? 1 : 0;
}

class WalkTest : public DbFolderTest {
protected:
    // root: a (a.1, a.2 (a.2.x)), b (b.1), c
    void MakeTree()
    {
        MakeAndOpen();
        m_a = Folder("a", m_root);
        Folder("a.1", m_a);
        m_a2 = Folder("a.2", m_a);
        Folder("a.2.x", m_a2);
        m_b = Folder("b", m_root);
        Folder("b.1", m_b);
        m_c = Folder("c", m_root);
    }
    static void SetPath(DBA_ARRAY& path, std::initializer_list<uint32_t> folders)
    {
        path.RemoveAll();
        for (const uint32_t f : folders)
            path.Add(f);
    }
    Names Names_(const DBA_ARRAY& path)
    {
        Names names;
        for (INT_PTR i = 0; i < path.GetSize(); ++i)
            names.emplace_back(m_store->GetFolderName(path[i]));
        return names;
    }
    uint32_t m_a = 0, m_a2 = 0, m_b = 0, m_c = 0;
};

TEST_F(WalkTest, BothWaysFromTheTopAndFromInside)
{
    MakeTree();
    const struct {
        const char* what;
        std::vector<const char*> path;  // below the root; empty: the root only
        // 0x8 walks backward and 0x20 goes round; 0x28 is both.
        uint32_t flags;
        // The starting folder is not visited, even going round: forward from a.2 the round ends at
        // a.1. Backward, b.1 comes before b, so a walk from b reaches b.1 only by going round, and
        // from a nothing is left.
        Names visited;
    } cases[] = {
        {"forward from the root", {}, 0, {"a", "a.1", "a.2", "a.2.x", "b", "b.1", "c"}},
        {"forward from a", {"a"}, 0, {"a.1", "a.2", "a.2.x", "b", "b.1", "c"}},
        {"forward from b", {"b"}, 0, {"b.1", "c"}},
        {"forward from b, round", {"b"}, 0x20, {"b.1", "c", "a", "a.1", "a.2", "a.2.x"}},
        {"forward from a.2, round", {"a", "a.2"}, 0x20, {"a.2.x", "b", "b.1", "c", "a", "a.1"}},
        {"backward from the root", {}, 0x8, {"c", "b.1", "b", "a.2.x", "a.2", "a.1", "a"}},
        {"backward from b", {"b"}, 0x8, {"a.2.x", "a.2", "a.1", "a"}},
        {"backward from b, round", {"b"}, 0x28, {"a.2.x", "a.2", "a.1", "a", "c", "b.1"}},
        {"backward from a.2, round", {"a", "a.2"}, 0x28, {"a.1", "a", "c", "b.1", "b", "a.2.x"}},
        {"backward from a", {"a"}, 0x8, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DBA_ARRAY path;
        // With no names the path is handed over empty, not holding the root; the walk must then
        // start from the top by itself.
        if (!c.path.empty()) {
            path.Add(m_root);
            uint32_t at = m_root;
            for (const char* name : c.path) {
                // Each id is looked up under the one before, so the path runs from the root down:
                // {"a", "a.2"} gives root, a, a.2.
                at = m_store->FindSubFolder(at, name);
                path.Add(at);
            }
        }
        Walk walk{m_store, {}, ""};
        // Zero means the walk ended without the callback stopping it.
        EXPECT_EQ(m_store->EnumerateFolderTree(&path, Visit, &walk, c.flags, nullptr, nullptr), 0u);
        EXPECT_EQ(walk.names, c.visited);
        // An empty path comes back with one entry, the root (0 + 1); root, a, a.2 keeps its three
        // (2 + 1). Only the length is compared.
        EXPECT_EQ(path.GetSize(), static_cast<INT_PTR>(c.path.size() + 1)) << "the path stays";
        EXPECT_EQ(ChainCodes(), Codes{});
    }
}

TEST_F(WalkTest, ACallbackStopsTheWalkWhereThePathThenLeads)
{
    MakeTree();
    // Forward a.2 is reached after a and a.1, backward after c, b.1, b and a.2.x; the path must
    // come out the same.
    for (const uint32_t flags : {0u, 0x8u}) {
        DBA_ARRAY path;
        Walk walk{m_store, {}, "a.2"};
        const uint32_t stopped = m_store->EnumerateFolderTree(&path, Visit, &walk, flags, nullptr, nullptr);
        // The walk answers with the folder it stopped on, not with the callback's 1.
        EXPECT_EQ(stopped, m_a2);
        EXPECT_EQ(Names_(path), (Names{"Рубрикатор", "a", "a.2"}));
    }
}

TEST_F(WalkTest, TheWalkGoesByOrderNumberAndTheListsByName)
{
    MakeTree();
    ASSERT_EQ(m_store->SetFolderOrder(m_c, 1), 1u);
    ASSERT_EQ(m_store->SetFolderOrder(m_a, 3), 3u);
    ASSERT_EQ(m_store->SetFolderOrder(m_b, 2), 2u);
    DBA_ARRAY path;
    Walk walk{m_store, {}, ""};
    m_store->EnumerateFolderTree(&path, Visit, &walk, 0, nullptr, nullptr);
    // The top folders follow their numbers 1, 2, 3, and each brings its own sub-folders along.
    EXPECT_EQ(walk.names, (Names{"c", "b", "b.1", "a", "a.1", "a.2", "a.2.x"}));
    // By name a is still first, though its order number is now the last.
    EXPECT_EQ(m_store->GetSubFolder(m_root, ACC_MODE_FIRST), m_a);
    // A set has its own ordering, so this checks which folders are listed, not their sequence.
    EXPECT_EQ(SubNames(m_root), (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(WalkTest, BadPathsAndPendingErrors)
{
    MakeTree();
    const uint32_t a1 = m_store->FindSubFolder(m_a, "a.1");
    Walk walk{m_store, {}, ""};
    DBA_ARRAY skipping;
    // a.1 lies under a, so a path going straight from the root to it has a broken link.
    SetPath(skipping, {m_root, a1});
    EXPECT_EQ(m_store->EnumerateFolderTree(&skipping, Visit, &walk, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(ChainCodes(), (Codes{7451, 7067}));
    // The chain must be emptied between cases: codes add up, and a pending error alone makes the
    // next walk refuse.
    CleareError();
    EXPECT_EQ(m_store->EnumerateFolderTree(nullptr, Visit, &walk, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(ChainCodes(), Codes{7067});
    CleareError();
    DBA_ARRAY path;
    // The empty path is valid here; the walk refuses only because of the error already pending,
    // and adds its own code after it.
    FldrSetErrorCode(7001, nullptr);
    EXPECT_EQ(m_store->EnumerateFolderTree(&path, Visit, &walk, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(ChainCodes(), (Codes{7001, 7067}));
    CleareError();
    // One Walk served all three calls, so this shows that no refusal reached the callback.
    EXPECT_TRUE(walk.names.empty());
}

TEST_F(WalkTest, TheNextFolderWhoseNameHoldsAText)
{
    MakeTree();
    const uint32_t a21 = m_store->FindSubFolder(m_a2, "a.2.x");
    DBA_ARRAY path;
    // A hit moves the path to the found folder, which is how the same call repeated goes on to
    // a.2.x.
    EXPECT_EQ(m_store->GetFolderBySubstr(&path, "2", 0), m_a2);
    EXPECT_EQ(Names_(path), (Names{"Рубрикатор", "a", "a.2"}));
    EXPECT_EQ(m_store->GetFolderBySubstr(&path, "2", 0), a21) << "on from there";
    EXPECT_EQ(m_store->GetFolderBySubstr(&path, "2", 0), 0u) << "none after it";
    EXPECT_EQ(m_store->GetFolderBySubstr(&path, "A.2", 0x20), m_a2) << "round from the top, case ignored";
    // 0x24 is 0x20 with 0x4, which keeps case; no name holds a capital A, so even the full round
    // finds nothing.
    EXPECT_EQ(m_store->GetFolderBySubstr(&path, "A.2", 0x24), 0u) << "case kept";
    // 0x10 tests the folder the path stands on. Without it the search would begin below a.2, at
    // a.2.x, which holds the text too.
    EXPECT_EQ(m_store->GetFolderBySubstr(&path, "a.2", 0x10), m_a2) << "the path's own folder first";
    EXPECT_EQ(Names_(path), (Names{"Рубрикатор", "a", "a.2"}));
    DBA_ARRAY fromC;
    SetPath(fromC, {m_root, m_c});
    EXPECT_EQ(m_store->GetFolderBySubstr(&fromC, "b", 0x8), m_store->FindSubFolder(m_b, "b.1"))
        << "backward: a folder's sub-folders before it";
    EXPECT_EQ(Names_(fromC), (Names{"Рубрикатор", "b", "b.1"}));
    // Finding nothing is not an error: the misses above left no code.
    EXPECT_EQ(ChainCodes(), Codes{});

    DBA_ARRAY untouched;
    SetPath(untouched, {m_root, m_b});
    // These texts match no folder and leave the path alone. They raise no error either, since the
    // chain below holds only the null path's 7055.
    for (const char* text : {"*", ""}) {
        EXPECT_EQ(m_store->GetFolderBySubstr(&untouched, text, 0x20), 0u);
        EXPECT_EQ(Names_(untouched), (Names{"Рубрикатор", "b"}));
    }
    EXPECT_EQ(m_store->GetFolderBySubstr(nullptr, "a", 0), 0u);
    EXPECT_EQ(ChainCodes(), Codes{7055});
    CleareError();
}

TEST_F(WalkTest, NameMatchFlags)
{
    MakeAndOpen();
    const uint32_t f = Folder("Бета гамма дельта", m_root);
    const struct {
        const char* text;
        // With 0 the parts may stand in any order, be pieces of words and differ in case. 0x2
        // wants whole words, still in any order; 0x4 keeps case. Under 0x1 the middle word alone
        // fails, while the first and last match without being neighbours.
        uint32_t flags;
        bool match;
    } cases[] = {
        {"гамм", 0, true},           {"ГАММ бет", 0, true},   {"гамм", 0x2, false},
        {"гамма бета", 0x2, true},   {"ГАММА", 0x4, false},   {"гамма", 0x1, false},
        {"бета дельта", 0x1, true},  {"эпсилон", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_store->FindSubstrInName(f, c.text, c.flags) != 0, c.match) << c.text << " " << c.flags;
    }
    // An id that is no folder gives no match and, unlike a plain mismatch, leaves an error; only
    // the last code is compared.
    EXPECT_FALSE(m_store->FindSubstrInName(0xFFFFFF00u, "a", 0));
    EXPECT_EQ(ChainCodes().back(), 7056);
    CleareError();
}

}  // namespace
