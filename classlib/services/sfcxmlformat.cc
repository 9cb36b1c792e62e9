// SfcXmlFormatSave: a subtree indented with line feeds and tabs, then its
// document saved.
#include <string>

#include "classlib/services/sfcxml.h"

namespace {

std::string Indent(int tabs)
{
    return "\n" + std::string(static_cast<size_t>(tabs > 0 ? tabs : 0), '\t');
}

// Before each child of a node at depth d: a line feed and d tabs; after the
// last child: a line feed and d - 1 tabs. The children are those the node
// had before any white space went in.
void IndentSubtree(IXMLDOMNode* node, int depth)
{
    IXMLDOMNodeList* children = nullptr;
    if (FAILED(node->get_childNodes(&children)) || !children)
        return;
    LONG count = 0;
    children->get_length(&count);
    for (LONG i = 0; i < count; ++i) {
        IXMLDOMNode* child = nullptr;
        if (children->get_item(i, &child) != S_OK)
            continue;
        SfcXmlAddWhiteSpaceToNode(Indent(depth).c_str(), node, child);
        IndentSubtree(child, depth + 1);
        child->Release();
    }
    children->Release();
    if (count > 0)
        SfcXmlAddWhiteSpaceToNode(Indent(depth - 1).c_str(), node, nullptr);
}

}  // namespace

HRESULT SfcXmlFormatSave(const char* path, IXMLDOMNode* node)
{
    if (!node || !path)
        return E_INVALIDARG;
    IXMLDOMDocument* document = nullptr;
    HRESULT hr = node->get_ownerDocument(&document);
    if (FAILED(hr))
        return hr;
    // Asking may succeed without a document (the node is one): that is no
    // success to report.
    if (!document)
        return E_FAIL;
    IndentSubtree(node, 1);
    SfcXmlAddWhiteSpaceToNode("\n", node, nullptr);
    VARIANT target;
    VariantInit(&target);
    target.vt = VT_BSTR;
    target.bstrVal = AsciiToBSTR(path);
    hr = document->save(target);
    VariantClear(&target);
    document->Release();
    return hr;
}
