// The event sink: connected to a source's connection point, an event fired
// there reaches the target's event-sink map under the sink's control id
// (dispatch id 0 through the substitute id); Invoke's result variant says
// whether a handler took the event unless the handler failed it; the sink
// answers only its own interfaces; failed connections leave it unconnected;
// disconnecting gives the point's reference back.
#include <gtest/gtest.h>

#include "classlib/services/sfcevents.h"
#include "classlib/services/srvsink.h"
#include "platform/framework/connpoint.h"

namespace {

ORV_DEFINE_GUID(IID_ITestSinkEvents, 0x5f1e0101, 0x2222, 0x3333, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0x02);
// Only the first field differs from the id above. No source here has a point for this one, so it
// serves as the interface that must not be found.
ORV_DEFINE_GUID(IID_ITestOtherEvents, 0x5f1e0102, 0x2222, 0x3333, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0x02);

constexpr UINT kCtrl = 21;
// Not zero, so a handler that records 7 for an event fired as 0 shows that the substitute id was
// used.
constexpr DISPID kDefault = 7;
constexpr DISPID kOther = 9;
constexpr DISPID kFailing = 11;

class ClEventSource : public CCmdTarget {
public:
    // Without EnableConnections the object would not answer IConnectionPointContainer, and
    // Container would return null.
    ClEventSource() { EnableConnections(); }
    IConnectionPointContainer* Container()
    {
        return reinterpret_cast<IConnectionPointContainer*>(GetInterface(&IID_IConnectionPointContainer));
    }
    // Member initialisers run before the constructor's body, so the point already exists when
    // connections are enabled.
    CConnectionPoint m_xEvents{this, IID_ITestSinkEvents};
};

// Records which handler took which event.
class ClEventTarget : public CCmdTarget {
public:
    // Records the id as the sink delivered it, after any substitution. The argument is read as a
    // LONG without looking at its type, so this event has to be fired with a VT_I4 argument or
    // with none.
    BOOL OnDefault(AFX_EVENT* event)
    {
        m_taken.push_back(event->m_dispid);
        if (event->m_pDispParams && event->m_pDispParams->cArgs == 1)
            m_lastArg = event->m_pDispParams->rgvarg[0].lVal;
        return TRUE;
    }
    BOOL OnOther(AFX_EVENT* event)
    {
        m_taken.push_back(event->m_dispid);
        return TRUE;
    }
    // Returns TRUE, so the event counts as handled, yet sets a failure code that the sink must
    // return from Invoke. It records nothing in m_taken, which is why the later checks of that
    // list don't show kFailing.
    BOOL OnFailing(AFX_EVENT* event)
    {
        event->m_hResult = E_ABORT;
        return TRUE;
    }
    std::vector<DISPID> m_taken;
    LONG m_lastArg = 0;
    DECLARE_EVENTSINK_MAP()
};

// An event is matched by control id and dispatch id together, so a sink given an id other than
// kCtrl would reach none of these handlers. Id 99, used below, is left out on purpose to have an
// event nobody takes.
BEGIN_EVENTSINK_MAP(ClEventTarget, CCmdTarget)
    ON_EVENT(ClEventTarget, kCtrl, kDefault, OnDefault)
    ON_EVENT(ClEventTarget, kCtrl, kOther, OnOther)
    ON_EVENT(ClEventTarget, kCtrl, kFailing, OnFailing)
END_EVENTSINK_MAP()

// A container whose point refuses every advise.
class ClRefusingPoint : public IConnectionPoint, public IConnectionPointContainer {
public:
    // One object is both container and point, and the two bases share these three methods and a
    // single count. A reference leaked through either interface therefore shows in m_refs.
    STDMETHOD(QueryInterface)(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD(GetConnectionInterface)(IID*) override { return E_NOTIMPL; }
    STDMETHOD(GetConnectionPointContainer)(IConnectionPointContainer**) override { return E_NOTIMPL; }
    // The cookie is zeroed along with the failure, so the caller has nothing to pass to Unadvise.
    STDMETHOD(Advise)(IUnknown*, DWORD* cookie) override
    {
        *cookie = 0;
        return CONNECT_E_CANNOTCONNECT;
    }
    STDMETHOD(Unadvise)(DWORD) override { return E_NOTIMPL; }
    STDMETHOD(EnumConnections)(IEnumConnections**) override { return E_NOTIMPL; }
    STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    // Any interface id is accepted, so a connection attempt gets as far as Advise before failing.
    // The point is returned with a reference of its own, 1 to 2, which the caller must release.
    STDMETHOD(FindConnectionPoint)(REFIID, IConnectionPoint** point) override
    {
        AddRef();
        *point = this;
        return S_OK;
    }
    ULONG m_refs = 1;
};

// Reads the count without changing it: with two references held, AddRef makes 3 and Release
// returns 2. The object must already hold at least one reference, or the Release would be its
// last.
ULONG RefsOf(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

}  // namespace

TEST(ClSfcEventSink, FiredEventsReachTheTargetsHandlers)
{
    ClEventSource source;
    ClEventTarget target;
    // Declared last and so destroyed first, while the target and the source it may be connected to
    // still exist.
    ClSfcEventSink sink;
    ASSERT_TRUE(sink.CreateEventConnections(&target, source.Container(), IID_ITestSinkEvents, kDefault, kCtrl));
    EXPECT_TRUE(sink.IsConnected());
    EXPECT_EQ(source.m_xEvents.GetConnections().size(), 1u);
    EXPECT_EQ(RefsOf(sink.GetIDispatch()), 2u);  // the owner's and the point's

    // Id 0 is replaced by kDefault, so OnDefault records 7 and stores 42. The next event, kOther,
    // is delivered under its own id, 9.
    EXPECT_EQ(SfcFireEvent(source.Container(), IID_ITestSinkEvents, 0, VTS_I4, 42), S_OK);
    EXPECT_EQ(SfcFireEvent(source.Container(), IID_ITestSinkEvents, kOther, VTS_NONE), S_OK);
    EXPECT_EQ(target.m_taken, (std::vector<DISPID>{kDefault, kOther}));
    EXPECT_EQ(target.m_lastArg, 42);

    sink.DisconnectSink();
    EXPECT_FALSE(sink.IsConnected());
    EXPECT_TRUE(source.m_xEvents.GetConnections().empty());
    EXPECT_EQ(RefsOf(sink.GetIDispatch()), 1u);
    // Firing at a point with no connections still succeeds, so the unchanged size of m_taken is
    // what proves that nothing was delivered.
    EXPECT_EQ(SfcFireEvent(source.Container(), IID_ITestSinkEvents, kOther, VTS_NONE), S_OK);
    EXPECT_EQ(target.m_taken.size(), 2u);
}

TEST(ClSfcEventSink, InvokeResultSaysWhetherAHandlerTookTheEvent)
{
    ClEventTarget target;
    ClSfcEventSink sink;
    // GetIDispatch adds no reference. The pointer is borrowed from the sink and isn't released
    // here.
    IDispatch* dispatch = sink.GetIDispatch();
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{};
    EXPECT_EQ(dispatch->Invoke(kOther, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), E_FAIL)
        << "no target yet";

    // Init gives the sink its target without any connection point, which lets the test call Invoke
    // directly. The substitute id is 0, so an event with id 0 stays 0 and finds no handler.
    EXPECT_TRUE(sink.Init(&target, 0, kCtrl));
    struct Case {
        const char* what;
        DISPID dispid;
        HRESULT answer;
        VARTYPE vt;
        VARIANT_BOOL taken;
    } cases[] = {
        {"a handler takes it", kOther, S_OK, VT_BOOL, VARIANT_TRUE},
        {"no handler for the id", 99, S_OK, VT_BOOL, VARIANT_FALSE},
        {"id 0 without a substitute", 0, S_OK, VT_BOOL, VARIANT_FALSE},
        {"the handler fails it", kFailing, E_ABORT, VT_EMPTY, 0},
    };
    for (const Case& c : cases) {
        // The variant is filled with an unrelated value before each call, so a result left
        // untouched would be noticed. For the failing handler this means the sink must empty the
        // variant, not merely leave it alone.
        result.vt = VT_I4;
        result.lVal = 5;
        EXPECT_EQ(dispatch->Invoke(c.dispid, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), c.answer)
            << c.what;
        EXPECT_EQ(result.vt, c.vt) << c.what;
        if (c.vt == VT_BOOL) {
            EXPECT_EQ(result.boolVal, c.taken) << c.what;
        }
    }
    // The caller may pass no result variant, and the event is still delivered.
    EXPECT_EQ(dispatch->Invoke(kOther, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
    // One entry comes from the table's first case and one from the call without a result. The call
    // made before Init never reached the target.
    EXPECT_EQ(target.m_taken, (std::vector<DISPID>{kOther, kOther}));
}

TEST(ClSfcEventSink, AnswersOnlyItsOwnInterfaces)
{
    ClEventSource source;
    ClEventTarget target;
    ClSfcEventSink sink;
    IDispatch* dispatch = sink.GetIDispatch();
    void* got = nullptr;
    // The event interface is answered only once a connection has told the sink which id it stands
    // for.
    EXPECT_EQ(dispatch->QueryInterface(IID_ITestSinkEvents, &got), E_NOINTERFACE) << "not connected yet";
    EXPECT_EQ(got, nullptr);
    ASSERT_TRUE(sink.CreateEventConnections(&target, source.Container(), IID_ITestSinkEvents, kDefault, kCtrl));
    // All three ids must give the same pointer, since the sink answers the event interface with
    // its plain IDispatch. Each query adds a reference, released at the end of the pass.
    for (const IID* iid : {&IID_IUnknown, &IID_IDispatch, &IID_ITestSinkEvents}) {
        got = nullptr;
        EXPECT_EQ(dispatch->QueryInterface(*iid, &got), S_OK);
        EXPECT_EQ(got, dispatch);
        dispatch->Release();
    }
    got = dispatch;
    EXPECT_EQ(dispatch->QueryInterface(IID_ITestOtherEvents, &got), E_NOINTERFACE);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(dispatch->QueryInterface(IID_IConnectionPointContainer, &got), E_NOINTERFACE);
    UINT count = 0;
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), E_NOTIMPL);
    EXPECT_EQ(dispatch->GetTypeInfo(0, 0, nullptr), E_NOTIMPL);
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, nullptr, 0, 0, nullptr), E_NOTIMPL);
}

TEST(ClSfcEventSink, FailedConnectionsLeaveItUnconnected)
{
    ClEventSource source;
    ClEventTarget target;
    ClSfcEventSink sink;
    EXPECT_FALSE(sink.CreateEventConnections(nullptr, source.Container(), IID_ITestSinkEvents, 0, kCtrl));
    EXPECT_FALSE(sink.CreateEventConnections(&target, nullptr, IID_ITestSinkEvents, 0, kCtrl));
    // Target and container are valid here, so this attempt gets as far as looking for the point
    // and fails there.
    EXPECT_FALSE(sink.CreateEventConnections(&target, source.Container(), IID_ITestOtherEvents, 0, kCtrl))
        << "the container has no such point";
    EXPECT_FALSE(sink.IsConnected());
    void* got = nullptr;
    // The id from the failed attempt must not be kept, or the sink would claim an interface it was
    // never connected for.
    EXPECT_EQ(sink.GetIDispatch()->QueryInterface(IID_ITestOtherEvents, &got), E_NOINTERFACE);

    ClRefusingPoint refusing;
    EXPECT_FALSE(sink.CreateEventConnections(&target, &refusing, IID_ITestSinkEvents, 0, kCtrl));
    EXPECT_FALSE(sink.IsConnected());
    // The count went from 1 to 2 in FindConnectionPoint and has to be back at 1 although Advise
    // failed.
    EXPECT_EQ(refusing.m_refs, 1u) << "the point was given back";
    DISPPARAMS none{};
    // E_FAIL is also what a sink without a target answers, so the failed attempt has left no
    // target behind.
    EXPECT_EQ(sink.GetIDispatch()->Invoke(kOther, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              E_FAIL);
    EXPECT_EQ(RefsOf(sink.GetIDispatch()), 1u);
}

TEST(ClSfcEventSink, ConnectingAgainLeavesTheFirstPointAndDestructionDisconnects)
{
    ClEventSource first, second;
    ClEventTarget target;
    {
        ClSfcEventSink sink;
        ASSERT_TRUE(sink.CreateEventConnections(&target, first.Container(), IID_ITestSinkEvents, kDefault, kCtrl));
        // The sink holds one connection at a time: connecting to the second source must first
        // withdraw it from the first, otherwise events from both would arrive.
        ASSERT_TRUE(sink.CreateEventConnections(&target, second.Container(), IID_ITestSinkEvents, kDefault, kCtrl));
        EXPECT_TRUE(first.m_xEvents.GetConnections().empty());
        EXPECT_EQ(second.m_xEvents.GetConnections().size(), 1u);
    }
    EXPECT_TRUE(second.m_xEvents.GetConnections().empty());
}

TEST(ClSfcEventSink, LastReleaseDeletesAHeapSink)
{
    ClEventSource source;
    ClEventTarget target;
    auto* sink = new ClSfcEventSink;
    ASSERT_TRUE(sink->CreateEventConnections(&target, source.Container(), IID_ITestSinkEvents, 0, kCtrl));
    // The point's reference must go first. With it the count would be 2, and the Release below
    // would leave the sink alive.
    sink->DisconnectSink();
    // This gives up the reference the sink was created with, 1 to 0, and the sink deletes itself.
    // It must not be used or deleted after this.
    EXPECT_EQ(sink->GetIDispatch()->Release(), 0u);  // the sanitizer build sees a leak otherwise
}
