// Reading an outside XML query: the child elements of a node with their
// names, attributes and texts, over the XML helpers.
#pragma once

#include <vector>

#include "platform/framework/cstring.h"

struct IXMLDOMNode;

// The element children of a node, in order, each with one reference that
// the list releases.
class ClXmlChildElements {
public:
    ClXmlChildElements() = default;
    ~ClXmlChildElements();
    ClXmlChildElements(const ClXmlChildElements&) = delete;
    ClXmlChildElements& operator=(const ClXmlChildElements&) = delete;

    // False when the node's children cannot be listed.
    bool Read(IXMLDOMNode* node);
    int GetCount() const { return static_cast<int>(m_nodes.size()); }
    IXMLDOMNode* GetNode(int index) const { return m_nodes[index]; }
    // The element's name compared without regard to case.
    bool IsNamed(int index, LPCSTR name) const;

private:
    std::vector<IXMLDOMNode*> m_nodes;
    std::vector<CString> m_names;
};

// The attribute's value into out; false (out empty) when it is missing.
bool XmlAttribute(IXMLDOMNode* node, LPCSTR name, CString* out);
// The text of the node's first child of that name (any case); empty when
// there is none.
CString XmlChildText(IXMLDOMNode* node, LPCSTR name);
