// The document of every shell window without a window: which navigations
// it takes as its own, its command channel (visits, closing, the
// dispatcher), closing its base's windows, the administration commands'
// states, the publication manager's section, the list of bases and the
// layout command; the search parameter's copies.
#include <fstream>

#include "common/gui/orvrefitem.h"
#include "common/model/orvhelpers.h"
#include "shell/find/orvfindparam.h"
#include "shell/tests/navtestkit.h"

using navtest::Lower;
using navtest::DocLog;
using navtest::HostTemplateOf;
using navtest::NavTest;
using navtest::Url;
using shelltest::BaseId;

namespace {

using navtest::kDbDocLower;
using navtest::kTextDocLower;

// A document that takes navigations, as a document window's does.
class ClAcceptingDoc : public ClOviDoc {
public:
    // A plain ClOviDoc refuses navigation, as the end of the first test shows, so without this
    // override TakeNavigation would answer FALSE for the addresses that the table there expects to
    // be taken.
    BOOL RefusesNavigation() override { return FALSE; }
    // The first test expects exactly one call after one opening and one navigation, whether the
    // navigation was taken or refused.
    void OnNewWindow() override { ++m_newWindows; }
    int m_newWindows = 0;
};

// The parts with some administration dialogs there, each shown recorded.
class ClDialogParts : public navtest::ClNavParts {
public:
    // Two commands have a dialog here, so the state test can tell the commands that depend on a
    // dialog from those that are enabled without one, such as ID_DELETE_DB.
    BOOL HasBaseDialog(UINT command) override { return command == ID_COPY_DB || command == ID_CD_IMAGE; }
    // Records one line per dialog, made of command number, base name and section path, with "-"
    // where the base or the path is null. The path is read during the call because the command
    // puts the configuration back on its former section afterwards, which the publication test
    // checks.
    void ShowBaseDialog(UINT command, ClNfDataBase* base, ISrvIniData* config) override
    {
        LPCSTR path = nullptr;
        if (config != nullptr)
            config->GetSectionPath(&path);
        m_shown.push_back(std::to_string(command) + " " + (base != nullptr ? base->GetName() : "-") + " " +
                          (path != nullptr ? path : "-"));
    }
    std::vector<std::string> m_shown;
};

// The result of Parse is not checked, so a malformed text would show up only as a failed
// expectation later on. Flags, base and prefix are left to the caller.
ClOrvParam Address(const std::string& text)
{
    ClOrvParam param;
    param.ClOrvURL::Parse(text.c_str(), 1);
    return param;
}

class OviDocTest : public NavTest {
protected:
    // A document opened on the address of base 1.
    template <typename Doc>
    Doc* OpenDoc(const std::string& address)
    {
        // The caller takes over the document: tests hold it in a unique_ptr or hand it to the host
        // template. The check on OpenParam is an EXPECT, so the pointer is returned even when the
        // opening fails.
        auto* doc = new Doc;
        ClOrvParam param = Address(address);
        param.m_pDb = Base(1);
        // The prefix is set at the opening alone, so a test can see whether it is still there
        // after a navigation whose own parameter was given none.
        param.m_strObjPrefix = "{e6d699a1-0a2b-11d4-9346-00605203251d}/prefix";
        EXPECT_TRUE(doc->OpenParam(&param));
        return doc;
    }
};

TEST_F(OviDocTest, TakesTheNavigationsOfItsOwnObject)
{
    const std::string refFile = (m_dir / "refs.txt").string();
    m_baseKeys[1] = "ReferFile = " + refFile + "\n";
    WriteConfiguration("");
    // One line of the reference file pairs the name "doc" with a full address, which the last case
    // below reaches through the reference object. Binary mode keeps the line end as written; text
    // mode on Windows would turn the newline into a second carriage return and newline.
    std::ofstream(refFile, std::ios::binary) << "doc OrvP://" << BaseId(1) << "/" << kTextDocLower << "::stored.htm\r\n";
    StartNav();
    const std::string base = "orvp://" + BaseId(1) + "/";
    const std::string reference = base + Lower(shelltest::GuidText(OID_Reference)) + "::doc";
    struct Case {
        std::string address;
        DWORD flags;
        BOOL taken;
        std::string opened;  // the document's address afterwards
        DWORD flagsAfter;
    };
    // The same object is taken with a tab number, without a scheme, or through a reference, which
    // ends at the stored address. Another scheme or another object is refused and the document
    // keeps a.htm. With flags 0x3 the address is refused too, and bit 0x2 is cleared in the
    // caller's parameter, leaving 0x1.
    const Case cases[] = {
        {base + kTextDocLower + "/7::b.htm", 0, TRUE, base + kTextDocLower + "/7::b.htm", 0},
        {"//" + BaseId(1) + "/" + kTextDocLower + "::c.htm", 0, TRUE, "//" + BaseId(1) + "/" + kTextDocLower + "::c.htm", 0},
        {base + kTextDocLower + "::d.htm", 0x3, FALSE, base + kTextDocLower + "::a.htm", 0x1},
        {"http://" + BaseId(1) + "/" + kTextDocLower + "::e.htm", 0, FALSE, base + kTextDocLower + "::a.htm", 0},
        {base + kDbDocLower + "::f.htm", 0, FALSE, base + kTextDocLower + "::a.htm", 0},
        {reference, 0, TRUE, base + kTextDocLower + "::stored.htm", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // A new document for each case, since a taken address would otherwise become the starting
        // point of the next one.
        std::unique_ptr<ClAcceptingDoc> doc(OpenDoc<ClAcceptingDoc>(base + kTextDocLower + "::a.htm"));
        ClOrvParam param = Address(c.address);
        param.m_dwParamFlags = c.flags;
        EXPECT_EQ(doc->TakeNavigation(&param), c.taken);
        EXPECT_EQ(doc->m_newWindows, 1);
        EXPECT_EQ(Lower(Url(*doc->GetParam())), Lower(c.opened));
        EXPECT_EQ(param.m_dwParamFlags, c.flagsAfter);
        if (c.taken) {
            EXPECT_EQ(doc->GetParam()->m_strObjPrefix, "{e6d699a1-0a2b-11d4-9346-00605203251d}/prefix");
        }
    }
    // The shell's base document refuses every navigation.
    std::unique_ptr<ClOviDoc> plain(OpenDoc<ClOviDoc>(base + kTextDocLower + "::a.htm"));
    // The same kind of address that ClAcceptingDoc takes, so the refusal comes from the document's
    // class and not from the address. A null parameter must be refused as well.
    ClOrvParam same = Address(base + kTextDocLower + "::b.htm");
    EXPECT_FALSE(plain->TakeNavigation(&same));
    EXPECT_FALSE(plain->TakeNavigation(nullptr));
}

TEST_F(OviDocTest, TheCommandChannelTakesClosesOrDispatches)
{
    StartNav();
    const std::string base = "orvp://" + BaseId(1) + "/";
    ClAcceptingDoc* doc = OpenDoc<ClAcceptingDoc>(base + kTextDocLower + "::a.htm");
    // From here the document has a window in the host's list. The test keeps only a plain pointer
    // and does not delete it.
    HostTemplateOf(338)->AddDocument(doc);

    // Its own address: taken, counted as a visit, no window opened.
    ClOrvParam own = Address(base + kTextDocLower + "::b.htm");
    EXPECT_EQ(doc->OnUserCommand(SFC_UCMD_NAVIGATE_PARAM, reinterpret_cast<LPARAM>(&own)), 1);
    EXPECT_EQ(m_nav.m_visits, std::vector<std::string>{Lower(base + kTextDocLower + "::b.htm")});
    // Another object's address and an address text go to the dispatcher,
    // which opens their windows.
    ClOrvParam other = Address(base + kDbDocLower + "/pane");
    EXPECT_EQ(doc->OnUserCommand(SFC_UCMD_NAVIGATE_PARAM, reinterpret_cast<LPARAM>(&other)), 1);
    CString text = ("OrvP://" + BaseId(1) + "/" + kDbDocLower + "/other").c_str();
    EXPECT_EQ(doc->OnUserCommand(SFC_UCMD_NAVIGATE_TEXT, reinterpret_cast<LPARAM>(&text)), 1);
    // Three windows: the document's own and the two that the dispatcher opened. The first
    // navigation, taken by the document itself, added none.
    EXPECT_EQ(OpenWindows().size(), 3u);
    // Code 9 closes the document's window alone.
    EXPECT_EQ(doc->OnUserCommand(SFC_UCMD_CLOSE_WINDOW, 0), 1);
    EXPECT_EQ(OpenWindows().size(), 2u);
}

TEST_F(OviDocTest, ClosingTheBaseWindowsClosesThisOneAndItsBaseOnly)
{
    WriteConfiguration("", 2);
    StartNav();
    for (const std::string& address : {"OrvP://" + BaseId(1) + "/" + kDbDocLower + "/one",
                                       "OrvP://" + BaseId(1) + "/" + kDbDocLower + "/two",
                                       "OrvP://" + BaseId(2) + "/" + kDbDocLower + "/three"})
        ASSERT_TRUE(_OrvNavigate(address.c_str()));
    ClOviDoc* doc = OpenDoc<ClOviDoc>("orvp://" + BaseId(1) + "/" + kTextDocLower + "::a.htm");
    HostTemplateOf(338)->AddDocument(doc);
    // The log is compared with a count taken just before the call, so deletions that happened
    // earlier do not matter.
    const int deleted = DocLog().m_deleted;
    EXPECT_EQ(doc->CloseBaseWindows(), S_OK);
    EXPECT_EQ(OpenWindows(), std::vector<std::string>{"337 " + Lower("orvp://" + BaseId(2) + "/" + kDbDocLower + "/three")});
    // Four windows stood open and one is left, yet the log rises by two, so it does not count
    // every document that was closed.
    EXPECT_EQ(DocLog().m_deleted, deleted + 2);

    // A document that was never opened has no base whose windows it could look for, and the call
    // reports failure.
    ClOviDoc orphan;
    EXPECT_EQ(orphan.CloseBaseWindows(), E_FAIL);
}

TEST_F(OviDocTest, AdministrationCommandsNeedAnOpenBaseAndTheirDialog)
{
    ClDialogParts parts;
    StartNav();
    // The shell keeps a pointer to these local parts, so the end of the test must put m_nav back
    // before they go out of scope.
    GuiSetShellParts(&parts);
    std::unique_ptr<ClOviDoc> doc(OpenDoc<ClOviDoc>("orvp://" + BaseId(1) + "/" + kDbDocLower));
    struct Case {
        UINT id;
        int closed;  // enabled while the base is closed
        int open;    // enabled while it is open
    };
    const Case cases[] = {
        {ID_COMPILE_DB, FALSE, FALSE}, {ID_COPY_DB, FALSE, TRUE},      {ID_EXPORT_DB, FALSE, FALSE},
        {ID_DUPLICATE_DB, FALSE, FALSE}, {ID_DB_PROPERTIES, FALSE, FALSE}, {ID_WEB_PUBLISH, FALSE, FALSE},
        {ID_CD_IMAGE, FALSE, TRUE},    {ID_DELETE_DB, FALSE, TRUE},    {ID_DB_LIST, FALSE, TRUE},
    };
    // The closed pass must come first: the base is opened at the start of the second pass and
    // stays open for the ID_COPY_DB command after the loop.
    for (int open = 0; open < 2; ++open) {
        if (open) {
            ASSERT_TRUE(Base(1)->OpenDb());
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.id) + (open ? " open" : " closed"));
            shelltest::ClTestCmdUI ui(c.id);
            // With FALSE, MFC does not disable a command merely for having no handler, so a
            // disabled state here comes from the document's own update handler.
            ui.DoUpdate(doc.get(), FALSE);
            EXPECT_EQ(ui.m_enabled, open ? c.open : c.closed);
        }
    }
    EXPECT_TRUE(doc->OnCmdMsg(ID_COPY_DB, CN_COMMAND, nullptr, nullptr));
    // The copy dialog is given the configuration standing on the storage's section, not on the
    // base's own section below it.
    EXPECT_EQ(parts.m_shown, std::vector<std::string>{"53293 Base 1 Root\\Storages\\St1"});
    GuiSetShellParts(&m_nav);
}

TEST_F(OviDocTest, ThePublicationManagerStandsOnTheBasesMakeCdSection)
{
    ClDialogParts parts;
    StartNav();
    GuiSetShellParts(&parts);
    std::unique_ptr<ClOviDoc> doc(OpenDoc<ClOviDoc>("orvp://" + BaseId(1) + "/" + kDbDocLower));
    ISrvIniData* ini = Base(1)->GetIni();
    LPCSTR before = nullptr;
    ini->GetSectionPath(&before);
    // The path is copied into a string, so the comparison at the end does not depend on what the
    // pointer refers to once the commands have moved the section.
    const std::string kept = before != nullptr ? before : "";
    // Made when missing, then found again.
    EXPECT_TRUE(doc->OnCmdMsg(ID_CD_IMAGE, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(doc->OnCmdMsg(ID_CD_IMAGE, CN_COMMAND, nullptr, nullptr));
    const std::string makeCd = "53296 Base 1 Root\\Storages\\St1\\Base1\\MakeCD";
    EXPECT_EQ(parts.m_shown, (std::vector<std::string>{makeCd, makeCd}));
    LPCSTR after = nullptr;
    ini->GetSectionPath(&after);
    // The dialog saw the MakeCD section, but the configuration must afterwards stand where it
    // stood before, for others that read it.
    EXPECT_EQ(after != nullptr ? after : "", kept);
    EXPECT_TRUE(m_boxes.m_calls.empty());

    // A document without a base has no configuration to stand on.
    ClOviDoc orphan;
    // The command counts as handled although it could not run; the failure is told by the message
    // box alone.
    EXPECT_TRUE(orphan.OnCmdMsg(ID_CD_IMAGE, CN_COMMAND, nullptr, nullptr));
    ASSERT_EQ(m_boxes.m_calls.size(), 1u);
    EXPECT_EQ(m_boxes.m_calls[0].m_text, "Ошибка программы!!!");
    EXPECT_EQ(m_boxes.m_calls[0].m_type, MB_ICONERROR);
    GuiSetShellParts(&m_nav);
}

TEST_F(OviDocTest, TheListOfBasesShowsEveryBaseNotHidden)
{
    std::string sections;
    // Base name, extra key lines, and the number that serves both the storage section and the
    // base's ID. A has a root path, B has none, and H is marked as a system base.
    const char* bases[][3] = {{"A", "DbRootPath = C:\\A\n", "1"}, {"B", "", "2"}, {"H", "IsSystem = 1\n", "3"}};
    for (const auto& base : bases) {
        sections += std::string("\n[Root\\Storages\\St") + base[2] +
                    "]\nCLSID = {3C5D2A41-7E0B-4F19-A6C2-5B8E1D04F7A3},<CommonComponentPath>\\OrvStore.dll\nName = S" +
                    base[2] + "\n[Root\\Storages\\St" + base[2] + "\\" + base[0] + "]\nDBName = " + base[0] +
                    "\nDBID = " + BaseId(std::stoi(base[2])) + "\n" + base[1];
    }
    WriteConfiguration("", 0, sections);
    StartNav();
    ClOviDoc doc;
    _bOrvSystemKey = 0;
    EXPECT_TRUE(doc.OnCmdMsg(ID_DB_LIST, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(m_windows.m_debugTexts, std::vector<std::string>{"C:\\A: A\r\n???: B\r\n"});
    EXPECT_EQ(m_windows.m_debugCaptions, std::vector<std::string>{"Список баз данных"});
}

TEST_F(OviDocTest, TheLayoutCommandsUpdateAsksTheProgramForTheMainLayout)
{
    StartNav();
    ClOviDoc doc;
    shelltest::ClTestCmdUI ui(ID_DO_LAYOUT);
    // Only the update is sent, never the command itself, and still the program's log must hold one
    // layout request.
    ui.DoUpdate(&doc, FALSE);
    EXPECT_EQ(HostLog(), "DoLayout\n");
}

TEST(OrvFindParam, CopiesCarryTheFolderAndPlainParametersLeaveIt)
{
    ClOrvFindParam find;
    find.m_strObjPath = "<FindID>";
    find.m_nFolderId = 42;
    std::unique_ptr<ClOrvParam> copy(find.Duplicate());
    auto* found = dynamic_cast<ClOrvFindParam*>(copy.get());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->m_nFolderId, 42u);
    EXPECT_EQ(found->m_strObjPath, "<FindID>");

    ClOrvFindParam assigned;
    assigned.m_nFolderId = 7;
    // Assigning through the base type is the point here: if the assignment were not virtual, the
    // folder would stay 7 after the last assignment instead of becoming 42.
    ClOrvParam& asParam = assigned;
    ClOrvParam plain;
    plain.m_strObjPath = "x";
    asParam = plain;
    EXPECT_EQ(assigned.m_nFolderId, 7u);
    EXPECT_EQ(assigned.m_strObjPath, "x");
    asParam = find;
    EXPECT_EQ(assigned.m_nFolderId, 42u);
    // The class must be registered under its name for MFC to find it at run time.
    EXPECT_TRUE(CRuntimeClass::FromName("ClOrvFindParam") != nullptr);
}

}  // namespace
