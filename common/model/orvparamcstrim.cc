// ClOrvCStrimParam: a text and a stream, the stream possibly over the text.
#include "common/model/orvparamcstrim.h"

#include <new>

#include "base/streammem.h"

ClOrvCStrimParam::ClOrvCStrimParam(LPCSTR name, IStream* stream)
{
    Set(name, stream);
}

ClOrvCStrimParam::ClOrvCStrimParam(const ClOrvCStrimParam& other)
{
    _Copy(other);
}

ClOrvCStrimParam::~ClOrvCStrimParam()
{
    HoldStream(nullptr);
    DropMemStream();
}

ClOrvCStrimParam& ClOrvCStrimParam::operator=(const ClOrvCStrimParam& other)
{
    if (this != &other)
        _Copy(other);
    return *this;
}

void ClOrvCStrimParam::_Copy(const ClOrvCStrimParam& other)
{
    SetName(other.m_strName.GetString());
    if (!other.m_pMemStream) {
        DropMemStream();
    } else if (!m_pMemStream) {
        m_pMemStream = new (std::nothrow) ClStreamMem;
        SetName(m_strName.GetString());
    }
    // Without a stream of the other's, the own one stays. The other's memory
    // stream reads the other's text: the copy reads its own.
    if (other.m_pStream && other.m_pStream == other.m_pMemStream)
        HoldStream(m_pMemStream);
    else if (other.m_pStream)
        HoldStream(other.m_pStream);
}

void ClOrvCStrimParam::Set(LPCSTR name, IStream* stream)
{
    SetName(name);
    HoldStream(stream);
}

HRESULT ClOrvCStrimParam::CreateStream(IStream** out, LPCSTR name)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (name)
        SetName(name);
    if (!m_pMemStream) {
        m_pMemStream = new (std::nothrow) ClStreamMem;
        if (!m_pMemStream)
            return E_FAIL;
        SetName(m_strName.GetString());
    }
    HoldStream(m_pMemStream);
    m_pStream->AddRef();
    *out = m_pStream;
    return S_OK;
}

IUnknown* ClOrvCStrimParam::GetObj() const
{
    return m_pMemStream;
}

void ClOrvCStrimParam::SetName(LPCSTR name)
{
    const CString text(name ? name : "");
    m_strName = text;
    if (m_pMemStream)
        m_pMemStream->Create(reinterpret_cast<unsigned char*>(const_cast<char*>(m_strName.GetString())),
                             static_cast<ULONG>(m_strName.GetLength()));
}

void ClOrvCStrimParam::HoldStream(IStream* stream)
{
    if (stream)
        stream->AddRef();
    if (m_pStream)
        m_pStream->Release();
    m_pStream = stream;
}

void ClOrvCStrimParam::DropMemStream()
{
    if (!m_pMemStream)
        return;
    // A reader that still holds it reads nothing rather than freed bytes.
    m_pMemStream->Create(nullptr, 0);
    m_pMemStream->Release();
    m_pMemStream = nullptr;
}
