// What the HTML documents' tests share: a base's configuration read through
// a fake storage (its ini data answers TavStorage, as an opened base's
// does; it hands out the test's marks), a document parameter bound to that base, streams over
// texts, the storage's marks, a highlighter and the documents under test
// with the messages they send and post to their host recorded.
//
// The configuration gets a home section naming every section by its name;
// [Base] is the base ("DBID" kBaseGuid); the kit viewer is made from the
// object's "BrowseDoc" (common/gui/tests/kit/guikitviewer.h) and the kit's
// attributes from their sections (guikitattr.h). The contents attribute of
// every document is "_DocContentsAttr" with TypeId kContentsType.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/streamshared.h"
#include "common/gui/orvguihtm.h"
#include "platform/framework/cmdui.h"
#include "platform/framework/winmsg.h"
#include "common/gui/tests/kit/guikitattr.h"
#include "common/gui/tests/kit/guikitserved.h"
#include "common/gui/tests/kit/guikitviewer.h"
#include "guiobjects/tests/doc/dockitcontents.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvdocparam.h"
#include "common/model/tests/orvparamfakestorage.h"
#include "common/model/tests/orvparamtestini.h"

inline constexpr char kBaseGuid[] = "{6B1C2A30-1111-2222-3333-444455556666}";
inline constexpr LONG kNameType = 1;
inline constexpr LONG kContentsType = 2;

// A stream over a text; Stat reports the access mode it was given.
class ClDocKitStream : public ClStreamShared {
public:
    ClDocKitStream(std::string text, DWORD mode) : m_text(std::move(text)), m_mode(mode) {}
    STDMETHOD(Read)(void* buffer, ULONG wanted, ULONG* count) override;
    STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    STDMETHOD(Stat)(STATSTG* statstg, DWORD flag) override;
    ULONG Refs() const { return m_refCount; }

private:
    std::string m_text;
    DWORD m_mode;
    DWORD m_position = 0;
};

// The marks of the storage: every SetMark recorded as "kind value".
class ClDocKitMarks : public TavMarks {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD(SetMark)(TavCurObj* object, int kind, int value) override;
    STDMETHOD_(BOOL, GetMark)(TavCurObj*, int, int*) override { return FALSE; }
    STDMETHOD_(BOOL, IsMarked)(TavCurObj*, int) override { return FALSE; }
    STDMETHOD(RemoveMarks)(TavCurObj*, int*) override { return E_NOTIMPL; }

    std::vector<std::string> m_set;
    ULONG m_refs = 1;
};

// The base's highlighter: Prepare keeps the highlight data's id; the
// highlighted stream is the source with every m_word between the two tags,
// or (no word) the whole source between them.
class ClDocKitLight : public IPrepLight {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD(CreateLightStream)(IStream* source, const char* marks[2], IStream** out) override;
    STDMETHOD(Prepare)(TavCurObj* current, const ClHilightData* data) override;

    HRESULT m_hrStream = S_OK;
    std::string m_word;
    std::vector<LONG> m_prepared;
    int m_nStreams = 0;
    ULONG m_refs = 1;
};

// The messages a document under test sends and posts to its host; posted
// texts and parameters are taken over (and freed) here.
struct DocKitMessages {
    struct Message {
        UINT m_message;
        WPARAM m_code;
        std::string m_text;  // a text or a parameter's address
    };
    ~DocKitMessages();
    // What a document's SendMsg and PostMsg do under test: recorded; a
    // posted 0x9002 code 2 is a parameter, other posted codes heap texts.
    LRESULT Send(UINT message, WPARAM code, LPARAM lParam);
    LRESULT Post(UINT message, WPARAM code, LPARAM lParam);
    std::vector<Message> m_sent;
    std::vector<Message> m_posted;
    std::vector<ClOrvParam*> m_params;  // owned
    bool m_bRefusePosts = false;
};

// A document under test whose messages to its host are recorded.
template <class Doc>
class ClDocKitRecording : public Doc {
public:
    LRESULT SendMsg(UINT message, WPARAM code, LPARAM lParam) override
    {
        return m_messages.Send(message, code, lParam);
    }
    LRESULT PostMsg(UINT message, WPARAM code, LPARAM lParam, void (*)(LPARAM)) override
    {
        return m_messages.Post(message, code, lParam);
    }
    DocKitMessages m_messages;
};

// A new document as its factory makes it; its ISrvGuiObj holds the one
// reference, which the test releases.
template <class Doc>
ISrvGuiObj* DocKitMake(Doc** doc)
{
    *doc = new Doc;
    EXPECT_TRUE((*doc)->OnCreateAggregates());
    return static_cast<ISrvGuiObj*>((*doc)->GetInterface(&IID_ISrvGuiObj));
}

// A command's state as its update handler left it.
class ClStateCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override { m_enabled = on ? 1 : 0; }
    void SetCheck(int check) override { m_checked = check; }
    void SetText(LPCSTR text) override { m_text = text ? text : ""; }
    int m_enabled = -1;
    int m_checked = -1;
    std::string m_text;
};

// The state of command id after object's update handler.
inline ClStateCmdUI DocKitUpdate(ISrvGuiObj* object, UINT id)
{
    ClStateCmdUI ui;
    ui.m_nID = id;
    object->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr, nullptr);
    return ui;
}

class ClDocKitFixture : public ::testing::Test {
protected:
    ~ClDocKitFixture() override;

    // The configuration with the object's section current; false when the
    // base cannot be read.
    bool Configure(const std::string& section, const std::string& text);
    ISrvIniData* Ini() const { return m_storage->Ini(); }
    // A parameter of the base with its name space, and item as its current
    // object (none without one).
    std::unique_ptr<ClOrvDocParam> DocParam(const GuiKitItem* item);
    // The section of that name becomes current.
    void GoTo(LPCSTR name);
    void SetKey(LPCSTR section, LPCSTR key, LPCSTR value);

    std::unique_ptr<OrvParamTestIni> m_ini;
    std::unique_ptr<OrvFakeStorage> m_storage;
    ClDocKitMarks m_marks;
    std::unique_ptr<ClNfDataBase> m_base;
};

// The configuration's sections of a document object "Doc" with the kit
// viewer configured by viewerKeys and the contents attribute.
std::string DocKitSections(const std::string& docKeys, const std::string& viewerKeys);
