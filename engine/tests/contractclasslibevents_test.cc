// What the storage objects and the search use of the class library's
// events and progress, called as they call them: an event fired through a
// varargs wrapper over SfcFireEventV, as the mark object tells its
// listeners of a folder's mark (an address as a 64-bit number, then an
// int), reaching every connected sink although one fails; and a
// long-running object handed the progress sink through
// ISrvSetProgressNotify slot 3 as a search is, reporting to it until it
// is detached with none, the sink's reference given back.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "base/streamfile.h"
#include "classlib/services/progressnotify.h"
#include "classlib/services/progressstream.h"
#include "classlib/services/sfccreate.h"
#include "classlib/services/sfcevents.h"
#include "classlib/services/tests/progressdouble.h"
#include "classlib/services/tests/recordingdispatch.h"
#include "platform/framework/connpoint.h"
#include "recdb/tests/containerkit.h"

namespace {

ORV_DEFINE_GUID(DIID_ContractEvents, 0x6c2a0d31, 0x4b7e, 0x4f15, 0x9a, 0x0c, 0x21, 0x5e, 0x8d, 0x47, 0x13, 0x6b);

class ClEventSource : public CCmdTarget {
public:
    ClEventSource() { EnableConnections(); }
    // The storage objects' way of firing: their own varargs wrapper.
    HRESULT Fire(DISPID dispid, const char* types, ...)
    {
        IConnectionPointContainer* container = nullptr;
        if (FAILED(ExternalQueryInterface(&IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))))
            return E_FAIL;
        va_list params;
        va_start(params, types);
        const HRESULT hr = SfcFireEventV(container, DIID_ContractEvents, dispid, types, params);
        va_end(params);
        container->Release();
        return hr;
    }
    CConnectionPoint m_xEvents{this, DIID_ContractEvents};
};

TEST(ClasslibEventsContract, AnEventReachesEveryConnectedListener)
{
    ClEventSource source;
    ClRecordingDispatch failing(DIID_ContractEvents, E_FAIL), working(DIID_ContractEvents, S_OK);
    DWORD first = 0, second = 0;
    ASSERT_EQ(source.m_xEvents.Advise(&failing, &first), S_OK);
    ASSERT_EQ(source.m_xEvents.Advise(&working, &second), S_OK);
    const auto store = static_cast<long long>(reinterpret_cast<intptr_t>(&source));

    EXPECT_EQ(source.Fire(3, VTS_I8 VTS_I4, store, 42), S_OK);
    EXPECT_EQ(source.Fire(4, VTS_NONE), S_OK);
    const std::vector<std::string> expected = {"3 method i8:" + std::to_string(store) + " i4:42", "4 method"};
    EXPECT_EQ(failing.m_calls, expected);
    EXPECT_EQ(working.m_calls, expected);
    EXPECT_EQ(working.m_refs, 2u) << "only the connection holds a reference";

    // Nobody connected: nothing to call, no error.
    source.m_xEvents.Unadvise(first);
    source.m_xEvents.Unadvise(second);
    EXPECT_EQ(source.Fire(3, VTS_I8 VTS_I4, store, 1), S_OK);
    EXPECT_EQ(working.m_calls.size(), 2u);
    EXPECT_EQ(working.m_refs, 1u);
}

TEST(ClasslibEventsContract, ALongRunningObjectReportsToTheSinkItIsHanded)
{
    containertest::TempFolder temp;
    containertest::WriteHostFile(temp.Path() + "page.htm", {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'});
    auto* source = new ClStreamFile();
    ASSERT_EQ(source->Open((temp.Path() + "page.htm").c_str(), STGM_READ | STGM_SHARE_DENY_NONE), S_OK);
    const LARGE_INTEGER start{};
    IStream* stream = nullptr;
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClProgressStream), nullptr, IID_IStream, reinterpret_cast<void**>(&stream),
                             reinterpret_cast<LPBYTE>(static_cast<IStream*>(source)), 0),
              S_OK);
    source->Release();
    ISrvSetProgressNotify* progress = nullptr;
    ASSERT_EQ(stream->QueryInterface(IID_ISrvSetProgressNotify, reinterpret_cast<void**>(&progress)), S_OK);

    ClRecordingNotify sink;
    EXPECT_EQ(progress->SetProgressNotify(&sink), S_OK);
    EXPECT_EQ(sink.m_refs, 2u) << "the object holds the sink";
    char buffer[6];
    ULONG read = 0;
    EXPECT_EQ(stream->Read(buffer, 6, &read), S_OK);
    EXPECT_EQ(stream->Read(buffer, 6, &read), S_OK);
    stream->Read(buffer, 6, &read);  // the end
    EXPECT_EQ(sink.m_calls, (std::vector<std::string>{"SetRange 0 10", "SetPos 6", "SetPos 10", "SetPos 10", "Close 0"}));

    // Detached: no more reports, the reference given back.
    EXPECT_EQ(progress->SetProgressNotify(nullptr), S_OK);
    EXPECT_EQ(sink.m_refs, 1u);
    EXPECT_EQ(stream->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(stream->Read(buffer, 6, &read), S_OK);
    EXPECT_EQ(sink.m_calls.size(), 5u);
    progress->Release();
    EXPECT_EQ(stream->Release(), 0u);
}

}  // namespace
