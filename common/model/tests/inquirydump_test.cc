// Inquiry dumps: the byte-exact forms (an empty node, a named node with a
// binary part and a child, mini dumps) read and written back unchanged; a
// table of malformed dumps (short, lengths below 21 or outside the parent,
// zero sub-node lengths, counts beyond the data, lengths that would eat
// the next field, nesting beyond the limit, every truncation) refused with
// -1 and an empty node; 16-bit lengths that refuse longer texts; copies
// that survive their source, including a node's own sub-node; highlight
// data collected depth first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/model/inquirydump.h"

namespace {

using Bytes = std::vector<BYTE>;

// The empty node: length 21, no sub-nodes, no name, id -1, nothing else.
const Bytes kEmptyNode = {0x15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};

// Name "A", a 4-byte binary part and one empty sub-node: 26 + 21 bytes.
Bytes NamedNodeWithChild()
{
    // By offset: node length 47 at 0, sub-node count at 4, name length at 8, name and its zero
    // byte at 10, highlight id at 12, highlight length at 16, binary length at 18, binary bytes at
    // 22, sub-node at 26. The malformed cases below patch these offsets, so a change to this
    // layout must be carried over to them.
    return {0x2F, 0, 0, 0, 1, 0, 0, 0, 1, 0, 'A', 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 4, 0, 0, 0, 0xB0, 0xB1,
            0xB2, 0xB3,
            // the sub-node
            0x15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
}

// Overwrites four bytes in place, lowest byte first, so 47 becomes 2F 00 00 00. The vector must
// already hold at + 4 bytes, since the index is not checked.
void Put32(Bytes& bytes, size_t at, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
}

// Copies the bytes out at once, so the result no longer depends on the node. A null pointer from
// GetDump becomes an empty vector, which cannot equal an expected dump of 21 bytes or more.
Bytes DumpOf(ClInqDump& node)
{
    BYTE* out = nullptr;
    const int length = node.GetDump(&out);
    return out ? Bytes(out, out + length) : Bytes();
}

// A refused or reset node must look like a newly built one: its name is null, whereas a node read
// from an empty dump has the name "".
void ExpectEmpty(const ClInqDump& node, const std::string& what)
{
    EXPECT_EQ(node.GetName(), nullptr) << what;
    EXPECT_EQ(node.GetSubCount(), 0) << what;
    EXPECT_EQ(node.GetBinLen(), 0u) << what;
    EXPECT_EQ(node.m_hilight.GetId(), -1) << what;
    EXPECT_EQ(node.GetDumpLen(), 21u) << what;
}

TEST(InqDump, EmptyNodeDumpsTo21Bytes)
{
    ClInqDump node;
    EXPECT_EQ(node.GetDumpLen(), 21u);
    EXPECT_EQ(DumpOf(node), kEmptyNode);

    // Read back with length 0 the name is empty, not absent, and the bytes
    // stay the same.
    ClInqDump read(kEmptyNode.data(), kEmptyNode.size());
    ASSERT_NE(read.GetName(), nullptr);
    EXPECT_STREQ(read.GetName(), "");
    EXPECT_EQ(DumpOf(read), kEmptyNode);
}

TEST(InqDump, NamedNodeWithBinaryPartAndChildRoundTrips)
{
    ClInqDump built;
    ASSERT_TRUE(built.SetName("A"));
    const BYTE bin[] = {0xB0, 0xB1, 0xB2, 0xB3};
    EXPECT_EQ(built.SetBinPart(bin, 4), 4u);
    // AddSubItem returns the index of the new child, here 0. The test never deletes the child; it
    // is left to the parent.
    ASSERT_EQ(built.AddSubItem(new ClInqDump), 0);
    const Bytes expected = NamedNodeWithChild();
    EXPECT_EQ(DumpOf(built), expected);

    // The length-taking form and the form that trusts the first field read alike.
    for (bool withLength : {true, false}) {
        // A fresh node for each pass, so the second form cannot succeed on what the first one
        // read.
        ClInqDump read;
        EXPECT_EQ(withLength ? read.SetNewDump(expected.data(), expected.size()) : read.SetNewDump(expected.data()), 1);
        EXPECT_STREQ(read.GetName(), "A");
        const BYTE* part = nullptr;
        EXPECT_EQ(read.GetBinPart(&part), 4u);
        EXPECT_EQ(Bytes(part, part + 4), Bytes(bin, bin + 4));
        ASSERT_EQ(read.GetSubCount(), 1);
        EXPECT_STREQ(read.GetSubItemName(0), "");
        // Index 1 is one past the single child and gives null, which differs from the "" of a
        // child that was read without a name.
        EXPECT_EQ(read.GetSubItemName(1), nullptr);
        EXPECT_EQ(DumpOf(read), expected);
    }
}

TEST(InqDump, HighlightDataAndDeepTreesRoundTrip)
{
    const BYTE words[] = {1, 2, 3};
    ClHilightData light;
    ASSERT_TRUE(light.SetData(2, words, sizeof words));
    ClInqDump root;
    root.SetName("Текст");
    ASSERT_TRUE(root.SetHilightData(light));
    ClInqDump* child = new ClInqDump;
    child->SetName("x");
    child->AddSubItem(new ClInqDump);
    root.AddSubItem(child);
    // This sibling follows a child that has a child of its own. To find it, the reader must step
    // over the whole length of the first subtree, not just its first 21 bytes.
    root.AddSubItem(new ClInqDump);

    const Bytes dump = DumpOf(root);
    // The length computed in advance must agree with the number of bytes actually written.
    ASSERT_EQ(dump.size(), root.GetDumpLen());
    ClInqDump read(dump.data(), dump.size());
    EXPECT_EQ(read.m_hilight.GetId(), 2);
    ASSERT_EQ(read.m_hilight.GetDataLength(), 3);
    EXPECT_EQ(Bytes(read.m_hilight.GetData(), read.m_hilight.GetData() + 3), Bytes(words, words + 3));
    ASSERT_EQ(read.GetSubCount(), 2);
    EXPECT_EQ(read.GetSubItem(0)->GetSubCount(), 1);
    EXPECT_EQ(DumpOf(read), dump);
}

TEST(InqDump, MalformedDumpsAreRefusedAndLeaveTheNodeEmpty)
{
    const Bytes good = NamedNodeWithChild();
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // Each change works on its own copy of the good dump, so a case differs from a readable dump
    // in just the field it names.
    auto with = [&](const char* what, auto change) {
        Bytes bytes = good;
        change(bytes);
        cases.push_back({what, bytes});
    };
    cases.push_back({"shorter than the fixed part", Bytes(kEmptyNode.begin(), kEmptyNode.end() - 1)});
    with("own length below 21", [](Bytes& b) { Put32(b, 0, 20); });
    // One more than the 47 bytes that are there.
    with("own length beyond the data", [](Bytes& b) { Put32(b, 0, 48); });
    with("name beyond the node", [](Bytes& b) { b[8] = 0xFF; b[9] = 0xFF; });
    with("highlight beyond the node", [](Bytes& b) { b[16] = 0xFF; });
    // The five highlight bytes would cover offsets 18 to 22, so the binary length would be read
    // from offset 23 as B1 B2 B3 15, a number far beyond the node.
    with("highlight eating the binary length", [](Bytes& b) { b[16] = 5; b[17] = 0; });
    // The binary part starts at 22, which leaves 25 bytes up to the end of the node; 27 is two too
    // many.
    with("binary part beyond the node", [](Bytes& b) { Put32(b, 18, 27); });
    // Added to offset 22 in 32 bits this wraps round to 6, which would pass a check on the sum.
    // The length has to be compared with the bytes that remain.
    with("binary part past the end", [](Bytes& b) { Put32(b, 18, 0xFFFFFFF0u); });
    // The one child ends at byte 47, where the parent ends too, so nothing is left for a second.
    with("more sub-nodes than bytes", [](Bytes& b) { Put32(b, 4, 2); });
    with("sub-node count near 2^32", [](Bytes& b) { Put32(b, 4, 0xFFFFFFFFu); });
    // A length of 0 would not move the reader forward.
    with("sub-node length 0", [](Bytes& b) { Put32(b, 26, 0); });
    with("sub-node length below 21", [](Bytes& b) { Put32(b, 26, 5); });
    // The child starts at 26 and has 21 bytes left in its parent.
    with("sub-node beyond its parent", [](Bytes& b) { Put32(b, 26, 22); });
    // Offset 30 is the child's own sub-node count. The child has no room for a node, and its
    // refusal must fail the whole dump.
    with("malformed grandchild", [](Bytes& b) { Put32(b, 30, 1); });

    // Nesting beyond the depth limit: each node holds the next.
    const int depth = ClInqDump::kMaxDepth + 2;
    Bytes deep;
    for (int level = 0; level < depth; ++level) {
        Bytes node = kEmptyNode;
        // A node's length includes everything nested in it: three levels would carry 63, 42 and
        // 21.
        Put32(node, 0, static_cast<DWORD>(21 * (depth - level)));
        Put32(node, 4, level + 1 < depth ? 1 : 0);
        deep.insert(deep.end(), node.begin(), node.end());
    }
    cases.push_back({"nesting too deep", deep});

    // Runs from no bytes to 46, every proper prefix of the good dump.
    for (size_t cut = 0; cut < good.size(); ++cut)
        cases.push_back({"truncated", Bytes(good.begin(), good.begin() + cut)});

    for (const Case& c : cases) {
        // The node starts with good content, so the check for emptiness also proves that a refusal
        // clears what was there before.
        ClInqDump node(good.data(), good.size());
        EXPECT_EQ(node.SetNewDump(c.bytes.data(), c.bytes.size()), -1) << c.what << " " << c.bytes.size();
        ExpectEmpty(node, c.what);
    }
    ClInqDump node;
    EXPECT_EQ(node.SetNewDump(nullptr), -1);
    EXPECT_EQ(node.SetNewDump(nullptr, 21), -1);
}

TEST(InqDump, NestingUpToTheLimitIsRead)
{
    // One level fewer than the refused dump above: the deepest node lies exactly at kMaxDepth,
    // which is still allowed.
    const int depth = ClInqDump::kMaxDepth + 1;  // the root is depth 0
    Bytes deep;
    for (int level = 0; level < depth; ++level) {
        Bytes node = kEmptyNode;
        Put32(node, 0, static_cast<DWORD>(21 * (depth - level)));
        Put32(node, 4, level + 1 < depth ? 1 : 0);
        deep.insert(deep.end(), node.begin(), node.end());
    }
    ClInqDump node;
    EXPECT_EQ(node.SetNewDump(deep.data(), deep.size()), 1);
    EXPECT_EQ(DumpOf(node), deep);
}

TEST(InqDump, TrailingBytesAfterTheRootAreNotRead)
{
    // A form dump may lie in a larger buffer: the node's own length bounds it.
    Bytes padded = kEmptyNode;
    padded.insert(padded.end(), 7, 0xEE);
    ClInqDump node;
    EXPECT_EQ(node.SetNewDump(padded.data(), padded.size()), 1);
    EXPECT_EQ(DumpOf(node), kEmptyNode);
}

TEST(InqDump, MiniDumps)
{
    ClInqDump empty;
    BYTE* out = nullptr;
    // A mini dump holds the highlight id in 4 bytes, the highlight length in 2, the highlight
    // bytes and then the binary part. The binary part has no length field; it is whatever remains.
    ASSERT_EQ(empty.GetMiniDump(&out), 6);
    EXPECT_EQ(Bytes(out, out + 6), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));

    struct Case {
        Bytes bytes;
        int result;
        LONG id;
        WORD hilightLength;
        DWORD binLength;
    } cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1, 2, 3, 4}, 1, -1, 0, 4},
        {{2, 0, 0, 0, 2, 0, 9, 8, 7}, 1, 2, 2, 1},
        {{2, 0, 0, 0, 0, 0}, 1, 2, 0, 0},
        {{2, 0, 0, 0, 4, 0, 9, 8, 7}, -1, 5, 1, 2},  // highlight longer than the dump: no underflow
        {{2, 0, 0, 0, 0}, -1, 5, 1, 2},
        {{}, -1, 5, 1, 2},
    };
    // Each node starts with id 5, one highlight byte and two binary bytes. The refused rows expect
    // exactly these values back: unlike SetNewDump, a failed SetMiniDump leaves the node as it
    // was.
    for (const Case& c : cases) {
        ClInqDump node;
        const BYTE old[] = {0x11};
        const BYTE oldBin[] = {1, 2};
        ClHilightData before;
        before.SetData(5, old, 1);
        node.SetHilightData(before);
        node.SetBinPart(oldBin, 2);
        EXPECT_EQ(node.SetMiniDump(c.bytes.data(), c.bytes.size()), c.result) << c.bytes.size();
        EXPECT_EQ(node.m_hilight.GetId(), c.id);
        EXPECT_EQ(node.m_hilight.GetDataLength(), c.hilightLength);
        EXPECT_EQ(node.GetBinLen(), c.binLength);
        if (c.result == 1) {
            ASSERT_EQ(node.GetMiniDump(&out), static_cast<int>(c.bytes.size()));
            EXPECT_EQ(Bytes(out, out + c.bytes.size()), c.bytes);
        }
    }
    ClInqDump node;
    EXPECT_EQ(node.SetMiniDump(nullptr, 6), -1);
}

TEST(InqDump, SixteenBitLengthsRefuseLongerTexts)
{
    ClInqDump node;
    const std::string longest(ClInqDump::kMaxNameLength, 'n');
    ASSERT_TRUE(node.SetName(longest.c_str()));
    EXPECT_FALSE(node.SetName((longest + "n").c_str()));
    // The refused name must not replace or shorten the one already set.
    EXPECT_EQ(node.GetNameLen(), longest.size());

    const Bytes big(ClHilightData::kMaxLength + 1, 0x5A);
    ClHilightData light;
    EXPECT_FALSE(light.SetData(3, big.data(), big.size()));
    EXPECT_EQ(light.GetId(), -1);
    // One byte less is exactly kMaxLength, the longest highlight accepted.
    ASSERT_TRUE(light.SetData(3, big.data(), big.size() - 1));
    ASSERT_TRUE(node.SetHilightData(light));

    // The longest texts still write lengths that match their bytes.
    const Bytes dump = DumpOf(node);
    ClInqDump read(dump.data(), dump.size());
    EXPECT_EQ(read.GetNameLen(), longest.size());
    EXPECT_EQ(read.m_hilight.GetDataLength(), 0xFFFF);
    EXPECT_EQ(DumpOf(read), dump);
}

TEST(InqDump, CopiesAreDeepAndMayComeFromInside)
{
    const Bytes expected = NamedNodeWithChild();
    auto* source = new ClInqDump(expected.data(), expected.size());
    ClInqDump copy(source);
    // With the source gone, a copy that shared its name, binary part or child would not survive
    // the comparison below.
    delete source;
    EXPECT_EQ(DumpOf(copy), expected);

    ClInqDump self(expected.data(), expected.size());
    EXPECT_EQ(self.CopyDump(&self), static_cast<int>(expected.size()));
    EXPECT_EQ(DumpOf(self), expected);

    // Copying a node's own child replaces the node with that child.
    EXPECT_EQ(self.CopyDump(self.GetSubItem(0)), 21);
    // The child belonged to the node being overwritten, so its content had to be taken before the
    // old sub-nodes were let go.
    EXPECT_EQ(DumpOf(self), kEmptyNode);

    ClInqDump assigned;
    assigned = copy;
    EXPECT_EQ(DumpOf(assigned), expected);
    EXPECT_EQ(assigned.CopyDump(nullptr), 0);
}

TEST(InqDump, HighlightDataIsCollectedDepthFirst)
{
    // The highlight has an id but no bytes; the id alone is enough for it to be collected.
    auto withLight = [](LONG id) {
        auto* node = new ClInqDump;
        ClHilightData light;
        light.SetData(id, nullptr, 0);
        node->SetHilightData(light);
        return node;
    };
    ClInqDump* root = withLight(1);
    ClInqDump* first = withLight(2);
    first->AddSubItem(withLight(3));
    first->AddSubItem(new ClInqDump);  // id -1: not collected
    root->AddSubItem(first);
    // The ids are numbered in the order expected: a node, then its whole subtree, then its next
    // sibling. Going level by level would give 1, 2, 4, 3.
    root->AddSubItem(withLight(4));

    const Bytes dump = DumpOf(*root);
    delete root;
    ClInqDump read(dump.data(), dump.size());
    CArray<ClHilightData, const ClHilightData&> all;
    read.GetAllHilightData(all);
    ASSERT_EQ(all.GetSize(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(all[i].GetId(), i + 1);
}

TEST(InqDump, ResetEmptiesButKeepsTheSubNodeRoom)
{
    ClInqDump node;
    for (int i = 0; i < 9; ++i)
        node.AddSubItem(new ClInqDump);
    // Nine adds leave room for 14, so a capacity that stays at 14 after Reset shows that the array
    // was emptied without giving up its storage.
    EXPECT_EQ(node.m_subItems.GetCapacity(), 14);
    node.Reset();
    EXPECT_EQ(node.GetSubCount(), 0);
    EXPECT_EQ(node.m_subItems.GetCapacity(), 14);
    ExpectEmpty(node, "reset");
}

}  // namespace
