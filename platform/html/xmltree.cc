/*
 * Walks, reads and edits libxml2 trees. One step function drives both the collecting of text and
 * the dropping of blank text nodes, each passing the starting node as the root that bounds the
 * walk. The linking functions set the parent, sibling and end pointers by hand, so these must stay
 * consistent with each other. A new attribute is validated, created empty, given its value and
 * only then linked to its element.
 */
#include "platform/html/xmltree.h"

#include <cstring>

bool XmlHasTreeChildren(xmlNodePtr node)
{
    return node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE ||
           node->type == XML_HTML_DOCUMENT_NODE || node->type == XML_DOCUMENT_FRAG_NODE;
}

xmlNodePtr XmlNextInSubtree(xmlNodePtr node, xmlNodePtr root)
{
    if (XmlHasTreeChildren(node) && node->children)
        return node->children;
    return XmlNextAfterSubtree(node, root);
}

xmlNodePtr XmlNextAfterSubtree(xmlNodePtr node, xmlNodePtr root)
{
    // Climbs until a node on the way up has a next sibling. Root is tested before its own sibling
    // is looked at, so the walk can't leave the subtree. With root a holding b and d, and b
    // holding c, the step after c climbs to b and returns d; after d it reaches a and ends.
    while (node && node != root) {
        if (node->next)
            return node->next;
        node = node->parent;
    }
    return nullptr;
}

bool XmlIsSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

std::string XmlTrimSpace(const std::string& text)
{
    size_t first = 0;
    size_t end = text.size();
    while (first < end && XmlIsSpace(text[first]))
        ++first;
    // For text that is all white space, first has already reached the size, so this loop doesn't
    // run and the result is empty.
    while (end > first && XmlIsSpace(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

namespace {

void AppendContent(std::string* out, xmlNodePtr node)
{
    if (node->content)
        out->append(reinterpret_cast<const char*>(node->content));
}

bool IsAllSpace(const xmlChar* text)
{
    // Null and empty content count as all space too, so XmlDropWhiteSpaceText also removes empty
    // text nodes.
    for (; text && *text; ++text) {
        if (!XmlIsSpace(static_cast<char>(*text)))
            return false;
    }
    return true;
}

}  // namespace

std::string XmlCollectText(xmlNodePtr node)
{
    std::string out;
    switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        AppendContent(&out, node);
        return out;
    case XML_ATTRIBUTE_NODE:
        for (xmlNodePtr child = node->children; child; child = child->next) {
            if (child->type == XML_TEXT_NODE)
                AppendContent(&out, child);
        }
        return out;
    default:
        break;
    }
    if (!XmlHasTreeChildren(node))
        return out;
    // The node is its own root here, so its siblings stay out. Comments and processing
    // instructions below it are stepped over without adding their content.
    for (xmlNodePtr at = XmlNextInSubtree(node, node); at; at = XmlNextInSubtree(at, node)) {
        if (at->type == XML_TEXT_NODE || at->type == XML_CDATA_SECTION_NODE)
            AppendContent(&out, at);
    }
    return out;
}

void XmlDropWhiteSpaceText(xmlNodePtr root)
{
    xmlNodePtr at = XmlNextInSubtree(root, root);
    while (at) {
        // A text node has no children, so the next node is known before it goes.
        xmlNodePtr next = XmlNextInSubtree(at, root);
        // xml:space is looked up from the enclosing element.
        bool preserve = at->parent && at->parent->type == XML_ELEMENT_NODE && xmlNodeGetSpacePreserve(at->parent) == 1;
        // CDATA sections have their own node type, so they stay even when they hold only blanks.
        if (at->type == XML_TEXT_NODE && IsAllSpace(at->content) && !preserve) {
            // xmlFreeNode doesn't detach the node; without the unlink, its neighbours and parent
            // would keep pointers to freed memory.
            xmlUnlinkNode(at);
            xmlFreeNode(at);
        }
        at = next;
    }
}

std::string XmlNodeName(xmlNodePtr node)
{
    switch (node->type) {
    case XML_TEXT_NODE:
        return "#text";
    case XML_CDATA_SECTION_NODE:
        return "#cdata-section";
    case XML_COMMENT_NODE:
        return "#comment";
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return "#document";
    case XML_DOCUMENT_FRAG_NODE:
        return "#document-fragment";
    default:
        break;
    }
    std::string name;
    // The type is tested before ns is read, because other libxml2 structures reached through this
    // pointer type needn't have a namespace at that place. Prefix "x" and name "item" give
    // "x:item"; a default namespace has no prefix and adds nothing.
    if ((node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE) && node->ns && node->ns->prefix) {
        name = reinterpret_cast<const char*>(node->ns->prefix);
        name += ':';
    }
    if (node->name)
        name += reinterpret_cast<const char*>(node->name);
    return name;
}

void XmlLinkChild(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr before)
{
    // Unlinking comes first because it can change before->prev and parent->last, which are read
    // below. If child already stood just ahead of before, a prev read earlier would be child
    // itself. The node given as before must be a child of parent and not child itself.
    xmlUnlinkNode(child);
    child->parent = parent;
    if (before) {
        child->next = before;
        child->prev = before->prev;
        if (before->prev)
            before->prev->next = child;
        else
            parent->children = child;
        before->prev = child;
        return;
    }
    // Appending to an empty parent makes child both the first and the last node.
    child->prev = parent->last;
    child->next = nullptr;
    if (parent->last)
        parent->last->next = child;
    else
        parent->children = child;
    parent->last = child;
}

void XmlLinkAttribute(xmlNodePtr element, xmlAttrPtr attribute)
{
    attribute->parent = element;
    attribute->next = nullptr;
    attribute->prev = nullptr;
    if (!element->properties) {
        element->properties = attribute;
        return;
    }
    // An element keeps a pointer to its first attribute only, so the end of the list has to be
    // found by walking.
    xmlAttrPtr last = element->properties;
    while (last->next)
        last = last->next;
    last->next = attribute;
    attribute->prev = last;
}

bool XmlIsSelfOrAncestor(xmlNodePtr candidate, xmlNodePtr node)
{
    // The climb starts at node itself, so a node counts as its own ancestor. Linking a candidate
    // for which this holds below node would close a cycle, and loops up the parents would not end.
    for (xmlNodePtr at = node; at; at = at->parent) {
        if (at == candidate)
            return true;
    }
    return false;
}

void XmlSetAttributeValue(xmlAttrPtr attribute, const std::string& text)
{
    // The old value nodes are freed before the pointer to them is overwritten. If the new text
    // node can't be made, the attribute is left without children and reads as empty.
    if (attribute->children)
        xmlFreeNodeList(attribute->children);
    xmlNodePtr value = xmlNewDocText(attribute->doc, reinterpret_cast<const xmlChar*>(text.c_str()));
    attribute->children = value;
    attribute->last = value;
    if (value)
        value->parent = reinterpret_cast<xmlNodePtr>(attribute);
}

std::string XmlNodeMarkup(xmlNodePtr node)
{
    std::string out;
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer)
        return out;
    if (node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE) {
        out = "<?xml version=\"1.0\"?>\n";
        for (xmlNodePtr child = node->children; child; child = child->next) {
            // xmlNodeDump appends to the buffer, so without this each child would be written again
            // together with the next one.
            xmlBufferEmpty(buffer);
            if (xmlNodeDump(buffer, child->doc, child, 0, 0) >= 0)
                out.append(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
            out += '\n';
        }
    } else if (xmlNodeDump(buffer, node->doc, node, 0, 0) >= 0) {
        out.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
        // An attribute is written as it stands inside its element's tag.
        if (node->type == XML_ATTRIBUTE_NODE && !out.empty() && out[0] == ' ')
            out.erase(0, 1);
    }
    xmlBufferFree(buffer);
    return out;
}

xmlAttrPtr XmlFindAttribute(xmlNodePtr element, const std::string& name)
{
    // Names are compared as written, prefix included; namespace addresses play no part. Looking
    // for "lang" doesn't find "xml:lang".
    for (xmlAttrPtr at = element->properties; at; at = at->next) {
        if (XmlNodeName(reinterpret_cast<xmlNodePtr>(at)) == name)
            return at;
    }
    return nullptr;
}

xmlAttrPtr XmlAddAttribute(xmlNodePtr element, const std::string& name, const std::string& value)
{
    const xmlChar* qname = reinterpret_cast<const xmlChar*>(name.c_str());
    // xmlValidateQName returns 0 for a valid name, and its second argument of 0 refuses blanks
    // around the name.
    if (name.empty() || xmlValidateQName(qname, 0) != 0)
        return nullptr;
    // Created without a value because libxml2 would look for entity references in one passed here.
    // XmlSetAttributeValue stores the text literally, so "&amp;" stays five characters.
    xmlAttrPtr attribute = xmlNewDocProp(element->doc, qname, nullptr);
    if (!attribute)
        return nullptr;
    XmlSetAttributeValue(attribute, value);
    XmlLinkAttribute(element, attribute);
    return attribute;
}
