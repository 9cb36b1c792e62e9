// Tree work on libxml2 nodes for the DOM objects: walking, texts, names,
// linking without libxml2's text merging, markup, and the white-space rule
// of loading. Private to OrvHtml (it is the one place that includes
// libxml2's headers besides the parsers and the objects over them).
//
// Walks never descend into entity references (their children are the
// entity's declaration, shared by every reference) nor into attributes, and
// they are loops, not recursion, so a deep tree cannot exhaust the stack.
#pragma once

#include <libxml/tree.h>

#include <string>

// Nodes whose children are part of the tree: elements, documents and
// document fragments.
bool XmlHasTreeChildren(xmlNodePtr node);

// The node after node in document order within root's subtree, or null.
xmlNodePtr XmlNextInSubtree(xmlNodePtr node, xmlNodePtr root);
// The same, passing over node's own subtree.
xmlNodePtr XmlNextAfterSubtree(xmlNodePtr node, xmlNodePtr root);

// The node's text: its own content for texts, CDATA sections, comments and
// processing instructions; the joined texts of its children for an
// attribute; the joined texts and CDATA sections below it for elements and
// documents. Entity references contribute nothing.
std::string XmlCollectText(xmlNodePtr node);

// XML white space: blank, tab, CR, LF.
bool XmlIsSpace(char ch);
std::string XmlTrimSpace(const std::string& text);

// Removes every text node made only of white space unless xml:space
// "preserve" applies to it.
void XmlDropWhiteSpaceText(xmlNodePtr root);

// The DOM name of the node ("#text", "#document", "prefix:local"...).
std::string XmlNodeName(xmlNodePtr node);

// Links child into parent before "before" (null: at the end), taking it out
// of wherever it was first. No text nodes are merged or freed.
void XmlLinkChild(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr before);

// Appends an attribute that belongs to no element to element's attributes.
void XmlLinkAttribute(xmlNodePtr element, xmlAttrPtr attribute);

// True when candidate is node or one of node's ancestors.
bool XmlIsSelfOrAncestor(xmlNodePtr candidate, xmlNodePtr node);

// Replaces an attribute's value with text taken as it is (no entity
// references are recognised in it).
void XmlSetAttributeValue(xmlAttrPtr attribute, const std::string& text);

// The node's markup in UTF-8 (an attribute as name="value").
std::string XmlNodeMarkup(xmlNodePtr node);

// The element's attribute whose DOM name is name, or null. Only attributes
// present on the element count (never defaults declared in a DTD).
xmlAttrPtr XmlFindAttribute(xmlNodePtr element, const std::string& name);

// A new attribute of element's document named name with the value, linked
// to element; null for an invalid name or when memory runs out.
xmlAttrPtr XmlAddAttribute(xmlNodePtr element, const std::string& name, const std::string& value);
