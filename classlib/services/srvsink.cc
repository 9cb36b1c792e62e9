/*
 * Receives events from a connection point and hands them to a command target's OnEvent.
 * CreateEventConnections finds the point, advises the nested XDispatch and stores the target last;
 * after that, each XDispatch::Invoke runs through ClSfcEventSink::Invoke. DisconnectSink undoes
 * the connection and may be called repeatedly. XDispatch has no count of its own: its references
 * are the sink's, and releasing the last one deletes the sink.
 */
#include "classlib/services/srvsink.h"

ClSfcEventSink::ClSfcEventSink()
{
    // XDispatch reaches the count, the event id and Invoke through this pointer, so it must be set
    // before the sink is advised.
    m_xDispatch.m_pOwner = this;
}

ClSfcEventSink::~ClSfcEventSink()
{
    DisconnectSink();
}

BOOL ClSfcEventSink::Init(CCmdTarget* target, LONG substituteDispId, UINT ctrlId)
{
    m_pTarget = target;
    m_lDispID = substituteDispId;
    m_nCtrlID = ctrlId;
    return TRUE;
}

BOOL ClSfcEventSink::CreateEventConnections(CCmdTarget* target, IConnectionPointContainer* container,
                                            REFIID eventsIid, LONG substituteDispId, UINT ctrlId)
{
    if (!target || !container)
        return FALSE;
    // Drops an earlier connection first, so that its point and cookie are not overwritten while
    // still in use.
    DisconnectSink();
    // The point asks the sink for the event interface while advising.
    m_iidEvents = eventsIid;
    if (FAILED(container->FindConnectionPoint(eventsIid, &m_pConnPoint)) || !m_pConnPoint) {
        m_pConnPoint = nullptr;
        m_iidEvents = GUID_NULL;
        return FALSE;
    }
    DWORD cookie = 0;
    if (FAILED(m_pConnPoint->Advise(&m_xDispatch, &cookie)) || cookie == 0) {
        // The cookie is still 0 here, so this skips Unadvise and only releases the point and
        // clears the fields.
        DisconnectSink();
        return FALSE;
    }
    m_dwCookie = cookie;
    // An event fired while Advise is still running finds no target and gets E_FAIL.
    return Init(target, substituteDispId, ctrlId);
}

void ClSfcEventSink::DisconnectSink()
{
    if (m_pConnPoint) {
        if (m_dwCookie != 0)
            m_pConnPoint->Unadvise(m_dwCookie);
        m_pConnPoint->Release();
        m_pConnPoint = nullptr;
    }
    m_dwCookie = 0;
    m_nCtrlID = static_cast<UINT>(-1);
    m_pTarget = nullptr;
    m_iidEvents = GUID_NULL;
}

HRESULT ClSfcEventSink::Invoke(DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO* exception, UINT* argError)
{
    if (!m_pTarget)
        return E_FAIL;
    // With a substitute of 5, event 0 is reported as 5 while event 3 stays 3; a substitute of 0
    // leaves every id alone.
    if (dispid == 0 && m_lDispID != 0)
        dispid = m_lDispID;
    AFX_EVENT event(AFX_EVENT::event, dispid, params, exception, argError);
    BOOL handled = m_pTarget->OnEvent(m_nCtrlID, &event);
    // The caller learns as a boolean whether the target handled the event; if the event failed,
    // the result stays empty.
    if (result) {
        VariantClear(result);
        if (SUCCEEDED(event.m_hResult)) {
            result->vt = VT_BOOL;
            result->boolVal = handled ? VARIANT_TRUE : VARIANT_FALSE;
        }
    }
    return event.m_hResult;
}

// --- The sink's IDispatch -----------------------------------------------------

HRESULT ClSfcEventSink::XDispatch::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // The event interface is answered with the plain IDispatch, since its events arrive through
    // Invoke. The GUID_NULL test keeps an unconnected sink from matching a null id.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        (m_pOwner->m_iidEvents != GUID_NULL && IsEqualIID(iid, m_pOwner->m_iidEvents))) {
        AddRef();
        *object = static_cast<IDispatch*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ClSfcEventSink::XDispatch::AddRef()
{
    return ++m_pOwner->m_nRefs;
}

ULONG ClSfcEventSink::XDispatch::Release()
{
    // Kept in a local because deleting the owner also destroys this nested object, so m_pOwner
    // cannot be read afterwards.
    ULONG left = --m_pOwner->m_nRefs;
    if (left == 0)
        delete m_pOwner;
    return left;
}

HRESULT ClSfcEventSink::XDispatch::GetTypeInfoCount(UINT* count)
{
    return E_NOTIMPL;
}

HRESULT ClSfcEventSink::XDispatch::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info)
{
    return E_NOTIMPL;
}

HRESULT ClSfcEventSink::XDispatch::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids)
{
    return E_NOTIMPL;
}

HRESULT ClSfcEventSink::XDispatch::Invoke(DISPID dispid, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                          VARIANT* result, EXCEPINFO* exception, UINT* argError)
{
    return m_pOwner->Invoke(dispid, flags, params, result, exception, argError);
}
