/*
 * Implements the XML document object over a libxml2 tree: making nodes, loading, saving and
 * reporting the last load's outcome. load and loadXML both turn their source into bytes, parse
 * them and pass the result to TakeParsed, the one place where the current tree and outcome change.
 * Trees are swapped, not freed, and new nodes are recorded through KeepOutside, because wrappers
 * handed out earlier still point into them. The destructor alone frees all of this.
 */
#include "platform/html/xmldocument.h"

#include <libxml/parser.h>

#include <algorithm>
#include <new>

#include "platform/html/domfiles.h"
#include "platform/html/domtext.h"
#include "platform/html/xmlcodepage.h"
#include "platform/html/xmlerrorcapture.h"
#include "platform/html/xmlparseerror.h"
#include "platform/html/xmltree.h"
#include "platform/win/codepage.h"

namespace {

// The integer a createNode type variant holds, or false.
bool VariantInteger(const VARIANT& v, LONG* out)
{
    switch (v.vt) {
    case VT_I1:
        *out = v.cVal;
        return true;
    case VT_UI1:
        *out = v.bVal;
        return true;
    case VT_I2:
        *out = v.iVal;
        return true;
    case VT_UI2:
        *out = v.uiVal;
        return true;
    case VT_I4:
    case VT_INT:
        *out = v.lVal;
        return true;
    // A value above 0x7FFFFFFF turns negative in the cast (0xFFFFFFFF gives -1), which createNode
    // refuses as no known kind.
    case VT_UI4:
    case VT_UINT:
        *out = static_cast<LONG>(v.ulVal);
        return true;
    default:
        return false;
    }
}

const xmlChar* XmlText(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

}  // namespace

ClXmlDomDocument* ClXmlDomDocument::Create()
{
    xmlInitParser();
    xmlDocPtr doc = xmlNewDoc(XmlText("1.0"));
    if (!doc)
        return nullptr;
    ClXmlDomDocument* object = new (std::nothrow) ClXmlDomDocument(doc);
    // The tree has no owner until the object exists, so it is freed here when the allocation
    // fails.
    if (!object)
        xmlFreeDoc(doc);
    return object;
}

HRESULT CreateXmlDomDocument(IXMLDOMDocument** document)
{
    if (!document)
        return E_INVALIDARG;
    *document = ClXmlDomDocument::Create();
    // The reference the object is born with passes to the caller, so no AddRef is needed.
    return *document ? S_OK : E_OUTOFMEMORY;
}

ClXmlDomDocument::ClXmlDomDocument(xmlDocPtr doc) : m_doc(doc) {}

ClXmlDomDocument::~ClXmlDomDocument()
{
    // Roots first: a node outside the trees whose parent is set is freed
    // with that parent, by its own root or by its document.
    std::vector<xmlNodePtr> roots;
    // Roots are gathered before anything is freed, because freeing one also frees its descendants,
    // which may be in m_outside too. With A and its child B both recorded, only A is a root;
    // testing B's parent after A is freed would read freed memory.
    for (xmlNodePtr node : m_outside) {
        if (!node->parent)
            roots.push_back(node);
    }
    // Nodes go before the documents because xmlFreeNode looks at the node's document to tell which
    // strings belong to its dictionary.
    for (xmlNodePtr node : roots)
        xmlFreeNode(node);
    for (xmlDocPtr doc : m_replaced)
        xmlFreeDoc(doc);
    xmlFreeDoc(m_doc);
}

void ClXmlDomDocument::KeepOutside(xmlNodePtr node)
{
    // A node may leave a tree more than once; a second entry would make the destructor free it
    // twice.
    if (std::find(m_outside.begin(), m_outside.end(), node) == m_outside.end())
        m_outside.push_back(node);
}

HRESULT ClXmlDomDocument::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (QueryNodeInterface(iid, object))
        return S_OK;
    if (!IsEqualGUID(iid, IID_IXMLDOMDocument))
        return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IXMLDOMDocument*>(this);
    return S_OK;
}

HRESULT ClXmlDomDocument::get_documentElement(IXMLDOMElement** root)
{
    if (!root)
        return E_INVALIDARG;
    *root = nullptr;
    IXMLDOMNode* node = nullptr;
    HRESULT hr = XmlWrapNode(this, xmlDocGetRootElement(m_doc), &node);
    // Also leaves on S_FALSE, when there is no root element and node is null.
    if (hr != S_OK)
        return hr;
    hr = node->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(root));
    // QueryInterface took a reference of its own for the caller, so the wrapper's first one is
    // given back.
    node->Release();
    return hr;
}

xmlNodePtr ClXmlDomDocument::NewNode(LONG type, const std::string& name, const std::string& namespaceUri)
{
    const xmlChar* qname = XmlText(name);
    switch (type) {
    case NODE_ELEMENT: {
        // The xmlValidate functions return 0 for a valid name.
        if (name.empty() || xmlValidateQName(qname, 0) != 0)
            return nullptr;
        size_t colon = name.find(':');
        if (colon != std::string::npos && namespaceUri.empty())
            return nullptr;
        // With a namespace, "x:item" is split into the local name "item" and the prefix "x", and
        // the declaration is put on the new element itself. An unprefixed name gets a default
        // namespace declaration.
        std::string local = colon == std::string::npos ? name : name.substr(colon + 1);
        xmlNodePtr element = xmlNewDocNode(m_doc, nullptr, XmlText(local), nullptr);
        if (element && !namespaceUri.empty()) {
            std::string prefix = colon == std::string::npos ? std::string() : name.substr(0, colon);
            xmlNsPtr ns = xmlNewNs(element, XmlText(namespaceUri), prefix.empty() ? nullptr : XmlText(prefix));
            xmlSetNs(element, ns);
        }
        return element;
    }
    case NODE_ATTRIBUTE:
        if (name.empty() || xmlValidateQName(qname, 0) != 0 || !namespaceUri.empty())
            return nullptr;
        return reinterpret_cast<xmlNodePtr>(xmlNewDocProp(m_doc, qname, nullptr));
    // Texts, CDATA sections and comments start empty and ignore the name; their content is set
    // later.
    case NODE_TEXT:
        return xmlNewDocText(m_doc, XmlText(""));
    case NODE_CDATA_SECTION:
        return xmlNewCDataBlock(m_doc, XmlText(""), 0);
    case NODE_PROCESSING_INSTRUCTION:
        // A processing instruction's target may hold no colon, hence the stricter NCName test.
        if (name.empty() || xmlValidateNCName(qname, 0) != 0)
            return nullptr;
        return xmlNewDocPI(m_doc, qname, nullptr);
    case NODE_COMMENT:
        return xmlNewDocComment(m_doc, XmlText(""));
    default:
        return nullptr;
    }
}

HRESULT ClXmlDomDocument::createNode(VARIANT type, BSTR name, BSTR namespaceURI, IXMLDOMNode** node)
{
    if (!node)
        return E_INVALIDARG;
    *node = nullptr;
    LONG kind = 0;
    if (!VariantInteger(type, &kind))
        return E_INVALIDARG;
    std::string namespaceUri = Utf8FromBstr(namespaceURI);
    // Kinds are sorted out before NewNode is called, so that an unsupported kind gives
    // E_INVALIDARG while a null from NewNode, such as for a bad name, gives E_FAIL.
    switch (kind) {
    case NODE_ELEMENT:
    case NODE_TEXT:
    case NODE_CDATA_SECTION:
    case NODE_PROCESSING_INSTRUCTION:
    case NODE_COMMENT:
        break;
    case NODE_ATTRIBUTE:
        if (!namespaceUri.empty())
            return E_INVALIDARG;
        break;
    default:
        return E_INVALIDARG;
    }
    xmlNodePtr created = NewNode(kind, Utf8FromBstr(name), namespaceUri);
    if (!created)
        return E_FAIL;
    // Recorded before wrapping, so the node is still freed with the document if no wrapper can be
    // made.
    KeepOutside(created);
    return XmlWrapNode(this, created, node);
}

HRESULT ClXmlDomDocument::get_readyState(LONG* state)
{
    if (!state)
        return E_INVALIDARG;
    *state = 4;
    return S_OK;
}

HRESULT ClXmlDomDocument::get_parseError(IXMLDOMParseError** error)
{
    if (!error)
        return E_INVALIDARG;
    *error = new (std::nothrow) ClXmlDomParseError(m_outcome);
    return *error ? S_OK : E_OUTOFMEMORY;
}

HRESULT ClXmlDomDocument::get_async(VARIANT_BOOL* async)
{
    if (!async)
        return E_INVALIDARG;
    *async = m_async;
    return S_OK;
}

HRESULT ClXmlDomDocument::put_async(VARIANT_BOOL async)
{
    m_async = async;
    return S_OK;
}

HRESULT ClXmlDomDocument::TakeParsed(xmlDocPtr doc, const XmlParseOutcome& outcome, VARIANT_BOOL* parsed)
{
    if (parsed)
        *parsed = VARIANT_FALSE;
    // A load without a tree still gets an empty document, so m_doc is never null. If even that
    // cannot be made, the former tree and outcome stay.
    if (!doc && !(doc = xmlNewDoc(XmlText("1.0"))))
        return E_OUTOFMEMORY;
    // Nodes handed out from the former tree must stay valid, so it is kept until destruction;
    // repeated loads on one object therefore add up in memory.
    m_replaced.push_back(m_doc);
    m_doc = doc;
    m_outcome = outcome;
    // The outcome's code decides the result, not whether the parser gave a tree.
    if (outcome.code != 0)
        return S_FALSE;
    if (parsed)
        *parsed = VARIANT_TRUE;
    return S_OK;
}

HRESULT ClXmlDomDocument::load(VARIANT source, VARIANT_BOOL* parsed)
{
    std::string bytes;
    HRESULT hr = E_INVALIDARG;
    if (source.vt == VT_BSTR) {
        // The length comes from the BSTR itself; a null one counts as length 0 and gives an empty
        // path.
        hr = DomReadFile(Utf16ToAnsi(std::u16string_view(source.bstrVal, SysStringLen(source.bstrVal))).c_str(),
                         &bytes);
    } else if ((source.vt == VT_UNKNOWN || source.vt == VT_DISPATCH) && source.punkVal) {
        IStream* stream = nullptr;
        // An object that is no stream is a wrong argument, not a failed load: the current tree and
        // outcome are left alone.
        if (FAILED(source.punkVal->QueryInterface(IID_IStream, reinterpret_cast<void**>(&stream))))
            return E_INVALIDARG;
        hr = DomReadStream(stream, &bytes);
        stream->Release();
    } else {
        return E_INVALIDARG;
    }
    // A failed read, unlike a wrong argument, counts as a load: the document becomes empty and
    // get_parseError reports the HRESULT.
    if (FAILED(hr))
        return TakeParsed(nullptr, XmlReadFailure(hr, "the text cannot be read"), parsed);
    XmlParseOutcome outcome;
    xmlDocPtr doc = XmlParseBytes(bytes.data(), bytes.size(), false, &outcome);
    return TakeParsed(doc, outcome, parsed);
}

HRESULT ClXmlDomDocument::loadXML(BSTR text, VARIANT_BOOL* parsed)
{
    std::string utf8 = Utf8FromBstr(text);
    XmlParseOutcome outcome;
    xmlDocPtr doc = XmlParseBytes(utf8.data(), utf8.size(), true, &outcome);
    return TakeParsed(doc, outcome, parsed);
}

HRESULT ClXmlDomDocument::save(VARIANT destination)
{
    if (destination.vt != VT_BSTR)
        return E_INVALIDARG;
    std::string path = Utf16ToAnsi(std::u16string_view(destination.bstrVal, SysStringLen(destination.bstrVal)));
    const char* encoding = m_doc->encoding ? reinterpret_cast<const char*>(m_doc->encoding) : "UTF-8";
    xmlChar* markup = nullptr;
    int size = 0;
    // Must come before the dump, which looks up the converter by the encoding's name.
    XmlUseOwnCodePages();
    {
        // The inner scope ends the error capture as soon as the dump is done.
        ClXmlErrorCapture quiet;
        // The final 0 turns formatting off, so no indentation is added to the tree's own text.
        xmlDocDumpFormatMemoryEnc(m_doc, &markup, &size, encoding, 0);
    }
    // Nothing has been written yet, so an existing file at the path keeps its content when the
    // dump fails.
    if (!markup)
        return E_FAIL;
    // The size is passed because markup in an encoding such as UTF-16 contains zero bytes, which
    // would cut a C string short.
    std::string bytes(reinterpret_cast<const char*>(markup), static_cast<size_t>(size));
    xmlFree(markup);
    return DomWriteFile(path.c_str(), bytes);
}
