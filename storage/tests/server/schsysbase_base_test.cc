// The system check over real bases: two bases compiled at test time by
// the base maker ("Laws", whose documents lie in its classifier's first
// folder, and "Help", whose pages link to them and to each other), listed
// by the storage master and served by the real server file. The check's
// configuration sits below Help's section: a "Law" key naming Laws with
// the classifier attribute and the first folder's id as the value that
// means a document lost force. Help's pages are rewritten after the
// compilation with the bases' ids, which only then exist.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/comhelp.h"
#include "base/streammem.h"
#include "classlib/services/msgboxhook.h"
#include "common/model/docid.h"
#include "common/model/hilightdata.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "platform/com/serverfile.h"
#include "platform/win/module.h"
#include "contracts/schinterfaces.h"
#include "contracts/tavinterfaces.h"
#include "tools/tests/basemakerun.h"

namespace {

namespace fs = std::filesystem;

// Orv.ini gets this id as its ViewerID, and the "ourviewer" page puts it into a link, so that link
// counts as the program's own and its missing target is reported.
constexpr char kViewer[] = "{E6D699A1-0A2B-11D4-9346-00605203251D}";
// Any id other than the configured ViewerID would do here. The "viewer" page links through it to
// the same missing gone.html, so the two pages differ in the viewer alone.
constexpr char kOtherViewer[] = "{0B0B0B0B-1111-2222-3333-444455556666}";
// Orv.ini includes just Help and Laws, so a law key with this id finds no base and the object of
// SysUnknown cannot be made.
constexpr char kUnknownBase[] = "{7E7E7E7E-0000-1111-2222-333344445555}";
constexpr char kSysBaseClass[] = "{4A54CBDA-E722-40C8-880D-A1CCE93D0C60}";
constexpr char kAttrClass[] = "{8BE8D7E1-EDC9-11D2-857F-00605201D113}";
constexpr char kStatusClass[] = "{0BA16561-3EAC-11D3-9725-006052047693}";
// The classifier's first folder, which holds every page of a base
// compiled from one root.
constexpr char kFirstFolder[] = "1";

using basemaketest::BinDir;
using basemaketest::CompileBase;
using basemaketest::ReadText;

// Replaces a file that is already there, which is how the compiled pages and Help.ini get their
// second contents. Binary mode keeps the "\r\n" of the ini text as written.
void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// An empty body gives a page without links, enough for the compiler to take it in. The body is
// added behind the paragraph, so the links are the one thing that differs between pages.
std::string Page(const std::string& body)
{
    return "<html><head><title>Страница</title></head><body><p>текст страницы</p>" + body + "</body></html>";
}

// The bases are compiled once for the suite and shared through static members, while each test
// gets its own storage master over them. A test must therefore leave the files on disk as it found
// them.
class SchSysBaseRealTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps two runs of the test program at the same time out of each other's
        // folder.
        s_dir = fs::temp_directory_path() / ("sysbase_" + std::to_string(::getpid()));
        fs::create_directories(s_dir);
        WriteText(s_dir / "lawsrc" / "act.html", Page(""));
        s_laws = CompileBase(s_dir, "Laws", s_dir / "lawsrc");
        // Help's pages, their links written once the ids are known.
        for (const char* name : {"law", "notactual", "broken", "sound", "viewer", "ourviewer", "damaged"})
            WriteText(s_dir / "helpsrc" / (std::string(name) + ".html"), Page(""));
        s_help = CompileBase(s_dir, "Help", s_dir / "helpsrc");
        // An empty id means that the compilation failed. Nothing is asserted here; SetUp checks
        // both ids and fails each test with the name of the compiler's log.
        if (s_laws.empty() || s_help.empty())
            return;
        // The pages are changed in the compiled base's own Files folder, not in helpsrc beside it,
        // because the served base reads its contents from there.
        const fs::path files = s_dir / "Help" / "Files" / "helpsrc";
        // The link names the document by number instead of by file name. Laws was compiled from
        // the single page act.html.
        const std::string act = "orvp://" + s_laws + "::|0x00000001";
        // Six of the seven compiled pages get links. "law" and "notactual" share one target and
        // differ in the ORVREL attribute alone; "broken" has one good and one dead link, so a
        // check must look past the first.
        const struct {
            const char* m_name;
            std::string m_body;
        } pages[] = {
            {"law", "<a href=\"" + act + "\">акт</a>"},
            {"notactual", "<a href=\"" + act + "\" ORVREL=\"notactual\">акт</a>"},
            {"broken", "<a href=\"sound.html\">есть</a><a href=\"gone.html\">нет</a>"},
            {"sound", "<a href=\"law.html\">есть</a><a href=\"http://example.org/gone.html\">веб</a>"},
            {"viewer", "<a href=\"orvp://" + s_help + "/" + kOtherViewer + "::gone.html\">чужой</a>"},
            {"ourviewer", "<a href=\"orvp://" + s_help + "/" + kViewer + "::gone.html\">свой</a>"},
        };
        for (const auto& page : pages)
            WriteText(files / (std::string(page.m_name) + ".html"), Page(page.m_body));
        // The page was compiled, so the base still lists it and Doc still finds it, but its
        // contents can no longer be opened. That is the state the damaged check has to report.
        fs::remove(files / "damaged.html");

        // The check's sections below Help's, named by keys of its section.
        std::string ini = ReadText(s_dir / "Help" / "Help.ini");
        const std::string base = "[St\\Help\\Help]";
        // The new keys go directly behind the header line: the search for '\n' starts at the
        // header, and one past it is the start of the next line. Put at the end of the file, they
        // would belong to whichever section comes last.
        const size_t at = ini.find(base);
        ini.insert(ini.find('\n', at) + 1,
                   "SysCheck = [St\\Help\\Help\\SysCheck]\r\nSysUnknown = [St\\Help\\Help\\SysUnknown]\r\n"
                   "StatusGood = [St\\Help\\Help\\StatusGood]\r\nStatusBad = [St\\Help\\Help\\StatusBad]\r\n");
        // Completes a CLSID line: the class id stands before the comma, and the line end lets the
        // next key follow at once. The macro gets its value from CommonComponentPath in Orv.ini.
        const std::string server = ",<CommonComponentPath>\\OrvStore.dll\r\n";
        // A law key has three parts: the base's id, the subsection that describes the attribute,
        // and the value, as in "<Laws id>,Rubric,1". SysUnknown repeats SysCheck with another base
        // id, and StatusBad repeats StatusGood with one more Decor key, so each failing section
        // differs from its working twin in one point.
        ini += "\r\n[St\\Help\\Help\\SysCheck]\r\nCLSID = " + std::string(kSysBaseClass) + server +
               "Law1 = " + s_laws + ",Rubric," + kFirstFolder + "\r\n" +
               "[St\\Help\\Help\\SysCheck\\Rubric]\r\nCLSID = " + kAttrClass + server + "TypeId = 13\r\n" +
               "[St\\Help\\Help\\SysUnknown]\r\nCLSID = " + kSysBaseClass + server + "Law1 = " + kUnknownBase +
               ",Rubric," + kFirstFolder + "\r\n" +
               "[St\\Help\\Help\\SysUnknown\\Rubric]\r\nCLSID = " + kAttrClass + server + "TypeId = 13\r\n" +
               "[St\\Help\\Help\\StatusGood]\r\nCLSID = " + kStatusClass + server +
               "TypeId = 13\r\nDecor1 = 255,,B\r\n" +
               "[St\\Help\\Help\\StatusBad]\r\nCLSID = " + kStatusClass + server +
               "TypeId = 13\r\nDecor1 = 255,,B\r\nDecor2 = <NoSuchValue>\r\n";
        WriteText(s_dir / "Help" / "Help.ini", ini);
        // Both bases are included under the one storage St, which is why the section names above
        // begin with St\Help. This file must be complete before SetUp builds a master from it.
        WriteText(s_dir / "Orv.ini",
                  "MainDir = " + s_dir.string() + "\nCommonComponentPath = " + BinDir().string() +
                      "\n\n[Orv]\nViewerID = " + kViewer + "\nPilotID = {E6D699A0-0A2B-11D4-9346-00605203251D}\n" +
                      "\n[Orv\\Storages]\n#include = [St,Help\\Help.ini]\n#include = [St,Laws\\Laws.ini]\n");
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    // The order matters: the component folder must be known before the master and its objects look
    // for the server file, and the master must be set in ClOrvParam before a check is made, since
    // the check fails without it.
    void SetUp() override
    {
        ASSERT_FALSE(s_laws.empty()) << "Laws did not compile: " << s_dir / "Laws.log";
        ASSERT_FALSE(s_help.empty()) << "Help did not compile: " << s_dir / "Help.log";
        m_wasSilent = SfcSetSilentMode(TRUE);
        CoSetComponentFolders({BinDir().string()});
        // The argument joins the root section and the ini file with a comma, as
        // "Orv,<folder>/Orv.ini".
        m_master = std::make_unique<ClNfStorageMaster>(("Orv," + (s_dir / "Orv.ini").string()).c_str());
        ClOrvParam::SetSMaster(m_master.get());
        m_help = Base(s_help);
        ASSERT_NE(m_help, nullptr) << "Help is not in the storage master";
        ASSERT_NE(Base(s_laws), nullptr) << "Laws is not in the storage master";
        ASSERT_TRUE(m_help->OpenDb());
        // Read after OpenDb has succeeded. No reference is taken, so the pointer is good only
        // while the master keeps its storage.
        m_storage = m_help->m_pStorage->m_pStorage;
        ASSERT_NE(m_storage, nullptr);
    }
    // The global pointer is cleared before the master is destroyed, so nothing can reach a dead
    // master through ClOrvParam. The component folders are given up after the objects made from
    // them.
    void TearDown() override
    {
        ClOrvParam::SetSMaster(nullptr);
        m_master.reset();
        CoSetComponentFolders({});
        SfcSetSilentMode(m_wasSilent);
    }
    // Gives null both for an id that is not a valid class id string and for one the master does
    // not list, so callers need a single check.
    ClNfDataBase* Base(const std::string& id) const
    {
        GUID guid{};
        return SUCCEEDED(SrvChartoCLSID(id.c_str(), &guid)) ? m_master->GetDbFromGuid(guid) : nullptr;
    }
    // The object of the section a key of Help's section refers to, made
    // by its "CLSID" on Help's configuration and asked for iid.
    template <class I>
    HRESULT Make(const char* key, REFIID iid, I** out)
    {
        *out = nullptr;
        ISrvIniData* ini = m_help->GetIni();
        // The calls below move the current section of Help's configuration, which the base itself
        // uses too, so the guard is taken before the first move.
        IniSectionGuard keep(ini);
        // The key is looked up in the current section, so Help's own section has to be selected
        // first. For "SysCheck" the key's value then leads to [St\Help\Help\SysCheck].
        HRESULT hr = m_help->SelectOwnSection();
        if (SUCCEEDED(hr))
            hr = ini->SetSection(key);
        if (SUCCEEDED(hr))
            hr = ini->CreateInstance("CLSID", nullptr, 0, iid, reinterpret_cast<void**>(out), nullptr, nullptr, 0);
        // Failures of all three steps become the same E_FAIL, so a test that expects it learns
        // that nothing was made, not which step refused. Success codes pass through unchanged.
        return FAILED(hr) ? E_FAIL : hr;
    }
    // A page of Help as its document object (a reference for the caller).
    TavCurObj* Doc(const std::string& name)
    {
        IUnknown* doc = nullptr;
        const std::string path = "helpsrc\\" + name + ".html";
        if (FAILED(m_storage->GetObjectByFileName(path.c_str(), &IID_TavCurObj, &doc)))
            return nullptr;
        // The object was asked for as IID_TavCurObj, so the pointer really is that interface
        // although the call hands it out as IUnknown.
        return static_cast<TavCurObj*>(doc);
    }
    // The filter's answer for a page with the checks on: damaged, law, broken.
    int Answer(ISchFilter* filter, const std::string& name)
    {
        TavCurObj* doc = Doc(name);
        EXPECT_NE(doc, nullptr) << name;
        // Zero stands for "no page" and matches none of the expected answers, which are 2 and -2,
        // so the comparison in the test fails as well.
        if (!doc)
            return 0;
        ClDocId id;
        EXPECT_EQ(doc->CopyDocId(&id), S_OK);
        // The id has been copied into the local ClDocId, so the page can be released before the
        // filter is asked. Check has to find the document again by its id.
        doc->Release();
        int answer = 0;
        EXPECT_EQ(filter->Check(&id, &answer), S_OK) << name;
        return answer;
    }
    // The search object of the check for the flags.
    ISchFilter* Search(TavSchSource* source, int32_t damaged, int32_t law, int32_t broken)
    {
        // The flags travel as a raw block of three 32-bit numbers, 12 bytes, in the order damaged,
        // law, broken. A changed order would silently turn on another check.
        const int32_t checks[3] = {damaged, law, broken};
        IUnknown* object = nullptr;
        EXPECT_EQ(source->CreateSearchObject(checks, sizeof checks, &object), S_OK);
        ISchFilter* filter = nullptr;
        if (object) {
            EXPECT_EQ(object->QueryInterface(IID_ISchFilter, reinterpret_cast<void**>(&filter)), S_OK);
            // QueryInterface took a reference of its own, so the first one is given back here and
            // the caller releases the filter. If a step fails, the result stays null.
            object->Release();
        }
        return filter;
    }

    // Google Test makes a new fixture object for each test, so what the suite's set-up produces
    // has to be static.
    static inline fs::path s_dir;
    static inline std::string s_laws;
    static inline std::string s_help;
    BOOL m_wasSilent = FALSE;
    std::unique_ptr<ClNfStorageMaster> m_master;
    // This pointer and m_storage are borrowed from m_master and must not be used once it is reset.
    ClNfDataBase* m_help = nullptr;
    TavStorage* m_storage = nullptr;
};

TEST_F(SchSysBaseRealTest, InitTakesTheMastersBaseAndEveryLawBase)
{
    TavSchSource* source = nullptr;
    ASSERT_EQ(Make("SysCheck", IID_TavSchSource, &source), S_OK);
    EXPECT_EQ(source->GetPriority(), 0);
    source->Release();
    // The variable still holds the released address here. Make clears it first, so the null
    // checked below also shows that the failed creation put nothing into it.
    EXPECT_EQ(Make("SysUnknown", IID_TavSchSource, &source), E_FAIL) << "a Law key naming a base not listed";
    EXPECT_EQ(source, nullptr);
    // Only the global pointer is cleared. m_master and m_help live on, so the section is still
    // found and the failure comes from the check's own search for a master.
    ClOrvParam::SetSMaster(nullptr);
    EXPECT_EQ(Make("SysCheck", IID_TavSchSource, &source), E_FAIL) << "no storage master";
    EXPECT_EQ(source, nullptr);
}

TEST_F(SchSysBaseRealTest, EachCheckJudgesThePagesOfTheBase)
{
    TavSchSource* source = nullptr;
    ASSERT_EQ(Make("SysCheck", IID_TavSchSource, &source), S_OK);
    // An answer of 2 means the page has one of the faults asked for, -2 that it has none. One
    // fault is enough: "law" with the law and broken checks on gives 2 through its link to Laws
    // alone. With no check on, even "broken" gives -2.
    const struct {
        int32_t m_damaged, m_law, m_broken;
        const char* m_page;
        int m_answer;
    } cases[] = {
        {1, 0, 0, "damaged", 2},    // the contents stream is gone
        {1, 0, 0, "broken", -2},    // present; damaged contents check no link
        {0, 1, 0, "law", 2},        // the linked document holds the value
        {0, 1, 0, "notactual", -2}, // marked as knowingly linked
        {0, 1, 0, "broken", -2},
        {0, 0, 1, "broken", 2},
        {0, 0, 1, "sound", -2},     // the web address is never opened
        {0, 0, 1, "viewer", -2},    // another viewer's object is left alone
        {0, 0, 1, "ourviewer", 2},
        {0, 1, 1, "law", 2},
        {0, 0, 0, "broken", -2},
    };
    for (const auto& c : cases) {
        // All filters come from one source, one for each row, so flags left over from an earlier
        // row would show up as a wrong answer.
        ISchFilter* filter = Search(source, c.m_damaged, c.m_law, c.m_broken);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(Answer(filter, c.m_page), c.m_answer)
            << c.m_page << " checks " << c.m_damaged << c.m_law << c.m_broken;
        filter->Release();
    }
    source->Release();
}

TEST_F(SchSysBaseRealTest, PrepareTakesTheChecksOfTheHighlightDataAndTheStreamWrapsFaultyLinks)
{
    TavSchSource* source = nullptr;
    ASSERT_EQ(Make("SysCheck", IID_TavSchSource, &source), S_OK);
    IPrepLight* light = nullptr;
    ASSERT_EQ(source->QueryInterface(IID_IPrepLight, reinterpret_cast<void**>(&light)), S_OK);
    // The reference held through light keeps the object alive from here on.
    source->Release();
    TavCurObj* doc = Doc("broken");
    ASSERT_NE(doc, nullptr);
    const std::string html = ReadText(s_dir / "Help" / "Files" / "helpsrc" / "broken.html");
    const char* marks[2] = {"[[", "]]"};
    // Runs one round: Prepare hands over the checks, then the page's text is read through the
    // marking stream. Rounds share the light object, so checks accepted in one remain in force for
    // the next unless replaced.
    auto highlighted = [&](const ClHilightData& data) {
        EXPECT_EQ(light->Prepare(doc, &data), S_OK);
        // Create takes a writable buffer, so it gets a copy that lives until the reading is over,
        // and html stays intact for comparison.
        std::string copy = html;
        auto* stream = new ClStreamMem;
        stream->Create(reinterpret_cast<unsigned char*>(copy.data()), static_cast<ULONG>(copy.size()));
        IStream* out = nullptr;
        EXPECT_EQ(light->CreateLightStream(stream, marks, &out), S_OK);
        // The test gives up its reference before it reads, so the marking stream must itself keep
        // the source alive.
        stream->Release();
        std::string text;
        char chunk[256];
        ULONG got = 0;
        while (out && out->Read(chunk, sizeof chunk, &got) == S_OK && got)
            text.append(chunk, got);
        if (out)
            out->Release();
        return text;
    };
    const int32_t broken[3] = {0, 0, 1};
    ClHilightData data;
    ASSERT_TRUE(data.SetData(7, reinterpret_cast<const BYTE*>(broken), sizeof broken));
    std::string want = html;
    const std::string gone = "<a href=\"gone.html\">нет</a>";
    // The marks enclose the whole dead link, from its opening tag to its closing one. The link to
    // sound.html in the same page must come out unmarked.
    want.replace(want.find(gone), gone.size(), "[[" + gone + "]]");
    EXPECT_EQ(highlighted(data), want);
    // Eleven bytes carry no checks: the last ones stay.
    const int32_t none[3] = {0, 0, 0};
    ClHilightData shortData;
    // The three flags need 12 bytes, so 11 is one too few. All of them are zero: had they been
    // accepted, the marks would vanish, and their staying shows that the earlier checks are still
    // in force.
    ASSERT_TRUE(shortData.SetData(7, reinterpret_cast<const BYTE*>(none), 11));
    EXPECT_EQ(highlighted(shortData), want);
    // The same zeros at full length are accepted and turn the checks off, so the page comes back
    // without marks.
    ASSERT_TRUE(data.SetData(7, reinterpret_cast<const BYTE*>(none), sizeof none));
    EXPECT_EQ(highlighted(data), html);
    doc->Release();
    light->Release();
}

TEST_F(SchSysBaseRealTest, ADecorationKeyThatCannotBeReadStopsTheStatusControl)
{
    TavAttr* status = nullptr;
    // The section without the unreadable key is tried first. It shows that the class, the server
    // file and the other keys work, which leaves Decor2 as the reason for the failure below.
    ASSERT_EQ(Make("StatusGood", IID_TavAttr, &status), S_OK);
    status->Release();
    status = nullptr;
    EXPECT_EQ(Make("StatusBad", IID_TavAttr, &status), E_FAIL);
    EXPECT_EQ(status, nullptr);
}

}  // namespace
