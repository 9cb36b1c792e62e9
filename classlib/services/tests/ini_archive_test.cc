// The archive form: a small tree written byte for byte as a hand-made
// expectation; the full fixture round-tripped with values, base values,
// defaults, marks and links to the restored targets; a nested home
// section and changed markers; a table of truncated and malformed archives,
// each a failure that leaves the object's previous tree, never a crash.
#include <gtest/gtest.h>

#include <map>

#include "classlib/services/iniarchive.h"
#include "classlib/services/tests/boxdouble.h"
#include "classlib/services/tests/ini_testutil.h"
#include "platform/framework/memfile.h"

using initest::IniObject;
using initest::TempDir;

namespace {

// Turns ClIniData trees into archive bytes and back, and compares the outcome with hand-built
// bytes or with the original tree. Store and Restore wrap Serialize in the two directions, while
// U32 and Node spell out the same format by hand, so SmallArchive serves both as the expected
// output and as the raw material for damaged input. The malformed cases are made by cutting or
// replacing pieces of it. Nodes refer to each other by number in the bytes and by pointer in
// memory, which is why the round-trip test pairs up the nodes of both trees before it compares
// links.
std::string Store(ClIniData* data)
{
    CMemFile file;
    {
        // The inner block ends the archive before the file is measured. CArchive buffers its
        // output, so without Close the length below could miss the tail.
        CArchive ar(&file, CArchive::store);
        data->Serialize(ar);
        ar.Close();
    }
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// A new ClIniData restored from bytes (check m_bValid).
ClIniData* Restore(const std::string& bytes, ClIniData* into = nullptr)
{
    // With into given, the bytes are loaded over an object that may already hold a tree; otherwise
    // the caller gets a new object.
    ClIniData* data = into ? into : new ClIniData;
    // CMemFile works directly on a writable buffer, so it gets a private copy. The copy is
    // declared before file and ar and therefore outlives both.
    std::string copy = bytes;
    CMemFile file(reinterpret_cast<BYTE*>(copy.data()), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    data->Serialize(ar);
    return data;
}

// Four bytes, lowest first: 1234567 is 0x12D687 and gives 87 D6 12 00.
std::string U32(uint32_t v)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(v >> (8 * i));
    return bytes;
}

// One record is three text lines, each closed by a line feed, and then five words. The parent,
// link and file words name other records by their id, with 0 for none.
std::string Node(const char* name, const char* value, const char* base, uint32_t flags, uint32_t id,
                 uint32_t parent, uint32_t link, uint32_t file)
{
    return std::string(name) + "\n" + value + "\n" + base + "\n" + U32(flags) + U32(id) + U32(parent) + U32(link) +
           U32(file);
}

// A ClIniData standing on section S of a file parsed from text.
ClIniData* FromText(const std::string& text, const char* name = "/virtual/a.ini")
{
    auto* set = new ClIniFileSet;
    ClIniFileNode* file = set->AddFile(new ClIniFileNode(name));
    // The text is passed as a begin and end pointer. It must contain a section [S], since the node
    // found below goes to Attach unchecked.
    set->LoadText(file, text.data(), text.data() + text.size(), FALSE, FALSE);
    auto* data = new ClIniData;
    ClIniSectionNode* home = IniFindSection(file, "S", FALSE);
    data->Attach(set, home, home);
    return data;
}

// A section's record is followed by one word, then a key count and the keys, then a section count
// and the sections. The file is node 1 and is written the same way, top is 2, S is 3 and x is 4.
// Any change to the format has to be repeated here by hand.
std::string SmallArchive()
{
    return U32(1234567) + "S\n" + U32(1) +                                  //
           Node("/virtual/a.ini", "", "", 0x300, 1, 0, 0, 1) + U32(0) +     // the file
           U32(1) + Node("top", "1", "", 0x2, 2, 1, 0, 1) +                 // its key
           U32(1) + Node("S", "", "", 0x102, 3, 1, 0, 1) + U32(0) +         // section S
           U32(1) + Node("x", "v", "", 0xA, 4, 3, 0, 1) + U32(0) +          // S's key, read
           "End of ini archive\n" + U32(1234567);
}

TEST(IniArchive, SmallTreeByteForByte)
{
    IniObject data(FromText("top = 1\n[S]\nx = v\n"));
    // This read is part of the setup: it sets bit 0x8 in the flags of x, so the archive holds 0xA
    // for x while top, which nobody read, keeps 0x2.
    EXPECT_STREQ(IniGetValue(IniFindKey(data->GetCurrentNode(), "x")), "v");
    EXPECT_EQ(Store(data.Get()), SmallArchive());
}

TEST(IniArchive, ReadsCrBeforeLf)
{
    std::string bytes = SmallArchive();
    // The first six bytes are the four-byte marker, S and the line feed; they are rebuilt with a
    // carriage return and the rest is appended unchanged.
    std::string withCr = U32(1234567) + "S\r\n" + bytes.substr(6);
    IniObject data(Restore(withCr));
    ASSERT_TRUE(data->m_bValid);
    EXPECT_STREQ(data->GetHomeNode()->m_strName, "S");
}

// Walks two trees in step, comparing every node and pairing them up.
void CompareTrees(ClIniKeyNode* a, ClIniKeyNode* b, std::map<ClIniKeyNode*, ClIniKeyNode*>& pairs)
{
    // Each pair is noted before the comparisons, so a mismatch further down does not lose it for
    // the link checks that follow the walk.
    pairs[a] = b;
    EXPECT_STREQ(a->m_strName, b->m_strName);
    EXPECT_STREQ(a->m_strValue, b->m_strValue) << a->m_strName;
    EXPECT_STREQ(a->m_strBaseValue, b->m_strBaseValue) << a->m_strName;
    EXPECT_EQ(a->m_dwFlags, b->m_dwFlags) << a->m_strName;
    // Keys end here; the casts below are valid for sections alone.
    if (!a->IsSection())
        return;
    auto* sa = static_cast<ClIniSectionNode*>(a);
    auto* sb = static_cast<ClIniSectionNode*>(b);
    EXPECT_EQ(sa->GetModifiedCount(), sb->GetModifiedCount()) << a->m_strName;
    // The counts must agree before the loop, or GetKey would be asked for an index the other tree
    // lacks. ASSERT leaves only this call, so the callers go on with the siblings.
    ASSERT_EQ(sa->GetKeyCount(), sb->GetKeyCount()) << a->m_strName;
    for (int i = 0; i < sa->GetKeyCount(); ++i)
        CompareTrees(sa->GetKey(i), sb->GetKey(i), pairs);
    ASSERT_EQ(sa->GetSectionCount(), sb->GetSectionCount()) << a->m_strName;
    for (int i = 0; i < sa->GetSectionCount(); ++i)
        CompareTrees(sa->GetSubSection(i), sb->GetSubSection(i), pairs);
}

using IniArchiveFixture = initest::FixtureSetTest;

TEST_F(IniArchiveFixture, FullFixtureRoundTrips)
{
    IniObject original(m_dir.FixtureInit());
    ASSERT_EQ(original.InitResult(), S_OK);
    for (const char* key : {"Shared", "SameFile", "Enclosing", "Src", "Over"})
        original.Value(key);
    ClSrvIniSection styles;
    ASSERT_EQ(original->GetSection("Styles", &styles), S_OK);
    // Together with the reads and the section handle above, this change makes the stored tree
    // differ from a freshly loaded one, so the archive has to carry state as well as text.
    original->SetKeyValue("Label", "changed", TRUE, FALSE);

    IniObject restored(Restore(Store(original.Get())));
    ASSERT_TRUE(restored->m_bValid);
    ClIniFileSet* a = original->GetFileSet();
    ClIniFileSet* b = restored->GetFileSet();
    ASSERT_EQ(a->GetFileCount(), b->GetFileCount());
    std::map<ClIniKeyNode*, ClIniKeyNode*> pairs;
    for (int i = 0; i < a->GetFileCount(); ++i)
        CompareTrees(a->GetFile(i), b->GetFile(i), pairs);
    // Links can lead to a later file, so they are checked only after all files have been walked
    // and every target has its partner.
    for (const auto& [from, to] : pairs) {
        EXPECT_EQ(to->m_pLink, from->m_pLink ? pairs[from->m_pLink] : nullptr) << from->m_strName;
        EXPECT_EQ(to->m_pFile, pairs[from->m_pFile]) << from->m_strName;
    }
    EXPECT_EQ(restored->GetHomeNode(), pairs[original->GetHomeNode()]);
    // A restored object starts at its home section.
    EXPECT_EQ(restored->GetCurrentNode(), restored->GetHomeNode());

    // The restored object reads as the original did, links included.
    for (const char* key : {"Shared", "SameFile", "Label", "Over", "NewOne", "FromRegistry"})
        EXPECT_EQ(restored.Value(key), original.Value(key)) << key;
    // Shared is a link into another file. The write has to land on the key it points to, which
    // shows that the restored link is usable and not merely non-null.
    restored->SetKeyValue("Shared", "through the link", TRUE, FALSE);
    ClIniKeyNode* greeting = IniFindKey(IniFindKey(restored->GetHomeNode(), "Shared")->LinkTarget()->m_pParent,
                                        "Greeting");
    EXPECT_STREQ(IniGetValue(greeting), "through the link");
    EXPECT_TRUE(m_boxes.m_calls.empty());
}

TEST_F(IniArchiveFixture, NestedHomeSectionCannotBeRestored)
{
    std::string dir = m_dir.Path().string();
    // The home section goes into the archive as a single line, and for a section below the top
    // level that line does not lead the reader back to it.
    IniObject nested("Orv\\Sub," + dir + "\\Orv.ini");
    ASSERT_EQ(nested.InitResult(), S_OK);
    IniObject restored(Restore(Store(nested.Get())));
    EXPECT_FALSE(restored->m_bValid);
}

TEST(IniArchive, ChangedMarkersDoNotStopTheReader)
{
    std::string bytes = SmallArchive();
    bytes.replace(0, 4, U32(42));
    bytes.replace(bytes.size() - 4, 4, U32(0));
    // Three characters replace three, so the positions of everything else stay as they were.
    bytes.replace(bytes.find("End of ini archive"), 3, "xyz");
    IniObject data(Restore(bytes));
    EXPECT_TRUE(data->m_bValid);
    EXPECT_STREQ(IniGetValue(IniFindKey(data->GetCurrentNode(), "x")), "v");
}

TEST(IniArchive, EveryTruncationFails)
{
    std::string bytes = SmallArchive();
    // Covers every proper prefix, from the empty archive to one lacking just its last byte. The
    // closing marker must therefore be present in full, although its value is not checked.
    for (size_t length = 0; length < bytes.size(); ++length) {
        IniObject data(Restore(bytes.substr(0, length)));
        EXPECT_FALSE(data->m_bValid) << length;
        EXPECT_EQ(data->GetFileSet(), nullptr) << length;
    }
}

// Changes the first occurrence only. The text must occur: otherwise find gives npos and replace
// throws out_of_range.
std::string Replaced(std::string bytes, const std::string& from, const std::string& to)
{
    return bytes.replace(bytes.find(from), from.size(), to);
}

TEST(IniArchive, MalformedArchivesFailOrDropWhatTheyCannotTie)
{
    const std::string small = SmallArchive();
    // These two must match the records in SmallArchive byte for byte, because Replaced searches
    // for them.
    const std::string fileHead = Node("/virtual/a.ini", "", "", 0x300, 1, 0, 0, 1);
    const std::string xRecord = Node("x", "v", "", 0xA, 4, 3, 0, 1);
    std::string deep = U32(1234567) + "S\n" + U32(1) + fileHead + U32(0) + U32(0) + U32(1);
    // Each level is a section S with no keys and one sub-section. The ids start at 10 to stay
    // clear of the file's 1.
    for (int i = 0; i < INI_MAX_DEPTH + 2; ++i)
        deep += Node("S", "", "", 0x102, 10 + i, 0, 0, 1) + U32(0) + U32(0) + U32(1);

    const struct {
        const char* what;
        std::string bytes;
        // The expected m_bValid. Damage to counts, nesting or the home name rejects the archive; a
        // bad link or file number in a single key does not.
        bool valid;
    } cases[] = {
        {"huge file count", Replaced(small, "S\n" + U32(1), "S\n" + U32(0xFFFFFFFF)), false},
        {"huge key count", Replaced(small, fileHead + U32(0) + U32(1), fileHead + U32(0) + U32(0x7FFFFFFF)), false},
        {"nesting too deep", deep, false},
        {"no files", U32(1234567) + "S\n" + U32(0) + "End of ini archive\n" + U32(1234567), false},
        {"home not found", Replaced(small, "S\n" + U32(1), "Q\n" + U32(1)), false},
        {"home differs in case", Replaced(small, "S\n" + U32(1), "s\n" + U32(1)), false},
        {"garbage", std::string(300, '\xFF'), false},
        {"file identity names a key",
         Replaced(small, xRecord, Node("x", "v", "", 0xA, 4, 3, 0, 2)), true},
        {"key link to a section",
         Replaced(small, xRecord, Node("x", "[S:x]", "", 0x8A, 4, 3, 3, 1)), true},
        {"link to nothing", Replaced(small, xRecord, Node("x", "v", "", 0x8A, 4, 3, 99, 1)), true},
        {"a link to itself", Replaced(small, xRecord, Node("x", "v", "", 0x8A, 4, 3, 4, 1)), true},
    };
    for (const auto& c : cases) {
        ClScriptedBoxes boxes;
        IniObject data(Restore(c.bytes));
        EXPECT_EQ(data->m_bValid != 0, c.valid) << c.what;
        if (!c.valid)
            continue;
        ClIniKeyNode* x = IniFindKey(data->GetCurrentNode(), "x");
        ASSERT_NE(x, nullptr) << c.what;
        // In the case where the file number is 2, that id belongs to the key top, and x still has
        // to end up with the real file.
        EXPECT_EQ(x->m_pFile, data->GetFileSet()->GetFile(0)) << c.what;
        IniGetValue(x);  // must end, whatever it answers
        x->Mark();
        x->Unmark();
    }
}

TEST(IniArchive, FailedRestoreKeepsThePreviousTree)
{
    IniObject data(FromText("[S]\nk = kept\n"));
    // Twenty bytes are the marker, the home line and the file count, ten in all, plus the first
    // ten characters of the file name, so reading stops inside the first record.
    Restore(SmallArchive().substr(0, 20), data.Get());
    EXPECT_FALSE(data->m_bValid);
    EXPECT_STREQ(IniGetValue(IniFindKey(data->GetCurrentNode(), "k")), "kept");
    Restore(SmallArchive(), data.Get());
    // m_bValid tells about the latest restore, not whether a tree is present: it was FALSE above
    // while the old tree could still be read.
    EXPECT_TRUE(data->m_bValid);
    EXPECT_EQ(IniFindKey(data->GetCurrentNode(), "k"), nullptr);
}

}  // namespace
