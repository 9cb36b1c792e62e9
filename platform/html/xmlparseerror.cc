/*
 * Answers COM queries about one parse outcome, which is moved in at construction and not changed
 * afterwards. The getters read that copy and check their out pointers, while the reference count
 * alone decides how long the object lives.
 */
#include "platform/html/xmlparseerror.h"

#include "platform/html/domtext.h"

ClXmlDomParseError::ClXmlDomParseError(XmlParseOutcome outcome) : m_outcome(std::move(outcome)) {}

HRESULT ClXmlDomParseError::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_IXMLDOMParseError))
        return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IXMLDOMParseError*>(this);
    return S_OK;
}

ULONG ClXmlDomParseError::AddRef()
{
    return ++m_refs;
}

ULONG ClXmlDomParseError::Release()
{
    // The count is kept in a local because m_refs is gone once the object has deleted itself.
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT ClXmlDomParseError::get_errorCode(LONG* code)
{
    if (!code)
        return E_INVALIDARG;
    *code = m_outcome.code;
    return S_OK;
}

HRESULT ClXmlDomParseError::get_reason(BSTR* reason)
{
    // Code 0 means there is no error to describe, so the reason is null with S_FALSE. A null
    // pointer passes by this branch to ReturnBstr.
    if (reason && m_outcome.code == 0) {
        *reason = nullptr;
        return S_FALSE;
    }
    return ReturnBstr(reason, m_outcome.reason);
}

HRESULT ClXmlDomParseError::get_line(LONG* line)
{
    if (!line)
        return E_INVALIDARG;
    *line = m_outcome.line;
    return S_OK;
}

HRESULT ClXmlDomParseError::get_linepos(LONG* position)
{
    if (!position)
        return E_INVALIDARG;
    *position = m_outcome.position;
    return S_OK;
}
