// The folder document without a window: creation without initialisation
// and the aggregated object id; Init over a configuration (the style's
// blanks, the required keys and storage objects, each failure leaving a
// document that makes no navigator and the section given back); the mode
// and SetMode; which navigator a parameter gets and what it is given; the
// watched "NavigatorStyle"; and the find document's clean-up of stored
// queries when it goes.
#include "guiobjects/tests/gcom/folderdockit.h"

#include <algorithm>

#include "classlib/services/sfccreate.h"
#include "classlib/services/srvobjid.h"
#include "guiobjects/orvguikinds.h"

namespace {

using ClFolderDocInit = ClFolderDocTest;

TEST_F(ClFolderDocInit, MadeWithoutInitialisationItShowsNothing)
{
    const LONG locks = AfxOleGetLockCount();
    ISrvGuiObj* object = nullptr;
    // SfcNoInitData() asks for creation without Init. The empty folder list below confirms it,
    // since a successful Init makes one folder object.
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClOrvGuiFolio), nullptr, IID_ISrvGuiObj,
                             reinterpret_cast<void**>(&object), SfcNoInitData(), 0),
              S_OK);
    EXPECT_GT(AfxOleGetLockCount(), locks) << "a folder document keeps the server loaded";
    EXPECT_TRUE(ClGuiNavFolder::Alive().empty()) << "Init was not called";
    // Without Init no style has been read to choose a navigator by, so the document has no window
    // to make.
    CREATESTRUCT cs{};
    EXPECT_EQ(object->CreateGui(&cs), nullptr);

    // The object id is the aggregate's, and its QueryInterface reaches the
    // document again.
    ISrvObjID* names = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_ISrvObjID, reinterpret_cast<void**>(&names)), S_OK);
    ISrvGuiObj* back = nullptr;
    // An aggregated object passes QueryInterface on to its outer object, so the way back must end
    // at the very pointer the test started from.
    ASSERT_EQ(names->QueryInterface(IID_ISrvGuiObj, reinterpret_cast<void**>(&back)), S_OK);
    EXPECT_EQ(back, object);
    // Three references are held by now, from the creation and the two queries; the lock count
    // falls back only when all are gone.
    back->Release();
    names->Release();
    object->Release();
    EXPECT_EQ(AfxOleGetLockCount(), locks);
}

TEST_F(ClFolderDocInit, InitReadsTheSectionOrFailsWithNothingBound)
{
    struct Case {
        const char* what;
        std::string docKeys;
        std::string folderKeys;
        HRESULT expected;
    } const cases[] = {
        {"blanks around and between the words", FolderDocKeys(), "", S_OK},
        {"no style", "_Object = [Folder]\n_Attrib = [Attrib]\n_NavigatorStyle_1 = [NavPilot]\n", "", E_FAIL},
        {"a style of blanks", "NavigatorStyle =    \n_Object = [Folder]\n_Attrib = [Attrib]\n", "", E_FAIL},
        {"no folder object section", "NavigatorStyle = A\n_Attrib = [Attrib]\n", "", E_FAIL},
        {"no folder object class", "NavigatorStyle = A\n_Object = [NoClass]\n_Attrib = [Attrib]\n", "", E_FAIL},
        {"no attribute", "NavigatorStyle = A\n_Object = [Folder]\n", "", E_FAIL},
        {"the attribute cannot be bound", FolderDocKeys(), "NoCursor = 1\n", E_FAIL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // [NoClass] exists but has no CLSID, which separates a section that is missing from one
        // that cannot make an object.
        Configure(FolderDocSections(c.docKeys, c.folderKeys, "[NoClass]\nName = x\n"));
        Make();
        EXPECT_EQ(Init(m_param.get()), c.expected);
        // Checked after failures too: Init visits other sections and has to leave [Doc] current on
        // every way out.
        EXPECT_EQ(CurrentSection(), "Doc");
        if (c.expected == S_OK) {
            // FolderDocKeys writes the style with blanks before, after and inside it; dropping
            // them all leaves "PilotNav", the ObjID of [NavPilot].
            EXPECT_EQ(m_doc->GetNavigatorStyle(), "PilotNav");
            // [Doc] has "ObjID = Classes", so the document's own copy of the parameter turns
            // "{base}" into "{base}/Classes".
            EXPECT_EQ(m_doc->GetParam()->m_strObjPrefix, "{base}/Classes");
            EXPECT_EQ(m_param->m_strObjPrefix, "{base}") << "the caller's parameter stays";
            ASSERT_EQ(ClGuiNavFolder::Alive().size(), 1u);
            EXPECT_EQ(m_doc->GetFolder(), static_cast<TavFolderView*>(ClGuiNavFolder::Alive()[0]));
            ASSERT_EQ(ClGuiKitAttr::Alive().size(), 1u);
            // The attribute must be bound to the same folder object that the document holds, not
            // to a second one.
            EXPECT_EQ(ClGuiKitAttr::Alive()[0]->m_pBound, static_cast<TavCurObj*>(ClGuiNavFolder::Alive()[0]));
        } else {
            EXPECT_EQ(m_doc->GetFolder(), nullptr);
            EXPECT_EQ(m_doc->GetAttr(), nullptr);
            // In the "no attribute" case the folder object's section is complete, so the empty
            // list shows that no folder object survives a later step's failure.
            EXPECT_TRUE(ClGuiNavFolder::Alive().empty());
            EXPECT_EQ(m_doc->CreateNavigator(m_param.get(), true), nullptr) << "a failed document makes no window";
        }
        // The next case expects exactly one live folder object and one attribute, so this document
        // has to go first.
        Drop();
    }
}

TEST_F(ClFolderDocInit, InitWithoutParameterOrConfigurationFails)
{
    Configure(FolderDocSections(FolderDocKeys()));
    Make();
    EXPECT_EQ(Init(nullptr), E_FAIL);
    // A parameter as constructed, without the base pointer and the kBaseBound flag that Configure
    // sets.
    ClOrvParam unbound;
    EXPECT_EQ(Init(&unbound), E_FAIL);
}

TEST_F(ClFolderDocInit, AnEmptyObjIdAppendsNothing)
{
    Configure(FolderDocSections(FolderDocKeys()));
    // Configure leaves [Doc] current, so the key is written there. It has to happen before Init,
    // which reads it.
    ASSERT_EQ(Ini()->SetKeyValue("ObjID", "", FALSE, FALSE), S_OK);
    Make();
    ASSERT_EQ(Init(m_param.get()), S_OK);
    // Not even a separator is added, whereas "Classes" would have given "{base}/Classes".
    EXPECT_EQ(m_doc->GetParam()->m_strObjPrefix, "{base}");
}

using ClFolderDocMode = ClFolderDocTest;

TEST_F(ClFolderDocMode, TheConfiguredModeIsAddedToEveryNewNavigator)
{
    // The expected mode is the configured one combined with the 0x3 a navigator has anyway: 0x10
    // gives 0x13, 010 is octal for 8 and gives 0xB, and 4 gives 0x7. A key with an empty value
    // counts as not set, just like a missing key.
    struct Case {
        const char* mode;
        bool set;
        DWORD navigatorMode;
    } const cases[] = {
        {"Mode = 0x10\n", true, 0x13},
        {"Mode = 010\n", true, 0xB},
        {"Mode = 4\n", true, 0x7},
        {"Mode =\n", false, 0x3},
        {"", false, 0x3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Ready(c.mode);
        EXPECT_EQ(m_doc->IsModeSet(), c.set);
        ISrvGuiObj* navigator = m_doc->CreateNavigator(m_param.get(), true);
        ASSERT_NE(navigator, nullptr);
        ClGuiNavigator* made = ClGuiNavigator::Alive().back();
        EXPECT_EQ(made->m_dwMode, c.navigatorMode);
        // The mode value alone would not show whether SetMode was called with 0 or not called, so
        // the calls are counted as well.
        EXPECT_EQ(std::count(made->m_calls.begin(), made->m_calls.end(), "SetMode"), c.set ? 1 : 0);
        navigator->Release();
        Drop();
    }
}

TEST_F(ClFolderDocMode, SetModeMasksTheOldModeAndMarksItSet)
{
    Ready();
    auto* mode = static_cast<OrvINavigatorMode*>(m_doc->GetInterface(&IID_OrvINavigatorMode));
    // SetMode keeps the old bits that are in the first argument, adds the second and returns the
    // old mode. A full mask with 0 changes no bit, yet the mode counts as set afterwards.
    EXPECT_EQ(mode->SetMode(0xFFFFFFFF, 0), 0u);
    EXPECT_EQ(m_doc->GetMode(), 0u);
    EXPECT_TRUE(m_doc->IsModeSet());
    // A mask of 0 clears every old bit, so exactly 0x30 remains.
    EXPECT_EQ(mode->SetMode(0, 0x30), 0u);
    EXPECT_EQ(mode->SetMode(0xFFFFFFFF, 0), 0x30u) << "nothing changes";
    // 0x30 masked with 0x10 leaves 0x10, and adding 0x4 gives 0x14; the answer is still the old
    // 0x30.
    EXPECT_EQ(mode->SetMode(0x10, 0x4), 0x30u);
    EXPECT_EQ(m_doc->GetMode(), 0x14u);
    EXPECT_EQ(mode->SetValue(nullptr, 7), S_OK);

    ISrvGuiObj* navigator = m_doc->CreateNavigator(m_param.get(), true);
    ASSERT_NE(navigator, nullptr);
    // The document's 0x14 combined with the navigator's own 0x3.
    EXPECT_EQ(ClGuiNavigator::Alive().back()->m_dwMode, 0x17u) << "applied to a navigator made afterwards";
    navigator->Release();
}

using ClFolderDocNavigator = ClFolderDocTest;

TEST_F(ClFolderDocNavigator, TheObjectPathTailOrTheStyleChoosesTheNavigator)
{
    // The last case lists [NavAny] first. It has no ObjID and so accepts "PilotNav" before
    // [NavPilot] is reached, which kind 2 instead of 1 shows.
    struct Case {
        const char* what;
        std::string navigators;  // the document's "_NavigatorStyle_" keys
        const char* objPath;     // the parameter's object id
        bool append;
        int kind;                // 0: no navigator
        const char* prefix;      // the navigator's parameter's object path
    } const cases[] = {
        {"empty tail: the configured style", FolderDocKeys(), "{base}", true, 1, "{base}/Classes"},
        {"a tail that names another style", FolderDocKeys(), "{base}/Classes/Tree/x", true, 2, "{base}/Classes"},
        {"backslashes split too", FolderDocKeys(), "{base}/Classes\\Tree", true, 2, "{base}/Classes"},
        {"no append: the tail after the given path", FolderDocKeys(), "{base}/Tree", false, 2, "{base}"},
        {"a style nobody configures", FolderDocKeys(), "{base}/Classes/Gone", true, 0, ""},
        {"a section without ObjID takes any name",
         "NavigatorStyle = PilotNav\n_Object = [Folder]\n_Attrib = [Attrib]\n"
         "_NavigatorStyle_1 = [NavAny]\n_NavigatorStyle_2 = [NavPilot]\n",
         "{base}/Classes/PilotNav", true, 2, "{base}/Classes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Configure(FolderDocSections(c.navigators, "",
                                    "[NavAny]\nCLSID = " + GuiNavClsid(GuiNavKind::nostate) + "\n"));
        Make();
        ASSERT_EQ(Init(m_param.get()), S_OK);
        ClOrvParam param;
        // A copy, so that changing the object path leaves the parameter used for Init as it was.
        param = *m_param;
        param.m_strObjPath = c.objPath;
        // With append the tail is what follows "{base}/Classes", without it what follows "{base}".
        // For "{base}/Classes/Tree/x" the tail is "Tree/x", and its first part picks [NavTree].
        ISrvGuiObj* navigator = m_doc->CreateNavigator(&param, c.append);
        EXPECT_EQ(CurrentSection(), "Doc");
        if (c.kind == 0) {
            EXPECT_EQ(navigator, nullptr);
        } else {
            ASSERT_NE(navigator, nullptr);
            ClGuiNavigator* made = ClGuiNavigator::Alive().back();
            EXPECT_EQ(static_cast<int>(made->m_kind), c.kind);
            EXPECT_EQ(made->m_objPrefix, c.prefix);
            EXPECT_EQ(made->m_objPath, c.objPath);
            // The folder object reaches the navigator's Init as a raw byte pointer, so its address
            // is what can be compared.
            EXPECT_EQ(made->m_pInitialData, reinterpret_cast<BYTE*>(m_doc->GetFolder()));
            // The order counts: Init comes before InitialUpdate. No "SetMode" stands among the
            // calls because these keys configure no mode.
            EXPECT_EQ(made->m_calls, (std::vector<std::string>{"Init", "InitialUpdate"}));
            navigator->Release();
        }
        Drop();
    }
}

TEST_F(ClFolderDocNavigator, ARefusedNavigatorGivesNone)
{
    Configure(FolderDocSections("NavigatorStyle = Bad\n_Object = [Folder]\n_Attrib = [Attrib]\n"
                                "_NavigatorStyle_1 = [NavBad]\n",
                                "", "[NavBad]\nObjID = Bad\nCLSID = " + GuiNavClsid(GuiNavKind::refused) + "\n"));
    Make();
    // Init succeeds although the navigator's class refuses, since navigators are made only in
    // CreateNavigator.
    ASSERT_EQ(Init(m_param.get()), S_OK);
    EXPECT_EQ(m_doc->CreateNavigator(m_param.get(), true), nullptr);
    EXPECT_EQ(m_doc->CreateNavigator(nullptr, true), nullptr);
}

TEST_F(ClFolderDocNavigator, TheWatchedStyleIsTakenWithoutBlanks)
{
    Ready();
    // Written after Init, so the new style can reach the document only through its watch on the
    // key.
    ASSERT_EQ(Ini()->SetKeyValue("NavigatorStyle", "Pilot Nav", FALSE, FALSE), S_OK);
    EXPECT_EQ(m_doc->GetNavigatorStyle(), "PilotNav");
    ASSERT_EQ(Ini()->SetKeyValue("NavigatorStyle", " Tree ", FALSE, FALSE), S_OK);
    EXPECT_EQ(m_doc->GetNavigatorStyle(), "Tree");
    Drop();
    // The document is gone: a later change reaches nobody.
    ASSERT_EQ(Ini()->SetKeyValue("NavigatorStyle", "Other", FALSE, FALSE), S_OK);
}

using ClGuiFindCleanUp = ClFolderDocTest;

TEST_F(ClGuiFindCleanUp, StoredQueriesGoFromAWritableBaseOnly)
{
    // "@" keeps "<" and ">" from being read as macros.
    const std::string folders = "Folders = 11=@<01/01/2004 09:00@>|12=@<01/02@>|13=Saved|14=@<01/02/2003 10:00@>|"
                                "15=@<01-02-2003 10:00@>|16=@<01/02/2003 10:00:00 xx@>\n";
    // Of the six folders only 11 and 14 have a full date and time in brackets: 12 has no year or
    // time, 13 no brackets, 15 dashes for slashes, and 16 extra text at the end. The comparison is
    // also one of order, and 14 goes before 11, the reverse of their order in the key.
    struct Case {
        const char* access;
        std::vector<ULONG> removed;
        int flushes;
    } const cases[] = {
        {"Access = 3\n", {14, 11}, 1},
        {"Access = 1\n", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.access);
        Configure(FolderDocSections(FolderDocKeys(), c.access + folders));
        Make(new ClOrvGuiFind);
        ASSERT_EQ(Init(m_param.get()), S_OK);
        ClGuiNavFolder* folder = ClGuiNavFolder::Alive().back();
        // Drop destroys the document, and the removal happens then. This reference keeps the
        // folder object alive so that its records can still be read.
        folder->AddRef();
        Drop();
        EXPECT_EQ(folder->m_removed, c.removed);
        // Both removals share one flush, and a base that is not writable gets none.
        EXPECT_EQ(folder->m_nFlushes, c.flushes);
        folder->Release();
    }
}

TEST_F(ClGuiFindCleanUp, QueryFolderNames)
{
    // Digits after the first colon may be missing, as in "1:", and a second colon may end the
    // time, as in "10:00:". A digit after that second colon, a time with no colon, or a missing
    // bracket makes the name an ordinary one.
    struct Case {
        const char* name;
        bool query;
    } const cases[] = {
        {"<01/02/2003 10:00>", true},  {"<01/02/2003 1:>", true},  {"<01/02/2003 10:00:>", true},
        {"<01/02/2003 1>", false},     {"<01/02/2003 10:00:0>", false}, {"<01/02>", false},
        {"01/02/2003 10:00>", false}, {"<01/02/2003 10:00", false},     {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        // The last case has a null name, which must be answered with false; the trace gets a word
        // in its place.
        SCOPED_TRACE(c.name ? c.name : "null");
        EXPECT_EQ(ClOrvGuiFind::IsQueryFolderName(c.name), c.query);
    }
}

}  // namespace
