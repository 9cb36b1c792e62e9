// Navigation without a window: the window kinds the program gets, the kind
// chosen by object type and base mode, addresses dispatched by scheme and
// object id (start windows of a base, document windows, the desktop, a
// base's files, references), the document made, opened and given a frame
// or deleted again, and the document-unavailable message.
#include <fstream>

#include "common/gui/orvrefitem.h"
#include "common/model/orvhelpers.h"
#include "platform/com/combase.h"
#include "shell/app/guinavigate.h"
#include "shell/tests/navtestkit.h"

using navtest::ClTestRefusingDoc;
using navtest::ClTestTakingDoc;
using navtest::Lower;
using navtest::DocLog;
using navtest::NavTest;
using shelltest::BaseId;

namespace {

using navtest::kDbDoc;
using navtest::kTextDoc;
const std::string kFindDoc = "{E6D699A2-0A2B-11D4-9346-00605203251D}";
const std::string kNullId = "{00000000-0000-0000-0000-000000000000}";

TEST_F(NavTest, TheProgramGetsTheFiveWindowKindsInTableOrder)
{
    // The callee allocates the array and the caller frees it with CoTaskMemFree. The count is
    // asserted because the loop reads five entries unchecked.
    OrvTemplateInfo* templates = nullptr;
    ASSERT_EQ(_OrvGetTemplatesInfo(&templates), 5);
    ASSERT_NE(templates, nullptr);
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i) {
        ids.push_back(templates[i].m_nResourceId);
        EXPECT_EQ(templates[i].m_pDocClass, RUNTIME_CLASS(ClTestTakingDoc));
        EXPECT_EQ(templates[i].m_pViewClass, nullptr);
    }
    EXPECT_EQ(ids, (std::vector<int>{337, 343, 338, 34, 339}));
    CoTaskMemFree(templates);
    EXPECT_EQ(_OrvGetTemplatesInfo(nullptr), 0);
}

TEST_F(NavTest, TheWindowKindFollowsTheObjectTypeAndTheBaseMode)
{
    StartNav();
    struct Case {
        std::string type;
        int mode;  // -1: no base
        int resourceId;  // 0: none
    };
    // Among the modes tried, mode 1 alone changes the kind: it gives a kDbDoc 343 instead of 337
    // and a kTextDoc 34 instead of 338. A kFindDoc keeps 339 in modes 1 and 6, and the null id has
    // no entry, which the check below reads as 0.
    const Case cases[] = {
        {kDbDoc, 1, 343},  {kDbDoc, 3, 337},   {kDbDoc, 0, 337},   {kDbDoc, -1, 337},
        {kTextDoc, 1, 34}, {kTextDoc, 2, 338}, {kFindDoc, 1, 339}, {kFindDoc, 6, 339},
        {kNullId, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + " mode " + std::to_string(c.mode));
        GUID type;
        GUID base;
        ASSERT_TRUE(SUCCEEDED(SrvChartoCLSID(c.type.c_str(), &type)));
        ASSERT_TRUE(SUCCEEDED(SrvChartoCLSID(BaseId(1).c_str(), &base)));
        // The mode stays on the base object from one case to the next, so each case with a base
        // sets its own. The case with -1 leaves the old mode in place and passes a null base
        // instead, which must give the ordinary kind 337.
        if (c.mode >= 0)
            Base(1)->DbMode(0, static_cast<DWORD>(c.mode));
        const SOrvDocTemplate* entry = GuiFindTemplate(&type, c.mode >= 0 ? &base : nullptr);
        EXPECT_EQ(entry != nullptr ? static_cast<int>(entry->m_nResourceId) : 0, c.resourceId);
    }
    EXPECT_EQ(GuiFindTemplate(nullptr, nullptr), nullptr);

    // The program's template of the kind chosen.
    GUID type;
    ASSERT_TRUE(SUCCEEDED(SrvChartoCLSID(kTextDoc.c_str(), &type)));
    EXPECT_EQ(GuiGetHostTemplate(type, nullptr), nullptr);
    EXPECT_EQ(HostLog(), "DocTemplateFromID 338\n");
}

TEST_F(NavTest, ABaseInEditModeGetsItsToolbarBeforeTheFrame)
{
    m_baseKeys[1] = "OrvDbEditMode = 1\n";
    WriteConfiguration("", 2);
    StartNav();
    EXPECT_TRUE(_OrvNavigate(("OrvP://" + BaseId(1) + "/" + kDbDoc).c_str()));
    EXPECT_EQ(HostLog(), "AddToolBarResource 342\nCreateFrame 343\n");
    EXPECT_TRUE(_OrvNavigate(("OrvP://" + BaseId(2) + "/" + kDbDoc).c_str()));
    // The host's log runs on from StartNav, so the first navigation's two lines stand here again.
    // Base 2, without the edit key, adds a single line: frame 337 and no toolbar.
    EXPECT_EQ(HostLog(), "AddToolBarResource 342\nCreateFrame 343\nCreateFrame 337\n");
    EXPECT_EQ(OpenWindows().size(), 2u);
    EXPECT_EQ(DocLog().m_bases, (std::vector<std::string>{BaseId(1), BaseId(2)}));
}

TEST_F(NavTest, AddressesAreDispatchedBySchemeAndObjectId)
{
    struct Case {
        std::string name;
        std::string baseKeys;
        std::string address;
        BOOL result;
        std::vector<std::string> opened;  // the documents' addresses, in order
        std::vector<std::string> desktop;
        std::vector<std::string> runFiles;
    };
    const std::string base = Lower("orvp://" + BaseId(1));
    // StartUrl2 is written above StartUrl1 and its document is expected first, so the windows do
    // not open by rising number. The null id leads to the start windows when no path follows it;
    // with ::a.htm after it, the same id opens a kTextDoc on that path.
    const Case cases[] = {
        {"start windows in key order",
         "StartUrl2 = OrvP://<DbID>/" + kTextDoc + "::b.htm\nStartUrl1 = OrvP://<DbID>/" + kFindDoc + "\n",
         "OrvP://" + BaseId(1) + "/" + kNullId,
         TRUE,
         {base + "/" + Lower(kTextDoc) + "::b.htm", base + "/" + Lower(kFindDoc)},
         {},
         {}},
        // Macros are expanded after the address is lower-cased, and the
        // document type is written as the configuration writes GUIDs.
        {"the default start window", "", "OrvP://" + BaseId(1) + "/" + kNullId, TRUE, {base + "/" + kDbDoc}, {},
         {}},
        {"no object part", "", "OrvP://" + BaseId(1), TRUE, {base + "/" + kTextDoc}, {}, {}},
        {"a null id with a path", "", "OrvP://" + BaseId(1) + "/" + kNullId + "::a.htm", TRUE,
         {base + "/" + kTextDoc + "::a.htm"}, {}, {}},
        {"an empty scheme", "", "//" + BaseId(1) + "/" + kFindDoc, TRUE, {base + "/" + Lower(kFindDoc)}, {}, {}},
        {"a macro the configuration lacks", "", "OrvP://<NoSuchMacro>/" + kDbDoc, FALSE, {}, {}, {}},
        {"another scheme", "", "mailto:x", TRUE, {}, {"mailto:x"}, {}},
        // Handed on as given: nothing taken as a macro, nothing re-assembled.
        {"another scheme with an @", "", "mailto:someone@example.org", TRUE, {}, {"mailto:someone@example.org"}, {}},
        {"a file address", "", "file:///etc/hostname", TRUE, {}, {"file:///etc/hostname"}, {}},
        {"a base's file", "", "OrvP://" + BaseId(1) + "/{2C0C3140-1958-11D4-866F-444553540000}::a.doc", TRUE, {},
         {}, {base + "/{2c0c3140-1958-11d4-866f-444553540000}::a.doc"}},
        {"an unknown object type", "", "OrvP://" + BaseId(1) + "/{12345678-0000-0000-0000-000000000000}", FALSE,
         {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_baseKeys[1] = c.baseKeys + "PilotId = " + kDbDoc + "\n";
        WriteConfiguration("");
        StartNav();
        // StartNav resets the host's log but not these records, which live in the fixture and in a
        // static; without clearing them a case would see the addresses of the cases before it.
        m_nav.m_desktop.clear();
        m_nav.m_runFiles.clear();
        DocLog() = navtest::ClDocLog();

        EXPECT_EQ(_OrvNavigate(c.address.c_str()), c.result);

        EXPECT_EQ(DocLog().m_opened, c.opened);
        EXPECT_EQ(OpenWindows().size(), c.opened.size());
        EXPECT_EQ(m_nav.m_desktop, c.desktop);
        EXPECT_EQ(m_nav.m_runFiles, c.runFiles);
        EXPECT_TRUE(m_boxes.m_calls.empty());
        EXPECT_EQ(m_windows.m_waitCursors, 0);
        // The templates that list the documents are static and outlive _OrvGuiExit, so documents
        // left open here would be counted by the next case's OpenWindows.
        GuiCloseBaseWindows(nullptr, nullptr);
        _OrvGuiExit();
    }
}

TEST_F(NavTest, EveryWindowOpenedByTemplateIsCountedAsAVisit)
{
    StartNav();
    ASSERT_TRUE(_OrvNavigate(("OrvP://" + BaseId(1) + "/" + kTextDoc + "::a.htm").c_str()));
    // A kind without its document class is still a visit, and opens nothing.
    TestSetTemplateClasses(4, nullptr, nullptr);
    // Entry 4 is kind 339, the one kFindDoc needs, and it has just lost its class. The visit is
    // recorded all the same, but no frame is asked for: the host's log keeps the single line of
    // the first window.
    EXPECT_FALSE(_OrvNavigate(("OrvP://" + BaseId(1) + "/" + kFindDoc).c_str()));
    EXPECT_EQ(m_nav.m_visits, (std::vector<std::string>{Lower("orvp://" + BaseId(1) + "/" + kTextDoc + "::a.htm"),
                                                        Lower("orvp://" + BaseId(1) + "/" + kFindDoc)}));
    EXPECT_EQ(OpenWindows().size(), 1u);
    EXPECT_EQ(HostLog(), "CreateFrame 338\n");
}

TEST_F(NavTest, TheActiveWindowHearsOfTheNewOneAndTheDocumentKeepsItsPrefix)
{
    StartNav();
    navtest::ClTestTakingDoc active;
    m_windows.m_pActiveDocument = &active;
    ASSERT_TRUE(_OrvNavigate(("OrvP://" + BaseId(1) + "/" + kDbDoc + "/pane").c_str()));
    // The active document is a local of this test, so the pointer is cleared before the object
    // goes out of scope and TearDown closes the windows.
    m_windows.m_pActiveDocument = nullptr;
    EXPECT_EQ(DocLog().m_newWindows, 1);
    const std::vector<std::string> windows = OpenWindows();
    ASSERT_EQ(windows.size(), 1u);
    // No edit mode is configured for base 1, hence 337; the /pane after the object id must survive
    // in the opened document's own address.
    EXPECT_EQ(windows[0], "337 " + Lower("orvp://" + BaseId(1) + "/" + kDbDoc + "/pane"));
}

TEST_F(NavTest, ADocumentThatRefusesOrGetsNoFrameIsDeleted)
{
    StartNav();
    const std::string address = "OrvP://" + BaseId(1) + "/" + kTextDoc + "::a.htm";

    // The refusing document logs the address before it returns FALSE, so one opening and one
    // deletion are seen. The empty host log shows that no frame is asked for once the document has
    // refused.
    UseDocClass(RUNTIME_CLASS(ClTestRefusingDoc));
    EXPECT_FALSE(_OrvNavigate(address.c_str()));
    EXPECT_EQ(DocLog().m_opened.size(), 1u);
    EXPECT_EQ(DocLog().m_deleted, 1);
    EXPECT_EQ(HostLog(), "");

    UseDocClass(RUNTIME_CLASS(ClTestTakingDoc));
    // Here the document accepts, MakeFrame lists it in template 338 and then answers null. The
    // shell must delete it, which brings the count from 1 to 2, and it must be gone from the
    // template too. SetUp sets the flag back for the next test.
    navtest::g_bNoFrames = true;
    EXPECT_FALSE(_OrvNavigate(address.c_str()));
    EXPECT_EQ(DocLog().m_deleted, 2);
    EXPECT_EQ(HostLog(), "CreateFrame 338\n");
    EXPECT_TRUE(OpenWindows().empty());

    // A class that makes no document of the shell.
    UseDocClass(RUNTIME_CLASS(CObject));
    EXPECT_FALSE(_OrvNavigate(address.c_str()));
    EXPECT_TRUE(m_boxes.m_calls.empty());
}

TEST_F(NavTest, AReferenceOpensTheAddressStoredForIt)
{
    const std::string refFile = (m_dir / "refs.txt").string();
    m_baseKeys[1] = "ReferFile = " + refFile + "\n";
    WriteConfiguration("");
    // The part after :: is the name looked up in the base's ReferFile, where a line holds a name,
    // a space and the address it stands for. With the name doc, the first line below gives a
    // kTextDoc address, which is the one opened.
    const std::string reference = "OrvP://" + BaseId(1) + "/" + Lower(shelltest::GuidText(OID_Reference)) + "::";
    std::ofstream(refFile, std::ios::binary) << "doc OrvP://" << BaseId(1) << "/" << kTextDoc << "::a.htm\r\n"
                                             << "self " << reference << "self\r\n"
                                             << "ping " << reference << "pong\r\n"
                                             << "pong " << reference << "ping\r\n";
    StartNav();

    EXPECT_TRUE(_OrvNavigate((reference + "doc").c_str()));
    EXPECT_EQ(DocLog().m_opened,
              std::vector<std::string>{Lower("orvp://" + BaseId(1) + "/" + kTextDoc + "::a.htm")});
    // Nothing stored under the name, and no "DEFAULT".
    EXPECT_FALSE(_OrvNavigate((reference + "missing").c_str()));
    // References that lead back to themselves end.
    EXPECT_FALSE(_OrvNavigate((reference + "self").c_str()));
    // The name ping leads to pong and pong back to ping, so the call can return only if the chain
    // is cut off. The count of 1 below is still the document opened for doc.
    EXPECT_FALSE(_OrvNavigate((reference + "ping").c_str()));
    EXPECT_EQ(DocLog().m_opened.size(), 1u);
}

TEST_F(NavTest, TheDocumentUnavailableMessage)
{
    StartNav();
    ClOrvURL address(("OrvP://" + BaseId(1) + "/" + kTextDoc + "::a.htm").c_str());
    const std::string withUrl = "Документ недоступен.\nUrl = OrvP://" + BaseId(1) + "/" + kTextDoc + "::a.htm";
    struct Case {
        int enabled;
        int systemKey;
        bool withAddress;
        std::string shown;  // empty: no box
    };
    // The Url line needs both the system key and an address: with 1, 1 and no address the plain
    // text is shown. A 0 in the first column silences the box even with both present.
    const Case cases[] = {
        {1, 0, true, "Документ недоступен."}, {1, 1, true, withUrl}, {1, 1, false, "Документ недоступен."},
        {0, 1, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enabled) + std::to_string(c.systemKey) + std::to_string(c.withAddress));
        m_boxes.m_calls.clear();
        g_nOrvDocUnavailableMsg = c.enabled;
        _bOrvSystemKey = c.systemKey;
        GuiShowDocUnavailable(c.withAddress ? &address : nullptr);
        if (c.shown.empty()) {
            EXPECT_TRUE(m_boxes.m_calls.empty());
        } else {
            ASSERT_EQ(m_boxes.m_calls.size(), 1u);
            EXPECT_EQ(m_boxes.m_calls[0].m_text, c.shown);
            EXPECT_EQ(m_boxes.m_calls[0].m_type, MB_ICONEXCLAMATION);
        }
    }
}

}  // namespace
