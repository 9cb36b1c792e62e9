// The select-base dialog's tree without a window, on storage-master
// configurations written into a fresh folder: the items with their records
// for each configuration, the one-base shortcut and the preselection, the
// move rules against the master's own order (also over a random sequence
// of moves, its seed printed), the title mark, saving and the question on
// closing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "classlib/services/tests/boxdouble.h"
#include "common/model/nfdatabase.h"
#include "common/model/tests/storagemastertestkit.h"
#include "shell/app/selectdbmodel.h"
#include "shell/tests/selectdbfixture.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder and builds its master there through Build(). Models are locals of
// the test bodies, so they are gone by the time TearDown releases the master and deletes the
// folder.
class SelectDbModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The call returns the former mode, which TearDown puts back so that the change does not
        // leak into later tests of the process.
        m_wasSilent = SfcSetSilentMode(FALSE);
        static int serial = 0;
        // The process id keeps test processes running at the same time apart, and the counter
        // separates the tests within one process. A leftover list file from another test would
        // otherwise spoil the ListsExist() checks.
        m_dir = fs::temp_directory_path() / ("selectdb_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(m_dir);
        CoSetComponentFolders({mastertest::FakeServerDir().string()});
    }
    void TearDown() override
    {
        // The master goes first, while the component folders and its files are still in place; the
        // folder is deleted after it.
        m_master.reset();
        CoSetComponentFolders({});
        fs::remove_all(m_dir);
        SfcSetSilentMode(m_wasSilent);
    }
    // The returned reference is valid until the next Build() or m_master.reset(). A repeated call
    // overwrites Orv.ini in the same folder but leaves list files from an earlier save there.
    ClNfStorageMaster& Build(const std::vector<StorageSpec>& storages, const std::string& groups = "",
                             bool rootPaths = true)
    {
        // The right side runs first, so an old master would still be alive while its Orv.ini is
        // rewritten. Tests that build in a loop therefore reset m_master at the end of each pass.
        m_master = MakeSelectDbMaster(m_dir, storages, groups, rootPaths);
        return *m_master;
    }
    // True as soon as one of the two files is there, so a false result proves that neither was
    // written.
    bool ListsExist() const { return fs::exists(m_dir / "OrvDbLst.ini") || fs::exists(m_dir / "OrvDbGrp.ini"); }

    fs::path m_dir;
    std::unique_ptr<ClNfStorageMaster> m_master;
    BOOL m_wasSilent = FALSE;
};

// One line per item: depth, "*" when bold, text, and the record.
void Dump(const SSelectDbItem& item, int depth, std::string* out)
{
    *out += std::string(static_cast<size_t>(depth) * 2, ' ') + (item.m_bBold ? "*" : "") + item.m_strText.GetString();
    // The record prints as {kind,order}; in the expected trees kind 1 stands on groups and 0 on
    // bases. The root and a storage's own item have no record and print their text alone.
    if (item.m_pRecord)
        *out += " {" + std::to_string(item.m_pRecord->m_nKind) + "," + std::to_string(item.m_pRecord->m_nOrder) + "}";
    *out += "\n";
    // Children are printed in stored order, unsorted, so comparing two dumps also compares the
    // order of siblings.
    for (const auto& child : item.m_children)
        Dump(*child, depth + 1, out);
}

std::string Dump(ClOrvSelectDbModel& model)
{
    std::string out;
    Dump(model.Root(), 0, &out);
    return out;
}

// The model's children follow the master's order: groups as in the
// master's group lists, base items storage by storage as in the master's
// storage list, each storage in one run; order values never fall.
void ExpectInStep(const SSelectDbItem& item, const ClNfDbGroup& group, ClNfStorageMaster& master)
{
    // Addresses are compared instead of names, so two entries with equal text cannot be mistaken
    // for each other.
    std::vector<const void*> groupsShown;
    std::vector<const void*> storagesShown;
    int lastOrder = -1;
    for (const auto& child : item.m_children) {
        if (child->m_pRecord) {
            // Equal neighbours are allowed: F1 and F2 both carry 7. Items without a record are
            // skipped and leave lastOrder as it was.
            EXPECT_GE(child->m_pRecord->m_nOrder, lastOrder) << child->m_strText.GetString();
            lastOrder = child->m_pRecord->m_nOrder;
        }
        if (ClNfDbGroup* sub = child->Group()) {
            groupsShown.push_back(sub);
            ExpectInStep(*child, *sub, master);
        } else if (child->Base()) {
            // A storage is noted when it differs from the one before, which is how a split run
            // shows up: A1, B1, A2 would give StA, StB, StA, while the master's list holds StA
            // once, so the comparison below fails.
            if (storagesShown.empty() || storagesShown.back() != child->m_pStorage)
                storagesShown.push_back(child->m_pStorage);
        } else {
            // Such an item is neither group nor base and has no counterpart among the master's
            // groups, so its children are checked against the same group as the item itself.
            ExpectInStep(*child, group, master);  // a storage's own item
        }
    }
    std::vector<const void*> groupsOfMaster;
    for (int i = 0; i < group.m_arrSubGroups.GetCount(); ++i) {
        // Groups the tree leaves out, such as "Empty group", are dropped from the master's list
        // before comparing. This checks order alone; a group wrongly missing from the tree has to
        // be caught by the dump or entry comparisons.
        if (std::count(groupsShown.begin(), groupsShown.end(), group.m_arrSubGroups.GetAt(i)))
            groupsOfMaster.push_back(group.m_arrSubGroups.GetAt(i));
    }
    EXPECT_EQ(groupsShown, groupsOfMaster) << item.m_strText.GetString();
    std::vector<const void*> storagesOfMaster;
    for (int i = 0; i < master.GetStorageNum(); ++i) {
        // The same filter for storages: those with no base directly under this item, for instance
        // because they belong to another group, do not count here.
        if (std::count(storagesShown.begin(), storagesShown.end(), master.m_arrStorages.GetAt(i)))
            storagesOfMaster.push_back(master.m_arrStorages.GetAt(i));
    }
    EXPECT_EQ(storagesShown, storagesOfMaster) << item.m_strText.GetString();
}

// Appends the entry address of every record in the subtree, depth first. The order changes with
// each move, so callers sort the result before comparing.
void Entries(const SSelectDbItem& item, std::vector<const void*>* out)
{
    if (item.m_pRecord)
        out->push_back(item.m_pRecord->m_pEntry);
    for (const auto& child : item.m_children)
        Entries(*child, out);
}

// One configuration with the dump and base count expected from it. The storages are held by
// pointer, so they must outlive the test run, as the fixture's namespace-level lists do.
struct TreeCase {
    const char* m_name;
    const std::vector<StorageSpec>* m_storages;
    const char* m_groups;
    const char* m_tree;
    int m_bases;
};

// The first tree covers several rules at once. "Empty group" is absent; group "LAW" joins "law";
// StNews2's M1 joins the other news bases; StFree, without a group but with two bases, gets its
// own item, while StSolo's single base S1 stands directly under the root. In the second, both
// daily bases are hidden, so the daily group disappears too.
const TreeCase kTrees[] = {
    {"TwoGroups", &kTwoGroups, kTwoGroupsGroups,
     "Базы данных\n"
     "  *News group {1,0}\n"
     "    *Daily group {1,0}\n"
     "      D1 {0,1}\n"
     "    N1 {0,1}\n"
     "    N2 {0,2}\n"
     "    M1 {0,7}\n"
     "  *Law group {1,1}\n"
     "    L1 {0,2}\n"
     "    L2 {0,3}\n"
     "  StFree\n"
     "    F1 {0,7}\n"
     "    F2 {0,7}\n"
     "  S1 {0,8}\n",
     9},
    {"GroupOfHiddenBasesIsGone", &kHiddenOnly, kTwoGroupsGroups,
     "Базы данных\n"
     "  *News group {1,0}\n"
     "    N1 {0,1}\n",
     1},
};

class SelectDbTree : public SelectDbModelTest, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(SelectDbTree, ShowsGroupsStoragesAndBasesWithTheirRecords)
{
    const TreeCase& row = GetParam();
    ClOrvSelectDbModel model;
    // No base is wanted here, which is why the root is expected as the preselection below.
    model.Fill(&Build(*row.m_storages, row.m_groups), nullptr);
    EXPECT_EQ(Dump(model), row.m_tree);
    EXPECT_EQ(model.BaseCount(), row.m_bases);
    EXPECT_EQ(model.Preselected(), &model.Root());
    EXPECT_EQ(model.Title(), ClOrvSelectDbModel::kTitle);
}

// The case name becomes part of the test name, so m_name must be unique and consist of ASCII
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Configurations, SelectDbTree, ::testing::ValuesIn(kTrees),
                         [](const ::testing::TestParamInfo<TreeCase>& info) { return info.param.m_name; });

TEST_F(SelectDbModelTest, OneVisibleBaseIsTheResultEvenBesideHiddenOnes)
{
    // The second configuration has three bases in two storages but one visible, so the shortcut
    // has to count visible bases, not written ones.
    const std::vector<std::vector<StorageSpec>> configurations = {
        {{"StOne", "", {"Only"}}},
        {{"StOne", "", {"~Hidden", "Only"}}, {"StSys", "", {"~Sys"}}},
    };
    for (const auto& storages : configurations) {
        ClOrvSelectDbModel model;
        model.Fill(&Build(storages), nullptr);
        ASSERT_NE(model.OnlyBase(), nullptr);
        EXPECT_STREQ(model.OnlyBase()->GetName(), "Only");
        m_master.reset();
    }
    // The counterpart: with nine visible bases there is no single result, and OnlyBase() gives
    // null.
    ClOrvSelectDbModel model;
    model.Fill(&Build(kTwoGroups, kTwoGroupsGroups), nullptr);
    EXPECT_EQ(model.OnlyBase(), nullptr);
}

TEST_F(SelectDbModelTest, TheWantedBaseIsPreselected)
{
    ClNfStorageMaster& master = Build(kTwoGroups, kTwoGroupsGroups);
    // Ids count up in written order: N1 is 1, N2 is 2, D1 is 3, L1 is 4 and L2 is 5. Nine bases
    // are written, so 99 below matches none of them.
    const GUID l2 = ParsedGuid(5);
    const GUID none{};
    const GUID stranger = ParsedGuid(99);
    ClOrvSelectDbModel model;
    model.Fill(&master, &l2);
    ASSERT_NE(model.Preselected()->Base(), nullptr);
    EXPECT_STREQ(model.Preselected()->Base()->GetName(), "L2");
    // The model still has L2 preselected from the first Fill, so this also shows that a refill
    // falls back to the root. The cast gives the list one element type; a bare nullptr would not
    // let it be deduced.
    for (const GUID* wanted : {&none, &stranger, static_cast<const GUID*>(nullptr)}) {
        model.Fill(&master, wanted);
        EXPECT_EQ(model.Preselected(), &model.Root());
    }
}

TEST_F(SelectDbModelTest, ButtonsFollowTheNeighboursKinds)
{
    ClOrvSelectDbModel model;
    model.Fill(&Build(kTwoGroups, kTwoGroupsGroups), nullptr);
    struct Row {
        const char* m_item;
        bool m_up, m_down, m_choose;
    };
    // A move needs a neighbour of the same kind on that side. N1 has the daily group above it and
    // cannot go up; N2 can go down past M1 although that belongs to another storage; the law group
    // is followed by StFree, a storage item, and cannot go down. A storage item never moves, and
    // only bases can be chosen.
    const Row rows[] = {
        {"Базы данных", false, false, false}, {"News group", false, true, false}, {"Law group", true, false, false},
        {"N1", false, true, true},            {"N2", true, true, true},          {"StFree", false, false, false},
        {"F1", false, true, true},            {"S1", false, false, true},         {"Daily group", false, false, false},
    };
    for (const Row& row : rows) {
        SSelectDbItem* item = Find(model.Root(), row.m_item);
        ASSERT_NE(item, nullptr) << row.m_item;
        EXPECT_EQ(ClOrvSelectDbModel::CanMoveUp(item), row.m_up) << row.m_item;
        EXPECT_EQ(ClOrvSelectDbModel::CanMoveDown(item), row.m_down) << row.m_item;
        EXPECT_EQ(ClOrvSelectDbModel::CanChoose(item), row.m_choose) << row.m_item;
    }
    EXPECT_FALSE(ClOrvSelectDbModel::CanChoose(nullptr));
}

TEST_F(SelectDbModelTest, ABaseAfterAGroupCannotMoveUp)
{
    ClNfStorageMaster& master = Build(kTwoGroups, kTwoGroupsGroups);
    ClOrvSelectDbModel model;
    model.Fill(&master, nullptr);
    const std::string before = Dump(model);
    // Three kinds of refusal: a base below a group, a group above a storage item, and the root,
    // which has no siblings. Each must leave the tree, the changed flag and the title alone.
    EXPECT_FALSE(model.Move(Find(model.Root(), "N1"), false));
    EXPECT_FALSE(model.Move(Find(model.Root(), "Law group"), true));
    EXPECT_FALSE(model.Move(&model.Root(), true));
    EXPECT_EQ(Dump(model), before);
    EXPECT_FALSE(model.IsChanged());
    EXPECT_EQ(model.Title(), ClOrvSelectDbModel::kTitle);
}

TEST_F(SelectDbModelTest, MovingAGroupDownAndBackRestoresTheOrder)
{
    ClNfStorageMaster& master = Build(kTwoGroups, kTwoGroupsGroups);
    ClOrvSelectDbModel model;
    model.Fill(&master, nullptr);
    const std::string before = Dump(model);
    SSelectDbItem* news = Find(model.Root(), "News group");
    ASSERT_TRUE(model.Move(news, true));
    EXPECT_EQ(news->IndexInParent(), 1);
    // The order value is renumbered with the move; the law group, now first, takes over 0.
    EXPECT_EQ(news->m_pRecord->m_nOrder, 1);
    // The master's own group list changes at once, without waiting for Save().
    EXPECT_STREQ(master.m_rootGroup.m_arrSubGroups.GetAt(0)->m_strName.GetString(), "Law group");
    EXPECT_EQ(model.Title(), CString(ClOrvSelectDbModel::kTitle) + " *");
    ExpectInStep(model.Root(), master.m_rootGroup, master);
    ASSERT_TRUE(model.Move(news, false));
    EXPECT_EQ(Dump(model), before);
    EXPECT_STREQ(master.m_rootGroup.m_arrSubGroups.GetAt(0)->m_strName.GetString(), "News group");
    // The flag records that moves were made, not that the order differs: it stays set although the
    // dump equals the one before.
    EXPECT_TRUE(model.IsChanged());
}

// Bases of one storage stay together in the master; moving a base past one
// of another storage moves its storage's bases with it.
TEST_F(SelectDbModelTest, ABaseMovesWithItsStoragesOtherBases)
{
    ClNfStorageMaster& master = Build({{"StA", "g", {"A1", "A2"}}, {"StB", "g", {"B1"}}},
                                      "[Root\\Storages\\Groups\\G]\nGroup = g\nName = G\n");
    ClOrvSelectDbModel model;
    model.Fill(&master, nullptr);
    // B1 steps over A2, but StA's bases must stay in one run, so the two storages change places
    // and the result is B1, A1, A2 rather than A1, B1, A2.
    ASSERT_TRUE(model.Move(Find(model.Root(), "B1"), false));
    EXPECT_EQ(Dump(model),
              "Базы данных\n"
              "  *G {1,0}\n"
              "    B1 {0,0}\n"
              "    A1 {0,1}\n"
              "    A2 {0,1}\n");
    ExpectInStep(model.Root(), master.m_rootGroup, master);
    ASSERT_TRUE(model.Move(Find(model.Root(), "A2"), false));  // within its storage: the tree alone
    // The bases now read B1, A2, A1. ExpectInStep compares runs of storages, not bases inside a
    // run, so this index is what checks the move.
    EXPECT_EQ(Find(model.Root(), "A2")->IndexInParent(), 1);
    ExpectInStep(model.Root(), master.m_rootGroup, master);
}

TEST_F(SelectDbModelTest, RandomMovesKeepTheTreeAndTheMasterInStep)
{
    // The seed differs from run to run; to repeat a failure, put the printed value here.
    const unsigned seed = static_cast<unsigned>(std::time(nullptr));
    std::printf("random moves seed %u\n", seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    ClNfStorageMaster& master = Build(kTwoGroups, kTwoGroupsGroups);
    ClOrvSelectDbModel model;
    model.Fill(&master, nullptr);
    // The sorted entries serve as a fingerprint of the tree: moves may reorder them but must not
    // lose, add or duplicate one.
    std::vector<const void*> entries;
    Entries(model.Root(), &entries);
    std::sort(entries.begin(), entries.end());
    // Stops at the first failing step, since later steps would start from a state already out of
    // step.
    for (int step = 0; step < 300 && !HasFailure(); ++step) {
        // The items are collected anew in each step because moves change the order of children.
        // The walk is deterministic, so the same seed picks the same items again.
        std::vector<SSelectDbItem*> items;
        std::vector<SSelectDbItem*> pending = {&model.Root()};
        while (!pending.empty()) {
            SSelectDbItem* item = pending.back();
            pending.pop_back();
            items.push_back(item);
            for (auto& child : item->m_children)
                pending.push_back(child.get());
        }
        // The root and the storage items can be picked too, so refused moves are exercised along
        // with accepted ones.
        SSelectDbItem* item = items[random() % items.size()];
        const bool down = random() % 2;
        // Asked before the move, because Move() changes the neighbours on which the answer
        // depends.
        const bool allowed = down ? ClOrvSelectDbModel::CanMoveDown(item) : ClOrvSelectDbModel::CanMoveUp(item);
        SCOPED_TRACE("step " + std::to_string(step) + ": " + item->m_strText.GetString() + (down ? " down" : " up"));
        EXPECT_EQ(model.Move(item, down), allowed);
        ExpectInStep(model.Root(), master.m_rootGroup, master);
        std::vector<const void*> now;
        Entries(model.Root(), &now);
        std::sort(now.begin(), now.end());
        EXPECT_EQ(now, entries);
    }
}

TEST_F(SelectDbModelTest, SaveWritesTheNewOrderAndClearsTheMark)
{
    ClNfStorageMaster& master = Build(kTwoGroups, kTwoGroupsGroups);
    ClOrvSelectDbModel model;
    model.Fill(&master, nullptr);
    EXPECT_EQ(model.Save(), 1);  // nothing moved: nothing written
    EXPECT_FALSE(ListsExist());
    // L2 passes L1, which swaps their storages StLaw and StLaw2; the next move swaps two groups.
    // One save thus has to carry both kinds of change.
    ASSERT_TRUE(model.Move(Find(model.Root(), "L2"), false));
    ASSERT_TRUE(model.Move(Find(model.Root(), "Law group"), false));
    EXPECT_EQ(model.Save(), 1);
    EXPECT_FALSE(model.IsChanged());
    EXPECT_EQ(model.Title(), ClOrvSelectDbModel::kTitle);
    const std::string list = mastertest::ReadBytes(m_dir / "OrvDbLst.ini");
    const std::string groups = mastertest::ReadBytes(m_dir / "OrvDbGrp.ini");
    // One line per storage, naming its first base: N2 and F2 do not appear. L2 now precedes L1,
    // but N1 still leads, because moving the law group up changes the group file and not the order
    // of storages.
    EXPECT_EQ(list,
              "#include = [St,Bases\\N1\\N1.ini]\r\n#include = [St,Bases\\D1\\D1.ini]\r\n"
              "#include = [St,Bases\\L2\\L2.ini]\r\n#include = [St,Bases\\L1\\L1.ini]\r\n"
              "#include = [St,Bases\\F1\\F1.ini]\r\n#include = [St,Bases\\S1\\S1.ini]\r\n"
              "#include = [St,Bases\\M1\\M1.ini]\r\n");
    EXPECT_LT(groups.find("Law group"), groups.find("News group"));
    // The master's own writer gives the same bytes for the same order.
    ASSERT_EQ(master.SaveDbList(), 1);
    EXPECT_EQ(mastertest::ReadBytes(m_dir / "OrvDbLst.ini"), list);
    EXPECT_EQ(mastertest::ReadBytes(m_dir / "OrvDbGrp.ini"), groups);
}

TEST_F(SelectDbModelTest, AFailedSaveKeepsTheMovesUnsaved)
{
    ClOrvSelectDbModel model;
    // The last argument leaves the DbRootPath keys out of the configuration, which is what makes
    // Save() return 0 here.
    model.Fill(&Build(kTwoGroups, kTwoGroupsGroups, false), nullptr);
    ASSERT_TRUE(model.Move(Find(model.Root(), "L2"), false));
    EXPECT_EQ(model.Save(), 0);
    // The flag and the title mark survive the failure, so the moves still count as unsaved.
    EXPECT_TRUE(model.IsChanged());
    EXPECT_EQ(model.Title(), CString(ClOrvSelectDbModel::kTitle) + " *");
}

TEST_F(SelectDbModelTest, ClosingAfterAMoveAsksAndOnlyYesWrites)
{
    // The order of answers matters: both passes share the folder, and the files written after
    // IDYES would make the ListsExist() check fail in a later IDNO pass.
    for (const int answer : {IDNO, IDYES}) {
        ClScriptedBoxes boxes(answer);
        ClNfStorageMaster& master = Build(kTwoGroups, kTwoGroupsGroups);
        ClOrvSelectDbModel model;
        model.Fill(&master, nullptr);
        model.AskToSave(nullptr);  // nothing moved: no question
        EXPECT_TRUE(boxes.m_calls.empty());
        ASSERT_TRUE(model.Move(Find(model.Root(), "News group"), true));
        model.AskToSave(nullptr);
        ASSERT_EQ(boxes.m_calls.size(), 1u);
        EXPECT_EQ(boxes.m_calls[0].m_text, ClOrvSelectDbModel::kSaveQuestion);
        EXPECT_EQ(boxes.m_calls[0].m_type, 36u);
        EXPECT_EQ(ListsExist(), answer == IDYES);
        // Answering no discards nothing: the model still counts as changed. Yes saves and clears
        // the flag.
        EXPECT_EQ(model.IsChanged(), answer == IDNO);
        // The move stays in the master's memory either way.
        EXPECT_STREQ(master.m_rootGroup.m_arrSubGroups.GetAt(0)->m_strName.GetString(), "Law group");
        m_master.reset();
    }
}

}  // namespace
