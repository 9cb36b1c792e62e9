// The node helpers of sfcxml.h: names, attributes, texts, markup, finding
// children and creating nodes.
#include "classlib/services/sfcxml.h"

namespace {

// A BSTR's text in Windows-1251.
CString FromBstr(BSTR text)
{
    return text ? CString(static_cast<LPCWSTR>(text)) : CString();
}

// Wraps the string without copying it. The VARIANT then owns it, so callers use VariantClear and
// must not also call SysFreeString.
VARIANT BstrVariant(BSTR text)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = text;
    return v;
}

// Reads a BSTR property of node into *out (emptied first).
template <class Getter>
HRESULT ReadText(IXMLDOMNode* node, CString* out, Getter getter)
{
    if (!node || !out)
        return E_FAIL;
    out->Empty();
    BSTR text = nullptr;
    // The getter is a member function pointer, which lets the markup and text readers share one
    // body.
    HRESULT hr = (node->*getter)(&text);
    if (SUCCEEDED(hr))
        *out = FromBstr(text);
    SysFreeString(text);
    // Every failure becomes E_FAIL, and every success, S_FALSE included, becomes S_OK; a getter
    // that gave no string leaves *out empty.
    return FAILED(hr) ? E_FAIL : S_OK;
}

}  // namespace

HRESULT SfcXmlGetNodeName(IXMLDOMNode* node, CString* name)
{
    if (!node || !name)
        return E_INVALIDARG;
    name->Empty();
    BSTR text = nullptr;
    HRESULT hr = node->get_nodeName(&text);
    if (SUCCEEDED(hr))
        *name = FromBstr(text);
    SysFreeString(text);
    return hr;
}

HRESULT SfcXmlGetNodeAttr(IXMLDOMNode* node, const char* name, CString* value)
{
    if (!node || !name || !value)
        return E_INVALIDARG;
    value->Empty();
    IXMLDOMNamedNodeMap* attributes = nullptr;
    // A node that cannot carry attributes, such as a text node, answers S_FALSE with a null map.
    // That would pass SUCCEEDED, hence the comparison with S_OK.
    if (node->get_attributes(&attributes) != S_OK || !attributes)
        return E_FAIL;
    BSTR key = AsciiToBSTR(name);
    IXMLDOMNode* attribute = nullptr;
    HRESULT hr = attributes->getNamedItem(key, &attribute);
    SysFreeString(key);
    attributes->Release();
    // S_FALSE for a missing attribute also passes SUCCEEDED, so callers that must tell missing
    // from found compare with S_OK.
    if (hr != S_OK || !attribute)
        return hr;
    VARIANT v;
    VariantInit(&v);
    hr = attribute->get_nodeValue(&v);
    attribute->Release();
    if (FAILED(hr) || v.vt != VT_BSTR) {
        VariantClear(&v);
        return E_FAIL;
    }
    *value = FromBstr(v.bstrVal);
    VariantClear(&v);
    return S_OK;
}

HRESULT SfcXmlPutNodeAttr(IXMLDOMNode* node, const char* name, const char* value)
{
    if (!node || !name || !value)
        return E_INVALIDARG;
    IXMLDOMNamedNodeMap* attributes = nullptr;
    if (node->get_attributes(&attributes) != S_OK || !attributes)
        return E_FAIL;
    IXMLDOMNode* attribute = nullptr;
    BSTR key = AsciiToBSTR(name);
    // The pointer, not the result, tells whether the attribute exists.
    attributes->getNamedItem(key, &attribute);
    SysFreeString(key);
    bool created = false;
    HRESULT hr = S_OK;
    if (!attribute) {
        hr = SfcXmlCreateNode(node, name, NODE_ATTRIBUTE, &attribute, nullptr, 0);
        // A new attribute belongs to the document but not yet to the node, so it still has to be
        // attached; an existing one is changed in place.
        created = SUCCEEDED(hr) && attribute;
    }
    if (attribute) {
        VARIANT text = BstrVariant(AsciiToBSTR(value));
        hr = attribute->put_nodeValue(text);
        VariantClear(&text);
        // Attaching comes after the value is set, so a failed put_nodeValue does not leave a new
        // attribute without its value on the node.
        if (SUCCEEDED(hr) && created)
            hr = attributes->setNamedItem(attribute, nullptr);
        attribute->Release();
    }
    attributes->Release();
    return hr;
}

HRESULT SfcXmlFindNode(IXMLDOMNode* node, const char* name, IXMLDOMNode** child)
{
    if (!child)
        return E_INVALIDARG;
    *child = nullptr;
    if (!node || !name)
        return E_INVALIDARG;
    IXMLDOMNodeList* children = nullptr;
    if (FAILED(node->get_childNodes(&children)) || !children)
        return E_FAIL;
    LONG count = 0;
    children->get_length(&count);
    HRESULT hr = S_FALSE;
    // The loop stops once hr is S_OK, so the first match wins: for children b, A, a and the name
    // "a", the child at index 1 is returned.
    for (LONG i = 0; i < count && hr == S_FALSE; ++i) {
        IXMLDOMNode* item = nullptr;
        if (children->get_item(i, &item) != S_OK)
            continue;
        CString itemName;
        if (SUCCEEDED(SfcXmlGetNodeName(item, &itemName)) && itemName.CompareNoCase(name) == 0) {
            *child = item;
            // The reference from get_item passes to the caller here; items that do not match are
            // released at once.
            hr = S_OK;
        } else {
            item->Release();
        }
    }
    children->Release();
    return hr;
}

HRESULT SfcXmlGetNodeXml(IXMLDOMNode* node, CString* out)
{
    return ReadText(node, out, &IXMLDOMNode::get_xml);
}

HRESULT SfcXmlGetNodeText(IXMLDOMNode* node, CString* out)
{
    return ReadText(node, out, &IXMLDOMNode::get_text);
}

HRESULT SfcXmlCreateNode(IXMLDOMNode* node, const char* name, int type, IXMLDOMNode** out,
                         const char* namespaceUri, int append)
{
    if (out)
        *out = nullptr;
    if (!node)
        return E_INVALIDARG;
    IXMLDOMDocument* document = nullptr;
    // A document node has no owner document, so passing the document itself ends here with E_FAIL.
    if (FAILED(node->get_ownerDocument(&document)) || !document)
        return E_FAIL;
    VARIANT kind;
    VariantInit(&kind);
    kind.vt = VT_I4;
    kind.lVal = type;
    // A null name stays a null BSTR, which is how SfcXmlAddWhiteSpaceToNode asks for a text node.
    BSTR nodeName = AsciiToBSTR(name);
    BSTR space = AsciiToBSTR(namespaceUri ? namespaceUri : "");
    IXMLDOMNode* created = nullptr;
    HRESULT hr = document->createNode(kind, nodeName, space, &created);
    SysFreeString(nodeName);
    SysFreeString(space);
    document->Release();
    if (!created)
        return E_FAIL;
    if (append) {
        IXMLDOMNode* appended = nullptr;
        hr = node->appendChild(created, &appended);
        // The append gives its own reference in appended, so the creator's is dropped. If the
        // append gave no node, created becomes null, and so does *out.
        created->Release();
        created = appended;
    }
    if (out)
        *out = created;
    else if (created)
        created->Release();
    return hr;
}

void SfcXmlAddWhiteSpaceToNode(const char* text, IXMLDOMNode* node, IXMLDOMNode* before)
{
    if (!node)
        return;
    IXMLDOMNode* space = nullptr;
    if (FAILED(SfcXmlCreateNode(node, nullptr, NODE_TEXT, &space, nullptr, 0)) || !space)
        return;
    VARIANT value = BstrVariant(AsciiToBSTR(text ? text : ""));
    space->put_nodeValue(value);
    VariantClear(&value);
    // Left empty, this VARIANT makes insertBefore append after the last child.
    VARIANT where;
    VariantInit(&where);
    if (before) {
        where.vt = VT_UNKNOWN;
        where.punkVal = before;  // borrowed: not cleared
    }
    node->insertBefore(space, where, nullptr);
    // The tree holds its own reference to an inserted node, so only the creator's is dropped.
    space->Release();
}
