// The document windows of a compiled base follow the program's highlight
// setting: the document viewer's section that the base compiler writes
// reads "TextHighlight" through a link to the key of the program's main
// section, so the viewer reads the program's value, and the sink it
// advises on its own key is told when the program toggles the main key as
// the shell does (an existing key, written). The base is compiled at test
// time and read through the real storage master.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "classlib/services/srvinidata.h"
#include "common/model/tests/compiledmaster.h"
#include "tools/tests/basemakerun.h"

namespace {

namespace fs = std::filesystem;

class RecordingSink : public ISrvIniSink {
public:
    STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(OnValueChanged)(ULONG_PTR, LPCSTR value) override
    {
        m_values.emplace_back(value != nullptr ? value : "(null)");
        return S_OK;
    }
    std::vector<std::string> m_values;
};

// The key's value in the current section, "(failed)" when it cannot be read.
std::string Read(ISrvIniData* ini, LPCSTR key)
{
    LPCSTR value = nullptr;
    return SUCCEEDED(ini->GetKeyValue(key, &value, "(missing)")) && value != nullptr ? value : "(failed)";
}

class CompiledHighlightTest : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite()
    {
        s_dir = fs::temp_directory_path() / ("compiled_highlight_" + std::to_string(::getpid()));
        fs::create_directories(s_dir);
        compiledmaster::WritePage(s_dir / "pages" / "a.html", "Альфа");
        s_made = !basemaketest::CompileBase(s_dir, "Help", s_dir / "pages").empty();
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    static inline fs::path s_dir;
    static inline bool s_made = false;
};

TEST_P(CompiledHighlightTest, TheViewerReadsAndFollowsTheProgramsSetting)
{
    ASSERT_TRUE(s_made) << "the base did not compile: " << s_dir / "Help.log";
    const std::string initial = GetParam();
    const std::string toggled = initial == "1" ? "0" : "1";
    compiledmaster::WriteProgramIni(s_dir, "TextHighlight = " + initial + "\n");
    compiledmaster::ClMasterScope scope(s_dir);
    ASSERT_NE(scope.Base(), nullptr);
    ISrvIniData* ini = scope.Master()->GetIni();
    ASSERT_NE(ini, nullptr);
    IniSectionGuard keep(ini);

    // The viewer's section of the base, as its window reads it.
    ClSrvIniSection base;
    scope.Base()->GetIniSection(&base);
    ASSERT_EQ(ini->SetSection(&base), S_OK);
    ASSERT_EQ(ini->SetSubSection("GuiDocObjects\\Browse"), S_OK);
    ClSrvIniSection viewer;
    ASSERT_EQ(ini->GetCurrentSection(&viewer), S_OK);
    EXPECT_EQ(Read(ini, "TextHighlight"), initial);
    RecordingSink sink;
    ULONG_PTR cookie = 0;
    ASSERT_EQ(ini->Advise("TextHighlight", &sink, &cookie), S_OK);

    // The program's toggle: the main section's existing key, written.
    ASSERT_EQ(ini->SetSection(scope.Master()->GetMainIniSection()), S_OK);
    ASSERT_EQ(ini->SetKeyValue("TextHighlight", toggled.c_str(), TRUE, FALSE), S_OK);
    EXPECT_EQ(sink.m_values, std::vector<std::string>{toggled});
    ASSERT_EQ(ini->SetSection(&viewer), S_OK);
    EXPECT_EQ(Read(ini, "TextHighlight"), toggled);
    ini->Unadvise(cookie);
    ini->CloseSection(&viewer);
    ini->CloseSection(&base);
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, CompiledHighlightTest, ::testing::Values("1", "0"));

}  // namespace
