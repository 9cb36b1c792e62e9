// SfcFireEvent: every sink connected to the event interface's connection
// point gets the dispatch id as a method call with the arguments last-first
// and converted (texts to BSTRs, by-reference pointers kept); a failing sink
// does not stop the others; unknown interfaces and type codes fire nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/services/sfcevents.h"
#include "classlib/services/tests/recordingdispatch.h"
#include "platform/framework/connpoint.h"

namespace {

ORV_DEFINE_GUID(IID_ITestFired, 0x5f1e0001, 0x2222, 0x3333, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0x01);

class ClEventSource : public CCmdTarget {
public:
    ClEventSource() { EnableConnections(); }
    CConnectionPoint m_xFired{this, IID_ITestFired};
};

}  // namespace

TEST(SfcFireEvent, ReachesEveryConnectedSink)
{
    ClEventSource source;
    ClRecordingDispatch failing(IID_ITestFired, E_FAIL), working(IID_ITestFired, S_OK);
    DWORD c1 = 0, c2 = 0;
    ASSERT_EQ(source.m_xFired.Advise(&failing, &c1), S_OK);
    ASSERT_EQ(source.m_xFired.Advise(&working, &c2), S_OK);
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(source.ExternalQueryInterface(&IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)),
              S_OK);

    // By reference: the sink writes through the caller's own pointer.
    working.m_onCall = [](DISPPARAMS& params) {
        if (params.cArgs == 4)
            *params.rgvarg[1].plVal = 99;
    };
    LONG byRef = 7;
    EXPECT_EQ(SfcFireEvent(container, IID_ITestFired, 17, VTS_I4 VTS_BSTR VTS_PI4 VTS_BOOL, 12345, "Жук", &byRef,
                           TRUE),
              S_OK);
    EXPECT_EQ(byRef, 99);
    // A 64-bit number arrives whole; no arguments, none passed.
    EXPECT_EQ(SfcFireEvent(container, IID_ITestFired, 2, VTS_I8, 0x123456789ABCDEF0LL), S_OK);
    EXPECT_EQ(SfcFireEvent(container, IID_ITestFired, 1, VTS_NONE), S_OK);
    const std::vector<std::string> fired = {"17 method i4:12345 bstr:Жук pi4:7 bool:true",
                                            "2 method i8:" + std::to_string(0x123456789ABCDEF0LL), "1 method"};
    EXPECT_EQ(failing.m_calls, fired);
    EXPECT_EQ(working.m_calls, fired);
    EXPECT_EQ(working.m_refs, 2u);  // only the connection's reference is left

    // Nothing reaches the sinks for another interface or an unknown type code.
    EXPECT_EQ(SfcFireEvent(container, IID_IDispatch, 1, VTS_NONE), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(SfcFireEvent(container, IID_ITestFired, 1, "\x7F", 1), DISP_E_BADVARTYPE);
    EXPECT_EQ(working.m_calls, fired);
    EXPECT_EQ(SfcFireEvent(nullptr, IID_ITestFired, 1, VTS_NONE), E_POINTER);
    container->Release();
    source.m_xFired.Unadvise(c1);
    source.m_xFired.Unadvise(c2);
}
