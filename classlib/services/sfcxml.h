// The class library's XML helpers: documents made from a text (by default
// the empty visit log) or loaded from a file, child elements found by name,
// attributes, names, texts and markup read and written, nodes created, and
// a document saved indented. Texts on this side are Windows-1251; the
// document object model (platform/html/xmldom.h) takes UTF-16.
//
// Parsing is synchronous: a document is complete when it is handed back,
// so nothing here runs a message loop or waits. Documents load with no
// network access, no DTD loading and no entity expansion.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/html/xmldom.h"

// The visit log template, byte for byte: the declaration (version 1.0,
// encoding windows-1251), the stylesheet instruction (href OrvLog.xsl, type
// text/xsl) and the root LOG with VER 1.0 and USERCNT 0, its start tag
// followed by CR LF and its end tag.
extern const char g_sfcXmlLogTemplate[];

// A new BSTR of the Windows-1251 text, converted whole (the caller frees
// it); null for a null text.
BSTR AsciiToBSTR(const char* text);

// A document parsed from text (null: the log template), S_OK; E_FAIL and a
// null document when out is null, the document cannot be made or the text
// is not well-formed XML.
HRESULT SfcXmlCreateNewDoc(IXMLDOMDocument** out, const char* text);

// A document loaded from the file, S_OK; E_INVALIDARG for a null out or
// path or when no document can be made; E_FAIL when the switch to
// synchronous loading fails or the file does not load as XML.
HRESULT SfcXmlLoadFromFile(IXMLDOMDocument** out, const char* path);

// The document's parse error code (0: it parsed), or the failure of asking
// for it; E_INVALIDARG for a null document.
HRESULT SfcXmlCheckParseError(IXMLDOMDocument* document);

// S_OK once the document is complete, or the failure of reading its ready
// state. Loading is synchronous, so a document that is not complete never
// will be: E_FAIL then, where the original waited.
HRESULT SfcXmlWaitReady(IXMLDOMDocument* document);

// The node's name into *name (emptied first): S_OK, E_INVALIDARG for a
// null argument, or the failure.
HRESULT SfcXmlGetNodeName(IXMLDOMNode* node, CString* name);

// The attribute's value into *value (emptied first): S_OK; E_INVALIDARG for
// a null argument; E_FAIL for a node without attributes or a value that is
// not a string; the lookup's own result (S_FALSE) for a missing attribute.
HRESULT SfcXmlGetNodeAttr(IXMLDOMNode* node, const char* name, CString* value);

// Sets the attribute, creating it in the node's document when missing: the
// result of the last step; E_INVALIDARG for a null argument, E_FAIL for a
// node without attributes.
HRESULT SfcXmlPutNodeAttr(IXMLDOMNode* node, const char* name, const char* value);

// The first child whose name equals name without regard to case (with a
// reference), S_OK; none: null and S_FALSE; the children cannot be listed:
// null and E_FAIL. E_INVALIDARG for a null argument.
HRESULT SfcXmlFindNode(IXMLDOMNode* node, const char* name, IXMLDOMNode** child);

// The node's markup / text into *out (emptied first): S_OK or E_FAIL.
HRESULT SfcXmlGetNodeXml(IXMLDOMNode* node, CString* out);
HRESULT SfcXmlGetNodeText(IXMLDOMNode* node, CString* out);

// A node of the DOM node type (1 element, 2 attribute, 3 text, 4 CDATA
// section, 7 processing instruction, 8 comment) named name in the node's
// document, in namespaceUri (null: none). With append it is appended to
// node and the appended node goes to *out with the append's result;
// otherwise the new node goes to *out with the creation's result. A null
// node gives E_INVALIDARG; no document or no node E_FAIL. out may be null.
HRESULT SfcXmlCreateNode(IXMLDOMNode* node, const char* name, int type, IXMLDOMNode** out,
                         const char* namespaceUri, int append);

// A text node with text, made in node's document and inserted into node
// before the child "before", or appended when before is null. Nothing
// happens when the node has no document.
void SfcXmlAddWhiteSpaceToNode(const char* text, IXMLDOMNode* node, IXMLDOMNode* before);

// Indents node's subtree (depth 1 for node itself: before each child of a
// node at depth d a line feed and d tabs, after the last child a line feed
// and d - 1 tabs; texts count as children), appends a line feed to node and
// saves node's document to path: the save's result. Without a document the
// failure of asking for it, or E_FAIL when the answer was no document.
HRESULT SfcXmlFormatSave(const char* path, IXMLDOMNode* node);
