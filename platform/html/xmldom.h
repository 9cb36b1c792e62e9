// The XML document object model the system reads and writes its XML with:
// documents, nodes, elements, attribute maps, node lists and parse errors.
//
// These are narrow interfaces of our own with the names, interface ids and
// meanings of the DOM the system was written against; their slot orders are
// ours (nothing binary outside this code calls them). Texts cross them as
// BSTRs (UTF-16).
//
// Behaviour every caller relies on:
// - Loading is synchronous: once load or loadXML returns, the document is
//   complete (ready state 4) and its parse error says whether it parsed.
// - No network access, no DTD loading, no entity expansion: a reference to
//   an external entity or DTD is never fetched, and an entity reference
//   stays a reference node (its replacement text is never read into texts).
// - Text nodes made only of white space (blank, tab, CR, LF) are dropped
//   while loading, unless xml:space="preserve" holds for them; the text
//   property of a node is its descendants' texts joined and trimmed of
//   white space at both ends. So indentation written by a formatted save
//   reads back as nothing.
// - Nodes never disappear while the document object lives: nodes that are
//   not in the tree (created, replaced, or of a document replaced by a new
//   load) stay valid until the document object is destroyed.
// - Adjacent text nodes are never merged.
#pragma once

#include "platform/com/ocidl.h"

extern const IID IID_IXMLDOMNode;
extern const IID IID_IXMLDOMElement;
extern const IID IID_IXMLDOMDocument;
extern const IID IID_IXMLDOMNodeList;
extern const IID IID_IXMLDOMNamedNodeMap;
extern const IID IID_IXMLDOMParseError;

enum DOMNodeType {
    NODE_INVALID = 0,
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_ENTITY_REFERENCE = 5,
    NODE_ENTITY = 6,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
    NODE_DOCUMENT_TYPE = 10,
    NODE_DOCUMENT_FRAGMENT = 11,
    NODE_NOTATION = 12,
};

struct IXMLDOMDocument;
struct IXMLDOMElement;
struct IXMLDOMNodeList;
struct IXMLDOMNamedNodeMap;

// Out pointers are set (to null on failure or absence) whenever they are
// given; a null out pointer gives E_INVALIDARG, except for the optional
// results of insertBefore and appendChild.
struct IXMLDOMNode : public IUnknown {
    // "#text", "#cdata-section", "#comment", "#document" for those nodes;
    // the qualified name of elements and attributes; the target of a
    // processing instruction.
    STDMETHOD(get_nodeName)(BSTR* name) = 0;
    // VT_BSTR for attributes, texts, CDATA sections, comments and processing
    // instructions (S_OK); VT_NULL and S_FALSE for the others.
    STDMETHOD(get_nodeValue)(VARIANT* value) = 0;
    // Takes a VT_BSTR for the node kinds that have a value; E_FAIL otherwise.
    STDMETHOD(put_nodeValue)(VARIANT value) = 0;
    STDMETHOD(get_nodeType)(DOMNodeType* type) = 0;
    // S_FALSE and null for a node outside the tree and for the document.
    STDMETHOD(get_parentNode)(IXMLDOMNode** parent) = 0;
    // The children as they are when asked (a list of its own: later
    // insertions do not show in it). Nodes without children give an empty
    // list.
    STDMETHOD(get_childNodes)(IXMLDOMNodeList** children) = 0;
    STDMETHOD(get_firstChild)(IXMLDOMNode** child) = 0;      // S_FALSE and null: none
    STDMETHOD(get_nextSibling)(IXMLDOMNode** sibling) = 0;   // S_FALSE and null: none
    // Elements only; S_FALSE and null for other nodes.
    STDMETHOD(get_attributes)(IXMLDOMNamedNodeMap** attributes) = 0;
    // refChild: VT_UNKNOWN or VT_DISPATCH holding a child of this node, or
    // VT_EMPTY / VT_NULL / a null pointer for "at the end". A node already in
    // a tree is moved. E_INVALIDARG: a node of another document, a document
    // or attribute node, a reference that is not a child here; E_FAIL: the
    // new child is this node or one of its ancestors, or this node cannot
    // have children.
    STDMETHOD(insertBefore)(IXMLDOMNode* newChild, VARIANT refChild, IXMLDOMNode** inserted) = 0;
    STDMETHOD(appendChild)(IXMLDOMNode* newChild, IXMLDOMNode** appended) = 0;
    STDMETHOD(hasChildNodes)(VARIANT_BOOL* has) = 0;
    STDMETHOD(get_ownerDocument)(IXMLDOMDocument** document) = 0;
    STDMETHOD(get_text)(BSTR* text) = 0;
    // The node's markup. For the document: the declaration (version only)
    // and each top-level node, each followed by a line feed.
    STDMETHOD(get_xml)(BSTR* markup) = 0;
};

struct IXMLDOMElement : public IXMLDOMNode {
    STDMETHOD(get_tagName)(BSTR* name) = 0;
    // VT_BSTR and S_OK; VT_NULL and S_FALSE when the element has no such
    // attribute. Names compare exactly.
    STDMETHOD(getAttribute)(BSTR name, VARIANT* value) = 0;
    // value must be VT_BSTR.
    STDMETHOD(setAttribute)(BSTR name, VARIANT value) = 0;
};

struct IXMLDOMNodeList : public IUnknown {
    STDMETHOD(get_item)(LONG index, IXMLDOMNode** node) = 0;  // S_FALSE and null outside
    STDMETHOD(get_length)(LONG* length) = 0;
    STDMETHOD(nextNode)(IXMLDOMNode** node) = 0;  // S_FALSE and null after the last
    STDMETHOD(reset)() = 0;
};

// An element's attributes. Lookups compare names exactly.
struct IXMLDOMNamedNodeMap : public IUnknown {
    STDMETHOD(getNamedItem)(BSTR name, IXMLDOMNode** attribute) = 0;  // S_FALSE and null: missing
    // Adds an attribute node of the same document that belongs to no
    // element; one of the same name is replaced (it stays valid, outside).
    STDMETHOD(setNamedItem)(IXMLDOMNode* attribute, IXMLDOMNode** added) = 0;
    STDMETHOD(get_item)(LONG index, IXMLDOMNode** attribute) = 0;
    STDMETHOD(get_length)(LONG* length) = 0;
};

// The outcome of the last load: errorCode 0 when it parsed; otherwise a
// negative code (0xC00C0000 with the parser's error number in the low 16
// bits, or the HRESULT of a failed read), the reason and the position.
struct IXMLDOMParseError : public IUnknown {
    STDMETHOD(get_errorCode)(LONG* code) = 0;
    STDMETHOD(get_reason)(BSTR* reason) = 0;
    STDMETHOD(get_line)(LONG* line) = 0;
    STDMETHOD(get_linepos)(LONG* position) = 0;
};

struct IXMLDOMDocument : public IXMLDOMNode {
    // S_FALSE and null without a root element.
    STDMETHOD(get_documentElement)(IXMLDOMElement** root) = 0;
    // type: an integer variant (VT_I2, VT_I4, VT_INT, VT_UI4...) naming an
    // element, attribute, text, CDATA section, processing instruction or
    // comment; other kinds give E_INVALIDARG, an invalid XML name E_FAIL.
    // namespaceURI (null or empty: none) is taken for elements only (a
    // prefixed element name needs one); an attribute with one gives
    // E_INVALIDARG.
    // The node belongs to this document and to no parent.
    STDMETHOD(createNode)(VARIANT type, BSTR name, BSTR namespaceURI, IXMLDOMNode** node) = 0;
    STDMETHOD(get_readyState)(LONG* state) = 0;  // always 4: loading is synchronous
    STDMETHOD(get_parseError)(IXMLDOMParseError** error) = 0;
    // Kept and reported; loading is synchronous either way.
    STDMETHOD(get_async)(VARIANT_BOOL* async) = 0;
    STDMETHOD(put_async)(VARIANT_BOOL async) = 0;
    // source: VT_BSTR, a Windows-style file path; or VT_UNKNOWN holding an
    // IStream read from its current position to its end. S_OK and TRUE when
    // the text parsed (it replaces the document), S_FALSE and FALSE
    // otherwise (the document is then empty); E_INVALIDARG for other
    // sources. The encoding comes from the text (its byte order mark or
    // declaration; UTF-8 without either).
    STDMETHOD(load)(VARIANT source, VARIANT_BOOL* parsed) = 0;
    STDMETHOD(loadXML)(BSTR text, VARIANT_BOOL* parsed) = 0;
    // destination: VT_BSTR, a Windows-style file path, written whole in the
    // document's declared encoding (UTF-8 without one), with the
    // declaration; characters the encoding lacks become character
    // references. Failures to write give the HRESULT of the file error.
    STDMETHOD(save)(VARIANT destination) = 0;
};

// A new, empty document (S_OK), or E_OUTOFMEMORY.
HRESULT CreateXmlDomDocument(IXMLDOMDocument** document);
