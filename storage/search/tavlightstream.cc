/*
 * Gives a forward-only parser output the look of a seekable, read-only stream. AttachParser stores
 * the output and the source; from then on Seek just records the wanted position, and Read compares
 * it with the count of bytes produced, then rewinds or skips before it passes data on. Moving back
 * therefore costs a new parse from the start. Derived classes add closing-tag registrations during
 * parsing, and these share one list that Rewind empties. The nested interface parts forward COM
 * calls to the outer object.
 */
#include "storage/search/tavlightstream.h"

#include <cstdint>

#include "classlib/services/htmlparser.h"
#include "classlib/services/sfccreate.h"
#include "platform/framework/olelock.h"

IMPLEMENT_DYNAMIC(ClTavHTMLLightStream, CCmdTarget)

BEGIN_INTERFACE_MAP(ClTavHTMLLightStream, CCmdTarget)
    INTERFACE_PART(ClTavHTMLLightStream, IID_IStream, Stream)
    INTERFACE_PART(ClTavHTMLLightStream, IID_IServiceProvider, ServiceProvider)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClTavHTMLLightStream, Stream)
IMPLEMENT_INTERFACE_UNKNOWN(ClTavHTMLLightStream, ServiceProvider)

namespace {

// The piece in which a skip reads and drops the output.
constexpr ULONG kSkipChunk = 4096;

}  // namespace

ClTavHTMLLightStream::ClTavHTMLLightStream()
{
    AfxOleLockApp();
}

// Both pointers are still null when initialisation stopped before AttachParser. The unlock comes
// last, so the server stays locked while the streams are being released.
ClTavHTMLLightStream::~ClTavHTMLLightStream()
{
    if (m_pOutput)
        m_pOutput->Release();
    if (m_pSource)
        m_pSource->Release();
    AfxOleUnlockApp();
}

// There is no AddRef on the way out: the reference a CCmdTarget is created with passes to the
// caller. The failing branches give up that same reference, which deletes the object.
HRESULT ClTavHTMLLightStream::Deliver(ClTavHTMLLightStream* stream, HRESULT initResult, IStream** out)
{
    if (!out) {
        stream->InternalRelease();
        return E_POINTER;
    }
    *out = nullptr;
    if (FAILED(initResult)) {
        stream->InternalRelease();
        return initResult;
    }
    *out = &stream->m_xStream;
    return S_OK;
}

HRESULT ClTavHTMLLightStream::NewParser(IStream* source, IParseText** parser)
{
    // The LPBYTE argument carries the stream pointer itself, not a run of bytes.
    return SfcNewInstance(RUNTIME_CLASS(ClSfcHTMLParser), nullptr, IID_IParseText, reinterpret_cast<void**>(parser),
                          reinterpret_cast<LPBYTE>(source), 0);
}

HRESULT ClTavHTMLLightStream::AttachParser(IParseText* parser, IStream* source)
{
    IStream* output = nullptr;
    const HRESULT hr = parser->QueryInterface(IID_IStream, reinterpret_cast<void**>(&output));
    // Released before the result is tested, so both outcomes give up the caller's reference. On
    // success the IStream just obtained keeps the parser alive.
    parser->Release();
    if (FAILED(hr))
        return hr;
    // The source needs a reference of its own because the caller keeps his; the output already
    // carries the one from QueryInterface.
    source->AddRef();
    m_pOutput = output;
    m_pSource = source;
    // The Rewind call below names this class on purpose of dispatch: a virtual call would reach
    // the word stream's override, which would drop and renew the registration its Init has just
    // made.
    m_nPosition = 0;
    m_nProduced = 0;
    // The parser reads on from wherever the source stands, and a re-read
    // starts from the source's start: the first read starts there too. A
    // source that cannot seek can still be read once.
    (void)ClTavHTMLLightStream::Rewind();
    return S_OK;
}

HRESULT ClTavHTMLLightStream::Rewind()
{
    if (!m_pOutput)
        return E_FAIL;
    HRESULT hr = m_pOutput->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    if (FAILED(hr))
        return hr;
    // The wanted position is left alone, since Read calls this halfway through and still needs to
    // know where to go.
    m_nProduced = 0;
    if (m_closing.empty())
        return S_OK;
    // No parser pointer is stored in the object, so the parser is asked for again through its
    // output stream.
    IParseText* parser = nullptr;
    hr = m_pOutput->QueryInterface(IID_IParseText, reinterpret_cast<void**>(&parser));
    if (FAILED(hr))
        return hr;
    for (const ULONG_PTR handle : m_closing)
        parser->UnRegisterCallBack(handle);
    m_closing.clear();
    parser->Release();
    return S_OK;
}

HRESULT ClTavHTMLLightStream::WaitForClosing(IParseText* parser, LPCSTR tag, SFCPARSECALLBACK callback, void* user)
{
    ULONG_PTR handle = 0;
    const HRESULT hr = parser->RegisterCallBack(SFC_PARSE_TAG, tag, 0, callback, user, &handle, 0);
    // Only a registration that succeeded has a handle that Rewind can later take back.
    if (SUCCEEDED(hr))
        m_closing.push_back(handle);
    return hr;
}

HRESULT ClTavHTMLLightStream::ClosingMet(IParseText* parser, ULONG_PTR handle)
{
    // Off the list first, so that a later Rewind does not unregister the same handle again.
    std::erase(m_closing, handle);
    return parser->UnRegisterCallBack(handle);
}

bool ClTavHTMLLightStream::Skip(ULONG count)
{
    char scratch[kSkipChunk];
    // A skip of 10000 bytes reads 4096, 4096 and 1808. A read that gives less than asked is taken
    // as the end of the output.
    while (count) {
        const ULONG step = count < kSkipChunk ? count : kSkipChunk;
        ULONG got = 0;
        const HRESULT hr = m_pOutput->Read(scratch, step, &got);
        // Counted even when the read failed, so that the total keeps matching the place the output
        // has really reached.
        m_nProduced += got;
        count -= got;
        // A failed read that still brought the last bytes wanted counts as a full skip; a short
        // one leaves count above 0 and gives false.
        if (FAILED(hr) || got < step)
            return count == 0;
    }
    return true;
}

HRESULT ClTavHTMLLightStream::Read(void* buffer, ULONG count, ULONG* read)
{
    if (read)
        *read = 0;
    // A negative position would turn into a huge offset in the unsigned cast below.
    if (!m_pOutput || m_nPosition < 0)
        return E_FAIL;
    const auto position = static_cast<ULONG>(m_nPosition);
    // With 500 bytes produced and position 200, Rewind sets the produced count to 0, the skip
    // below drops 200 bytes, and the caller's data starts at byte 200.
    if (position < m_nProduced) {
        const HRESULT hr = Rewind();
        if (FAILED(hr))
            return hr;
    }
    // The position stays where Seek put it, so another Read tries to reach it again.
    if (position > m_nProduced && !Skip(position - m_nProduced))
        return S_FALSE;
    ULONG got = 0;
    const HRESULT hr = m_pOutput->Read(buffer, count, &got);
    m_nProduced += got;
    // Follows the bytes actually delivered, also after a short or failed read, so the next Read
    // continues without a skip.
    m_nPosition = static_cast<LONG>(m_nProduced);
    if (read)
        *read = got;
    return hr;
}

HRESULT ClTavHTMLLightStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    LONGLONG target = 0;
    switch (origin) {
    case STREAM_SEEK_SET:
        // The cast gives the low part its sign: 0xFFFFFFFF becomes -1 and is refused below. The
        // high part is ignored, so a move to 4294967306 lands on 10.
        target = static_cast<LONG>(move.u.LowPart);
        break;
    case STREAM_SEEK_CUR:
        // Signed: a move back that stays at or above 0 is an ordinary move.
        if (move.QuadPart > INT32_MAX || move.QuadPart < INT32_MIN)
            return E_FAIL;
        // Added in 64 bits, so 2147483647 plus 1 gives 2147483648 and is refused by the range test
        // instead of wrapping to a negative position.
        target = static_cast<LONGLONG>(m_nPosition) + move.QuadPart;
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    if (target < 0 || target > INT32_MAX)
        return E_FAIL;
    m_nPosition = static_cast<LONG>(target);
    if (newPosition)
        newPosition->QuadPart = static_cast<ULONGLONG>(target);
    return S_OK;
}

// --- IStream ------------------------------------------------------------------

HRESULT ClTavHTMLLightStream::XStream::Read(void* buffer, ULONG count, ULONG* read)
{
    // The macro finds the outer object from the address of this nested part. The call through
    // pThis is virtual, so a derived override is used.
    METHOD_PROLOGUE(ClTavHTMLLightStream, Stream)
    return pThis->Read(buffer, count, read);
}

HRESULT ClTavHTMLLightStream::XStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    METHOD_PROLOGUE(ClTavHTMLLightStream, Stream)
    return pThis->Seek(move, origin, newPosition);
}

// --- IServiceProvider -----------------------------------------------------------

HRESULT ClTavHTMLLightStream::XServiceProvider::QueryService(REFGUID, REFIID iid, void** object)
{
    METHOD_PROLOGUE(ClTavHTMLLightStream, ServiceProvider)
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!pThis->m_pSource)
        return E_NOINTERFACE;
    return pThis->m_pSource->QueryInterface(iid, object);
}
