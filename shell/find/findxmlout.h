// Building and saving the XML files a search writes (the result set and
// the dictionaries): elements, attributes, texts and CDATA sections added
// to a document made by the class library's XML helpers, and the document
// saved so that a reader never sees half a file.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/win/types.h"
#include "shell/docs/ovitabobjects.h"

struct IXMLDOMDocument;
struct IXMLDOMNode;

// A new element name appended to parent; empty when it cannot be made.
ClComHeld<IXMLDOMNode> OrvXmlAppendElement(IXMLDOMNode* parent, LPCSTR name);
// Texts, CDATA sections and attribute values below go out without the
// control characters XML 1.0 forbids (all below 0x20 but tab, line feed
// and carriage return): no reader takes them, not even as references, so
// one such character in base data would make the whole file unreadable.

// text without those characters.
CString OrvXmlCarried(LPCSTR text);

// A text node holding text appended to element; false on failure.
bool OrvXmlAppendText(IXMLDOMNode* element, LPCSTR text);
// text appended to element as CDATA. A section cannot hold "]]>", so the
// text is cut after each "]]" that a ">" follows, one section a piece: the
// sections read back as the text. False on failure.
bool OrvXmlAppendCData(IXMLDOMNode* element, LPCSTR text);
// The attribute name = value put on element; S_OK or the failure.
HRESULT OrvXmlPutAttr(IXMLDOMNode* element, LPCSTR name, LPCSTR value);
// The document's root element; empty without one.
ClComHeld<IXMLDOMNode> OrvXmlRoot(IXMLDOMDocument* document);

// Saves the document to path: indented below root (the class library's
// formatted save) when formatted, else as it is. The bytes go to a new
// file beside path that then replaces it in one rename. S_OK or the
// failure; on failure path is left as it was.
HRESULT OrvXmlSaveReplacing(IXMLDOMDocument* document, IXMLDOMNode* root, int formatted, LPCSTR path);
// path replaced by an empty file the same way; S_OK or the failure.
HRESULT OrvWriteEmptyFile(LPCSTR path);
