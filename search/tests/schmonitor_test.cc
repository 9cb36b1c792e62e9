// The monitor's rows without a window, the inert tracing hooks, and the
// tree listing that the find object hands to the monitor.
#include "search/find.h"
#include "search/schdump.h"
#include "search/schmonitor.h"
#include "search/schmonitorrows.h"
#include "search/schnode.h"
#include "search/tests/fakesearch.h"

namespace {

using MonitorTest = SearchTest;

TEST(SchMonitorRows, RowsMarksAndColumns)
{
    ClSchMonitorRows rows;
    // The integers serve only as keys: a row is found by the address of its node, so their values
    // do not matter.
    int a = 0, b = 0, c = 0;
    rows.AddNode(&a, 0, "AND");
    rows.AddNode(&b, 1, "word");
    rows.AddNode(&c, 2, "date");
    ASSERT_EQ(rows.GetRows().size(), 3u);
    EXPECT_EQ(rows.GetRows()[1].node, CString("    word"));
    EXPECT_EQ(rows.GetRows()[2].node, CString("        date"));
    EXPECT_EQ(rows.GetRows()[0].image, 5);

    // The arguments are the key, the current position, the position asked and the mode. Mode 1
    // writes ">= " before the asked position, and both halves of a position print as eight hex
    // digits, so 0x12 becomes 00000012.
    rows.OnEnter(&b, ClDocId(), ClDocId(0x12, 0x30000), 1);
    EXPECT_EQ(rows.GetMarkedRow(), 1);
    EXPECT_EQ(rows.GetRows()[1].image, 3);
    EXPECT_EQ(rows.GetRows()[1].cur, CString("**undef**"));
    EXPECT_EQ(rows.GetRows()[1].arg, CString(">= 00000012, 00030000"));

    // The row marked before loses 2 from its image.
    rows.OnLeave(&c, ClDocId(7, 0), ClDocId(8, 1));
    // Entering set image 3 and leaving sets 4. Once another row is marked these drop to 1 and 2,
    // so an unmarked row still shows whether it was last entered or left.
    EXPECT_EQ(rows.GetRows()[1].image, 1);
    EXPECT_EQ(rows.GetRows()[2].image, 4);
    EXPECT_EQ(rows.GetRows()[2].cur, CString("00000007, 00000000"));
    EXPECT_EQ(rows.GetRows()[2].ret, CString("00000008, 00000001"));
    rows.OnEnter(&a, ClDocId(1, 0), ClDocId(2, 0), 0);
    EXPECT_EQ(rows.GetRows()[2].image, 2);

    struct Mode {
        int mode;
        const char* prefix;
    };
    // Mode 7 stands for a value outside 0 to 2, which falls back to "-- ". The prefixes are all
    // three characters wide, which keeps the positions aligned.
    for (const Mode& m : {Mode{0, ">  "}, Mode{1, ">= "}, Mode{2, "?  "}, Mode{7, "-- "}}) {
        rows.OnEnter(&a, ClDocId(), ClDocId(), m.mode);
        EXPECT_EQ(rows.GetRows()[0].arg, CString(m.prefix) + CString("**undef**")) << m.mode;
    }

    // A key without a row changes nothing.
    int stranger = 0;
    rows.OnEnter(&stranger, ClDocId(), ClDocId(), 0);
    EXPECT_EQ(rows.GetMarkedRow(), 0);
}

TEST(SchMonitorRows, RunBreakAndClose)
{
    ClSchMonitorRows rows;
    int a = 0;
    rows.AddNode(&a, 0, "OR");
    EXPECT_TRUE(rows.WaitsForStep());
    rows.Run();
    EXPECT_FALSE(rows.WaitsForStep());
    // While running, entering and leaving are ignored.
    rows.OnEnter(&a, ClDocId(), ClDocId(), 0);
    EXPECT_EQ(rows.GetMarkedRow(), -1);
    EXPECT_EQ(rows.GetRows()[0].image, 5);
    rows.Break();
    // TakeBreak consumes the request, so one Break is reported once.
    EXPECT_TRUE(rows.TakeBreak());
    EXPECT_FALSE(rows.TakeBreak());
    rows.Close();
    EXPECT_TRUE(rows.WaitsForStep());
    // The rows wait for steps again here, so this call is not ignored for running; the mark stays
    // at -1 because the key is gone.
    rows.OnEnter(&a, ClDocId(), ClDocId(), 0);
    EXPECT_EQ(rows.GetMarkedRow(), -1) << "closing forgets the keys";
}

TEST_F(MonitorTest, HooksChangeNothing)
{
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 30));
    ClFakeSearch* x = Make(kFakeIterator, Docs({3, 7, 12, 20}));
    ClFakeSearch* y = Make(kFakeFilter, Docs({7, 20, 25}));
    // Documents 7 and 20 are the two left out of 1 to 30: x and y both hold them, so neither side
    // of the OR delivers them. Document 25 is only in y and comes through NOT x.
    const ClQuery query = (ClQuery(x->Unknown()) - ClQuery(y->Unknown())) | !ClQuery(x->Unknown());
    std::vector<DWORD> results[2];
    for (int traced = 0; traced < 2; ++traced) {
        ClFind find(base->Unknown(), query);
        if (traced) {
            ClSchMonitor::Start(&find);
            find.Dump(0);
        }
        ClDocIdArr* found = find.Find(nullptr);
        ASSERT_NE(found, nullptr);
        results[traced] = Numbers(*found);
        delete found;
        if (traced)
            ClSchMonitor::Close();
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0].size(), 28u);  // {3, 12} and the 26 documents without x
}

struct DumpLine {
    int level;
    std::string text;
    // The defaulted comparison lets EXPECT_EQ compare whole listings, level and text together.
    bool operator==(const DumpLine&) const = default;
};

std::vector<DumpLine> DumpOf(const ClFind& find, int level)
{
    std::vector<DumpLine> lines;
    // The node key is not needed here and is ignored; each text is copied into a string, so the
    // lines do not depend on the callback's pointer.
    SchDumpTree(find.GetRoot(), level, [&](const void*, int indent, LPCSTR text) { lines.push_back({indent, text}); });
    return lines;
}

TEST_F(MonitorTest, DumpListsTheTree)
{
    ClFakeSearch* base = Make(kFakeIterator, DocRange(1, 3));
    base->m_name = "all";
    ClFakeSearch* word = Make(kFakeIterator, Docs({1}));
    word->m_name = "word";
    ClFakeSearch* text = Make(kFakeIterator, Docs({2}));
    text->m_name = std::string(600, 'x');  // longer than the buffer
    ClFind nested(base->Unknown(), ClQuery(word->Unknown()));
    ClFakeSearch* parsed = Make(kFakeIterator, Docs({1}));
    parsed->m_name = "text";
    parsed->m_pNestedFind = &nested;

    ClFind find(base->Unknown(), (ClQuery(parsed->Unknown()) | ClQuery(false)) - ClQuery(text->Unknown()));
    // Each node comes before its left and right operands, one level deeper. The nested find is
    // listed the same way below "text", and the name of 600 characters is cut to 511.
    const std::vector<DumpLine> expected = {
        {2, "AND"}, {3, "SUB"}, {4, "OR"}, {5, "text"}, {6, "AND"}, {7, "word"},
        {7, "all"}, {5, "FALSE"}, {4, std::string(511, 'x')}, {3, "all"},
    };
    EXPECT_EQ(DumpOf(find, 2), expected);

    // NOT word is listed as SUB(all, word) under the root's AND with the base, so "all" appears
    // twice.
    ClFind negated(base->Unknown(), !ClQuery(word->Unknown()));
    const std::vector<DumpLine> rewritten = {{0, "AND"}, {1, "SUB"}, {2, "all"}, {2, "word"}, {1, "all"}};
    EXPECT_EQ(DumpOf(negated, 0), rewritten);
}

}  // namespace
