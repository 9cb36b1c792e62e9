// Fakes for the search of a search window: input forms that hand out a
// named search object with a priority (and answer the window interface
// unless told not to), a find object that yields a scripted id sequence,
// the window side that records what the search shows, a manual clock, and
// an inquiry over these with the query history of the inquiry tests.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "classlib/services/progressnotify.h"
#include "classlib/ui/srvguiobj.h"
#include "common/model/tests/inquiryfakes.h"
#include "common/model/tsinquiry.h"
#include "shell/find/doclistpanelstate.h"
#include "shell/find/findsearch.h"
#include "shell/app/guiwindows.h"

namespace searchtest {

// A search object's stand-in: a leaf that knows its name; counts the live ones.
class ClNamedLeaf : public IUnknown {
public:
    // Starts with one reference, the creator's, who must release it.
    explicit ClNamedLeaf(std::string name) : m_name(std::move(name)) { ++s_live; }
    virtual ~ClNamedLeaf() { --s_live; }
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override
    {
        // Kept in a local because m_refs is gone once the object deletes itself.
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    std::string m_name;
    ULONG m_refs = 1;
    // Shared by all leaves, so a test can check for leaks after its forms and searches are gone:
    // anything but 0 means an object was not released.
    static inline int s_live = 0;
};

// The leaves of an AND tree, left to right: "2 AND 4 AND 1".
inline std::string AndNames(const ClQuery* query)
{
    // A null query gives an empty text, which differs from the "?" of a query without a base
    // object.
    if (query == nullptr)
        return "";
    // The operands are joined without brackets, so the text shows their order but not the shape of
    // the tree: (1 AND 2) AND 3 and 1 AND (2 AND 3) read the same.
    if (query->GetType() == FND_OP_AND)
        return AndNames(query->GetOp1()) + " AND " + AndNames(query->GetOp2());
    // GetBase hands out a reference that is released below. The name is copied before that, since
    // the release could be the last one.
    IUnknown* leaf = query->GetBase();
    if (leaf == nullptr)
        return "?";
    std::string name = static_cast<ClNamedLeaf*>(leaf)->m_name;
    leaf->Release();
    return name;
}

// An input form whose answers are set through public fields before the search asks for them, and
// whose incoming calls are kept in lists. It has two interface bases, and the single AddRef and
// Release serve both.
class ClFakeSearchForm : public OrvIForm, public ISrvGuiObj {
public:
    ClFakeSearchForm(std::string name, unsigned priority) : m_name(std::move(name)), m_priority(priority) {}

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        *out = nullptr;
        // With m_gui off the window interface is refused while the form interface still works,
        // which is how a test gets a form without a window.
        if (IsEqualGUID(iid, IID_ISrvGuiObj) && m_gui)
            *out = static_cast<ISrvGuiObj*>(this);
        else if (IsEqualGUID(iid, IID_OrvIForm) || IsEqualGUID(iid, IID_IUnknown))
            *out = static_cast<OrvIForm*>(this);
        if (*out == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    // Counts but doesn't delete: the test owns the form, and reaching 0 has no effect.
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }

    STDMETHOD_(int, IsFilter)() override { return m_filter; }
    STDMETHOD(DeleteCondition)(int which) override
    {
        m_deleted.push_back(which);
        return S_OK;
    }
    STDMETHOD(GetDefaultDump)(const BYTE**, int*) override { return E_NOTIMPL; }
    STDMETHOD(GetCurrentDump)(const BYTE**, int*) override { return E_NOTIMPL; }
    STDMETHOD(Reserved7)() override { return E_NOTIMPL; }
    STDMETHOD(SetItem)(TInquiryItem*) override { return S_OK; }
    STDMETHOD(SetNotify)(IUnknown*) override { return S_OK; }
    STDMETHOD(GetSearchObject)(void** out) override
    {
        *out = nullptr;
        // The object and the result are independent. m_noObject gives null with the usual S_OK,
        // while a failing m_objectResult still hands out an object the caller has to delete.
        if (!m_noObject) {
            auto* leaf = new ClNamedLeaf(m_name);
            *out = new ClQuery(leaf);  // the query keeps its own reference
            // Gives up the creator's reference, so the leaf lives exactly as long as the query
            // holds it.
            leaf->Release();
        }
        return m_objectResult;
    }
    STDMETHOD_(unsigned, GetPriority)() override { return m_priority; }
    STDMETHOD(Reserved12)() override { return E_NOTIMPL; }
    // The text returned points into m_message, so it holds only until a test assigns a new one. An
    // empty message is reported as null.
    STDMETHOD(GetMessage)(const char** out) override
    {
        *out = m_message.empty() ? nullptr : m_message.c_str();
        return S_OK;
    }

    STDMETHOD_(HWND, CreateGui)(CREATESTRUCT*) override { return nullptr; }
    STDMETHOD_(BOOL, DestroyGui)(CWnd*) override { return FALSE; }
    STDMETHOD_(void, SetFocus)(HWND) override {}
    STDMETHOD_(void, OnActivate)() override {}
    STDMETHOD_(void, OnDeactivate)() override {}
    STDMETHOD_(BOOL, OnIdle)(LONG count) override
    {
        m_idles.push_back(count);
        return FALSE;
    }
    STDMETHOD_(LONG, InitialUpdate)(BYTE*, LONG) override { return 0; }
    STDMETHOD_(LONG, OnUpdate)(SFC_GUIUPDATE*, UINT) override { return 0; }
    // The id is recorded whether or not the form claims the command; the return value is
    // m_handlesCommands.
    STDMETHOD_(BOOL, OnCmdMsg)(UINT id, int, void*, AFX_CMDHANDLERINFO*, HWND) override
    {
        m_commands.push_back(id);
        return m_handlesCommands;
    }
    STDMETHOD_(BOOL, PreTranslateMessage)(MSG* msg, HWND) override
    {
        // Only wParam is kept, which for key messages is the virtual key code.
        m_keys.push_back(static_cast<UINT>(msg->wParam));
        return m_takesKeys;
    }

    std::string m_name;
    unsigned m_priority;
    ULONG m_refs = 1;
    int m_filter = 0;
    bool m_gui = true;
    bool m_noObject = false;
    HRESULT m_objectResult = S_OK;
    std::string m_message;
    BOOL m_handlesCommands = FALSE;
    BOOL m_takesKeys = FALSE;
    std::vector<int> m_deleted;
    std::vector<LONG> m_idles;
    std::vector<UINT> m_commands;
    std::vector<UINT> m_keys;
};

// Yields ids 1..m_count, then 0; Search records the query it was given.
class ClScriptedFind : public TavFind, public ISrvSetProgressNotify {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        *out = nullptr;
        // Progress reporting is reached only by asking for its own interface, as one would with a
        // real COM object.
        if (IsEqualGUID(iid, IID_ISrvSetProgressNotify))
            *out = static_cast<ISrvSetProgressNotify*>(this);
        else if (IsEqualGUID(iid, IID_TavFind) || IsEqualGUID(iid, IID_IUnknown))
            *out = static_cast<TavFind*>(this);
        if (*out == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD(FindAll)(const ClQuery*, ClDocIdArr**) override { return E_NOTIMPL; }
    STDMETHOD(Search)(const ClQuery* query) override
    {
        // Recorded before the scripted result is returned, so a refused query is listed too.
        // Rewinding m_next makes a repeated search yield its ids from 1 again.
        m_searches.push_back(AndNames(query));
        m_next = 0;
        return m_searchResult;
    }
    STDMETHOD(Next)(ClDocId* out) override
    {
        *out = ClDocId(m_next < m_count ? m_next + 1 : 0, 0);
        // Goes on counting past the end. With m_count at 2 the calls give 1, 2, 0, 0, each with
        // S_OK, so the zero id and not the result marks the end.
        ++m_next;
        return S_OK;
    }
    STDMETHOD(SetProgressNotify)(ISrvProgressNotify* notify) override
    {
        // A null is recorded as well, so a test can see the target being detached.
        m_targets.push_back(notify);
        return S_OK;
    }
    STDMETHOD(Terminate)() override { return S_OK; }
    STDMETHOD(Reserved5)() override { return E_NOTIMPL; }
    STDMETHOD(Reserved6)() override { return E_NOTIMPL; }

    ULONG m_refs = 1;
    DWORD m_count = 0;
    DWORD m_next = 0;
    HRESULT m_searchResult = S_OK;
    std::vector<std::string> m_searches;
    std::vector<ISrvProgressNotify*> m_targets;
};

// The panel's progress bar: its positions.
class ClRecordingProgress : public ISrvProgressNotify {
public:
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed answers: the bar is a member of the sink, and references don't decide how long it
    // lives.
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(SetRange)(int, int) override { return S_OK; }
    STDMETHOD(GetRange)(int*, int*) override { return E_NOTIMPL; }
    // The last position set, or 0 before the first.
    STDMETHOD_(int, GetPos)() override { return m_positions.empty() ? 0 : m_positions.back(); }
    STDMETHOD(SetPos)(int position) override
    {
        m_positions.push_back(position);
        return S_OK;
    }
    STDMETHOD(OffsetPos)(int) override { return S_OK; }
    STDMETHOD(SetStep)(int) override { return S_OK; }
    STDMETHOD(StepIt)() override { return S_OK; }
    STDMETHOD(SetText)(LPCSTR, int) override { return S_OK; }
    STDMETHOD(Close)(int) override { return S_OK; }
    std::vector<int> m_positions;
};

// The window side: the panel's state as the panel would keep it.
class ClRecordingSink : public ClFindSearchSink {
public:
    // Null means no message and is stored as an empty text.
    void SetMessage(LPCSTR text) override { m_message = text != nullptr ? text : ""; }
    void SetCount(int count) override
    {
        // The real panel state is fed next to the list, so tests can check both the count text and
        // button it derives and the order in which counts came.
        m_panel.SetCount(count);
        m_counts.push_back(count);
    }
    void SetRunning(int running) override { m_panel.SetRunning(running); }
    ISrvProgressNotify* GetProgressTarget() override { return m_pTarget; }
    void WakeUp() override { ++m_wakeUps; }
    void OpenAddress(const CString& address) override { m_opened.emplace_back(address.GetString()); }
    void CloseWindow() override { ++m_closes; }
    // Reports success and writes nothing; only the address is kept.
    int WriteResultSet(LPCSTR address) override
    {
        m_resultSets.emplace_back(address);
        return 1;
    }
    CString OwnAddress() override { return "orvp://{db}/<FindID>"; }
    ClRecordingSink() = default;
    // A copy's m_pTarget would still point at the progress bar of the sink it was copied from.
    ClRecordingSink(const ClRecordingSink&) = delete;

    ClDocListPanelState m_panel;
    std::string m_message;
    std::vector<int> m_counts;
    int m_wakeUps = 0;
    std::vector<std::string> m_opened;
    int m_closes = 0;
    std::vector<std::string> m_resultSets;
    ClRecordingProgress m_progress;
    // Held as a pointer so that the target can be swapped without touching the bar.
    ISrvProgressNotify* m_pTarget = &m_progress;
};

// Every reading advances by m_step; m_jumpAfter readings later it jumps by m_jump.
class ClManualClock {
public:
    std::chrono::steady_clock::time_point operator()()
    {
        ++m_reads;
        // The jump is added before the reading is returned, so reading number m_jumpAfter already
        // shows it. It happens once, unless a test sets m_reads back to 0.
        if (m_reads == m_jumpAfter)
            m_now += m_jump;
        m_now += m_step;
        return m_now;
    }
    std::chrono::steady_clock::time_point m_now{};
    std::chrono::microseconds m_step{1};
    int m_reads = 0;
    // m_reads counts up from 0, so -1 means no jump.
    int m_jumpAfter = -1;
    std::chrono::milliseconds m_jump{0};
};

// Query history with chosen address ids for the root and the folders
// right below it.
class ClHistoryView : public ClFakeFolderView {
public:
    STDMETHOD_(ULONG, GetFolderId)(ULONG folder) override
    {
        // The root gets m_rootId, and a folder directly below it gets m_newId whichever one it is.
        // A deeper or unknown folder answers with its own number.
        if (folder == kRoot)
            return m_rootId;
        return Has(folder) && At(folder).parent == kRoot ? m_newId : folder;
    }
    // A test sets this to 0 to play a history that can't give an address.
    ULONG m_rootId = 0x1A;
    ULONG m_newId = 0x2B;
};

// An inquiry with one item per form, each filled; the find object, the
// query history and its name attribute are the fixture's.
class ClFormInquiry : public TSInquiry {
public:
    // The base class gets no storage; where one is needed, GetStorageInterface below supplies the
    // fake. The forms, find object, view and name attribute remain the fixture's and must outlive
    // the inquiry.
    ClFormInquiry(const std::vector<ClFakeSearchForm*>& forms, ClScriptedFind* find, ClHistoryView* view,
                  ClFakeNameAttr* names, ClFakeStorage* storage)
        : TSInquiry(nullptr), m_pStorageObject(storage)
    {
        for (ClFakeSearchForm* form : forms) {
            auto* item = new TInquiryItem(this, nullptr);
            item->SetNewName(form->m_name.c_str());
            item->m_pForm = form;
            // The item's own reference, added by hand next to the assignment.
            form->AddRef();
            item->m_bFilled = 1;
            m_items.Add(item);
        }
        // One reference each for the inquiry's pointers set below, on top of the fixture's.
        find->AddRef();
        view->AddRef();
        names->AddRef();
        m_pFind = find;
        m_pView = view;
        m_pNameAttr = names;
        // Ties the name attribute to the view's current object, so both work on the same folder.
        names->SetCurObj(&view->m_current);
    }

protected:
    HRESULT GetStorageInterface(TavStorage** out) override
    {
        *out = m_pStorageObject;
        // The caller receives a reference of its own, as usual for a COM out parameter.
        m_pStorageObject->AddRef();
        return S_OK;
    }

private:
    ClFakeStorage* m_pStorageObject;
};

// The program's windows without a display: the wait cursor counted.
class ClCursorWindows : public ClGuiWindows {
public:
    // Installs itself on construction and keeps what was installed before, which the destructor
    // puts back. Nested instances must therefore end in reverse order.
    ClCursorWindows() : m_pPrevious(GuiSetWindows(this)) {}
    ~ClCursorWindows() override { GuiSetWindows(m_pPrevious); }
    void BeginWaitCursor() override { ++m_waits; }
    void EndWaitCursor() override {}
    // Only counted; no frame is closed.
    void PostCloseFrame(CDocument*) override { ++m_closes; }
    ClGuiWindows* m_pPrevious;
    int m_waits = 0;
    int m_closes = 0;
};

}  // namespace searchtest
