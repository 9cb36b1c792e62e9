// The shift trees' settings over a real ini tree (ClIniData on a file in a
// temporary folder): the shared font read once from "OVShift", written
// back only once it was read, and the export's folder, file type and
// initial name in "Options". The ini data's current section is left as it
// was.
#include <gtest/gtest.h>

#include <string>

#include "base/tempname.h"
#include "classlib/services/tests/ini_testutil.h"
#include "guiobjects/shiftexportsettings.h"
#include "guiobjects/shiftfontstate.h"
#include "guiobjects/shiftfontvalue.h"
#include "platform/win/winpath.h"

namespace {

using initest::IniObject;
using initest::TempDir;

class ShiftSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { CNBShiftFontState::Shared().TestReset(); }
    void TearDown() override { CNBShiftFontState::Shared().TestReset(); }
    // A configuration whose home section is [Gui] with a sub-section the
    // window stands on, and body below.
    std::string Init(const std::string& body)
    {
        m_dir.Write("gui.ini", "[Gui]\nTitle = t\n[Gui\\View]\nKind = 1\n" + body);
        return "Gui," + m_dir.File("gui.ini");
    }
    static std::string Key(IniObject& ini, const char* section, const char* key)
    {
        ini->ResetSection();
        if (FAILED(ini->SetSubSection(section)))
            return "<none>";
        return ini.Value(key);
    }
    static std::string SectionPath(IniObject& ini)
    {
        LPCSTR path = nullptr;
        ini->GetSectionPath(&path);
        return path != nullptr ? path : "";
    }

    TempDir m_dir;
    ClScriptedBoxes m_boxes;
};

TEST_F(ShiftSettingsTest, TheFontIsReadOncePerProcessAndAMissingSectionGivesTheDefault)
{
    IniObject first(Init(""));
    ASSERT_TRUE(SUCCEEDED(first->SetSubSection("View")));
    const std::string standing = SectionPath(first);
    CNBShiftFontState& state = CNBShiftFontState::Shared();
    EXPECT_FALSE(state.IsLoaded());
    EXPECT_EQ(state.Get().lfHeight, 0);
    ASSERT_TRUE(state.Load(first->GetIniData()));
    EXPECT_EQ(ShiftFormatFontValue(state.Get()), kShiftFontDefault);
    EXPECT_EQ(SectionPath(first), standing);

    IniObject second(Init("[Gui\\OVShift]\nShTreeFont = -20 700 0 204 3 2 1 34 Arial\n"));
    EXPECT_FALSE(state.Load(second->GetIniData()));
    EXPECT_EQ(state.Get().lfHeight, -15);

    state.TestReset();
    ASSERT_TRUE(state.Load(second->GetIniData()));
    EXPECT_EQ(ShiftFormatFontValue(state.Get()), "-20 700 0 204 3 2 1 34 Arial");
}

TEST_F(ShiftSettingsTest, TheFontIsWrittenBackOnlyOnceItWasReadOrChosen)
{
    IniObject ini(Init("[Gui\\OVShift]\nShTreeFont = -20 700 0 204 3 2 1 34 Arial\n"));
    CNBShiftFontState& state = CNBShiftFontState::Shared();
    // A window that never read the setting leaves it alone.
    EXPECT_FALSE(state.Save(ini->GetIniData()));
    EXPECT_EQ(Key(ini, "OVShift", "ShTreeFont"), "-20 700 0 204 3 2 1 34 Arial");

    IniObject empty(Init(""));
    LOGFONT chosen;
    ASSERT_TRUE(ShiftParseFontValue("-18 400 0 204 3 2 1 18 Courier New", &chosen));
    state.Set(chosen);
    ASSERT_TRUE(SUCCEEDED(empty->SetSubSection("View")));
    const std::string standing = SectionPath(empty);
    EXPECT_TRUE(state.Save(empty->GetIniData()));
    EXPECT_EQ(SectionPath(empty), standing);
    EXPECT_EQ(Key(empty, "OVShift", "ShTreeFont"), "-18 400 0 204 3 2 1 18 Courier New");
}

TEST_F(ShiftSettingsTest, ExportSettingsAreReadAndWrittenInOptions)
{
    IniObject fresh(Init(""));
    const CNBExportSettings defaults = CNBExportSettings::Read(fresh->GetIniData());
    char current[260] = "";
    GetCurrentDirectoryA(sizeof(current), current);
    EXPECT_STREQ(defaults.m_dir, current);
    EXPECT_EQ(defaults.m_filterIndex, 0u);

    IniObject ini(Init("[Gui\\Options]\nSaveDir = " + m_dir.Path().string() + "/\nSaveFilterInd = 0x3\n"));
    const CNBExportSettings read = CNBExportSettings::Read(ini->GetIniData());
    EXPECT_EQ(std::string(read.m_dir), m_dir.Path().string() + "/");
    EXPECT_EQ(read.m_filterIndex, 3u);

    ASSERT_TRUE(SUCCEEDED(ini->SetSubSection("View")));
    const std::string standing = SectionPath(ini);
    CNBExportSettings::Write(ini->GetIniData(), "C:\\Lists\\Saved\\list.htm", 4);
    EXPECT_EQ(SectionPath(ini), standing);
    EXPECT_EQ(Key(ini, "Options", "SaveDir"), "C:\\Lists\\Saved\\");
    EXPECT_EQ(Key(ini, "Options", "SaveFilterInd"), "4");
}

TEST_F(ShiftSettingsTest, TheInitialNameIsAFreeListNameWithoutFolderAndExtension)
{
    TestResetTempNameCounter();
    CNBExportSettings settings;
    settings.m_dir = m_dir.Path().string().c_str();
    m_dir.Write("List0001.htm", "");
    m_dir.Write("List0002.htm", "");
    // Types 1 and 2 look for text names, 3 and 4 for pages; the number
    // only grows.
    settings.m_filterIndex = 2;
    EXPECT_EQ(settings.InitialName(), "List0001");
    settings.m_filterIndex = 4;
    EXPECT_EQ(settings.InitialName(), "List0003");
    settings.m_dir = (m_dir.Path() / "missing").string().c_str();
    EXPECT_EQ(settings.InitialName(), "");
}

}  // namespace
