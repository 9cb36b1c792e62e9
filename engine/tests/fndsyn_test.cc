// The synonym dictionary: the packed form of expressions (a table of trees
// and their bytes, and bytes that must not unpack), and the three files in
// the in-memory test environment: expressions added and read back, an index
// out of order sorted by a writable open, damage failing a read-only open
// (and left out by a writable one), and each write of Add failed in turn.
// Every answer read is also asked of the dictionary's kept answers, which
// must follow the files through adds, closes and opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/wordindex/fndsyn.h"
#include "platform/win/testenv.h"

namespace {

using Bytes = std::vector<BYTE>;

// A readable form of a tree: "w5" a word leaf, "h5" a hierarchy leaf,
// "and(..)", "or(..)", "plus(..)", "not(..)", "true", "false", "empty".
std::string ShowSynonyms(const ClFndLogicNode* node)
{
    // A missing tree prints as "null", which keeps it apart from "empty", the text of a tree that
    // is there but undetermined.
    if (!node)
        return "null";
    if (node->IsLeaf()) {
        const auto* obj = dynamic_cast<const ClFndSynObj*>(node->GetObj());
        // Only whether m_high is set shows here, so a leaf made with 7 and one made with 1 both
        // print as "h5" when the low part is 5.
        return obj ? (obj->m_high ? "h" : "w") + std::to_string(obj->m_low) : "?";
    }
    switch (node->GetOp()) {
    case ClFndLogicNode::OP_AND:
        return "and(" + ShowSynonyms(node->GetOp1()) + "," + ShowSynonyms(node->GetOp2()) + ")";
    case ClFndLogicNode::OP_OR:
        return "or(" + ShowSynonyms(node->GetOp1()) + "," + ShowSynonyms(node->GetOp2()) + ")";
    case ClFndLogicNode::OP_PLUS:
        return "plus(" + ShowSynonyms(node->GetOp1()) + "," + ShowSynonyms(node->GetOp2()) + ")";
    case ClFndLogicNode::OP_NOT:
        return "not(" + ShowSynonyms(node->GetOp1()) + ")";
    default:
        // The state's sign picks the text: above zero "true", below zero "false", and zero
        // "empty". Zero is what the dictionary's answers start from, so "empty" is the innermost
        // operand in the texts expected further down.
        return node->GetState() > 0 ? "true" : node->GetState() < 0 ? "false" : "empty";
    }
}

// The result is a bare pointer that the caller must place in a unique_ptr or hand to &=.
ClFndSynTree* Leaf(WORD high, DWORD low)
{
    return new ClFndSynTree(new ClFndSynObj(high, low, false));
}

std::unique_ptr<ClFndSynTree> And(ClFndSynTree* a, ClFndSynTree* b)
{
    // Nothing in these tests deletes b after the &=, so they count on the tree taking over its
    // right operand.
    std::unique_ptr<ClFndSynTree> tree(a);
    *tree &= b;
    return tree;
}

std::string Unpacked(const Bytes& bytes)
{
    // For an empty vector data() may be null, so UnPack has to go by the size. A null result means
    // the bytes were refused.
    std::unique_ptr<ClFndSynTree> tree(ClFndSynTree::UnPack(bytes.data(), bytes.size()));
    return tree ? ShowSynonyms(tree.get()) : "null";
}

TEST(FndSynTree, PacksAndUnpacks)
{
    // A leaf packs to five bytes, the tag and then the low part with its lowest byte first, so
    // 0x01020304 becomes 04 03 02 01 and prints back as 16909060. An operator is one byte ahead of
    // its operands, left before right, which makes the and of two leaves 1 + 5 + 5 = 11 bytes.
    const struct {
        const char* what;
        std::unique_ptr<ClFndSynTree> tree;
        Bytes bytes;
        const char* back;
    } cases[] = {
        {"word leaf", std::unique_ptr<ClFndSynTree>(Leaf(0, 5)), {0x00, 0x05, 0x00, 0x00, 0x00}, "w5"},
        {"item leaf keeps only that its high part is set", std::unique_ptr<ClFndSynTree>(Leaf(7, 5)),
         {0x01, 0x05, 0x00, 0x00, 0x00}, "h5"},
        {"and of two leaves", And(Leaf(0, 1), Leaf(0, 0x01020304)),
         {0x42, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01}, "and(w1,w16909060)"},
        {"true", std::make_unique<ClFndSynTree>(true), {17}, "true"},
        {"false", std::make_unique<ClFndSynTree>(false), {18}, "false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes packed;
        ASSERT_TRUE(c.tree->Pack(&packed));
        EXPECT_EQ(packed, c.bytes);
        EXPECT_EQ(Unpacked(packed), c.back);
    }
}

TEST(FndSynTree, UnpacksOperatorsInPreOrder)
{
    // The first byte opens the or. 0x81 is the not, which takes a single operand, so after its
    // leaf w1 the byte 0x44 already starts the second operand of the or, the plus of h2 and w3.
    const Bytes bytes = {0x43, 0x81, 0x00, 1, 0, 0, 0, 0x44, 0x01, 2, 0, 0, 0, 0x00, 3, 0, 0, 0};
    EXPECT_EQ(Unpacked(bytes), "or(not(w1),plus(h2,w3))");
}

TEST(FndSynTree, RefusesWhatCannotBePacked)
{
    ClFndSynTree undetermined;
    // Here the undetermined part sits below a node that could itself be packed, so the refusal has
    // to come up from the operand.
    auto undeterminedOperand = And(Leaf(0, 1), new ClFndSynTree);
    // The vector starts with a stray byte to show that a refused Pack empties its output and does
    // not leave old content behind.
    Bytes packed = {9};
    EXPECT_FALSE(undetermined.Pack(&packed));
    EXPECT_TRUE(packed.empty());
    EXPECT_FALSE(undeterminedOperand->Pack(&packed));

    // 13107 leaves under and nodes pack to 65535 + 5 bytes: one leaf too many.
    std::unique_ptr<ClFndSynTree> big(Leaf(0, 0));
    for (int i = 1; i < 13107; ++i)
        *big &= Leaf(0, i);
    EXPECT_FALSE(big->Pack(&packed));
    std::unique_ptr<ClFndSynTree> fits(Leaf(0, 0));
    for (int i = 1; i < 6554; ++i)
        *fits &= Leaf(0, i);
    ASSERT_TRUE(fits->Pack(&packed));
    // 6554 leaves need 6553 and nodes: one byte for each node and five for each leaf give 6553 +
    // 32770 = 39323 bytes.
    EXPECT_EQ(packed.size(), 6553u + 5u * 6554u);
}

TEST(FndSynTree, BadBytesUnpackToNothing)
{
    // This is the deepest tree allowed: kMaxDepth - 1 nested nots and the leaf make kMaxDepth
    // levels. One more not in front gives tooDeep, so the two together pin the limit from both
    // sides.
    Bytes deep(ClFndSynTree::kMaxDepth - 1, 0x81);
    deep.insert(deep.end(), {0x00, 1, 0, 0, 0});
    Bytes tooDeep = deep;
    tooDeep.insert(tooDeep.begin(), 0x81);
    // Each row breaks one thing. In the row with 0x45 both operands, 17 and 18, are complete
    // trees, so only the operator byte can cause the refusal. In {17, 17} the first byte is
    // already a whole tree and the second is left over.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"leaf cut short", {0x00, 1, 0, 0}},
        {"operand missing", {0x42, 0x00, 1, 0, 0, 0}},
        {"unknown tag", {0x02}},
        {"operator without a node of its own", {0x45, 17, 18}},
        {"bytes after the tree", {17, 17}},
        {"nested too deep", tooDeep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Unpacked(c.bytes), "null");
    }
    EXPECT_NE(Unpacked(deep), "null");
}

constexpr char kFolder[] = "C:\\syn";
// The same folder as kFolder, as the test environment names it: the dictionary is opened by the
// Windows path, while the tests put and read files by this one.
constexpr char kHostFolder[] = "/syn";

std::string HostFile(const char* name)
{
    return std::string(kHostFolder) + "/" + name;
}

// Builds the bytes of an index file: eight for each entry, the key and then the offset, lowest
// byte first. {10, 14} becomes 0A 00 00 00 0E 00 00 00.
Bytes Entries(std::initializer_list<std::pair<DWORD, DWORD>> entries)
{
    Bytes bytes;
    for (auto [key, offset] : entries)
        for (DWORD v : {key, offset})
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
    return bytes;
}

std::string Str(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class FndSynTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_env.MakeDir(kHostFolder), 0); }

    // Get's answer, which the kept answer must equal, asked before it and
    // again from what the dictionary kept.
    std::string Get(ClFndSyn& syn, WORD high, DWORD low)
    {
        const ClFndSynObj obj(high, low, false);
        // Turned into text at once, so no pointer from GetKept is held across the Get that
        // follows. Get's own tree belongs to the caller and is freed here.
        const std::string kept = ShowSynonyms(syn.GetKept(obj));
        std::unique_ptr<ClFndSynTree> tree(syn.Get(obj));
        const std::string answer = ShowSynonyms(tree.get());
        EXPECT_EQ(kept, answer);
        EXPECT_EQ(ShowSynonyms(syn.GetKept(obj)), answer);
        return answer;
    }
    int Add(ClFndSyn& syn, std::vector<ClFndSynObj> objs, const ClFndSynTree& tree)
    {
        return syn.Add(objs.data(), static_cast<int>(objs.size()), tree);
    }
    std::string File(const char* name)
    {
        std::string bytes;
        EXPECT_TRUE(m_env.GetFile(HostFile(name), &bytes));
        return bytes;
    }
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    void PutFiles(const Bytes& dict, const Bytes& hier, const Bytes& data)
    {
        ASSERT_TRUE(m_env.PutFile(HostFile("SynDict.ind"), Str(dict)));
        ASSERT_TRUE(m_env.PutFile(HostFile("SynHier.ind"), Str(hier)));
        ASSERT_TRUE(m_env.PutFile(HostFile("Synonym.dat"), Str(data)));
    }

    ClTestEnv m_env;
    // Built from the address of m_env, so it must stay declared after it: members are constructed
    // in order and destroyed in reverse, which ends the scope while the environment still exists.
    ClTestEnvScope m_scope{&m_env};
};

TEST_F(FndSynTest, AddedExpressionsAreFoundBeforeAndAfterClosing)
{
    ClFndSyn syn;
    ASSERT_EQ(syn.Create(kFolder), 1);
    EXPECT_EQ(Get(syn, 0, 10), "empty");

    std::unique_ptr<ClFndSynTree> first(Leaf(0, 1));
    std::unique_ptr<ClFndSynTree> second(Leaf(3, 2));
    ASSERT_EQ(Add(syn, {{0, 10, false}, {4, 10, false}}, *first), 1);
    // Key 9 is added between two records for key 10, so the word entries arrive out of key order
    // and Close has something to sort.
    ASSERT_EQ(Add(syn, {{0, 9, false}}, *second), 1);
    ASSERT_EQ(Add(syn, {{0, 10, false}}, *second), 1);
    // The answer starts from an empty tree and joins each record of the key with or, in the order
    // of their offsets.
    EXPECT_EQ(Get(syn, 0, 10), "or(or(empty,w1),h2)");
    // The expression was added under high part 4 and is found under 1: for lookups it matters only
    // whether the high part is zero.
    EXPECT_EQ(Get(syn, 1, 10), "or(empty,w1)");
    EXPECT_EQ(Get(syn, 0, 11), "empty");
    ASSERT_EQ(syn.Close(), 1);

    // Indexes are written back sorted by key, then offset.
    EXPECT_EQ(File("SynDict.ind"), Str(Entries({{9, 7}, {10, 0}, {10, 14}})));
    // The first Add named a word and an item but wrote one record, so both indexes point at offset
    // 0.
    EXPECT_EQ(File("SynHier.ind"), Str(Entries({{10, 0}})));
    // Each of the three records is two length bytes and a five-byte leaf, which puts them at
    // offsets 0, 7 and 14 and ends the file at 21.
    EXPECT_EQ(File("Synonym.dat").size(), 21u);

    ASSERT_EQ(syn.Open(kFolder, true), 1);
    EXPECT_EQ(Get(syn, 0, 10), "or(or(empty,w1),h2)");
    EXPECT_EQ(Get(syn, 0, 9), "or(empty,h2)");
    // A dictionary opened read-only refuses Add, and the size checked after Close shows that no
    // record was appended.
    EXPECT_EQ(Add(syn, {{0, 9, false}}, *first), 0);
    EXPECT_EQ(syn.Close(), 1);
    EXPECT_EQ(File("Synonym.dat").size(), 21u);
}

TEST_F(FndSynTest, OpenNeedsAllThreeFiles)
{
    ClFndSyn syn;
    EXPECT_EQ(syn.Open(kFolder, true), 0);
    ASSERT_TRUE(m_env.PutFile(HostFile("SynDict.ind"), ""));
    ASSERT_TRUE(m_env.PutFile(HostFile("SynHier.ind"), ""));
    // A writable open does not make up for the missing data file either; only Create starts a
    // dictionary from nothing.
    EXPECT_EQ(syn.Open(kFolder, false), 0);
    ASSERT_TRUE(m_env.PutFile(HostFile("Synonym.dat"), ""));
    // Three files of no bytes are a valid dictionary without entries.
    ASSERT_EQ(syn.Open(kFolder, false), 1);
    EXPECT_EQ(Get(syn, 0, 1), "empty");

    ClFndSynDB db;
    // Closing a database that was never opened counts as success.
    EXPECT_EQ(db.Close(), 1);
    EXPECT_EQ(db.Open("C:\\nowhere", true), 0);
    EXPECT_EQ(db.GetSyn(), nullptr);
    // syn still has the same files open for writing, and the read-only open must succeed beside
    // it.
    ASSERT_EQ(db.Open(kFolder, true), 1);
    ASSERT_NE(db.GetSyn(), nullptr);
    EXPECT_EQ(db.Close(), 1);
}

TEST_F(FndSynTest, AnUnsortedIndexIsSortedForWritingAndDamageWhenRead)
{
    // The writer never leaves an index out of order: read-only, as the
    // query path opens it, such an index is damage and fails the open.
    const Bytes data = {5, 0, 0x00, 1, 0, 0, 0, 5, 0, 0x00, 2, 0, 0, 0};
    const Bytes unsorted = Entries({{20, 0}, {10, 7}, {10, 0}, {30, 0}});
    const std::string sorted = Str(Entries({{10, 0}, {10, 7}, {20, 0}, {30, 0}}));
    PutFiles(unsorted, {}, data);
    ClFndSyn syn;
    EXPECT_EQ(syn.Open(kFolder, true), 0);
    // The failed read-only open must leave the file as it was, unsorted.
    EXPECT_EQ(File("SynDict.ind"), Str(unsorted));
    ASSERT_EQ(syn.Open(kFolder, false), 1);
    EXPECT_EQ(Get(syn, 0, 10), "or(or(empty,w1),w2)");
    EXPECT_EQ(Get(syn, 0, 30), "or(empty,w1)");
    // Read before Close, so the sorted index must already have been written by the open.
    EXPECT_EQ(File("SynDict.ind"), sorted);
    EXPECT_EQ(syn.Close(), 1);
    ASSERT_EQ(syn.Open(kFolder, true), 1);
    EXPECT_EQ(Get(syn, 0, 10), "or(or(empty,w1),w2)");
}

TEST_F(FndSynTest, DamageFailsAReadOnlyOpenAndIsLeftOutOfAWritableOne)
{
    Bytes deep = {0, 1};  // length, patched below
    // kMaxDepth nots above a leaf are one level more than UnPack accepts.
    deep.insert(deep.end(), ClFndSynTree::kMaxDepth, 0x81);
    deep.insert(deep.end(), {0x00, 9, 0, 0, 0});
    // The length counts only the bytes after the two length bytes, and its low byte comes first.
    deep[0] = static_cast<BYTE>(deep.size() - 2);
    deep[1] = static_cast<BYTE>((deep.size() - 2) >> 8);
    const Bytes good = {5, 0, 0x00, 1, 0, 0, 0};
    const struct {
        const char* m_name;
        Bytes m_second;      // the record after the good one
        // Added to the good record's seven bytes: 0 names the second record, 1 gives offset 8
        // inside it, and 1000 gives 1007, beyond the file.
        DWORD m_offset;      // what the second entry names, past the good record
        Bytes m_indexTail;   // bytes after the index's entries
        const char* m_writable;  // what a writable open then answers
    } cases[] = {
        {"a length beyond its tree", {4, 0, 0x42, 17, 17, 17}, 0, {}, "or(empty,w1)"},
        {"an unknown tag", {2, 0, 0x02, 0}, 0, {}, "or(empty,w1)"},
        {"nested too deep", deep, 0, {}, "or(empty,w1)"},
        {"cut short by the file's end", {9, 0, 17}, 0, {}, "or(empty,w1)"},
        {"an entry inside a record", good, 1, {}, "or(empty,w1)"},
        {"an entry past the end", good, 1000, {}, "or(empty,w1)"},
        {"a partial entry", good, 0, {1, 2, 3}, "or(or(empty,w1),w1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        Bytes data = good;
        data.insert(data.end(), c.m_second.begin(), c.m_second.end());
        // Both entries share key 1, so a single Get shows which of them survived. The first always
        // names the good record, which is why w1 is in every expected answer.
        Bytes index = Entries({{1, 0}, {1, static_cast<DWORD>(good.size()) + c.m_offset}});
        index.insert(index.end(), c.m_indexTail.begin(), c.m_indexTail.end());
        PutFiles(index, {}, data);
        ClFndSyn syn;
        EXPECT_EQ(syn.Open(kFolder, true), 0);
        ASSERT_EQ(syn.Open(kFolder, false), 1);
        EXPECT_EQ(Get(syn, 0, 1), c.m_writable);
    }
}

TEST_F(FndSynTest, TooLargeTreeIsRefusedWithoutWriting)
{
    ClFndSyn syn;
    ASSERT_EQ(syn.Create(kFolder), 1);
    std::unique_ptr<ClFndSynTree> big(Leaf(0, 0));
    for (int i = 1; i < 13107; ++i)
        *big &= Leaf(0, i);
    ClFndSynTree undetermined;
    // Emptied after Create, so that the log checked below covers the two refused adds alone.
    m_env.ClearLog();
    EXPECT_EQ(Add(syn, {{0, 1, false}}, *big), 0);
    EXPECT_EQ(Add(syn, {{0, 1, false}}, undetermined), 0);
    EXPECT_TRUE(m_env.Log().empty());
    // Refusing a tree is no failed write: the dictionary goes on.
    std::unique_ptr<ClFndSynTree> leaf(Leaf(0, 2));
    EXPECT_EQ(Add(syn, {{0, 1, false}}, *leaf), 1);
}

TEST_F(FndSynTest, FailedWriteLeavesNothingIndexedAndSticksUntilClose)
{
    std::unique_ptr<ClFndSynTree> kept(Leaf(0, 1));
    std::unique_ptr<ClFndSynTree> lost(Leaf(0, 2));
    // Add writes the record, then the word entries, then the item entries.
    for (int nth = 1; nth <= 3; ++nth) {
        SCOPED_TRACE(nth);
        ClFndSyn syn;
        // Every pass uses the same folder, so Create must start over: records kept from the pass
        // before would lengthen the answers below.
        ASSERT_EQ(syn.Create(kFolder), 1);
        ASSERT_EQ(Add(syn, {{0, 5, false}}, *kept), 1);
        m_env.FailCall(kTestOpWrite, nth, EIO);
        EXPECT_EQ(Add(syn, {{0, 5, false}, {1, 5, false}}, *lost), 0);
        // On the third pass the word entry was written before the failure, yet the lost expression
        // must not be found under either key.
        EXPECT_EQ(Get(syn, 0, 5), "or(empty,w1)");
        EXPECT_EQ(Get(syn, 1, 5), "empty");
        // Refused because of the earlier failure, not because of this expression: the same add
        // succeeds once the dictionary is closed and opened again.
        EXPECT_EQ(Add(syn, {{0, 6, false}}, *kept), 0);
        ASSERT_EQ(syn.Close(), 1);

        ASSERT_EQ(syn.Open(kFolder, false), 1);
        // This answer comes from the files, so anything the failed Add had left indexed there
        // would show up now.
        EXPECT_EQ(Get(syn, 0, 5), "or(empty,w1)");
        EXPECT_EQ(Get(syn, 1, 5), "empty");
        EXPECT_EQ(Add(syn, {{0, 6, false}}, *kept), 1);
        EXPECT_EQ(syn.Close(), 1);
    }
}

TEST_F(FndSynTest, CloseReportsAnIndexItCannotWriteBack)
{
    ClFndSyn syn;
    ASSERT_EQ(syn.Create(kFolder), 1);
    std::unique_ptr<ClFndSynTree> leaf(Leaf(0, 1));
    ASSERT_EQ(Add(syn, {{0, 5, false}}, *leaf), 1);
    // Add has finished its writes by now, so the next one to fail is Close writing an index back.
    m_env.FailCall(kTestOpWrite, 1, EIO);
    EXPECT_EQ(syn.Close(), 0);
    // Though Close returned 0, it must have let go of the files and left them in a state that a
    // read-only open accepts.
    EXPECT_EQ(syn.Open(kFolder, true), 1);
}

}  // namespace
