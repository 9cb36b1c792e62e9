/*
 * Wraps matching links in marks while the document streams through the parser. Init copies the
 * addresses, registers OnLink on a new parser and hands that parser to the base class, whose Read
 * then drives the callbacks. OnLink tests a link's address and, on a match, inserts the begin mark
 * and leaves OnLinkEnd waiting for the closing tag. OnLinkEnd inserts the end mark and gives its
 * registration back through the base, which keeps the list of those still waiting.
 */
#include "storage/search/tavhreflightstream.h"

#include "classlib/services/htmlparser.h"

IMPLEMENT_DYNAMIC(ClTavHTMLHrefLightStream, ClTavHTMLLightStream)

HRESULT ClTavHTMLHrefLightStream::Create(IStream* source, const ClOrvURL* documentAddress,
                                         const ClOrvURL* targetAddress, const char* beginMark, const char* endMark,
                                         IStream** out)
{
    auto* stream = new ClTavHTMLHrefLightStream;
    return Deliver(stream, stream->Init(source, documentAddress, targetAddress, beginMark, endMark), out);
}

HRESULT ClTavHTMLHrefLightStream::Init(IStream* source, const ClOrvURL* documentAddress,
                                       const ClOrvURL* targetAddress, const char* beginMark, const char* endMark)
{
    if (!source || !documentAddress || !targetAddress)
        return E_FAIL;
    m_docAddress = *documentAddress;
    m_targetAddress = *targetAddress;
    m_closing.clear();
    IParseText* parser = nullptr;
    HRESULT hr = NewParser(source, &parser);
    if (FAILED(hr))
        return hr;
    parser->DisableWords();
    // No handle is asked for, because this registration is never taken back: links must be met
    // again after a Rewind.
    hr = parser->RegisterCallBack(SFC_PARSE_TAG, "a", 0, &OnLink, this, nullptr, 0);
    if (FAILED(hr)) {
        parser->Release();
        return hr;
    }
    // From here the parser's reference belongs to AttachParser, which releases it even when it
    // fails. The error branch above has to release it itself.
    hr = AttachParser(parser, source);
    if (FAILED(hr))
        return hr;
    m_strBegin = beginMark;
    m_strEnd = endMark;
    return S_OK;
}

bool ClTavHTMLHrefLightStream::LeadsToTarget(const ClOrvURL& link) const
{
    const ClOrvURL& target = m_targetAddress;
    // A target with an empty anchor accepts a link to any place in the same path. With target
    // anchor "p2", a link to "P2" matches and a link without an anchor does not.
    return link.m_strProtocol.CompareNoCase(target.m_strProtocol) == 0 &&
           link.m_strNameSpace.CompareNoCase(target.m_strNameSpace) == 0 &&
           link.m_strPath.CompareNoCase(target.m_strPath) == 0 &&
           (target.m_strAnchor.IsEmpty() || link.m_strAnchor.CompareNoCase(target.m_strAnchor) == 0);
}

LONG ClTavHTMLHrefLightStream::OnLink(IParseText* parser, void* user, ULONG_PTR, LONG_PTR)
{
    auto* self = static_cast<ClTavHTMLHrefLightStream*>(user);
    CString tag;
    CMapStringToString attributes;
    if (FAILED(ClSfcHTMLParser::GetText(parser, tag)) ||
        FAILED(ClSfcHTMLParser::TagParse(tag, attributes, false, nullptr)))
        return 1;
    CString href;
    ClOrvURL link;
    if (!attributes.Lookup("HREF", href) || !link.Parse(href, 0))
        return 0;
    // A relative HREF has to be completed from the document's address first, or its protocol and
    // name space could not equal the target's.
    link.Combine(&self->m_docAddress);
    if (!self->LeadsToTarget(link))
        return 0;
    // The closing tag is registered before the begin mark goes in, so a failed registration leaves
    // the link unmarked and not half marked.
    if (FAILED(self->WaitForClosing(parser, "/a", &OnLinkEnd, self)))
        return 1;
    if (!self->m_strBegin.IsEmpty())
        parser->InsertBefore(self->m_strBegin);
    return 0;
}

LONG ClTavHTMLHrefLightStream::OnLinkEnd(IParseText* parser, void* user, ULONG_PTR handle, LONG_PTR)
{
    auto* self = static_cast<ClTavHTMLHrefLightStream*>(user);
    if (!self->m_strEnd.IsEmpty())
        parser->InsertAfter(self->m_strEnd);
    // The registration must go after one closing tag; kept, it would put an end mark after later
    // links that were never marked.
    self->ClosingMet(parser, handle);
    return 0;
}

