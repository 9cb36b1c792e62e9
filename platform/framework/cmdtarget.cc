/*
 * Routes commands, control events and COM interface requests to handlers found in chained tables,
 * searching from the object's own table towards CCmdTarget's, which ends each chain. OnCmdMsg
 * searches the message maps, OnEvent the event sink maps and GetInterface the interface maps.
 * Reference counting comes in two layers: the Internal methods work on the object's own count,
 * while the External ones hand over to m_pOuterUnknown when the object is aggregated. The embedded
 * inner unknown and connection-point container have no count of their own and use their owner's.
 */
#include "platform/framework/cmdtarget.h"

#include "platform/framework/cmdui.h"
#include "platform/framework/connpoint.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_INTERFACEMAP_ENTRY CCmdTarget::_interfaceEntries[] = {{nullptr, nullptr}};
const AFX_INTERFACEMAP CCmdTarget::interfaceMap = {nullptr, CCmdTarget::_interfaceEntries};
const AFX_EVENTSINKMAP_ENTRY CCmdTarget::_eventsinkEntries[] = {{0, 0, nullptr}};

namespace {

// The null handler in this sole entry is the end mark that the search loops test for, so every
// table needs such a last entry.
const AFX_MSGMAP_ENTRY g_noEntries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
const AFX_MSGMAP g_cmdTargetMessageMap = {nullptr, g_noEntries};

// The next table of the chain, or null after CCmdTarget's.
const AFX_MSGMAP* BaseMap(const AFX_MSGMAP* map)
{
    return map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr;
}

}  // namespace

// The first match wins, so an entry nearer the start of the chain hides one for the same message
// further along.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message)
{
    for (; map != nullptr; map = BaseMap(map)) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn != nullptr; ++e) {
            if (e->nSig == AfxSig_message && e->nMessage == message)
                return e;
        }
    }
    return nullptr;
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    return &g_cmdTargetMessageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return &g_cmdTargetMessageMap;
}

// Finds the first entry whose message, code and inclusive ID range fit, and lets it decide the
// result; later entries are not tried even if its handler answers 0. FALSE thus means either no
// entry or a handler that declined.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A notification carries its message in the high word; commands and
    // control codes (high word 0) are WM_COMMAND's.
    UINT message = WM_COMMAND;
    UINT code = static_cast<UINT>(nCode);
    // CN_UPDATE_COMMAND_UI is compared whole and is not split. Other codes are: WM_NOTIFY in the
    // high word and 5 in the low word look for a WM_NOTIFY entry with code 5.
    if (nCode != CN_UPDATE_COMMAND_UI) {
        if (HIWORD(code) != 0)
            message = HIWORD(code);
        code = LOWORD(code);
    }
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr; map = BaseMap(map)) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn != nullptr; ++e) {
            if (e->nSig != AfxSig_command || e->nMessage != message || e->nCode != code || nID < e->nID ||
                nID > e->nLastID)
                continue;
            // With pHandlerInfo the call is a question: it reports who would handle the command
            // and runs nothing.
            if (pHandlerInfo != nullptr) {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pEntry = e;
                return TRUE;
            }
            AFX_MSGCALL call{message, 0, 0, nID, code, pExtra};
            if (nCode != CN_UPDATE_COMMAND_UI)
                return e->pfn(this, &call) != 0;
            auto* cmdUI = static_cast<CCmdUI*>(pExtra);
            if (cmdUI == nullptr)
                return FALSE;  // an update without its user interface has nothing to update
            // Cleared before the call, so the handler can set it again to pass the update on,
            // which turns the result into FALSE.
            cmdUI->m_bContinueRouting = FALSE;
            e->pfn(this, &call);
            return !cmdUI->m_bContinueRouting;
        }
    }
    return FALSE;
}
const AFX_EVENTSINKMAP CCmdTarget::eventsinkMap = {nullptr, CCmdTarget::_eventsinkEntries};

CCmdTarget::CCmdTarget()
{
    // The embedded objects reach the count and the maps through this pointer, so it must be set
    // before either one is handed out.
    m_xInnerUnknown.m_pOwner = this;
    m_xConnPtContainer.m_pOwner = this;
}

CCmdTarget::~CCmdTarget() = default;

const AFX_INTERFACEMAP* CCmdTarget::GetThisInterfaceMap()
{
    return &interfaceMap;
}

const AFX_INTERFACEMAP* CCmdTarget::GetInterfaceMap() const
{
    return &interfaceMap;
}

const AFX_EVENTSINKMAP* CCmdTarget::GetThisEventSinkMap()
{
    return &eventsinkMap;
}

const AFX_EVENTSINKMAP* CCmdTarget::GetEventSinkMap() const
{
    return &eventsinkMap;
}

DWORD CCmdTarget::InternalAddRef()
{
    return ++m_dwRef;
}

DWORD CCmdTarget::InternalRelease()
{
    // Keeps an extra release at 0 from wrapping the unsigned count round and from running the
    // final release again.
    if (m_dwRef == 0)
        return 0;
    if (--m_dwRef == 0) {
        OnFinalRelease();
        // Returns a literal 0, because OnFinalRelease may have deleted the object and m_dwRef can
        // no longer be read.
        return 0;
    }
    return m_dwRef;
}

void CCmdTarget::OnFinalRelease()
{
    // An object whose count can fall to 0 must have been created with new if this implementation
    // runs.
    delete this;
}

// Returns a borrowed pointer: no reference is added, so callers that hand it out must count it
// themselves, as InternalQueryInterface does.
IUnknown* CCmdTarget::GetInterface(const IID* iid)
{
    const bool wantsUnknown = IsEqualIID(*iid, IID_IUnknown);
    for (const AFX_INTERFACEMAP* map = GetInterfaceMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_INTERFACEMAP_ENTRY* e = map->pEntry; e->pfnGet; ++e) {
            if (!e->piid)
                continue;  // aggregates answer through QueryInterface only
            // A request for IUnknown takes the first entry that is not an aggregate, since any COM
            // interface can serve as IUnknown.
            if (wantsUnknown || IsEqualIID(*e->piid, *iid))
                return e->pfnGet(this);
        }
    }
    // The container also answers for IUnknown when the tables gave nothing, so an object with
    // connections enabled but no interfaces of its own still has an identity.
    if (m_bConnectionsEnabled && (wantsUnknown || IsEqualIID(*iid, IID_IConnectionPointContainer)))
        return &m_xConnPtContainer;
    return nullptr;
}

// Tries the object's own interfaces first and its aggregates second, so an own interface hides the
// same one in an aggregate.
HRESULT CCmdTarget::InternalQueryInterface(const IID* iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (IUnknown* found = GetInterface(iid)) {
        // The caller releases through the interface, which counts on the
        // controlling unknown: count the same way here.
        ExternalAddRef();
        *object = found;
        return S_OK;
    }
    for (const AFX_INTERFACEMAP* map = GetInterfaceMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_INTERFACEMAP_ENTRY* e = map->pEntry; e->pfnGet; ++e) {
            IUnknown* aggregate = e->piid ? nullptr : e->pfnGet(this);
            // A successful QueryInterface has already added the caller's reference, so none is
            // added here.
            if (aggregate && aggregate->QueryInterface(*iid, object) == S_OK)
                return S_OK;
        }
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

DWORD CCmdTarget::ExternalAddRef()
{
    return m_pOuterUnknown ? m_pOuterUnknown->AddRef() : InternalAddRef();
}

DWORD CCmdTarget::ExternalRelease()
{
    return m_pOuterUnknown ? m_pOuterUnknown->Release() : InternalRelease();
}

HRESULT CCmdTarget::ExternalQueryInterface(const IID* iid, void** object)
{
    return m_pOuterUnknown ? m_pOuterUnknown->QueryInterface(*iid, object) : InternalQueryInterface(iid, object);
}

// Like GetInterface, this adds no reference.
IUnknown* CCmdTarget::GetControllingUnknown()
{
    return m_pOuterUnknown ? m_pOuterUnknown : GetInterface(&IID_IUnknown);
}

// An event must match both the control ID and the dispatch ID, and the first matching handler's
// answer is final. Kinds other than AFX_EVENT::event are refused before the search.
BOOL CCmdTarget::OnEvent(UINT idCtrl, AFX_EVENT* event)
{
    if (!event || event->m_eventKind != AFX_EVENT::event)
        return FALSE;
    for (const AFX_EVENTSINKMAP* map = GetEventSinkMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_EVENTSINKMAP_ENTRY* e = map->lpEntries; e->pfnHandler; ++e) {
            if (e->nCtrlID == idCtrl && e->dispid == event->m_dispid)
                return e->pfnHandler(this, event);
        }
    }
    return FALSE;
}

// --- The inner unknown of an aggregated object ----------------------------

HRESULT CCmdTarget::XInnerUnknown::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // The outer object holds the aggregated one through this pointer, so IUnknown must yield the
    // inner unknown itself and raise the inner count. Other interfaces go to the owner, where
    // their references count on the outer object.
    if (IsEqualIID(iid, IID_IUnknown)) {
        m_pOwner->InternalAddRef();
        *object = this;
        return S_OK;
    }
    return m_pOwner->InternalQueryInterface(&iid, object);
}

ULONG CCmdTarget::XInnerUnknown::AddRef()
{
    return m_pOwner->InternalAddRef();
}

ULONG CCmdTarget::XInnerUnknown::Release()
{
    return m_pOwner->InternalRelease();
}

// --- The connection-point container ---------------------------------------

HRESULT CCmdTarget::XConnPtContainer::QueryInterface(REFIID iid, void** object)
{
    // The container is a face of its owner: queries and counts go through the External methods, so
    // under aggregation they reach the outer object.
    return m_pOwner->ExternalQueryInterface(&iid, object);
}

ULONG CCmdTarget::XConnPtContainer::AddRef()
{
    return m_pOwner->ExternalAddRef();
}

ULONG CCmdTarget::XConnPtContainer::Release()
{
    return m_pOwner->ExternalRelease();
}

HRESULT CCmdTarget::XConnPtContainer::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    if (!points)
        return E_POINTER;
    return CreateConnectionPointEnum(m_pOwner->m_connectionPoints, points);
}

HRESULT CCmdTarget::XConnPtContainer::FindConnectionPoint(REFIID iid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    for (CConnectionPoint* candidate : m_pOwner->m_connectionPoints) {
        if (IsEqualIID(candidate->GetIID(), iid)) {
            // The reference belongs to the caller, who must release it.
            candidate->AddRef();
            *point = candidate;
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}
