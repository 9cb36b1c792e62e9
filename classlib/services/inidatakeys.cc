// ClIniData: keys of the current section, substitution and sinks.
#include <cstring>

#include "classlib/services/inidata.h"
#include "classlib/services/initree.h"
#include "base/comhelp.h"

namespace {

// Reads, writes and lists the keys of the current section, expands text in its scope and tells
// sinks about changes. Lookups start at m_pCurrent, so a result depends on the section chosen
// before the call. SetKeyValue passes a successful write to ReportChange, which fires at once or
// queues the key while m_nHold is above zero; the release that brings the count to zero fires the
// queue. Key values and name lists are returned in static buffers shared by all objects, so a
// caller must copy what it wants to keep past the next call.
constexpr int kMaxKeyNames = 1024;
constexpr int kKeyNameBytes = 8192;

// The process-wide result of GetKeyValue: one buffer that only grows, so
// that consecutive results share it.
LPCSTR KeepKeyValue(LPCSTR text)
{
    static std::vector<char> buffer(4096);
    size_t length = std::strlen(text);
    if (length + 1 > buffer.size())
        buffer.resize(length + 1);
    // text may point into buffer itself, when a caller passes an earlier result as the default. It
    // then fits already, so no resize has moved it, and memmove allows the overlap where memcpy
    // would not.
    std::memmove(buffer.data(), text, length + 1);
    return buffer.data();
}

}  // namespace

HRESULT ClIniData::GetKeyValue(LPCSTR key, LPCSTR* value, LPCSTR defaultValue)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    if (!HasTree())
        return E_UNEXPECTED;
    ClIniKeyNode* node = key ? IniFindKey(m_pCurrent, key) : nullptr;
    // A missing key is a success that returns the default, or an empty string without one; E_FAIL
    // is left for a key that exists but yields no value.
    if (!node) {
        *value = KeepKeyValue(defaultValue ? defaultValue : "");
        return S_OK;
    }
    LPCSTR text = IniGetValue(node);
    *value = text ? KeepKeyValue(text) : nullptr;
    return text ? S_OK : E_FAIL;
}

HRESULT ClIniData::SetKeyValue(LPCSTR key, LPCSTR value, BOOL mark, BOOL create)
{
    if (!key)
        return E_POINTER;
    if (!HasTree())
        return E_UNEXPECTED;
    if (!value)
        value = "";
    ClIniKeyNode* node = IniFindKey(m_pCurrent, key);
    if (!node) {
        if (!create)
            return E_FAIL;
        ClIniKeyNode* existing = nullptr;
        // mark matters only for a key that already exists; a new key is added without it.
        node = IniAddKey(m_pCurrent, key, value, &existing);
        if (!node)
            return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    } else if (!IniSetKeyValue(node, value, mark)) {
        return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    }
    ReportChange(node);
    return S_OK;
}

HRESULT ClIniData::AddKey(LPCSTR key, LPCSTR value)
{
    if (!HasTree())
        return E_UNEXPECTED;
    if (!key)
        return E_FAIL;
    ClIniKeyNode* existing = nullptr;
    // 0 means added and 1 means the key was there before. Both are success codes, so SUCCEEDED
    // cannot tell them apart. Unlike SetKeyValue, this reports no change to sinks.
    if (IniAddKey(m_pCurrent, key, value ? value : "", &existing))
        return 0;
    return existing ? 1 : E_FAIL;
}

void ClIniData::ReportChange(ClIniKeyNode* key)
{
    ClIniKeyNode* target = IniFinalKey(key);
    // Held changes are not merged: writing 1 and then 2 to one key queues it twice, and both later
    // calls deliver 2, because Fire reads the value when it runs.
    if (m_nHold > 0)
        m_pending.push_back(target);
    else
        Fire(target);
}

void ClIniData::Fire(ClIniKeyNode* key)
{
    LPCSTR value = IniGetValue(key);
    for (IniSinkConnection* connection = key->GetConnections(); connection;) {
        IniSinkConnection* next = connection->m_pNext;  // the sink may leave while called
        connection->m_pSink->OnValueChanged(reinterpret_cast<ULONG_PTR>(connection), value ? value : "");
        connection = next;
    }
}

HRESULT ClIniData::Advise(LPCSTR key, ISrvIniSink* sink, ULONG_PTR* cookie)
{
    if (!sink || !cookie)
        return E_POINTER;
    if (!HasTree())
        return E_UNEXPECTED;
    ClIniKeyNode* node = key ? IniFindKey(m_pCurrent, key) : nullptr;
    if (!node)
        return E_FAIL;
    *cookie = reinterpret_cast<ULONG_PTR>(IniFinalKey(node)->Connect(sink));
    return S_OK;
}

HRESULT ClIniData::Unadvise(ULONG_PTR cookie)
{
    // The cookie is the connection's address, so it must come from Advise and still be connected;
    // zero is ignored.
    if (cookie)
        ClIniKeyNode::Disconnect(reinterpret_cast<IniSinkConnection*>(cookie));
    return S_OK;
}

HRESULT ClIniData::HoldSinkEvents()
{
    ++m_nHold;
    return S_OK;
}

HRESULT ClIniData::ReleaseSinkEvents()
{
    // A release without a hold leaves the count at zero, and with nested holds only the last
    // release goes on to fire.
    if (m_nHold == 0 || --m_nHold > 0)
        return S_OK;
    std::vector<ClIniKeyNode*> pending;
    // The queue is emptied before the first call: a sink that holds events again and changes a key
    // then appends to m_pending, not to the vector being walked.
    pending.swap(m_pending);
    for (ClIniKeyNode* key : pending)
        Fire(key);
    return S_OK;
}

HRESULT ClIniData::Substitute(LPCSTR text, CString* out)
{
    if (!text || !out)
        return E_POINTER;
    if (!HasTree())
        return E_UNEXPECTED;
    return IniExpandText(m_pCurrent, text, *out) == IniExpand::ok ? S_OK : E_FAIL;
}

HRESULT ClIniData::GetSectionKeys(LPCSTR** names, int* count, LPCSTR prefix)
{
    static LPCSTR s_names[kMaxKeyNames];
    static char s_text[kKeyNameBytes];
    if (!names || !count)
        return E_POINTER;
    *names = nullptr;
    *count = 0;
    if (!HasTree())
        return E_UNEXPECTED;
    int filled = 0;
    size_t used = 0;
    for (ClIniKeyNode* node : IniListNodes(m_pCurrent, prefix, FALSE)) {
        size_t size = static_cast<size_t>(node->m_strName.GetLength()) + 1;
        // The list is cut short without an error when either buffer is full. Sizes include the
        // terminator, so "Width" uses 6 bytes of s_text.
        if (filled == kMaxKeyNames || used + size > sizeof(s_text))
            break;
        std::memcpy(s_text + used, node->m_strName.GetString(), size);
        s_names[filled++] = s_text + used;
        used += size;
    }
    *names = s_names;
    *count = filled;
    return S_OK;
}

HRESULT ClIniData::GetGUID(LPCSTR key, GUID* out)
{
    if (!out)
        return E_POINTER;
    *out = GUID_NULL;
    if (!HasTree())
        return E_UNEXPECTED;
    ClIniKeyNode* node = key ? IniFindKey(m_pCurrent, key) : nullptr;
    LPCSTR value = node ? IniGetValue(node) : nullptr;
    // The braced text form of a GUID has 32 hex digits, 4 hyphens and 2 braces, 38 characters in
    // all; other lengths are refused before conversion.
    if (!value || std::strlen(value) != 38)
        return E_FAIL;
    HRESULT hr = SrvChartoCLSID(value, out);
    if (FAILED(hr))
        *out = GUID_NULL;
    return hr;
}
