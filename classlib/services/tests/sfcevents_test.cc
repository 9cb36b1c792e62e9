// SfcFireEvent: every sink connected to the event interface's connection
// point gets the dispatch id as a method call with the arguments last-first
// and converted (texts to BSTRs, by-reference pointers kept); a failing sink
// does not stop the others; unknown interfaces and type codes fire nothing.
#include <gtest/gtest.h>

#include "classlib/services/sfcevents.h"
#include "platform/framework/connpoint.h"

namespace {

ORV_DEFINE_GUID(IID_ITestFired, 0x5f1e0001, 0x2222, 0x3333, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0x01);

class ClEventSource : public CCmdTarget {
public:
    ClEventSource() { EnableConnections(); }
    CConnectionPoint m_xFired{this, IID_ITestFired};
};

class ClRecordingSink : public IDispatch {
public:
    explicit ClRecordingSink(HRESULT answer) : m_answer(answer) {}
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_ITestFired)) {
            ++m_refs;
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
    STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        ++m_calls;
        m_id = id;
        m_flags = flags;
        m_count = params->cArgs;
        if (params->cArgs >= 1)
            m_arg0 = params->rgvarg[0];
        if (params->cArgs == 4) {
            m_last = params->rgvarg[0];  // arguments arrive last-first
            m_text = std::u16string(params->rgvarg[2].bstrVal, SysStringLen(params->rgvarg[2].bstrVal));
            m_first = params->rgvarg[3];
            *params->rgvarg[1].plVal = 99;  // by reference: the caller sees it
        }
        return m_answer;
    }

    HRESULT m_answer;
    ULONG m_refs = 1;
    int m_calls = 0;
    DISPID m_id = 0;
    WORD m_flags = 0;
    UINT m_count = 0;
    VARIANT m_first{}, m_last{}, m_arg0{};
    std::u16string m_text;
};

}  // namespace

TEST(SfcFireEvent, ReachesEveryConnectedSink)
{
    ClEventSource source;
    ClRecordingSink failing(E_FAIL), working(S_OK);
    DWORD c1 = 0, c2 = 0;
    ASSERT_EQ(source.m_xFired.Advise(&failing, &c1), S_OK);
    ASSERT_EQ(source.m_xFired.Advise(&working, &c2), S_OK);
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(source.ExternalQueryInterface(&IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)),
              S_OK);

    LONG byRef = 0;
    EXPECT_EQ(SfcFireEvent(container, IID_ITestFired, 17, VTS_I4 VTS_BSTR VTS_PI4 VTS_BOOL, 12345, "Жук", &byRef,
                           TRUE),
              S_OK);
    for (ClRecordingSink* sink : {&failing, &working}) {
        EXPECT_EQ(sink->m_calls, 1);
        EXPECT_EQ(sink->m_id, 17);
        EXPECT_EQ(sink->m_flags, DISPATCH_METHOD);
        EXPECT_EQ(sink->m_count, 4u);
        EXPECT_EQ(sink->m_first.vt, VT_I4);
        EXPECT_EQ(sink->m_first.lVal, 12345);
        EXPECT_EQ(sink->m_text, u"Жук");
        EXPECT_EQ(sink->m_last.vt, VT_BOOL);
        EXPECT_EQ(sink->m_last.boolVal, VARIANT_TRUE);
    }
    EXPECT_EQ(byRef, 99);
    EXPECT_EQ(working.m_refs, 2u);  // only the connection's reference is left

    // A 64-bit number arrives whole.
    EXPECT_EQ(SfcFireEvent(container, IID_ITestFired, 2, VTS_I8, 0x123456789ABCDEF0LL), S_OK);
    EXPECT_EQ(working.m_count, 1u);
    EXPECT_EQ(working.m_arg0.vt, VT_I8);
    EXPECT_EQ(working.m_arg0.llVal, 0x123456789ABCDEF0LL);

    EXPECT_EQ(SfcFireEvent(container, IID_ITestFired, 1, VTS_NONE), S_OK);
    EXPECT_EQ(working.m_count, 0u);
    EXPECT_EQ(SfcFireEvent(container, IID_IDispatch, 1, VTS_NONE), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(SfcFireEvent(container, IID_ITestFired, 1, "\x7F", 1), DISP_E_BADVARTYPE);
    EXPECT_EQ(working.m_calls, 3);
    EXPECT_EQ(SfcFireEvent(nullptr, IID_ITestFired, 1, VTS_NONE), E_POINTER);
    container->Release();
    source.m_xFired.Unadvise(c1);
    source.m_xFired.Unadvise(c2);
}
