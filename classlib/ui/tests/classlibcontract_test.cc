// The class library's base services as the window code calls them. The
// interfaces the windows reach across modules are checked slot by slot (a
// GUI object built in another server file calls them by position), then
// one pass calls the configuration interface and the text, path, date and
// placement helpers with the arguments the windows pass and checks the
// answers they rely on. Each service has its own tests in
// classlib/services; this one proves the window kit sees that contract.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classlib/services/htmlentities.h"
#include "classlib/services/inidata.h"
#include "classlib/services/progressnotify.h"
#include "classlib/services/sfcdate.h"
#include "classlib/services/sfcmisc.h"
#include "classlib/services/sfcpath.h"
#include "classlib/services/sfctext.h"
#include "classlib/services/srvenum.h"
#include "classlib/services/srvinidata.h"
#include "classlib/services/srvobjid.h"
#include "classlib/services/strlists.h"
#include "classlib/ui/tests/vtableslot.h"

namespace {

namespace fs = std::filesystem;

TEST(ClassLibraryContract, InterfaceSlotsAreWhereTheWindowsCallThem)
{
    using Ini = ISrvIniData;
    EXPECT_EQ(SlotOf(&Ini::QueryInterface), 0u);
    EXPECT_EQ(SlotOf(&Ini::GetKeyValue), 5u);
    EXPECT_EQ(SlotOf(&Ini::SetKeyValue), 6u);
    EXPECT_EQ(SlotOf(&Ini::Advise), 7u);
    EXPECT_EQ(SlotOf(&Ini::Unadvise), 8u);
    EXPECT_EQ(SlotOf(&Ini::Substitute), 11u);
    EXPECT_EQ(SlotOf(&Ini::GetSectionKeys), 12u);
    EXPECT_EQ(SlotOf(&Ini::GetSection), 13u);
    EXPECT_EQ(SlotOf(&Ini::GetCurrentSection), 14u);
    EXPECT_EQ(SlotOf(static_cast<HRESULT (STDMETHODCALLTYPE Ini::*)(LPCSTR)>(&Ini::SetSection)), 16u);
    EXPECT_EQ(SlotOf(static_cast<HRESULT (STDMETHODCALLTYPE Ini::*)(const ClSrvIniSection*)>(&Ini::SetSection)),
              17u);
    EXPECT_EQ(SlotOf(&Ini::SetSubSection), 18u);
    EXPECT_EQ(SlotOf(&Ini::GetGUID), 19u);
    EXPECT_EQ(SlotOf(&Ini::CreateInstance), 20u);
    EXPECT_EQ(SlotOf(&Ini::NewInstance), 21u);
    EXPECT_EQ(SlotOf(&Ini::DuplicateSection), 22u);
    EXPECT_EQ(SlotOf(&Ini::CloseSection), 23u);
    EXPECT_EQ(SlotOf(&Ini::IsSameSection), 24u);
    EXPECT_EQ(SlotOf(&Ini::OpenSubSection), 27u);
    EXPECT_EQ(SlotOf(&Ini::ResetSection), 29u);
    EXPECT_EQ(SlotOf(&ISrvIniSink::OnValueChanged), 3u);
    EXPECT_EQ(SlotOf(&ISrvInitInstance::Init), 3u);
    EXPECT_EQ(SlotOf(&ISrvGetInterface::GetInterface), 3u);
    EXPECT_EQ(SlotOf(&ISrvEnum::GetCount), 3u);
    EXPECT_EQ(SlotOf(&ISrvEnum::GetItem), 5u);
    EXPECT_EQ(SlotOf(&ISrvEnum::GetParent), 6u);
    EXPECT_EQ(SlotOf(&ISrvEnum::GetIniData), 9u);
    EXPECT_EQ(SlotOf(&ISrvSetProgressNotify::SetProgressNotify), 3u);
    EXPECT_EQ(SlotOf(&ISrvObjID::GetName), 3u);
    EXPECT_EQ(SlotOf(&ISrvObjID::GetFullName), 4u);
    EXPECT_EQ(SlotOf(&ISrvObjID::GetShortName), 5u);
    EXPECT_EQ(SlotOf(&ISrvObjID::GetClassID), 6u);
    EXPECT_EQ(SlotOf(&ISrvObjID::GetObjID), 7u);
    EXPECT_EQ(SlotOf(&ISrvObjID::GetIcon), 8u);
}

class CountingSink : public ISrvIniSink {
public:
    STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(OnValueChanged)(ULONG_PTR cookie, LPCSTR value) override
    {
        m_cookie = cookie;
        m_value = value ? value : "<null>";
        ++m_calls;
        return S_OK;
    }
    ULONG_PTR m_cookie = 0;
    std::string m_value;
    int m_calls = 0;
};

class ConfigurationContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "orvkitcontractXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        std::ofstream(m_dir / "main.ini", std::ios::binary) << "[Main]\n"
                                                               "Name = База\n"
                                                               "Empty =\n"
                                                               "Broken = <Nowhere>\n"
                                                               "Root = C:\\Orv\n"
                                                               "Page = <Root>\\page.htm\n"
                                                               "StartUrl1 = a\n"
                                                               "StartUrl2 = b\n"
                                                               "Other = [Other]\n"
                                                               "Guid = {24488D80-347C-11D3-92F7-006052049B36}\n"
                                                               "[Main\\View]\n"
                                                               "ObjID = view\n"
                                                               "[Other]\n"
                                                               "o = 10\n";
        m_data = new ClIniData;
        ASSERT_EQ(m_data->Init(("Main," + (m_dir / "main.ini").string()).c_str()), S_OK);
        ASSERT_EQ(m_data->ExternalQueryInterface(&IID_ISrvIniData, reinterpret_cast<void**>(&m_ini)), S_OK);
    }
    void TearDown() override
    {
        if (m_ini)
            m_ini->Release();
        if (m_data)
            m_data->InternalRelease();
        fs::remove_all(m_dir);
    }
    std::string Value(LPCSTR key, LPCSTR defaultValue = "<default>") const
    {
        LPCSTR value = nullptr;
        const HRESULT hr = m_ini->GetKeyValue(key, &value, defaultValue);
        return FAILED(hr) ? "<failed>" : value;
    }

    fs::path m_dir;
    ClIniData* m_data = nullptr;
    ISrvIniData* m_ini = nullptr;
};

TEST_F(ConfigurationContract, TheWindowsCallsAnswerAsTheyRelyOn)
{
    // Values: a missing key gives the default (empty for null), an empty
    // one its empty text; a key whose value cannot be made (its macro names
    // nothing) fails with a null value; a null out pointer is refused.
    EXPECT_EQ(Value("Name"), "База");
    EXPECT_EQ(Value("Missing"), "<default>");
    EXPECT_EQ(Value("Missing", nullptr), "");
    EXPECT_EQ(Value("Empty"), "");
    LPCSTR value = "untouched";
    EXPECT_EQ(m_ini->GetKeyValue("Broken", &value, "x"), E_FAIL);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(m_ini->GetKeyValue("Name", nullptr, nullptr), E_POINTER);

    // An advised key tells its sink; create 0 changes only existing keys.
    CountingSink sink;
    ULONG_PTR cookie = 0;
    EXPECT_EQ(m_ini->Advise("Name", nullptr, &cookie), E_POINTER);
    EXPECT_EQ(m_ini->Advise("Name", &sink, nullptr), E_POINTER);
    ASSERT_EQ(m_ini->Advise("Name", &sink, &cookie), S_OK);
    EXPECT_GE(m_ini->SetKeyValue("Name", "Новая", FALSE, FALSE), 0);
    EXPECT_EQ(sink.m_calls, 1);
    EXPECT_EQ(sink.m_cookie, cookie);
    EXPECT_EQ(sink.m_value, "Новая");
    EXPECT_LT(m_ini->SetKeyValue("Absent", "1", FALSE, FALSE), 0);
    EXPECT_EQ(Value("Absent"), "<default>");
    EXPECT_GE(m_ini->SetKeyValue("Absent", "1", FALSE, TRUE), 0);
    EXPECT_EQ(Value("Absent"), "1");
    EXPECT_EQ(m_ini->Unadvise(cookie), S_OK);
    m_ini->SetKeyValue("Name", "После", FALSE, FALSE);
    EXPECT_EQ(sink.m_calls, 1);

    // Macros, keys by prefix (without case, in order), class ids.
    CString expanded;
    ASSERT_EQ(m_ini->Substitute("<Root>\\x", &expanded), S_OK);
    EXPECT_STREQ(expanded, "C:\\Orv\\x");
    LPCSTR* names = nullptr;
    int count = 0;
    ASSERT_EQ(m_ini->GetSectionKeys(&names, &count, "starturl"), S_OK);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(names[0], "StartUrl1");
    EXPECT_STREQ(names[1], "StartUrl2");
    GUID guid{};
    ASSERT_EQ(m_ini->GetGUID("Guid", &guid), S_OK);
    EXPECT_EQ(guid.Data1, 0x24488D80u);

    // Sections: a referred section read without moving, the guard putting
    // the current section back, sub-sections opened or made, the home.
    {
        ClSrvIniSection other;
        ASSERT_EQ(m_ini->GetSection("Other", &other), S_OK);
        EXPECT_EQ(Value("o"), "<default>");
        EXPECT_LT(m_ini->GetSection("Name", &other), 0);
    }
    {
        IniSectionGuard guard(m_ini);
        ASSERT_EQ(m_ini->SetSection("other"), S_OK);
        EXPECT_EQ(Value("o"), "10");
        EXPECT_LT(m_ini->SetSection("Nothing"), 0);
    }
    EXPECT_EQ(Value("Name"), "После");
    {
        IniSectionGuard guard(m_ini);
        ASSERT_EQ(m_ini->SetSubSection("View"), S_OK);
        EXPECT_EQ(Value("ObjID"), "view");
        EXPECT_LT(m_ini->SetSubSection("Missing"), 0);
    }
    ClSrvIniSection here, again;
    ASSERT_EQ(m_ini->GetCurrentSection(&here), S_OK);
    ASSERT_EQ(m_ini->DuplicateSection(&here, &again), S_OK);
    EXPECT_EQ(m_ini->IsSameSection(&here, &again), 1);
    ClSrvIniSection made;
    EXPECT_EQ(m_ini->OpenSubSection("View", nullptr, &made), 1);
    EXPECT_EQ(m_ini->OpenSubSection("Fresh", nullptr, &made), 0);
    EXPECT_EQ(m_ini->IsSameSection(&here, &made), 0);
    ASSERT_EQ(m_ini->SetSection(&made), S_OK);
    ASSERT_EQ(m_ini->ResetSection(), S_OK);
    EXPECT_EQ(Value("Name"), "После");
    EXPECT_EQ(m_ini->CloseSection(&again), S_OK);
}

TEST(ClassLibraryContract, TextPathDateAndPlacementHelpers)
{
    // Splitting at one separator, trimmed; parts beyond the text are empty.
    CString first, second;
    EXPECT_EQ(SfcParseString("Имя , значение", ',', &first, &second, nullptr), 2);
    EXPECT_STREQ(first, "Имя");
    EXPECT_STREQ(second, "значение");
    EXPECT_EQ(SfcParseString("one", ',', &first, &second, nullptr), 1);
    EXPECT_STREQ(first, "one");
    EXPECT_STREQ(second, "");

    // Pieces after one leading separator; an empty piece counts.
    ClStrArray pieces;
    EXPECT_NE(pieces.Parse("/a//b", "/"), 0);
    ASSERT_EQ(pieces.GetSize(), 3);
    EXPECT_STREQ(pieces[0], "a");
    EXPECT_STREQ(pieces[1], "");
    EXPECT_STREQ(pieces[2], "b");
    EXPECT_EQ(pieces.Parse(nullptr, "/"), 0);

    // The find dialog's searches: case, whole words, from the start.
    struct Search {
        const char* m_text;
        const char* m_pattern;
        UINT m_flags;
        BOOL m_found;
    };
    const Search searches[] = {
        {"Справка по базе", "БАЗЕ", 0, TRUE},  {"Справка по базе", "БАЗЕ", 0x4, FALSE},
        {"Справка по базе", "баз", 0x2, FALSE}, {"Справка по базе", "по", 0x1, FALSE},
        {"Справка по базе", "спр", 0x1, TRUE},  {"Справка по базе", "по базе", 0x2, TRUE},
    };
    for (const Search& s : searches)
        EXPECT_EQ(SfcTextSearch(s.m_text, s.m_pattern, s.m_flags) != 0, s.m_found) << s.m_pattern << " " << s.m_flags;

    // Character references decoded to UTF-16 for the tree's labels.
    WCHAR* wide = SfcHtmlDecodeToWide("Д&amp;&#1071;&laquo;");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u16string(wide), u"Д&Я«");
    delete[] wide;

    // Paths: canonical form, file name, joining, dots collapsed.
    ClSfcPath path("c:/Base/Files/Page.htm");
    path.Canonicalize();
    EXPECT_STREQ(path, "C:\\BASE\\FILES\\PAGE.HTM");
    CString name;
    EXPECT_STREQ(ClSfcPath("C:\\Base/Page.htm").GetFileName(name), "Page.htm");
    // Joining resolves the path against the root as a file's address does:
    // a folder root ends with its slash, else the path replaces the root's
    // last part (an ini file's neighbour).
    CString joined;
    EXPECT_STREQ(*SfcCombinePath("C:\\Base\\", "Files\\a.htm", &joined), "C:\\Base\\Files\\a.htm");
    EXPECT_STREQ(*SfcCombinePath("C:\\Base\\Orv.ini", "OrvDbLst.ini", &joined), "C:\\Base\\OrvDbLst.ini");
    EXPECT_STREQ(*SfcCombinePath("C:\\Base\\", "D:\\Other\\a.htm", &joined), "D:\\Other\\a.htm");
    CString dots = "C:\\Base\\Files\\..\\.\\a.htm";
    SfcCollapseDotsInPath(dots);
    EXPECT_STREQ(dots, "C:\\Base\\a.htm");

    // Dates: valid and invalid texts, month arithmetic, order.
    clDATE date;
    EXPECT_NE(date.LoadDate("15.03.2024"), 0);
    EXPECT_EQ(date.GetDay(), 15);
    EXPECT_EQ(date.LoadDate("31.02.2024"), 0);
    EXPECT_NE(date.LoadDate(2024, 1, 31), 0);
    date.MonthAdd(1);
    EXPECT_EQ(date.GetMonth(), 2);
    EXPECT_LT(date.CompareDate(clDATE(2024, 3, 1)), 0);
    EXPECT_EQ(clDATE(static_cast<DWORD>(0)).IsEmpty(), TRUE);
    EXPECT_FALSE(clDATE::GetCurrentDate().IsEmpty());

    // Placement beside a found rectangle: no overlap keeps it; above
    // preferred, else below; nothing fits outside the bounds.
    const RECT bounds = {0, 0, 800, 600};
    const RECT dialog = {100, 100, 300, 200};
    RECT out{};
    const RECT far = {500, 400, 600, 420};
    EXPECT_EQ(SfcGetNotOverlapRect(&dialog, &far, &bounds, &out, 1, 0), 0);
    const RECT found = {120, 300, 220, 320};
    const RECT overlapping = {100, 250, 300, 350};
    ASSERT_NE(SfcGetNotOverlapRect(&overlapping, &found, &bounds, &out, 1, 0), 0);
    EXPECT_LE(out.bottom, found.top);
    ASSERT_NE(SfcGetNotOverlapRect(&overlapping, &found, &bounds, &out, -1, 0), 0);
    EXPECT_GE(out.top, found.bottom);
    const RECT whole = {0, 0, 800, 600};
    EXPECT_EQ(SfcGetNotOverlapRect(&whole, &found, &bounds, &out, 1, 0), 0);
}

}  // namespace
