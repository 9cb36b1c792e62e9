/*
 * Implements the DOM operations shared by nodes and documents directly on the libxml2 tree. Each
 * operation gets its tree node from XmlNode(), and results that are nodes go out through
 * XmlWrapNode, which ties them to the document object. In the other direction, XmlNodeCoreOf turns
 * a caller's COM pointer back into a tree node, and insertBefore checks that node before it
 * changes any links. The template bodies live here, so the instantiations at the end are what
 * other source files link against.
 */
#include "platform/html/xmlnodebase.h"

#include "platform/html/domtext.h"
#include "platform/html/xmldocument.h"
#include "platform/html/xmlnode.h"
#include "platform/html/xmlnodelist.h"
#include "platform/html/xmlattrmap.h"
#include "platform/html/xmltree.h"

#include <new>
#include <vector>

// {6C1A4E0B-5D7F-4C29-9B1E-0F3A7D2C8E41}: private to this library.
ORV_DEFINE_GUID(IID_ClXmlNodeCore, 0x6C1A4E0B, 0x5D7F, 0x4C29, 0x9B, 0x1E, 0x0F, 0x3A, 0x7D, 0x2C, 0x8E, 0x41);

// The private interface id is what makes the cast from void* valid: whoever answers it must store
// exactly a ClXmlNodeCore*, as QueryNodeInterface does. With several base classes, a pointer to
// another base would have a different address.
ClXmlNodeCore* XmlNodeCoreOf(IUnknown* object)
{
    void* core = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_ClXmlNodeCore, &core)))
        return nullptr;
    return static_cast<ClXmlNodeCore*>(core);
}

// A node other than the document gets a fresh object on each call, so two objects can stand for
// one tree node. Compare the xmlNodePtr, as insertBefore does, and not the COM pointers.
HRESULT XmlWrapNode(ClXmlDomDocument* owner, xmlNodePtr node, IXMLDOMNode** out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (!node)
        return S_FALSE;
    if (node == reinterpret_cast<xmlNodePtr>(owner->Doc())) {
        // The caller will release what it receives, so the shared document object needs a
        // reference of its own here, where a new node object already starts with one.
        owner->AddRef();
        *out = owner;
        return S_OK;
    }
    *out = new (std::nothrow) ClXmlDomNode(owner, node);
    return *out ? S_OK : E_OUTOFMEMORY;
}

namespace {

// Some libxml2 types share one DOM type, such as XML and HTML documents. Types not listed, such as
// element declarations, become NODE_INVALID, and get_nodeType still returns S_OK for them.
DOMNodeType DomType(xmlElementType type)
{
    switch (type) {
    case XML_ELEMENT_NODE:
        return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE:
        return NODE_ATTRIBUTE;
    case XML_TEXT_NODE:
        return NODE_TEXT;
    case XML_CDATA_SECTION_NODE:
        return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE:
        return NODE_ENTITY_REFERENCE;
    case XML_ENTITY_NODE:
    case XML_ENTITY_DECL:
        return NODE_ENTITY;
    case XML_PI_NODE:
        return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE:
        return NODE_COMMENT;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return NODE_DOCUMENT;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE:
        return NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE:
        return NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE:
        return NODE_NOTATION;
    default:
        return NODE_INVALID;
    }
}

// Decides for both get_nodeValue and put_nodeValue, so a type that can be read can also be
// written.
bool HasValue(xmlElementType type)
{
    return type == XML_ATTRIBUTE_NODE || type == XML_TEXT_NODE || type == XML_CDATA_SECTION_NODE ||
           type == XML_COMMENT_NODE || type == XML_PI_NODE;
}

bool IsDocument(xmlNodePtr node)
{
    return node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE;
}

// What may be linked as a child: under a document only elements, processing
// instructions and comments, and at most one element.
bool MayHoldChild(xmlNodePtr parent, xmlNodePtr child)
{
    switch (child->type) {
    case XML_ELEMENT_NODE:
    case XML_PI_NODE:
    case XML_COMMENT_NODE:
        break;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_ENTITY_REF_NODE:
        // Text directly under a document would stand outside the root element.
        return !IsDocument(parent);
    default:
        return false;
    }
    if (!IsDocument(parent) || child->type != XML_ELEMENT_NODE)
        return true;
    // The child itself is skipped so that the root can be moved. In a document whose root is a,
    // adding a new element b is refused, while appending a again passes.
    for (xmlNodePtr at = parent->children; at; at = at->next) {
        if (at->type == XML_ELEMENT_NODE && at != child)
            return false;
    }
    return true;
}

// The node a refChild variant names: true with null for "at the end".
bool ReferenceNode(const VARIANT& ref, xmlNodePtr* node)
{
    *node = nullptr;
    if (ref.vt == VT_EMPTY || ref.vt == VT_NULL)
        return true;
    if (ref.vt != VT_UNKNOWN && ref.vt != VT_DISPATCH)
        return false;
    IUnknown* object = ref.vt == VT_UNKNOWN ? ref.punkVal : ref.pdispVal;
    // A variant that holds a null object pointer means the end, just like an empty one.
    if (!object)
        return true;
    ClXmlNodeCore* core = XmlNodeCoreOf(object);
    // An object from another library has no core, so insertBefore reports a bad argument and does
    // not treat it as the end.
    if (!core)
        return false;
    *node = core->XmlNode();
    return true;
}

}  // namespace

template <class Iface>
ULONG ClXmlNodeBase<Iface>::AddRef()
{
    return ++m_refs;
}

template <class Iface>
ULONG ClXmlNodeBase<Iface>::Release()
{
    // The count is copied first because no member may be read after the delete. The destructor run
    // by it gives back the derived object's own references.
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

template <class Iface>
bool ClXmlNodeBase<Iface>::QueryNodeInterface(REFIID iid, void** object)
{
    // No AddRef here: XmlNodeCoreOf never releases what it gets, so adding one would leak the
    // object on each call.
    if (IsEqualGUID(iid, IID_ClXmlNodeCore)) {
        *object = static_cast<ClXmlNodeCore*>(this);
        return true;
    }
    // Both ids get the same pointer, which keeps the COM rule that one object has one IUnknown
    // address.
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IXMLDOMNode)) {
        AddRef();
        *object = static_cast<IXMLDOMNode*>(this);
        return true;
    }
    return false;
}

template <class Iface>
HRESULT ClXmlNodeBase<Iface>::get_nodeName(BSTR* name)
{
    return ReturnBstr(name, XmlNodeName(XmlNode()));
}

template <class Iface>
HRESULT ClXmlNodeBase<Iface>::get_nodeValue(VARIANT* value)
{
    if (!value)
        return E_INVALIDARG;
    VariantInit(value);
    // Elements and documents, among others, have no value of their own; their text is read through
    // get_text.
    if (!HasValue(XmlNode()->type)) {
        value->vt = VT_NULL;
        return S_FALSE;
    }
    return ReturnBstrVariant(value, XmlCollectText(XmlNode()));
}

template <class Iface>
HRESULT ClXmlNodeBase<Iface>::put_nodeValue(VARIANT value)
{
    xmlNodePtr node = XmlNode();
    if (!HasValue(node->type))
        return E_FAIL;
    if (value.vt != VT_BSTR)
        return E_INVALIDARG;
    std::string text = Utf8FromBstr(value.bstrVal);
    // An attribute keeps its value in child nodes, so it has its own helper. For the other types
    // that HasValue lets through, xmlNodeSetContent stores the string as it is, without reading
    // entities in it.
    if (node->type == XML_ATTRIBUTE_NODE)
        XmlSetAttributeValue(reinterpret_cast<xmlAttrPtr>(node), text);
    else
        xmlNodeSetContent(node, reinterpret_cast<const xmlChar*>(text.c_str()));
    return S_OK;
}

template <class Iface>
HRESULT ClXmlNodeBase<Iface>::get_nodeType(DOMNodeType* type)
{
    if (!type)
        return E_INVALIDARG;
    *type = DomType(XmlNode()->type);
    return S_OK;
}

template <class Iface>
HRESULT ClXmlNodeBase<Iface>::get_parentNode(IXMLDOMNode** parent)
{
    xmlNodePtr node = XmlNode();
    // An attribute's parent field names its element, which the DOM does not
    // count as its parent.
    xmlNodePtr up = node->type == XML_ATTRIBUTE_NODE ? nullptr : node->parent;
    // For the root element the parent is the document's node, so the caller gets the document
    // object itself. A document or a detached node has no parent and gives null with S_FALSE.
    return XmlWrapNode(OwnerObject(), up, parent);
}

template <class Iface>
HRESULT ClXmlNodeBase<Iface>::get_childNodes(IXMLDOMNodeList** children)
{
    if (!children)
        return E_INVALIDARG;
    *children = nullptr;
    std::vector<xmlNodePtr> nodes;
    xmlNodePtr node = XmlNode();
    // A node that fails this test still gives an empty list and S_OK, not an error.
    if (XmlHasTreeChildren(node)) {
        for (xmlNodePtr child = node->children; child; child = child->next)
            nodes.push_back(child);
    }
    *children = new (std::nothrow) ClXmlDomNodeList(OwnerObject(), std::move(nodes));
    return *children ? S_OK : E_OUTOFMEMORY;
}

template <class Iface>
HRESULT ClXmlNodeBase<Iface>::get_firstChild(IXMLDOMNode** child)
{
    xmlNodePtr node = XmlNode();
    return XmlWrapNode(OwnerObject(), XmlHasTreeChildren(node) ? node->children : nullptr, child);
}

template <class Iface>
HRESULT ClXmlNodeBase<Iface>::get_nextSibling(IXMLDOMNode** sibling)
{
    xmlNodePtr node = XmlNode();
    // The next field of an attribute leads to the element's next attribute, which the DOM does not
    // count as a sibling.
    xmlNodePtr next = node->type == XML_ATTRIBUTE_NODE || IsDocument(node) ? nullptr : node->next;
    return XmlWrapNode(OwnerObject(), next, sibling);
}

template <class Iface>
HRESULT ClXmlNodeBase<Iface>::get_attributes(IXMLDOMNamedNodeMap** attributes)
{
    if (!attributes)
        return E_INVALIDARG;
    *attributes = nullptr;
    if (XmlNode()->type != XML_ELEMENT_NODE)
        return S_FALSE;
    *attributes = new (std::nothrow) ClXmlDomAttrMap(OwnerObject(), XmlNode());
    return *attributes ? S_OK : E_OUTOFMEMORY;
}

// Moves or links a child in two stages: bad arguments give E_INVALIDARG, then moves the tree
// cannot take give E_FAIL. Links change only after both stages pass, so a refused call leaves the
// tree as it was.
template <class Iface>
HRESULT ClXmlNodeBase<Iface>::insertBefore(IXMLDOMNode* newChild, VARIANT refChild, IXMLDOMNode** inserted)
{
    if (inserted)
        *inserted = nullptr;
    xmlNodePtr parent = XmlNode();
    ClXmlNodeCore* core = XmlNodeCoreOf(newChild);
    xmlNodePtr before = nullptr;
    if (!core || !ReferenceNode(refChild, &before))
        return E_INVALIDARG;
    xmlNodePtr child = core->XmlNode();
    // Both nodes must belong to the same xmlDoc, since libxml2 nodes rely on their document's
    // storage. A reference node must be a direct child of this parent; a grandchild or a detached
    // node is refused.
    if (child->doc != parent->doc || (before && before->parent != parent) || child->type == XML_ATTRIBUTE_NODE ||
        IsDocument(child))
        return E_INVALIDARG;
    // Linking an element below itself or its own descendant would make a cycle, and walks over the
    // tree would not end.
    if (!XmlHasTreeChildren(parent) || XmlIsSelfOrAncestor(child, parent) || !MayHoldChild(parent, child))
        return E_FAIL;
    // Before itself: the child already stands there.
    if (before != child)
        XmlLinkChild(parent, child, before);
    return inserted ? XmlWrapNode(OwnerObject(), child, inserted) : S_OK;
}

template <class Iface>
HRESULT ClXmlNodeBase<Iface>::appendChild(IXMLDOMNode* newChild, IXMLDOMNode** appended)
{
    VARIANT atEnd;
    // VariantInit sets VT_EMPTY, which ReferenceNode reads as the end of the children.
    VariantInit(&atEnd);
    return insertBefore(newChild, atEnd, appended);
}

template <class Iface>
HRESULT ClXmlNodeBase<Iface>::hasChildNodes(VARIANT_BOOL* has)
{
    if (!has)
        return E_INVALIDARG;
    xmlNodePtr node = XmlNode();
    bool any = XmlHasTreeChildren(node) && node->children;
    *has = any ? VARIANT_TRUE : VARIANT_FALSE;
    // The answer is also in the return code, so SUCCEEDED alone does not tell whether there are
    // children.
    return any ? S_OK : S_FALSE;
}

template <class Iface>
HRESULT ClXmlNodeBase<Iface>::get_ownerDocument(IXMLDOMDocument** document)
{
    if (!document)
        return E_INVALIDARG;
    *document = nullptr;
    // A document has no owner document, though OwnerObject() may not be null for it.
    if (IsDocument(XmlNode()))
        return S_FALSE;
    ClXmlDomDocument* owner = OwnerObject();
    owner->AddRef();
    *document = owner;
    return S_OK;
}

template <class Iface>
HRESULT ClXmlNodeBase<Iface>::get_text(BSTR* text)
{
    return ReturnBstr(text, XmlTrimSpace(XmlCollectText(XmlNode())));
}

template <class Iface>
HRESULT ClXmlNodeBase<Iface>::get_xml(BSTR* markup)
{
    return ReturnBstr(markup, XmlNodeMarkup(XmlNode()));
}

// The header declares these two as extern templates. A further interface needs a line in both
// places, or its methods will not link.
template class ClXmlNodeBase<IXMLDOMElement>;
template class ClXmlNodeBase<IXMLDOMDocument>;
