// The HTML document GUI object without a display, over the kit's viewer
// (made from "BrowseDoc" through its server file), an ini text, and file
// storages registered in the name-space table: Init's steps and failures
// (the section given back every time), the aggregated names, InitialUpdate
// and the loading state, the "Updated" reload, the streams the viewer asks
// for (with a refusing storage's answer coming back), the keys and buttons
// that open the context menu, the window calls going to the viewer,
// commands going to the viewer first, and every reference and lock given
// back when the object goes, also to a viewer that outlives it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "classlib/services/sfccreate.h"
#include "classlib/services/srvobjid.h"
#include "common/gui/orvguihtm.h"
#include "common/gui/tests/kit/guikitviewer.h"
#include "common/model/namespacetable.h"
#include "common/model/tests/fakefilestorage.h"
#include "common/model/tests/orvparamtestini.h"
#include "platform/framework/olelock.h"
#include "platform/ui/uikeys.h"

// A document that records what its derived operations receive.
class ClTestHtm : public ClOrvGuiHtm {
    // Runtime class information is needed because Make creates the document from
    // RUNTIME_CLASS(ClTestHtm) through SfcNewInstance, not with new; the matching
    // IMPLEMENT_DYNCREATE stands below the class.
    DECLARE_DYNCREATE(ClTestHtm)

public:
    // SfcNewInstance hands back only an interface pointer, so the constructor leaves the C++
    // address here for Make to pick up. It is not cleared on destruction, so it may be used only
    // while the newest document lives.
    ClTestHtm() { s_last = this; }
    void ContextMenu(HWND window, const POINT* point) override
    {
        ++m_menus;
        // True when the menu was asked for with neither a window nor a point. The menu test
        // expects this form for the mouse buttons too, not just for the keys.
        m_menuFromKeyboard = window == nullptr && point == nullptr;
    }
    LPCSTR GetLocalPath() override
    {
        // Counting the calls shows how far Init got: the tests expect 0 after an Init without ini
        // data and 1 after a successful one. The null answer goes with the empty name space
        // expected after Init.
        ++m_localPaths;
        return nullptr;
    }
    // Puts an output stream in place without a page load. The document takes a reference of its
    // own, so the caller still has to release the one it holds.
    void SetStream(IStream* stream)
    {
        // The new stream is referenced before the old one is released, so that setting the same
        // stream again cannot destroy it in between.
        if (stream)
            stream->AddRef();
        if (m_pOutStream)
            m_pOutStream->Release();
        m_pOutStream = stream;
    }
    void SetNameSpace(LPCSTR name) { m_strNameSpace = name; }
    void OnDocumentDeactivate() override { m_events.push_back("deactivate"); }
    HRESULT OnNavigate(LPCSTR address, LPCSTR location, DWORD flags) override
    {
        m_events.push_back(std::string("navigate ") + address + " " + location + " " + std::to_string(flags));
        // 7 here and 8 in OnAnchorClick are arbitrary but distinct, so EventSlotsReachTheDocument
        // can see that each slot passes back the document's own result.
        return 7;
    }
    HRESULT OnAnchorClick(LPCSTR name) override
    {
        m_events.push_back(std::string("anchor ") + name);
        return 8;
    }
    void SetParam(LPCSTR name, LPCSTR value, BOOL flag) override
    {
        m_events.push_back(std::string("set ") + name + "=" + value + " " + std::to_string(flag));
    }
    LPCSTR GetParam(LPCSTR name, CString& out) override
    {
        m_events.push_back(std::string("get ") + name);
        // An unknown name leaves out untouched. The test still expects the text "old" to become
        // empty, so the clearing must happen in the event slot that calls this.
        if (std::strcmp(name, "known") != 0)
            return nullptr;
        out = "value";
        // The returned pointer is the buffer of the caller's string, so it is good only while that
        // string is unchanged.
        return out;
    }
    void OnDocCommand() { ++m_docCommands; }

    static ClTestHtm* s_last;
    int m_menus = 0;
    bool m_menuFromKeyboard = false;
    int m_localPaths = 0;
    int m_docCommands = 0;
    std::vector<std::string> m_events;

    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(ClTestHtm, ClOrvGuiHtm)
ClTestHtm* ClTestHtm::s_last = nullptr;

namespace {

// Must equal the number in "Commands = 500" in CommandsGoToTheViewerFirst, which is what makes the
// kit's viewer claim the command.
constexpr UINT kViewerCommand = 500;
constexpr UINT kDocCommand = 600;

}  // namespace

// Naming ClOrvGuiHtm as the base chains the maps, so a command not listed here is still looked up
// in the base's map.
BEGIN_MESSAGE_MAP(ClTestHtm, ClOrvGuiHtm)
ON_COMMAND(kDocCommand, OnDocCommand)
END_MESSAGE_MAP()

namespace {

// A file storage that refuses any name that climbs out of its files, as
// the file storage's path guard does, and records the names it is asked.
class ClGuardedStorage : public ClFakeFileStorage {
public:
    STDMETHOD(OpenStream)(const char* name, unsigned long mode, IStream** out) override
    {
        // Recorded before the check, so a refused name shows up in the list as well.
        m_asked.push_back(name);
        if (std::strstr(name, "..")) {
            // The base class is not called on this path, so the mode is noted by hand; the stream
            // test expects exactly one mode for a refused open just as for a successful one.
            m_openModes.push_back(mode);
            *out = nullptr;
            // Differs from the E_FAIL given for an unknown name space, so the test can tell the
            // storage's own answer from a failed lookup.
            return STG_E_ACCESSDENIED;
        }
        return ClFakeFileStorage::OpenStream(name, mode, out);
    }
    std::vector<std::string> m_asked;
};

// Builds a [Doc] section whose BrowseDoc key points at [Viewer]. The extra keys are appended last
// and so fall into [Viewer]; each needs its own line end, as in "NoBrowser = 1\n".
std::string Configuration(const std::string& viewerKeys)
{
    return "[Doc]\nObjID = HtmDoc\nName = Документ\nUpdated = 0\nBrowseDoc = [Viewer]\n"
           "[Viewer]\nCLSID = " +
           GuiKitViewerClsid() + "\n" + viewerKeys;
}

// Owns one reference to the document through m_object; m_doc is a plain pointer to the same object
// and dies with that reference. The lock count is taken before anything is made, and TearDown
// compares it after the release, so a leaked lock or viewer fails whichever test caused it.
class ClGuiHtmTest : public ::testing::Test {
protected:
    void SetUp() override { m_locks = AfxOleGetLockCount(); }
    void TearDown() override
    {
        // Released here and not left to the destructor, because the checks below need the document
        // gone. The ini data is a member and is still alive at this point, so the document can
        // give its reference and advise back to it.
        if (m_object)
            m_object->Release();
        m_object = nullptr;
        EXPECT_TRUE(ClGuiKitViewer::Alive().empty());
        EXPECT_EQ(AfxOleGetLockCount(), m_locks);
    }
    // A new document (not initialised); its C++ object is m_doc.
    void Make()
    {
        // The old value of m_object is overwritten without a Release, so a test that makes several
        // documents must release each one first, as
        // ViewerFailuresLeaveNoViewerAndGiveTheSectionBack does.
        ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClTestHtm), nullptr, IID_ISrvGuiObj,
                                 reinterpret_cast<void**>(&m_object), SfcNoInitData(), 0),
                  S_OK);
        m_doc = ClTestHtm::s_last;
    }
    // A new document initialised on the configuration with these viewer keys.
    HRESULT MakeOn(const std::string& text)
    {
        m_ini = std::make_unique<OrvParamTestIni>("Doc", text);
        Make();
        return Init(reinterpret_cast<LPBYTE>(m_ini->Get()));
    }
    // Initialises through the interface, as a host would, and returns the queried reference at
    // once, so the document's count is the same before and after apart from what Init itself does.
    HRESULT Init(LPBYTE data)
    {
        ISrvInitInstance* init = nullptr;
        EXPECT_EQ(m_object->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&init)), S_OK);
        const HRESULT hr = init->Init(data, 0);
        init->Release();
        return hr;
    }
    std::string CurrentSection() const
    {
        LPCSTR name = nullptr;
        m_ini->Get()->GetSectionInfo(&name, nullptr);
        return name ? name : "";
    }
    ClGuiKitViewer* Viewer() const
    {
        // The last entry is taken as the current viewer. Null means that none is alive, and Events
        // then gives null too.
        return ClGuiKitViewer::Alive().empty() ? nullptr : ClGuiKitViewer::Alive().back();
    }
    OrvIHtmlBrowserEvents* Events() const { return Viewer() ? Viewer()->Sink() : nullptr; }

    LONG m_locks = 0;
    std::unique_ptr<OrvParamTestIni> m_ini;
    ISrvGuiObj* m_object = nullptr;
    ClTestHtm* m_doc = nullptr;
};

TEST_F(ClGuiHtmTest, InitWithoutIniDataFailsAndTouchesNothing)
{
    Make();
    EXPECT_EQ(Init(nullptr), E_FAIL);
    EXPECT_EQ(m_doc->GetSection().m_pOwner, nullptr);
    EXPECT_EQ(m_doc->GetViewer(), nullptr);
    EXPECT_EQ(m_doc->m_localPaths, 0);
    // The document object survives a failed Init, but without a viewer it has nothing to update
    // and must say so instead of using a null pointer.
    EXPECT_EQ(m_object->InitialUpdate(nullptr, 0), E_FAIL);
}

TEST_F(ClGuiHtmTest, InitMakesTheViewerFromBrowseDocAndHandsItTheEvents)
{
    ASSERT_EQ(MakeOn(Configuration("")), S_OK);
    ClGuiKitViewer* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    // Keeps only what follows the last dot, so "Doc.Viewer" would give "Viewer". Without a dot,
    // rfind returns npos, npos + 1 wraps to 0, and the whole name is compared.
    EXPECT_EQ(viewer->m_initSection.substr(viewer->m_initSection.rfind('.') + 1), "Viewer");
    EXPECT_EQ(viewer->m_initData, reinterpret_cast<LPBYTE>(m_ini->Get()));
    // The exact list also shows that Init starts no load: the viewer gets its sink and nothing
    // more until InitialUpdate.
    EXPECT_EQ(viewer->m_calls, std::vector<std::string>{"SetEventSink"});
    ASSERT_NE(viewer->Sink(), nullptr);
    // The viewer's C++ object has several interface bases, so each pointer is compared after a
    // cast to the matching base; the raw addresses may differ.
    EXPECT_EQ(m_doc->GetViewer(), static_cast<ISrvGuiObj*>(viewer));
    EXPECT_EQ(m_doc->GetBrowser(), static_cast<OrvIHtmlBrowser*>(viewer));
    EXPECT_EQ(m_doc->m_localPaths, 1);
    EXPECT_TRUE(m_doc->GetNameSpace().IsEmpty());
    // Init has to enter [Viewer] to configure the viewer, so finding "Doc" here proves that it
    // restored the section afterwards.
    EXPECT_EQ(CurrentSection(), "Doc");

    // The aggregated names, configured from the object's section.
    ISrvObjID* names = nullptr;
    ASSERT_EQ(m_object->QueryInterface(IID_ISrvObjID, reinterpret_cast<void**>(&names)), S_OK);
    EXPECT_STREQ(names->GetObjID(), "HtmDoc");
    names->Release();
    IUnknown* name = nullptr;
    ASSERT_EQ(m_object->QueryInterface(IID_ISrvName, reinterpret_cast<void**>(&name)), S_OK);
    name->Release();
}

// The cases break the chain at successive points: no key to follow, a server that cannot be found,
// a viewer without the browser interface, and a viewer that turns the event sink down. The last
// two name the kit's real viewer, so the empty Alive list also checks that nothing keeps a
// half-connected one.
TEST_F(ClGuiHtmTest, ViewerFailuresLeaveNoViewerAndGiveTheSectionBack)
{
    struct Case {
        const char* what;
        std::string text;
    } const cases[] = {
        {"no BrowseDoc", "[Doc]\nObjID = HtmDoc\n"},
        {"no such server", "[Doc]\nBrowseDoc = [Viewer]\n[Viewer]\nCLSID = {8C3F2B61-7A4E-4D19-B5E2-1F6A9C0D3E72},"
                           "NoSuchViewer.dll\n"},
        {"no browser", Configuration("NoBrowser = 1\n")},
        {"sink refused", Configuration("RefuseSink = 1\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MakeOn(c.text), E_FAIL);
        EXPECT_EQ(m_doc->GetViewer(), nullptr);
        EXPECT_EQ(m_doc->GetBrowser(), nullptr);
        EXPECT_TRUE(ClGuiKitViewer::Alive().empty());
        EXPECT_EQ(CurrentSection(), "Doc");
        EXPECT_EQ(m_object->InitialUpdate(nullptr, 0), E_FAIL);
        // Must come before the next MakeOn, which replaces both the ini data and m_object.
        m_object->Release();
        m_object = nullptr;
    }
}

TEST_F(ClGuiHtmTest, InitialUpdateLoadsUntilTheViewerCompletes)
{
    ASSERT_EQ(MakeOn(Configuration("")), S_OK);
    BYTE data[3] = {};
    EXPECT_EQ(m_object->InitialUpdate(data, 3), 0);
    EXPECT_EQ(Viewer()->m_calls.back(), "InitialUpdate 3");
    // The flag is set by InitialUpdate and cleared only when the viewer reports completion through
    // the sink, so a returned InitialUpdate does not mean that the page is ready.
    EXPECT_TRUE(m_doc->IsLoading());
    Events()->OnDocumentComplete();
    EXPECT_FALSE(m_doc->IsLoading());
}

TEST_F(ClGuiHtmTest, FailedInitialUpdateDropsTheOutputStream)
{
    ASSERT_EQ(MakeOn(Configuration("FailInitial = 1\n")), S_OK);
    ClGuardedStorage page;
    m_doc->SetStream(nullptr);
    IStream* stream = nullptr;
    page.Add("page.htm", "<html></html>");
    ASSERT_EQ(page.OpenStream("page.htm", 0, &stream), S_OK);
    m_doc->SetStream(stream);
    // OpenStream gave one reference and SetStream added a second; this drops the first and leaves
    // the document as the sole owner.
    stream->Release();
    EXPECT_EQ(m_object->InitialUpdate(nullptr, 0), E_FAIL);
    EXPECT_EQ(m_doc->GetOutStream(), nullptr);
    // The stream's last reference was the document's.
    EXPECT_EQ(page.m_refs, 1u);
}

TEST_F(ClGuiHtmTest, EventSlotsReachTheDocument)
{
    ASSERT_EQ(MakeOn(Configuration("")), S_OK);
    OrvIHtmlBrowserEvents* events = Events();
    // Starts non-empty so that the failed GetParam below can be seen to clear it.
    CString text = "old";
    EXPECT_EQ(events->OnDocumentDeactivate(), S_OK);
    EXPECT_EQ(events->Reserved5(), S_OK);
    EXPECT_EQ(events->OnNavigate("orvp://NS/x", "#a", 3), 7);
    EXPECT_EQ(events->Reserved8(), S_OK);
    EXPECT_EQ(events->Reserved9(nullptr, nullptr), S_OK);
    EXPECT_EQ(events->SetParam("name", "value", TRUE), S_OK);
    EXPECT_FALSE(events->GetParam("unknown", &text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(events->GetParam("known", &text));
    EXPECT_EQ(text, CString("value"));
    EXPECT_EQ(events->CloseWindow(), S_OK);
    EXPECT_EQ(events->OnAnchorClick("top"), 8);
    // The whole list is compared, so the reserved slots and CloseWindow are also shown to record
    // nothing, and the TRUE flag appears as 1.
    EXPECT_EQ(m_doc->m_events, (std::vector<std::string>{"deactivate", "navigate orvp://NS/x #a 3", "set name=value 1",
                                                         "get unknown", "get known", "anchor top"}));
}

TEST_F(ClGuiHtmTest, OnlyTheUpdatedKeyReloads)
{
    ASSERT_EQ(MakeOn(Configuration("")), S_OK);
    ClGuiKitViewer* viewer = Viewer();
    ISrvIniSink* sink = nullptr;
    ASSERT_EQ(m_object->QueryInterface(IID_ISrvIniSink, reinterpret_cast<void**>(&sink)), S_OK);
    viewer->m_calls.clear();
    // Called directly with a key that stands for some other advise: the call is answered with 1,
    // but the viewer must not be touched.
    EXPECT_EQ(m_doc->OnChanged(0xBEEF, "1"), 1);
    EXPECT_TRUE(viewer->m_calls.empty());

    // Setting "Updated" in the object's section reaches the document
    // through its advise, and the viewer reloads.
    ASSERT_EQ(m_ini->Get()->SetKeyValue("Updated", "1", FALSE, FALSE), S_OK);
    // The number is the size of the update record, so 0 means a plain reload without one.
    EXPECT_EQ(viewer->m_calls, std::vector<std::string>{"OnUpdate 0"});
    sink->Release();
}

TEST_F(ClGuiHtmTest, StreamsComeFromTheOutputStreamOrTheNameSpaceTable)
{
    ASSERT_EQ(MakeOn(Configuration("")), S_OK);
    OrvIHtmlBrowserEvents* events = Events();
    // A non-null dummy, never dereferenced, makes it visible that GetStream sets the result to
    // null itself.
    IStream* out = reinterpret_cast<IStream*>(1);
    EXPECT_EQ(events->GetStream(nullptr, nullptr), E_FAIL);
    // A null address asks for the output stream. None is set yet, which counts as success with a
    // null stream, not as a failure.
    EXPECT_EQ(events->GetStream(nullptr, &out), S_OK);
    EXPECT_EQ(out, nullptr);

    ClGuardedStorage named;
    ClGuardedStorage own;
    named.Add("pic.gif", "GIF89a");
    own.Add("pic.gif", "GIF87a");
    ASSERT_EQ(OvcNameSpaceTable.Register("NS", &named, 0), S_OK);
    ASSERT_EQ(OvcNameSpaceTable.Register("OWN", &own, 0), S_OK);
    m_doc->SetNameSpace("OWN");

    struct Case {
        const char* address;
        HRESULT result;
        ClGuardedStorage* asked;  // null: no storage is asked
        const char* name;
    } const cases[] = {
        {"orvp://NS/x::pic.gif", S_OK, &named, "pic.gif"},
        {"orvp:///x::pic.gif", S_OK, &own, "pic.gif"},
        {"orvp://NS/x::Pic.GIF", S_OK, &named, "Pic.GIF"},
        {"orvp://ns/x::pic.gif", E_FAIL, nullptr, nullptr},
        {"orvp://Unknown/x::pic.gif", E_FAIL, nullptr, nullptr},
        {"orvp://NS/x::none.gif", STG_E_FILENOTFOUND, &named, "none.gif"},
        {"orvp://NS/x::../../etc/passwd", STG_E_ACCESSDENIED, &named, "../../etc/passwd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        named.m_asked.clear();
        own.m_asked.clear();
        named.m_openModes.clear();
        out = reinterpret_cast<IStream*>(1);
        EXPECT_EQ(events->GetStream(c.address, &out), c.result);
        // A stream comes back exactly when the result is S_OK; on failure the dummy must have been
        // replaced by null.
        EXPECT_EQ(out != nullptr, c.result == S_OK);
        if (out)
            out->Release();
        // With a null asked neither storage matches, so both lists must be empty: a failed lookup
        // may not fall back to the document's own storage.
        for (ClGuardedStorage* storage : {&named, &own}) {
            if (storage == c.asked)
                EXPECT_EQ(storage->m_asked, std::vector<std::string>{c.name});
            else
                EXPECT_TRUE(storage->m_asked.empty());
        }
        if (c.asked == &named) {
            EXPECT_EQ(named.m_openModes, std::vector<unsigned long>{0x20});
        }
    }

    // The output stream is handed out with a reference of its own.
    IStream* page = nullptr;
    ASSERT_EQ(own.OpenStream("pic.gif", 0, &page), S_OK);
    m_doc->SetStream(page);
    // The test holds one reference and the document another, and this call adds a third. The two
    // releases below return the test's and the handed-out one, leaving the document's.
    EXPECT_EQ(events->GetStream(nullptr, &out), S_OK);
    EXPECT_EQ(out, page);
    out->Release();
    page->Release();

    // The table is global while the storages live on this test's stack, so both names have to go
    // before the function returns.
    ASSERT_EQ(OvcNameSpaceTable.UnRegister("NS"), S_OK);
    ASSERT_EQ(OvcNameSpaceTable.UnRegister("OWN"), S_OK);
    EXPECT_EQ(named.m_refs, 1u);
    EXPECT_EQ(own.m_refs, 1u);
}

TEST_F(ClGuiHtmTest, ContextMenuKeysAndButtonsStayOutOfTheViewer)
{
    ASSERT_EQ(MakeOn(Configuration("")), S_OK);
    // Shift+F10 is tried both as the message UiKeyMessage gives for it and as a plain WM_KEYDOWN.
    // The menu opens on the button's press, so its release goes to the viewer like any other
    // message.
    struct Case {
        const char* what;
        UINT message;
        WPARAM key;
        bool shift;
        bool menu;
    } const cases[] = {
        {"right button", WM_RBUTTONDOWN, 0, false, true},
        {"right double click", WM_RBUTTONDBLCLK, 0, false, true},
        {"menu key", WM_KEYDOWN, VK_APPS, false, true},
        {"Shift+F10", UiKeyMessage(VK_F10, false, true), VK_F10, true, true},
        {"Shift+F10 as a key down", WM_KEYDOWN, VK_F10, true, true},
        {"F10 alone", UiKeyMessage(VK_F10, false, true), VK_F10, false, false},
        {"Shift+A", WM_KEYDOWN, 'A', true, false},
        {"left button", WM_LBUTTONDOWN, 0, false, false},
        {"right button up", WM_RBUTTONUP, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Viewer()->m_calls.clear();
        m_doc->m_menus = 0;
        UiSetModifiers(false, c.shift, false);
        MSG msg{nullptr, c.message, c.key, 0, 0, {}};
        const BOOL translated = m_object->PreTranslateMessage(&msg, nullptr);
        EXPECT_EQ(m_doc->m_menus, c.menu ? 1 : 0);
        if (c.menu) {
            EXPECT_TRUE(translated);
            EXPECT_TRUE(m_doc->m_menuFromKeyboard);
            // The message must stop at the document, or the viewer could react to the same key or
            // button as well.
            EXPECT_TRUE(Viewer()->m_calls.empty());
        } else {
            EXPECT_FALSE(translated);
            EXPECT_EQ(Viewer()->m_calls, std::vector<std::string>{"PreTranslateMessage " + std::to_string(c.message)});
        }
    }
    // The modifier state is shared beyond this test, so it is put back to none held.
    UiSetModifiers(false, false, false);
}

TEST_F(ClGuiHtmTest, WindowCallsGoToTheViewer)
{
    // 0x100 is 256, the message that the viewer is told to claim; hence the TRUE answer and the
    // "PreTranslateMessage 256" entry below.
    ASSERT_EQ(MakeOn(Configuration("Translate = 0x100\n")), S_OK);
    ClGuiKitViewer* viewer = Viewer();
    viewer->m_calls.clear();
    // Not a real window: the value is only compared, to show that the viewer receives the same
    // handle.
    const HWND gui = reinterpret_cast<HWND>(0x1234);
    m_object->SetFocus(gui);
    m_object->OnActivate();
    m_object->OnDeactivate();
    // The two idle calls give different answers, which shows that the viewer's result is passed
    // back and not a fixed value.
    EXPECT_TRUE(m_object->OnIdle(0));
    EXPECT_FALSE(m_object->OnIdle(1));
    SFC_GUIUPDATE record{};
    EXPECT_EQ(m_object->OnUpdate(&record, sizeof(record)), 0);
    MSG key{nullptr, 0x100, 'A', 0, 0, {}};
    EXPECT_TRUE(m_object->PreTranslateMessage(&key, gui));
    EXPECT_TRUE(m_object->DestroyGui(nullptr));
    EXPECT_EQ(viewer->m_calls,
              (std::vector<std::string>{"SetFocus", "OnActivate", "OnDeactivate", "OnIdle 0", "OnIdle 1",
                                        "OnUpdate " + std::to_string(sizeof(record)), "PreTranslateMessage 256",
                                        "DestroyGui"}));
    EXPECT_EQ(viewer->m_focus, gui);

    // CreateGui without a display: the viewer is asked, and nothing is
    // posted before a host window is known.
    m_doc->CloseWindow();
    EXPECT_EQ(m_doc->PostMsg(WM_SFC_USERCOMMAND, 9, 0), 0);
    EXPECT_EQ(m_doc->SendMsg(WM_SFC_USERCOMMAND, 9, 0), 0);
    CREATESTRUCT cs{};
    EXPECT_EQ(m_object->CreateGui(&cs), nullptr);
    EXPECT_EQ(viewer->m_calls.back(), "CreateGui");
}

TEST_F(ClGuiHtmTest, CommandsGoToTheViewerFirst)
{
    ASSERT_EQ(MakeOn(Configuration("Commands = 500\n")), S_OK);
    ClGuiKitViewer* viewer = Viewer();
    // 500 is claimed by the viewer, so the document's handler stays at 0; 600 is declined and
    // reaches OnDocCommand; 700 is known to neither and comes back FALSE.
    struct Case {
        UINT id;
        BOOL handled;
        int docCommands;
    } const cases[] = {{kViewerCommand, TRUE, 0}, {kDocCommand, TRUE, 1}, {700, FALSE, 0}};
    for (const Case& c : cases) {
        viewer->m_calls.clear();
        m_doc->m_docCommands = 0;
        EXPECT_EQ(m_object->OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr, nullptr), c.handled) << c.id;
        // One entry for each id: the viewer is asked exactly once, also when the document ends up
        // handling the command.
        EXPECT_EQ(viewer->m_calls, std::vector<std::string>{"OnCmdMsg " + std::to_string(c.id)});
        EXPECT_EQ(m_doc->m_docCommands, c.docCommands) << c.id;
    }
}

TEST_F(ClGuiHtmTest, DestructionGivesEveryReferenceBack)
{
    m_ini = std::make_unique<OrvParamTestIni>("Doc", Configuration(""));
    ISrvIniData* ini = m_ini->Get();
    // Release returns the remaining count, so the pair reads it without changing it: from 1,
    // AddRef gives 2 and Release returns 1. MakeOn is not used here because the count has to be
    // read before a document exists.
    const ULONG iniRefs = (ini->AddRef(), ini->Release());
    Make();
    ASSERT_EQ(Init(reinterpret_cast<LPBYTE>(ini)), S_OK);
    // A second Init takes a new viewer and gives the first one up.
    ASSERT_EQ(Init(nullptr), S_OK);
    EXPECT_EQ(ClGuiKitViewer::Alive().size(), 1u);
    EXPECT_GT((ini->AddRef(), ini->Release()), iniRefs);
    m_object->Release();
    m_object = nullptr;
    // Equality with the count read before Make shows that neither the document nor its viewer
    // still holds the ini data.
    EXPECT_EQ((ini->AddRef(), ini->Release()), iniRefs);
    // No advise is left: a change reaches nobody.
    EXPECT_EQ(ini->SetKeyValue("Updated", "1", FALSE, FALSE), S_OK);
}

TEST_F(ClGuiHtmTest, AViewerThatOutlivesTheDocumentReachesItNoMore)
{
    // The Keep key makes the viewer stay alive after the document lets go, so this test has to
    // release it at the end.
    ASSERT_EQ(MakeOn(Configuration("Keep = 1\n")), S_OK);
    ClGuiKitViewer* viewer = Viewer();
    m_object->Release();
    m_object = nullptr;
    ASSERT_EQ(ClGuiKitViewer::Alive().size(), 1u);
    // The sink is still callable although the document is gone, so it must know that its target
    // has been freed. Plain notifications then answer S_OK, requests that need the document answer
    // E_FAIL, and output values are cleared.
    OrvIHtmlBrowserEvents* events = viewer->Sink();
    // Every slot, as a viewer would call it; none reaches the freed document.
    IStream* out = reinterpret_cast<IStream*>(1);
    CString text = "old";
    EXPECT_EQ(events->OnDocumentComplete(), S_OK);
    EXPECT_EQ(events->OnDocumentDeactivate(), S_OK);
    EXPECT_EQ(events->OnNavigate("orvp://NS/x", "#a", 0), E_FAIL);
    EXPECT_EQ(events->GetStream(nullptr, &out), E_FAIL);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(events->SetParam("a", "b", FALSE), S_OK);
    EXPECT_FALSE(events->GetParam("a", &text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(events->CloseWindow(), S_OK);
    EXPECT_EQ(events->OnAnchorClick("a"), E_FAIL);
    // Its lock goes with the viewer.
    EXPECT_GT(AfxOleGetLockCount(), m_locks);
    // Drops the kept reference; TearDown then finds no viewer alive and the lock count back at its
    // starting value.
    viewer->Release();
}

}  // namespace
