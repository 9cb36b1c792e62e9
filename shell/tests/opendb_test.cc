// Opening a base at start: one base without "ForceDbList" opens at once and
// is remembered as "LastDBID"; "ForceDbList" read in integer notation, or
// several bases, first try the start-list viewer with the
// document-unavailable messages off, then let the user choose with the
// stored "LastDBID" preselected; the choice is remembered and opened.
#include "common/model/nfdatabase.h"
#include "shell/tests/shelltestkit.h"

using shelltest::BaseId;
using shelltest::ShellTest;

namespace {

constexpr char kStartList[] = "OrvP:///<ViewerID>::";
constexpr char kLastKey[] = "LastDBID = {22222222-0000-0000-0000-000000000002}\n";

struct OpenDbCase {
    const char* m_name;
    int m_bases;
    const char* m_forceDbList;  // null: no "_DbListStart" section
    bool m_startListOpens;
    int m_choice;  // the base the dialog answers (0: none)
    // Expected: whether the start list and the dialog were tried, and the base opened (0: none).
    bool m_triesStartList;
    bool m_asks;
    int m_opened;
};

class OpenDbTable : public ShellTest, public ::testing::WithParamInterface<OpenDbCase> {};

TEST_P(OpenDbTable, OpensTheBaseTheConfigurationOrTheUserChooses)
{
    const OpenDbCase& row = GetParam();
    std::string root = std::string(kLastKey);
    std::string sections;
    if (row.m_forceDbList != nullptr) {
        root += "_DbListStart = [DbListStart]\n";
        sections = std::string("[DbListStart]\nForceDbList = ") + row.m_forceDbList + "\n";
    }
    WriteConfiguration(root, row.m_bases, sections);
    Start();
    if (row.m_startListOpens)
        m_parts.m_handled = kStartList;
    if (row.m_choice != 0) {
        GUID id;
        ASSERT_EQ(SrvChartoCLSID(BaseId(row.m_choice).c_str(), &id), S_OK);
        m_parts.m_choice = GuiApp().StorageMaster()->GetDbFromGuid(id);
        ASSERT_NE(m_parts.m_choice, nullptr);
    }

    _OrvOpenDb();

    std::vector<std::string> expected;
    if (row.m_triesStartList)
        expected.push_back(kStartList);
    if (row.m_opened != 0)
        expected.push_back("OrvP://" + BaseId(row.m_opened) + "/{00000000-0000-0000-0000-000000000000}");
    std::vector<std::string> addresses;
    for (const auto& navigation : m_parts.m_navigations) {
        addresses.push_back(navigation.m_address);
        // The start list is tried quietly; everything else as usual.
        EXPECT_EQ(navigation.m_docUnavailableMsg, navigation.m_address == kStartList ? 0 : 1);
    }
    EXPECT_EQ(addresses, expected);
    EXPECT_EQ(g_nOrvDocUnavailableMsg, 1);

    ASSERT_EQ(m_parts.m_choices.size(), row.m_asks ? 1u : 0u);
    if (row.m_asks) {
        EXPECT_EQ(m_parts.m_choices[0].m_preselected, BaseId(2));
        EXPECT_EQ(m_parts.m_choices[0].m_configPgm, FALSE);
    }
    const std::string last = Setting("LastDBID");
    if (row.m_opened != 0) {
        EXPECT_EQ(last, BaseId(row.m_opened));
        EXPECT_EQ(last.size(), 38u);
    } else {
        EXPECT_EQ(last, BaseId(2));
    }
    EXPECT_TRUE(m_boxes.m_calls.empty()) << m_boxes.m_calls[0].m_text;
}

const OpenDbCase kOpenDbCases[] = {
    {"OneBaseOpensAtOnce", 1, nullptr, false, 0, false, false, 1},
    {"OneBaseForceDbListZero", 1, "0", false, 0, false, false, 1},
    {"ForceDbListInHexIsSet", 1, "0x1", false, 1, true, true, 1},
    {"StartListOpens", 1, "1", true, 0, true, false, 0},
    {"TwoBasesAskTheUser", 2, nullptr, false, 1, true, true, 1},
    {"NoChoiceOpensNothing", 2, nullptr, false, 0, true, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Configurations, OpenDbTable, ::testing::ValuesIn(kOpenDbCases),
                         [](const ::testing::TestParamInfo<OpenDbCase>& info) { return info.param.m_name; });

TEST_F(ShellTest, OpenDbWithoutAConfigurationDoesNothing)
{
    _OrvOpenDb();
    EXPECT_TRUE(m_parts.m_navigations.empty());
    EXPECT_TRUE(m_parts.m_choices.empty());
}

}  // namespace
