// The container notifications without a window: the documents route them
// through their message maps as a host view does, and a recording
// document stands in for the frame the commands are posted to (the
// relay). Code 1 posts a copy the relay frees, so a sender that changes
// its text at once does not change what is navigated; code 2 goes through
// the find document's flag rule; code 3 starts a query only with a
// request; code 5 redraws and announces the change through "Updated";
// codes from a view the document does not have answer 0.
#include "guiobjects/tests/gcom/folderdockit.h"

#include <cstring>

#include "guiobjects/orvguikinds.h"
#include "guiobjects/orvnavnotify.h"

namespace {

constexpr UINT kView = ClOrvFolderDoc::kFirstViewId;

struct ClPosted {
    UINT id;
    WPARAM code;
    LPARAM data;
    UI_DROP_PARAM drop;
};

// What a recording document posted, and the relay: it hands each posted
// command to handle, then frees what the command owns.
struct ClPostLog {
    template <class Handle>
    void Relay(Handle handle)
    {
        for (const ClPosted& posted : m_posted) {
            handle(posted);
            if (posted.drop && posted.data)
                posted.drop(posted.data);
        }
        m_posted.clear();
    }
    std::vector<ClPosted> m_posted;
};

// A document kind whose commands land in its log instead of a frame; it
// has one host view, kView.
template <class Kind>
class ClRecording : public Kind, public ClPostLog {
public:
    BOOL PostToViewFrame(UINT id, WPARAM code, LPARAM data, UI_DROP_PARAM drop) override
    {
        if (id != kView) {
            if (drop && data)
                drop(data);
            return FALSE;
        }
        m_posted.push_back({id, code, data, drop});
        return TRUE;
    }
    BOOL HasView(UINT id) override { return id == kView; }
};

class ClFolderDocNotify : public ClFolderDocTest {
protected:
    template <class Kind>
    ClRecording<Kind>* MakeRecording()
    {
        auto* doc = new ClRecording<Kind>;
        Configure(FolderDocSections(FolderDocKeys()));
        Make(doc);
        EXPECT_EQ(Init(m_param.get()), S_OK);
        return doc;
    }
    LRESULT Notify(UINT code, const void* data, UINT id = kView)
    {
        LRESULT result = -1;
        AFX_NOTIFY notify{&result, static_cast<NMHDR*>(const_cast<void*>(data))};
        EXPECT_TRUE(m_doc->OnCmdMsg(id, AfxNotifyCode(WM_SFC_USERNOTIFY, code), &notify, nullptr));
        return result;
    }
};

TEST_F(ClFolderDocNotify, AnAddressIsPostedAsACopyTheRelayFrees)
{
    auto* doc = MakeRecording<ClOrvFolderDoc>();
    char address[] = "orvp://{base}/classes::|0x1|0x2";
    EXPECT_EQ(Notify(ORV_NOTIFY_ADDRESS, address), 1);
    // The sender reuses its buffer before the post is handled.
    std::strcpy(address, "changed");
    int seen = 0;
    doc->Relay([&](const ClPosted& posted) {
        ++seen;
        EXPECT_EQ(posted.code, SFC_UCMD_NAVIGATE_TEXT);
        ASSERT_NE(posted.data, 0);
        EXPECT_STREQ(*reinterpret_cast<CString*>(posted.data), "orvp://{base}/classes::|0x1|0x2");
    });
    EXPECT_EQ(seen, 1);

    // From a view the document does not have: 0, and the copy is not kept.
    EXPECT_EQ(Notify(ORV_NOTIFY_ADDRESS, address, kView + 1), 0);
    EXPECT_TRUE(doc->m_posted.empty());
}

TEST_F(ClFolderDocNotify, ANavigationParameterGoesThroughTheKindsFlagRule)
{
    struct Case {
        bool find;
        DWORD flags;
        DWORD posted;
    } const cases[] = {
        {true, 0x1000, 0x1300},
        {true, 0x10, 0x10},
        {false, 0x1000, 0x1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        ClPostLog* doc = c.find ? static_cast<ClPostLog*>(MakeRecording<ClOrvGuiFind>())
                                : static_cast<ClPostLog*>(MakeRecording<ClOrvFolderDoc>());
        auto* param = new ClOrvParam;
        param->m_dwParamFlags = c.flags;
        EXPECT_EQ(Notify(ORV_NOTIFY_NAVIGATE, param), 1);
        ASSERT_EQ(doc->m_posted.size(), 1u);
        EXPECT_EQ(doc->m_posted[0].code, SFC_UCMD_NAVIGATE_PARAM);
        EXPECT_EQ(doc->m_posted[0].data, reinterpret_cast<LPARAM>(param));
        EXPECT_EQ(param->m_dwParamFlags, c.posted);
        doc->Relay([](const ClPosted&) {});
        Drop();
    }
}

TEST_F(ClFolderDocNotify, OpeningAFolderStartsAQueryOnlyWithARequest)
{
    auto* find = MakeRecording<ClOrvGuiFind>();
    int request = 0;
    const ORV_OPEN_FOLDER without{12, 0, 0};
    const ORV_OPEN_FOLDER with{12, 0, reinterpret_cast<ULONG_PTR>(&request)};
    EXPECT_EQ(Notify(ORV_NOTIFY_OPEN_FOLDER, &without), 1);
    EXPECT_TRUE(find->m_posted.empty());
    EXPECT_EQ(Notify(ORV_NOTIFY_OPEN_FOLDER, &with), 1);
    ASSERT_EQ(find->m_posted.size(), 1u);
    EXPECT_EQ(find->m_posted[0].code, SFC_UCMD_NEW_QUERY);
    EXPECT_EQ(find->m_posted[0].data, reinterpret_cast<LPARAM>(&request));
    EXPECT_EQ(find->m_posted[0].drop, nullptr) << "the request stays the sender's";
    EXPECT_EQ(Notify(ORV_NOTIFY_OPEN_FOLDER, &with, kView + 1), 0);
    find->m_posted.clear();

    // Other kinds do not handle it.
    auto* classes = MakeRecording<ClOrvGuiClass>();
    EXPECT_EQ(Notify(ORV_NOTIFY_OPEN_FOLDER, &with), 0);
    EXPECT_TRUE(classes->m_posted.empty());
}

TEST_F(ClFolderDocNotify, AReferenceTextIsPostedForTheRelayToFree)
{
    auto* doc = MakeRecording<ClOrvGuiFolio>();
    auto* text = new CString("orvp://{base}/classes");
    EXPECT_EQ(Notify(ORV_NOTIFY_REFERENCE, text), 1);
    ASSERT_EQ(doc->m_posted.size(), 1u);
    EXPECT_EQ(doc->m_posted[0].code, SFC_UCMD_REFERENCE);
    EXPECT_EQ(doc->m_posted[0].data, reinterpret_cast<LPARAM>(text));
    doc->Relay([](const ClPosted&) {});
}

// A watcher of a key, as another document on the same reference book is.
class ClKeyWatcher : public ISrvIniSink {
public:
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 1; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(OnValueChanged)(ULONG_PTR, LPCSTR value) override
    {
        m_values.push_back(value ? value : "");
        return S_OK;
    }
    std::vector<std::string> m_values;
};

TEST_F(ClFolderDocNotify, AChangeIsAnnouncedThroughTheFolderObjectsUpdatedKey)
{
    auto* doc = MakeRecording<ClOrvFolderDoc>();
    ClKeyWatcher watcher;
    ULONG_PTR cookie = 0;
    {
        IniSectionGuard keep(Ini());
        ASSERT_EQ(Ini()->SetSection("_Object"), S_OK);
        ASSERT_EQ(Ini()->Advise("Updated", &watcher, &cookie), S_OK);
    }
    EXPECT_EQ(Notify(ORV_NOTIFY_CHANGED, nullptr), 1);
    EXPECT_EQ(Value("_Object", "Updated"), "1");
    EXPECT_EQ(watcher.m_values, std::vector<std::string>{"1"});
    EXPECT_EQ(CurrentSection(), "Doc");
    EXPECT_TRUE(doc->m_posted.empty());
    Ini()->Unadvise(cookie);
}

}  // namespace
