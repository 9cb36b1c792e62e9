// The HTML document base without a display, over the kit viewer made from
// "BrowseDoc", a base read through the test's storage and a document whose
// contents attribute gives its local path: Init (the object path, the
// binding, a viewer that cannot be made), loading, links of the page as
// navigation requests (a table), the state the history keeps and gives
// back, the same-document test, the reload keeping only a valid position,
// the position or anchor applied once the page is complete, the address
// commands and the context menus.
#include "guiobjects/orvguihdoc.h"

#include "classlib/services/sfccreate.h"
#include "classlib/services/sfcwin.h"
#include "common/model/orvhelpers.h"
#include "guiobjects/tests/doc/dockit.h"
#include "platform/framework/olelock.h"
#include "platform/framework/winmsg.h"

// The document base with its host's messages recorded and an output stream
// set by the test, as a derived document sets it.
class ClTestHDoc : public ClDocKitRecording<ClOrvGuiHDoc> {
public:
    void SetOutStream(IStream* stream)
    {
        stream->AddRef();
        ComRelease(m_pOutStream);
        m_pOutStream = stream;
    }
};

namespace {

UINT g_menuId = 0;
std::string g_menuPopup;
HWND g_menuOwner = nullptr;
// The program's main window, as the window hooks know it.
HWND MainWindow()
{
    return reinterpret_cast<HWND>(0x1234);
}
UINT RecordMenu(HMENU, UINT menuId, HINSTANCE, LPCSTR subMenu, const POINT*, HWND owner)
{
    g_menuId = menuId;
    g_menuPopup = subMenu ? subMenu : "";
    g_menuOwner = owner;
    return 0;
}

class ClOrvGuiHDocTest : public ClDocKitFixture {
protected:
    void SetUp() override { m_locks = AfxOleGetLockCount(); }
    void TearDown() override
    {
        if (m_object)
            m_object->Release();
        m_object = nullptr;
        m_param.reset();
        EXPECT_TRUE(ClGuiKitViewer::Alive().empty());
        EXPECT_TRUE(ClGuiKitAttr::Alive().empty());
        EXPECT_EQ(AfxOleGetLockCount(), m_locks);
    }
    // Configures the document with these viewer keys and initialises it
    // with document 5, whose contents address is "Docs\P.htm".
    HRESULT Start(const std::string& viewerKeys, const std::string& docKeys = "")
    {
        EXPECT_TRUE(Configure("Doc", DocKitSections(docKeys, viewerKeys)));
        GuiKitItem document = GuiKitItem::Document(5, "Указ");
        document.m_values[kContentsType] = {"Docs\\P.htm"};
        m_param = DocParam(&document);
        m_object = DocKitMake(&m_doc);
        ISrvInitInstance* init = nullptr;
        EXPECT_EQ(m_object->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&init)), S_OK);
        const HRESULT hr = init->Init(reinterpret_cast<LPBYTE>(m_param.get()), 0);
        init->Release();
        return hr;
    }
    ClGuiKitViewer* Viewer() const
    {
        return ClGuiKitViewer::Alive().empty() ? nullptr : ClGuiKitViewer::Alive().back();
    }
    void Load()
    {
        auto* stream = new ClDocKitStream("<p>text</p>", STGM_READ);
        m_doc->SetOutStream(stream);
        stream->Release();
        ASSERT_EQ(m_object->InitialUpdate(nullptr, 0), S_OK);
    }
    template <typename Interface>
    Interface* Query(REFIID iid)
    {
        Interface* out = nullptr;
        EXPECT_EQ(m_object->QueryInterface(iid, reinterpret_cast<void**>(&out)), S_OK);
        return out;
    }
    void Command(UINT id) { EXPECT_TRUE(m_object->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr, nullptr)); }

    LONG m_locks = 0;
    std::unique_ptr<ClOrvDocParam> m_param;
    ISrvGuiObj* m_object = nullptr;
    ClTestHDoc* m_doc = nullptr;
};

TEST_F(ClOrvGuiHDocTest, InitBindsTheDocumentUnderItsObjectPathAndLoadsItsContentsAddress)
{
    ASSERT_EQ(Start(""), S_OK);
    EXPECT_EQ(m_doc->GetDocParam().m_strObjPrefix, CString(kBaseGuid) + "/DocView");
    EXPECT_EQ(m_param->m_strObjPrefix, CString(kBaseGuid));
    EXPECT_EQ(m_doc->GetDocParam().m_strObjName, "docs/p.htm");
    ASSERT_NE(Viewer(), nullptr);
    Load();
    ASSERT_EQ(Viewer()->m_loads.size(), 1u);
    EXPECT_EQ(Viewer()->m_loads[0], "docs/p.htm||<p>text</p>");
    EXPECT_TRUE(m_doc->IsLoading());
}

TEST_F(ClOrvGuiHDocTest, InitSucceedsWithoutAViewerAndInitialUpdateThenFails)
{
    ASSERT_EQ(Start("NoBrowser = 1\n"), S_OK);
    EXPECT_EQ(m_doc->GetBrowser(), nullptr);
    auto* stream = new ClDocKitStream("x", STGM_READ);
    m_doc->SetOutStream(stream);
    EXPECT_EQ(m_object->InitialUpdate(nullptr, 0), E_FAIL);
    stream->Release();
}

TEST_F(ClOrvGuiHDocTest, InitFailsForAParameterThatCannotBeBound)
{
    ASSERT_TRUE(Configure("Doc", DocKitSections("", "")));
    ClOrvDocParam unbound;  // no base, no storage master: no ini data
    m_object = DocKitMake(&m_doc);
    auto* init = Query<ISrvInitInstance>(IID_ISrvInitInstance);
    EXPECT_EQ(init->Init(reinterpret_cast<LPBYTE>(&unbound), 0), E_FAIL);
    EXPECT_EQ(init->Init(nullptr, 0), E_FAIL);
    // A document of the base without a current object or a path to find one by.
    std::unique_ptr<ClOrvDocParam> pathless = DocParam(nullptr);
    EXPECT_EQ(init->Init(reinterpret_cast<LPBYTE>(pathless.get()), 0), E_FAIL);
    init->Release();
}

TEST_F(ClOrvGuiHDocTest, FollowedLinksBecomeNavigationRequests)
{
    const struct {
        const char* address;
        const char* location;
        const char* protocol;
        const char* objPath;
        const char* path;
        const char* anchor;
    } cases[] = {
        {"p.htm", "sec", "orvp", "docview", "p.htm", "sec"},
        {"p.htm", "#sec", "orvp", "docview", "p.htm", "sec"},
        {"Orvp:q.htm", "", "orvp", "docview", "q.htm", ""},
        {"http://x/y", "", "http", "", "y", ""},
    };
    ASSERT_EQ(Start("", "ViewerID = DocView\n"), S_OK);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + c.location);
        m_doc->m_messages.m_posted.clear();
        ASSERT_EQ(m_doc->OnNavigate(c.address, c.location, 0x55), S_OK);
        ASSERT_EQ(m_doc->m_messages.m_posted.size(), 1u);
        EXPECT_EQ(m_doc->m_messages.m_posted[0].m_message, WM_SFC_USERCOMMAND);
        EXPECT_EQ(m_doc->m_messages.m_posted[0].m_code, SFC_UCMD_NAVIGATE_PARAM);
        const ClOrvParam* param = m_doc->m_messages.m_params.back();
        CString protocol = param->m_strProtocol;
        CString objPath = param->m_strObjPath;
        protocol.MakeLower();
        objPath.MakeLower();
        EXPECT_EQ(protocol, c.protocol);
        EXPECT_EQ(objPath, c.objPath);
        EXPECT_EQ(param->m_strPath, c.path);
        EXPECT_EQ(param->m_strAnchor, c.anchor);
        EXPECT_EQ(param->m_dwFlags, 0x55u);
        EXPECT_EQ(m_doc->m_messages.m_posted[0].m_text.find("##"), std::string::npos);
    }
    // The system's links are completed with this document's base.
    EXPECT_EQ(m_doc->m_messages.m_params[0]->m_pDb, m_base.get());
    EXPECT_EQ(m_doc->m_messages.m_params[0]->m_strNameSpace, kBaseGuid);
    EXPECT_EQ(m_doc->OnNavigate(nullptr, nullptr, 0), E_FAIL);
}

TEST_F(ClOrvGuiHDocTest, ALinkThatCannotBePostedIsFreedHere)
{
    ASSERT_EQ(Start("", "ViewerID = DocView\n"), S_OK);
    m_doc->m_messages.m_bRefusePosts = true;
    EXPECT_EQ(m_doc->OnNavigate("p.htm", "", 0), S_OK);
    EXPECT_TRUE(m_doc->m_messages.m_params.empty());
}

TEST_F(ClOrvGuiHDocTest, ALinkWhoseViewerCannotBeNamedIsRefused)
{
    ASSERT_EQ(Start(""), S_OK);  // no "ViewerID" to expand
    EXPECT_EQ(m_doc->OnNavigate("p.htm", "", 0), E_FAIL);
    EXPECT_TRUE(m_doc->m_messages.m_posted.empty());
}

TEST_F(ClOrvGuiHDocTest, SaveStateWritesThePositionAndRestoreStateScrollsBackToIt)
{
    ASSERT_EQ(Start("ScrollPos = 12345\n"), S_OK);
    Load();
    auto* state = Query<OrvIViewState>(IID_OrvIViewState);
    CString text = CString("Orvp://") + kBaseGuid + "/" + kBaseGuid + "/DocView::docs/p.htm";
    ASSERT_EQ(state->SaveState(&text, nullptr), S_OK);
    EXPECT_NE(text.Find("Pos=0x3039"), -1) << text.GetString();

    Viewer()->m_calls.clear();
    ASSERT_EQ(state->RestoreState(text, nullptr), S_OK);
    EXPECT_EQ(Viewer()->m_calls, std::vector<std::string>{"SetScrollPos 12345"});

    // Without "Pos" the anchor is the place; an empty one is the top.
    const struct {
        const char* suffix;
        const char* call;
    } anchors[] = {{"#part2", "ScrollToAnchor part2"}, {"", "ScrollToAnchor "}};
    for (const auto& c : anchors) {
        Viewer()->m_calls.clear();
        const CString address = CString("Orvp://") + kBaseGuid + "/" + kBaseGuid + "/DocView::docs/p.htm" + c.suffix;
        ASSERT_EQ(state->RestoreState(address, nullptr), S_OK);
        EXPECT_EQ(Viewer()->m_calls, std::vector<std::string>{c.call});
    }
    state->Release();
}

TEST_F(ClOrvGuiHDocTest, SaveStateFailsWhenThePositionCannotBeRead)
{
    ASSERT_EQ(Start(""), S_OK);
    auto* state = Query<OrvIViewState>(IID_OrvIViewState);
    CString text = "Orvp://{A}/b::c";
    EXPECT_EQ(state->SaveState(&text, nullptr), E_FAIL);
    EXPECT_EQ(text, "Orvp://{A}/b::c");
    EXPECT_EQ(state->SaveState(nullptr, nullptr), E_FAIL);
    state->Release();
}

TEST_F(ClOrvGuiHDocTest, IsSameDocumentComparesBaseAndDocument)
{
    ASSERT_EQ(Start(""), S_OK);
    auto* state = Query<OrvIViewState>(IID_OrvIViewState);
    const auto showing = [&](const char* nameSpace, const char* path) {
        ClOrvParam other;
        other.m_strNameSpace = nameSpace;
        other.m_strPath = path;
        return state->IsShowing(reinterpret_cast<ULONG_PTR>(static_cast<CObject*>(&other)), nullptr);
    };
    EXPECT_EQ(showing(kBaseGuid, "|0x00000005|0x00000000"), S_OK);
    EXPECT_EQ(showing(kBaseGuid, "|0x00000006|0x00000000"), 1);
    EXPECT_EQ(showing("{00000000-1111-2222-3333-444455556666}", "|0x00000005|0x00000000"), 1);
    EXPECT_EQ(showing(kBaseGuid, "DOCS/P.HTM"), S_OK);
    EXPECT_EQ(showing(kBaseGuid, "docs/q.htm"), 1);
    ClOrvURL notAParameter;
    EXPECT_EQ(state->IsShowing(reinterpret_cast<ULONG_PTR>(static_cast<CObject*>(&notAParameter)), nullptr),
              E_INVALIDARG);
    EXPECT_EQ(state->IsShowing(0, nullptr), E_INVALIDARG);
    state->Release();
}

TEST_F(ClOrvGuiHDocTest, AReloadKeepsOnlyAValidPositionAndAppliesItOnCompletion)
{
    ASSERT_EQ(Start("ScrollPos = 700\n"), S_OK);
    ClOrvDocParam& param = m_doc->GetDocParam();
    param.m_strAnchorCopy = "part2";
    param.m_dwParamFlags |= ClOrvDocParam::kAnchorCopied | ClOrvDocParam::kHilightHeld;
    Load();

    // Not valid before the reload: nothing applied after it.
    ASSERT_EQ(m_object->OnUpdate(nullptr, 0), S_OK);
    EXPECT_EQ(param.m_dwParamFlags, 0u);
    Viewer()->m_calls.clear();
    m_doc->OnDocumentComplete();
    EXPECT_TRUE(Viewer()->m_calls.empty());

    // Valid before (as after SaveState): the position read just before.
    param.m_dwParamFlags = ClOrvDocParam::kPosBound | ClOrvDocParam::kCurObjBound;
    ASSERT_EQ(m_object->OnUpdate(nullptr, 0), S_OK);
    EXPECT_EQ(param.m_dwParamFlags, ClOrvDocParam::kPosBound);
    Viewer()->m_calls.clear();
    m_doc->OnDocumentComplete();
    EXPECT_EQ(Viewer()->m_calls, std::vector<std::string>{"SetScrollPos 700"});
}

TEST_F(ClOrvGuiHDocTest, CompletionScrollsToTheAnchorWithoutAPosition)
{
    ASSERT_EQ(Start(""), S_OK);
    ClOrvDocParam& param = m_doc->GetDocParam();
    param.m_strAnchorCopy = "part2";
    param.m_dwParamFlags = (param.m_dwParamFlags & ~ClOrvDocParam::kPosBound) | ClOrvDocParam::kAnchorCopied;
    Viewer()->m_calls.clear();
    m_doc->OnDocumentComplete();
    EXPECT_EQ(Viewer()->m_calls, std::vector<std::string>{"ScrollToAnchor part2"});
}

TEST_F(ClOrvGuiHDocTest, AddressCommandsPostTheirTexts)
{
    ASSERT_EQ(Start("ScrollPos = 99\n"), S_OK);
    Command(ID_REF_TO_OBJECT);
    Command(ID_REF_TO_POSITION);
    Command(ID_SHOW_ADDRESS);
    const auto& posted = m_doc->m_messages.m_posted;
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].m_code, SFC_UCMD_REFERENCE);
    EXPECT_EQ(posted[1].m_code, SFC_UCMD_REFERENCE);
    EXPECT_EQ(posted[2].m_code, SFC_UCMD_SHOW_ADDRESS);
    // The object's address without the position, then the position's
    // address without the object part.
    EXPECT_NE(posted[0].m_text.find("/DocView::docs/p.htm"), std::string::npos) << posted[0].m_text;
    EXPECT_EQ(posted[0].m_text.find("Pos="), std::string::npos) << posted[0].m_text;
    // The position's address reads back as the document in its base.
    ClOrvURL position(posted[1].m_text.c_str());
    EXPECT_EQ(position.m_strNameSpace, kBaseGuid) << posted[1].m_text;
    EXPECT_TRUE(position.m_strObjPath.IsEmpty()) << posted[1].m_text;
    EXPECT_EQ(position.m_strPath, "docs/p.htm") << posted[1].m_text;
    EXPECT_EQ(position.m_strQuery, "Pos=0x63") << posted[1].m_text;
    EXPECT_EQ(posted[2].m_text, posted[1].m_text);
}

TEST_F(ClOrvGuiHDocTest, TheDocumentIdInterfaceForwardsToTheViewer)
{
    ASSERT_EQ(Start("ScrollPos = 40\n"), S_OK);
    auto* document = Query<OrvIHtmlDocument>(IID_OrvIHtmlDocument);
    ClDocId id;
    ASSERT_EQ(document->GetDocID(&id), S_OK);
    EXPECT_EQ(id.GetArtId(), 5u);
    EXPECT_EQ(document->GetDocID(nullptr), E_FAIL);
    int position = 0;
    EXPECT_EQ(document->GetScrollPos(&position), S_OK);
    EXPECT_EQ(position, 40);
    position = 60;
    EXPECT_EQ(document->SetScrollPos(&position), S_OK);
    EXPECT_EQ(document->ScrollToAnchor("a"), S_OK);
    EXPECT_EQ(Viewer()->m_calls.back(), "ScrollToAnchor a");
    document->Release();
}

// The menu's commands go to the main window, whose routing brings them
// to this document, never to the window clicked in.
TEST_F(ClOrvGuiHDocTest, TheContextMenuIsTheSystemOneWithTheSystemKey)
{
    ASSERT_EQ(Start(""), S_OK);
    SFC_WINDOW_HOOKS hooks{};
    hooks.pfnContextMenu = &RecordMenu;
    hooks.pfnMainWindow = &MainWindow;
    SfcSetWindowHooks(&hooks);
    const int32_t systemKey = _bOrvSystemKey;
    const POINT point{10, 20};
    for (const int32_t key : {0, 1}) {
        _bOrvSystemKey = key;
        g_menuPopup.clear();
        m_doc->ContextMenu(reinterpret_cast<HWND>(1), &point);
        EXPECT_EQ(g_menuId, kOrvHDocMenu);
        EXPECT_EQ(g_menuPopup, key ? "OrvHDocSys" : "OrvHDoc");
        EXPECT_EQ(g_menuOwner, MainWindow());
    }
    _bOrvSystemKey = systemKey;
    SfcSetWindowHooks(nullptr);
}

}  // namespace
