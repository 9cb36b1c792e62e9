/*
 * Serves a fixed vector of tree nodes by index or in sequence, making a node object only when one
 * is asked for. Later changes to the tree do not alter its length or order.
 */
#include "platform/html/xmlnodelist.h"

#include "platform/html/xmldocument.h"
#include "platform/html/xmlnodebase.h"

ClXmlDomNodeList::ClXmlDomNodeList(ClXmlDomDocument* owner, std::vector<xmlNodePtr> nodes)
    : m_owner(owner), m_nodes(std::move(nodes))
{
    // The vector holds bare pointers, so this reference is what keeps their document object alive.
    m_owner->AddRef();
}

ClXmlDomNodeList::~ClXmlDomNodeList()
{
    m_owner->Release();
}

HRESULT ClXmlDomNodeList::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_IXMLDOMNodeList))
        return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IXMLDOMNodeList*>(this);
    return S_OK;
}

ULONG ClXmlDomNodeList::AddRef()
{
    return ++m_refs;
}

ULONG ClXmlDomNodeList::Release()
{
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT ClXmlDomNodeList::get_item(LONG index, IXMLDOMNode** node)
{
    // With three nodes, indexes 0 to 2 are inside; 3 or -1 gives null with S_FALSE.
    bool inside = index >= 0 && static_cast<size_t>(index) < m_nodes.size();
    return XmlWrapNode(m_owner, inside ? m_nodes[index] : nullptr, node);
}

HRESULT ClXmlDomNodeList::get_length(LONG* length)
{
    if (!length)
        return E_INVALIDARG;
    *length = static_cast<LONG>(m_nodes.size());
    return S_OK;
}

HRESULT ClXmlDomNodeList::nextNode(IXMLDOMNode** node)
{
    // Checked before m_next moves, so a failed call does not skip a node.
    if (!node)
        return E_INVALIDARG;
    // At the end the position stays put, and further calls give S_FALSE until reset.
    xmlNodePtr next = m_next < m_nodes.size() ? m_nodes[m_next++] : nullptr;
    return XmlWrapNode(m_owner, next, node);
}

HRESULT ClXmlDomNodeList::reset()
{
    m_next = 0;
    return S_OK;
}
