// The progress stream over a memory stream, with a notify that records its
// calls: the range when the notify is handed over, a position after every
// read and seek, one Close at the read that ends the stream (S_FALSE from
// the system's streams) and none for a read of 0 bytes asked; a stream
// whose size is unknown only reports the end; a seek past 32 bits stops
// the reporting; no notify, no initialisation and the unused slots are
// answered without harm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/streammem.h"
#include "base/tests/seekmove.h"
#include "classlib/services/progressstream.h"
#include "classlib/services/sfccreate.h"
#include "classlib/services/tests/progressdouble.h"

namespace {

// A memory stream that knows its size (Stat) unless told otherwise, and
// that can answer a seek with a position past 32 bits.
class ClSizedStream : public ClStreamMem {
public:
    explicit ClSizedStream(std::string bytes) : m_bytes(std::move(bytes))
    {
        Create(reinterpret_cast<unsigned char*>(m_bytes.data()), static_cast<ULONG>(m_bytes.size()));
    }
    STDMETHOD(Stat)(STATSTG* statstg, DWORD flag) override
    {
        if (!m_bKnowsSize)
            return E_NOTIMPL;
        *statstg = STATSTG{};
        statstg->cbSize.QuadPart = m_bytes.size() + (m_bHuge ? 0x100000000ull : 0);
        return S_OK;
    }
    STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override
    {
        if (m_bHuge && origin == STREAM_SEEK_END) {
            newPosition->QuadPart = 0x100000000ull;
            return S_OK;
        }
        return ClStreamMem::Seek(move, origin, newPosition);
    }

    ULONG Refs() const { return m_refCount; }

    std::string m_bytes;
    bool m_bKnowsSize = true;
    bool m_bHuge = false;
};

using Calls = std::vector<std::string>;

class ProgressStreamTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (m_pSet)
            m_pSet->Release();
        if (m_pStream)
            m_pStream->Release();
        EXPECT_EQ(m_source.Refs(), 1u) << "the wrapped stream's reference was not given back";
        EXPECT_EQ(m_notify.m_refs, 1u) << "the notify's reference was not given back";
    }
    // A progress stream over m_source, asked for IStream and ISrvSetProgressNotify.
    void Wrap()
    {
        ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClProgressStream), nullptr, IID_IStream,
                                 reinterpret_cast<void**>(&m_pStream), reinterpret_cast<LPBYTE>(&m_source), 0),
                  S_OK);
        ASSERT_EQ(m_pStream->QueryInterface(IID_ISrvSetProgressNotify, reinterpret_cast<void**>(&m_pSet)), S_OK);
    }
    // Reads in pieces of `piece` bytes until a read gives none; the last read's result.
    HRESULT ReadToEnd(ULONG piece)
    {
        char buffer[16];
        for (;;) {
            ULONG got = 0;
            HRESULT hr = m_pStream->Read(buffer, piece, &got);
            if (FAILED(hr) || got == 0)
                return hr;
        }
    }

    ClSizedStream m_source{"0123456789"};
    ClRecordingNotify m_notify;
    IStream* m_pStream = nullptr;
    ISrvSetProgressNotify* m_pSet = nullptr;
};

}  // namespace

TEST_F(ProgressStreamTest, ReaderToTheEndGetsRangePositionsAndOneClose)
{
    Wrap();
    EXPECT_EQ(m_pSet->SetProgressNotify(&m_notify), S_OK);
    EXPECT_EQ(m_notify.m_refs, 2u);
    EXPECT_EQ(ReadToEnd(4), S_FALSE);  // the memory stream ends with S_FALSE
    EXPECT_EQ(m_notify.m_calls, (Calls{"SetRange 0 10", "SetPos 4", "SetPos 8", "SetPos 10", "SetPos 10", "Close 0"}));
}

TEST_F(ProgressStreamTest, SeeksReportTheNewPositionAndReadsGoOnFromIt)
{
    Wrap();
    m_pSet->SetProgressNotify(&m_notify);
    ULARGE_INTEGER reached{};
    EXPECT_EQ(m_pStream->Seek(SeekMove(6), STREAM_SEEK_SET, &reached), S_OK);
    EXPECT_EQ(reached.QuadPart, 6u);
    EXPECT_EQ(m_pStream->Seek(SeekMove(-2), STREAM_SEEK_END, nullptr), S_OK);  // the position is asked anyway
    char buffer[4];
    ULONG got = 0;
    EXPECT_EQ(m_pStream->Read(buffer, 4, &got), S_OK);
    EXPECT_EQ(std::string(buffer, got), "89");
    EXPECT_EQ(m_pStream->Seek(SeekMove(-1), STREAM_SEEK_SET, &reached), E_FAIL);  // refused: nothing reported
    EXPECT_EQ(m_notify.m_calls, (Calls{"SetRange 0 10", "SetPos 6", "SetPos 8", "SetPos 10"}));
}

TEST_F(ProgressStreamTest, StreamOfUnknownSizeOnlyReportsTheEnd)
{
    m_source.m_bKnowsSize = false;
    Wrap();
    m_pSet->SetProgressNotify(&m_notify);
    EXPECT_EQ(m_pStream->Seek(SeekMove(3), STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(ReadToEnd(4), S_FALSE);
    EXPECT_EQ(m_notify.m_calls, (Calls{"Close 0"}));
}

TEST_F(ProgressStreamTest, SizeOrPositionPastThirtyTwoBitsStopsTheReporting)
{
    m_source.m_bHuge = true;
    Wrap();
    m_pSet->SetProgressNotify(&m_notify);
    EXPECT_TRUE(m_notify.m_calls.empty());  // a size past 32 bits: no range

    m_source.m_bHuge = false;
    ASSERT_EQ(m_pSet->SetProgressNotify(nullptr), S_OK);
    IStream* second = nullptr;
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClProgressStream), nullptr, IID_IStream,
                             reinterpret_cast<void**>(&second), reinterpret_cast<LPBYTE>(&m_source), 0),
              S_OK);
    ISrvSetProgressNotify* set = nullptr;
    ASSERT_EQ(second->QueryInterface(IID_ISrvSetProgressNotify, reinterpret_cast<void**>(&set)), S_OK);
    set->SetProgressNotify(&m_notify);
    m_source.m_bHuge = true;
    ULARGE_INTEGER reached{};
    EXPECT_EQ(second->Seek(SeekMove(0), STREAM_SEEK_END, &reached), S_OK);
    EXPECT_EQ(reached.QuadPart, 0x100000000ull);
    m_source.m_bHuge = false;
    EXPECT_EQ(second->Seek(SeekMove(2), STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(m_notify.m_calls, (Calls{"SetRange 0 10"}));
    set->Release();
    second->Release();
}

TEST_F(ProgressStreamTest, ZeroBytesAskedIsNotTheEndAndNoNotifyIsHarmless)
{
    Wrap();
    EXPECT_EQ(ReadToEnd(4), S_FALSE);  // no notify set: nothing to call
    EXPECT_EQ(m_pStream->Seek(SeekMove(0), STREAM_SEEK_SET, nullptr), S_OK);
    m_pSet->SetProgressNotify(&m_notify);
    char buffer[1];
    ULONG got = 5;
    m_pStream->Read(buffer, 0, &got);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(m_notify.m_calls, (Calls{"SetRange 0 10", "SetPos 0"}));
}

TEST_F(ProgressStreamTest, SecondNotifyReplacesTheFirst)
{
    Wrap();
    ClRecordingNotify first;
    m_pSet->SetProgressNotify(&first);
    m_pSet->SetProgressNotify(&m_notify);
    EXPECT_EQ(first.m_refs, 1u);
    EXPECT_EQ(m_notify.m_refs, 2u);
    EXPECT_EQ(first.m_calls, (Calls{"SetRange 0 10"}));
    EXPECT_EQ(m_pSet->SetProgressNotify(nullptr), S_OK);
    EXPECT_EQ(m_notify.m_refs, 1u);
}

TEST_F(ProgressStreamTest, UnusedSlotsUninitialisedStreamAndNullInit)
{
    Wrap();
    EXPECT_EQ(m_pSet->Terminate(), E_NOTIMPL);
    EXPECT_EQ(m_pSet->Reserved5(), E_NOTIMPL);
    EXPECT_EQ(m_pSet->Reserved6(), E_NOTIMPL);
    STATSTG stat{};
    EXPECT_EQ(m_pStream->Stat(&stat, STATFLAG_NONAME), S_OK);  // forwarded
    EXPECT_EQ(stat.cbSize.QuadPart, 10u);
    EXPECT_EQ(m_pStream->Write("x", 1, nullptr), E_NOTIMPL);   // the memory stream's own answer

    IStream* bare = nullptr;
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClProgressStream), nullptr, IID_IStream,
                             reinterpret_cast<void**>(&bare), SfcNoInitData(), 0),
              S_OK);
    char buffer[4];
    ULONG got = 7;
    EXPECT_EQ(bare->Read(buffer, 4, &got), E_FAIL);
    EXPECT_EQ(bare->Seek(SeekMove(0), STREAM_SEEK_SET, nullptr), E_FAIL);
    EXPECT_EQ(bare->Stat(&stat, STATFLAG_NONAME), E_FAIL);
    bare->Release();

    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(SfcNewInstance(RUNTIME_CLASS(ClProgressStream), nullptr, IID_IStream, &none, nullptr, 0), E_FAIL);
    EXPECT_EQ(none, nullptr);
}
