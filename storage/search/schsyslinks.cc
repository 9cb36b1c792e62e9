// The link filter of ClSchSysBase: the parser's "A" tags judged by the
// checks that are on, faulty ones ending a check or wrapped in the marks.
#include <cstdlib>
#include <string>

#include "classlib/services/htmlparser.h"
#include "storage/search/schsysbase.h"
#include "storage/search/tavvaluescan.h"

namespace {

bool AttributeIs(const CMapStringToString& attributes, const char* name, const char* value)
{
    CString text;
    return attributes.Lookup(name, text) && text.CompareNoCase(value) == 0;
}

}  // namespace

HRESULT ClSchSysBase::Filter(IStream* source)
{
    m_strPrefix.Empty();
    m_strSuffix.Empty();
    m_bMode = 0;
    m_bFound = 0;
    DropFilter();
    if (!source)
        return E_FAIL;
    IParseText* parser = nullptr;
    HRESULT hr = NewParser(source, &parser);
    if (FAILED(hr))
        return hr;
    if (FAILED(hr = parser->DisableWords()) ||
        FAILED(hr = parser->RegisterCallBack(SFC_PARSE_TAG, "A", 0, &OnLink, this, nullptr, 0))) {
        parser->Release();
        return hr;
    }
    return AttachParser(parser, source);
}

bool ClSchSysBase::IsFaultyLink(const CMapStringToString& attributes)
{
    // Damaged contents stand for the whole document: no link is looked at.
    if (m_checks.m_nDamaged || (!m_checks.m_nLaw && !m_checks.m_nBroken))
        return false;
    CString href;
    if (!attributes.Lookup("HREF", href))
        return false;
    std::string decoded(static_cast<const char*>(href));
    ClSfcHTMLParser::UrlDecode(decoded.data(), decoded.c_str(), 0);
    ClOrvURL link;
    if (!link.Parse(decoded.c_str(), 0) || link.m_strPath.IsEmpty())
        return false;
    if (m_checks.m_nLaw && !AttributeIs(attributes, "ORVREL", "notactual") && LostForce(link))
        return true;
    return m_checks.m_nBroken && !AttributeIs(attributes, "ORVREL", "broken") && Broken(link);
}

bool ClSchSysBase::LostForce(const ClOrvURL& link)
{
    GUID base{};
    if (link.m_strProtocol.CompareNoCase("ORVP") != 0 || !link.GetDbid(&base))
        return false;
    const char* path = link.m_strPath;
    uint32_t number = 0;
    if (path[0] == '|') {
        number = static_cast<uint32_t>(std::strtoul(path + 1, nullptr, 0));
        if (number == 0)
            return false;
    }
    for (const LAW_ENTRY& entry : m_law) {
        if (!IsEqualGUID(entry.m_base, base))
            continue;
        IUnknown* document = nullptr;
        HRESULT hr;
        if (number) {
            const ClDocId id(number, 0);
            hr = entry.m_pStorage->GetDocObject(&id, 4, &IID_TavCurObj, &document);
        } else {
            hr = entry.m_pStorage->GetObjectByFileName(path, &IID_TavCurObj, &document);
        }
        if (FAILED(hr) || !document)
            continue;
        entry.m_pAttr->SetCurObj(static_cast<TavCurObj*>(document));
        document->Release();
        const void* value = nullptr;
        bool had = false;
        if (SUCCEEDED(entry.m_pAttr->GetValue(&value)) &&
            TavHasActualValue(static_cast<const uint8_t*>(value), &entry.m_nValue, 1, &had))
            return true;
    }
    return false;
}

bool ClSchSysBase::Broken(const ClOrvURL& link)
{
    // Only the system's own addresses are opened: relative ones, which
    // resolve against this base, and "orvp" ones. Any other scheme ("file",
    // "http", "mailto", a share...) is left unchecked.
    if (!link.m_strProtocol.IsEmpty() && link.m_strProtocol.CompareNoCase("ORVP") != 0)
        return false;
    // "//host/..." without a scheme names a host or a share, not this base.
    if (link.m_strProtocol.IsEmpty() && !link.m_strNameSpace.IsEmpty())
        return false;
    CString objectId;
    if (link.GetStObjID(&objectId, 0)) {
        CString viewer;
        CString expanded;
        if (!m_pIni || FAILED(m_pIni->Substitute("<ViewerId>", &viewer)) ||
            FAILED(m_pIni->Substitute(objectId, &expanded)) || viewer.CompareNoCase(expanded) != 0)
            return false;
    }
    ClOrvDocParam target(m_param);
    target.CombineUrl(&link);
    target.m_dwParamFlags &= ~0x31u;
    target.UpdateParam(nullptr, ClOrvParam::kAllParts);
    if ((target.m_dwParamFlags & ClOrvDocParam::kCurObjBound) && target.m_pCurObj)
        return false;
    // A path that is absolute or climbs out of its storage names nothing
    // of the base: unchecked rather than broken.
    CString storagePath;
    if (!ClOrvParam::GetStoragePath(target.m_strPath, &storagePath))
        return false;
    return !OpensStream(target);
}

bool ClSchSysBase::OpensStream(ClOrvDocParam& target)
{
    IStream* stream = nullptr;
    CString storageName;
    target.GetStream(&stream, &storageName);
    if (!stream)
        return false;
    stream->Release();
    return true;
}

LONG ClSchSysBase::OnLink(IParseText* parser, void* user, ULONG_PTR handle, LONG_PTR)
{
    auto* self = static_cast<ClSchSysBase*>(user);
    CString tag;
    CMapStringToString attributes;
    if (FAILED(ClSfcHTMLParser::GetText(parser, tag)) ||
        FAILED(ClSfcHTMLParser::TagParse(tag, attributes, false, nullptr)) || !self->IsFaultyLink(attributes))
        return 0;
    if (self->m_bMode) {
        // Checking: one faulty link decides; the read stops at it.
        self->m_bFound = 1;
        return parser->UnRegisterCallBack(handle);
    }
    if (!self->m_strPrefix.IsEmpty())
        parser->InsertBefore(self->m_strPrefix);
    return self->WaitForClosing(parser, "/A", &OnLinkEnd, self);
}

LONG ClSchSysBase::OnLinkEnd(IParseText* parser, void* user, ULONG_PTR handle, LONG_PTR)
{
    auto* self = static_cast<ClSchSysBase*>(user);
    if (!self->m_strSuffix.IsEmpty())
        parser->InsertAfter(self->m_strSuffix);
    return self->ClosingMet(parser, handle);
}
