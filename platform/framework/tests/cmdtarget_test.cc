// Command targets as COM objects: interface maps (identity, chaining to the
// base class's map, aggregates), reference counts down to the final
// release and the OLE lock, aggregation under an outer object (queries and
// counts go through the outer unknown; the inner unknown keeps the object's
// own count), and events: a connection point delivers an event to a sink,
// which hands it to a command target's event-sink map by control id and
// dispatch id.
#include <gtest/gtest.h>

#include "platform/framework/cmdtarget.h"
#include "platform/framework/connpoint.h"
#include "platform/framework/olelock.h"

namespace {

ORV_DEFINE_GUID(IID_ITestA, 0x1a2b3c01, 0x1111, 0x2222, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0x01);
ORV_DEFINE_GUID(IID_ITestB, 0x1a2b3c02, 0x1111, 0x2222, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0x02);
ORV_DEFINE_GUID(IID_ITestC, 0x1a2b3c03, 0x1111, 0x2222, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0x03);
ORV_DEFINE_GUID(IID_ITestEvents, 0x1a2b3c04, 0x1111, 0x2222, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0x04);

struct ITestA : public IUnknown {
    virtual int STDMETHODCALLTYPE GetA() = 0;
};
struct ITestB : public IUnknown {
    virtual int STDMETHODCALLTYPE GetB() = 0;
};
struct ITestC : public IUnknown {
    virtual int STDMETHODCALLTYPE GetC() = 0;
};

int g_widgetsAlive = 0;

// Answers ITestA and ITestB, holds the OLE lock while alive, supports
// aggregation and has one connection point.
class ClTestWidget : public CCmdTarget {
public:
    ClTestWidget()
    {
        ++g_widgetsAlive;
        AfxOleLockApp();
        EnableAggregation();
        EnableConnections();
    }
    ~ClTestWidget() override
    {
        --g_widgetsAlive;
        AfxOleUnlockApp();
    }
    CConnectionPoint m_xEvents{this, IID_ITestEvents};
    int m_value = 40;

    BEGIN_INTERFACE_PART(PartA, ITestA)
        int STDMETHODCALLTYPE GetA() override;
    END_INTERFACE_PART(PartA)
    BEGIN_INTERFACE_PART(PartB, ITestB)
        int STDMETHODCALLTYPE GetB() override;
    END_INTERFACE_PART(PartB)
    DECLARE_INTERFACE_MAP()
};

BEGIN_INTERFACE_MAP(ClTestWidget, CCmdTarget)
    INTERFACE_PART(ClTestWidget, IID_ITestA, PartA)
    INTERFACE_PART(ClTestWidget, IID_ITestB, PartB)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClTestWidget, PartA)
IMPLEMENT_INTERFACE_UNKNOWN(ClTestWidget, PartB)

int ClTestWidget::XPartA::GetA()
{
    METHOD_PROLOGUE(ClTestWidget, PartA)
    return pThis->m_value + 1;
}

int ClTestWidget::XPartB::GetB()
{
    METHOD_PROLOGUE(ClTestWidget, PartB)
    return pThis->m_value + 2;
}

// Adds ITestC in a map of its own that chains to the widget's.
class ClTestGadget : public ClTestWidget {
public:
    BEGIN_INTERFACE_PART(PartC, ITestC)
        int STDMETHODCALLTYPE GetC() override;
    END_INTERFACE_PART(PartC)
    DECLARE_INTERFACE_MAP()
};

BEGIN_INTERFACE_MAP(ClTestGadget, ClTestWidget)
    INTERFACE_PART(ClTestGadget, IID_ITestC, PartC)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClTestGadget, PartC)

int ClTestGadget::XPartC::GetC()
{
    METHOD_PROLOGUE(ClTestGadget, PartC)
    return pThis->m_value + 3;
}

// A plain COM object that aggregates a widget: it answers IUnknown itself
// and passes every other query to the widget's inner unknown.
class ClTestOuter final : public IUnknown {
public:
    ClTestOuter()
    {
        ClTestWidget* widget = new ClTestWidget;
        widget->SetOuterUnknown(this);
        m_inner = widget->GetInnerUnknown();
    }
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown)) {
            AddRef();
            *object = this;
            return S_OK;
        }
        return m_inner->QueryInterface(iid, object);
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override
    {
        ULONG left = --m_refs;
        if (left == 0) {
            m_inner->Release();
            delete this;
        }
        return left;
    }
    ULONG m_refs = 1;
    IUnknown* m_inner = nullptr;
};

// A command target that aggregates a widget through an INTERFACE_AGGREGATE entry.
class ClTestHolder : public CCmdTarget {
public:
    ClTestHolder()
    {
        ClTestWidget* widget = new ClTestWidget;
        widget->SetOuterUnknown(GetControllingUnknown());
        m_pInner = widget->GetInnerUnknown();
    }
    ~ClTestHolder() override { m_pInner->Release(); }
    IUnknown* m_pInner = nullptr;

    BEGIN_INTERFACE_PART(Self, ITestC)
        int STDMETHODCALLTYPE GetC() override { return 7; }
    END_INTERFACE_PART(Self)
    DECLARE_INTERFACE_MAP()
};

BEGIN_INTERFACE_MAP(ClTestHolder, CCmdTarget)
    INTERFACE_PART(ClTestHolder, IID_ITestC, Self)
    INTERFACE_AGGREGATE(ClTestHolder, m_pInner)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClTestHolder, Self)

// Receives events on a control id and hands them to its event-sink map.
class ClTestListener : public CCmdTarget {
public:
    BOOL OnThree(AFX_EVENT* event)
    {
        m_got = event->m_pDispParams->rgvarg[0].lVal;
        return TRUE;
    }
    BOOL OnFour(AFX_EVENT* event)
    {
        event->m_hResult = E_ABORT;
        return FALSE;
    }
    LONG m_got = 0;
    DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(ClTestListener, CCmdTarget)
    ON_EVENT(ClTestListener, 7, 3, OnThree)
    ON_EVENT(ClTestListener, 7, 4, OnFour)
END_EVENTSINK_MAP()

// The dispatch sink that connects a listener to a connection point.
class ClTestSink : public IDispatch {
public:
    explicit ClTestSink(CCmdTarget* target) : m_target(target) {}
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_ITestEvents)) {
            AddRef();
            *object = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
    STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO* exception,
                      UINT* argError) override
    {
        AFX_EVENT event(AFX_EVENT::event, id, params, exception, argError);
        m_handled = m_target->OnEvent(7, &event);
        return event.m_hResult;
    }
    CCmdTarget* m_target;
    ULONG m_refs = 1;
    BOOL m_handled = FALSE;
};

template <class T>
T* Query(IUnknown* from, const IID& iid)
{
    void* out = nullptr;
    return from->QueryInterface(iid, &out) == S_OK ? static_cast<T*>(out) : nullptr;
}

}  // namespace

TEST(CmdTarget, InterfaceMapAnswersAndCountsToTheFinalRelease)
{
    const LONG locksBefore = AfxOleGetLockCount();
    ClTestGadget* gadget = new ClTestGadget;
    EXPECT_EQ(AfxOleGetLockCount(), locksBefore + 1);
    EXPECT_EQ(gadget->m_dwRef, 1u);

    ITestA* a = nullptr;
    ASSERT_EQ(gadget->ExternalQueryInterface(&IID_ITestA, reinterpret_cast<void**>(&a)), S_OK);
    EXPECT_EQ(a->GetA(), 41);
    ITestC* c = Query<ITestC>(a, IID_ITestC);  // from the derived map, through a base part
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetC(), 43);
    ITestB* b = Query<ITestB>(c, IID_ITestB);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetB(), 42);
    EXPECT_EQ(gadget->m_dwRef, 4u);

    // IUnknown is the first entry of the most derived map, from every part.
    IUnknown* u1 = Query<IUnknown>(a, IID_IUnknown);
    IUnknown* u2 = Query<IUnknown>(b, IID_IUnknown);
    EXPECT_EQ(u1, u2);
    EXPECT_EQ(u1, gadget->GetInterface(&IID_ITestC));
    EXPECT_EQ(gadget->GetControllingUnknown(), u1);

    void* none = &none;
    EXPECT_EQ(a->QueryInterface(IID_IDispatch, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);

    for (IUnknown* p : {static_cast<IUnknown*>(a), static_cast<IUnknown*>(b), static_cast<IUnknown*>(c), u1, u2})
        p->Release();
    EXPECT_EQ(g_widgetsAlive, 1);
    EXPECT_EQ(gadget->ExternalRelease(), 0u);  // the creator's reference
    EXPECT_EQ(g_widgetsAlive, 0);
    EXPECT_EQ(AfxOleGetLockCount(), locksBefore);
}

TEST(CmdTarget, AggregatedObjectAnswersThroughItsOuterUnknown)
{
    ClTestOuter* outer = new ClTestOuter;
    EXPECT_EQ(g_widgetsAlive, 1);

    ITestA* a = Query<ITestA>(outer, IID_ITestA);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(outer->m_refs, 2u);  // the query counted on the outer object
    EXPECT_EQ(a->GetA(), 41);

    // IUnknown from an inner interface is the outer object: COM identity holds.
    IUnknown* identity = Query<IUnknown>(a, IID_IUnknown);
    EXPECT_EQ(identity, static_cast<IUnknown*>(outer));
    EXPECT_EQ(outer->m_refs, 3u);

    ITestB* b = Query<ITestB>(a, IID_ITestB);
    ASSERT_NE(b, nullptr);
    b->AddRef();
    EXPECT_EQ(outer->m_refs, 5u);
    b->Release();
    b->Release();
    identity->Release();
    a->Release();
    EXPECT_EQ(outer->m_refs, 1u);

    // The inner unknown answers IUnknown with itself and counts the object's own references.
    IUnknown* inner = Query<IUnknown>(outer->m_inner, IID_IUnknown);
    EXPECT_EQ(inner, outer->m_inner);
    inner->Release();

    outer->Release();
    EXPECT_EQ(g_widgetsAlive, 0);
}

TEST(CmdTarget, AggregateEntryAnswersTheInterfacesOfTheAggregate)
{
    ClTestHolder* holder = new ClTestHolder;
    EXPECT_EQ(g_widgetsAlive, 1);
    IUnknown* self = holder->GetControllingUnknown();
    ITestA* a = Query<ITestA>(self, IID_ITestA);  // not in the holder's own map
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetA(), 41);
    EXPECT_EQ(holder->m_dwRef, 2u);
    ITestC* c = Query<ITestC>(a, IID_ITestC);  // back to the holder from the aggregate
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetC(), 7);
    EXPECT_EQ(Query<ITestB>(self, IID_IDispatch), nullptr);
    c->Release();
    a->Release();
    EXPECT_EQ(holder->m_dwRef, 1u);
    holder->ExternalRelease();
    EXPECT_EQ(g_widgetsAlive, 0);
}

TEST(CmdTarget, ConnectionPointDeliversAnEventToTheSinkMap)
{
    ClTestWidget* widget = new ClTestWidget;
    ClTestListener listener;
    ClTestSink sink(&listener);

    IConnectionPointContainer* container =
        Query<IConnectionPointContainer>(widget->GetControllingUnknown(), IID_IConnectionPointContainer);
    ASSERT_NE(container, nullptr);
    IConnectionPoint* point = nullptr;
    EXPECT_EQ(container->FindConnectionPoint(IID_ITestA, &point), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point, nullptr);
    ASSERT_EQ(container->FindConnectionPoint(IID_ITestEvents, &point), S_OK);

    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    EXPECT_NE(cookie, 0u);
    EXPECT_EQ(sink.m_refs, 2u);  // the point holds the sink
    EXPECT_EQ(point->Unadvise(cookie + 1), CONNECT_E_NOCONNECTION);

    // Fire as an event source does: every connection's dispatch, by dispatch id.
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_I4;
    arg.lVal = 1234;
    DISPPARAMS params = {&arg, nullptr, 1, 0};
    IEnumConnections* connections = nullptr;
    ASSERT_EQ(point->EnumConnections(&connections), S_OK);
    CONNECTDATA data;
    ULONG fetched = 0;
    ASSERT_EQ(connections->Next(1, &data, &fetched), S_OK);
    IDispatch* dispatch = Query<IDispatch>(data.pUnk, IID_IDispatch);
    ASSERT_NE(dispatch, nullptr);
    EXPECT_EQ(dispatch->Invoke(3, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    EXPECT_TRUE(sink.m_handled);
    EXPECT_EQ(listener.m_got, 1234);

    // A handler may refuse and set the result; an id without a handler is not taken.
    EXPECT_EQ(dispatch->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), E_ABORT);
    EXPECT_FALSE(sink.m_handled);
    EXPECT_EQ(dispatch->Invoke(5, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    EXPECT_FALSE(sink.m_handled);
    AFX_EVENT other(AFX_EVENT::event, 3, &params);
    EXPECT_FALSE(listener.OnEvent(8, &other));  // another control id
    dispatch->Release();
    data.pUnk->Release();
    EXPECT_EQ(connections->Next(1, &data, &fetched), S_FALSE);
    connections->Release();

    IEnumConnectionPoints* points = nullptr;
    ASSERT_EQ(container->EnumConnectionPoints(&points), S_OK);
    IConnectionPoint* listed[2] = {};
    EXPECT_EQ(points->Next(2, listed, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(listed[0], point);
    listed[0]->Release();
    points->Release();

    EXPECT_EQ(point->Unadvise(cookie), S_OK);
    EXPECT_EQ(sink.m_refs, 1u);
    point->Release();
    container->Release();
    EXPECT_EQ(widget->m_dwRef, 1u);
    widget->ExternalRelease();
    EXPECT_EQ(g_widgetsAlive, 0);
}
