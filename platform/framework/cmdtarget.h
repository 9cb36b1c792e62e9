// CCmdTarget: a framework object that is also a COM object.
//
// Interfaces come from an interface map: a table, per class, of interface
// id -> nested interface object (BEGIN_INTERFACE_PART), chained to the base
// class's table. The first entry of the most derived non-empty table also
// answers IUnknown. INTERFACE_AGGREGATE entries name a member that holds an
// aggregated object's inner unknown; interfaces not in the tables are asked
// of those in order.
//
// Reference counts: a new command target has one reference (m_dwRef 1), the
// creator's. InternalRelease to 0 calls OnFinalRelease, which deletes the
// object. The nested interfaces count through ExternalAddRef/Release, which
// go to the outer unknown when the object is aggregated.
//
// Aggregation: a class that supports it calls EnableAggregation in its
// constructor; its creator sets the outer unknown (not counted, as COM
// requires) and hands the outer object GetInnerUnknown(). The inner unknown
// answers IUnknown with itself and everything else from the object's own
// tables, and counts the object's own references.
//
// Connection points: a class calls EnableConnections in its constructor and
// owns CConnectionPoint members (connpoint.h), which register with it; the
// object then answers IConnectionPointContainer.
//
// Messages and commands: a message map (msgmap.h) per class, chained to
// the base class's. OnCmdMsg finds a command, an update of a command's
// user interface or a notification in the map chain and calls its handler
// (or, given handler information, only says who would); classes that pass
// commands on to other targets (views to their documents, frames to their
// views and the application) override it.
//
// Events: an event-sink map (BEGIN_EVENTSINK_MAP) routes an event from a
// control id and dispatch id to a member `BOOL handler(AFX_EVENT*)`, which
// answers whether it took the event and may set the event's m_hResult.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/com/ocidl.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/object.h"

class CCmdTarget;
class CConnectionPoint;

struct AFX_INTERFACEMAP_ENTRY {
    const IID* piid;  // null for an aggregate (and for the terminator)
    IUnknown* (*pfnGet)(CCmdTarget* target);
};

struct AFX_INTERFACEMAP {
    const AFX_INTERFACEMAP* (*pfnGetBaseMap)();  // null for CCmdTarget's own
    const AFX_INTERFACEMAP_ENTRY* pEntry;        // ends with a null pfnGet
};

struct AFX_EVENT {
    enum EventKind { event, propChanged, propRequest };
    AFX_EVENT(EventKind kind, DISPID dispid, DISPPARAMS* params = nullptr, EXCEPINFO* exception = nullptr,
              UINT* argError = nullptr)
        : m_eventKind(kind), m_dispid(dispid), m_pDispParams(params), m_pExcepInfo(exception),
          m_puArgError(argError)
    {
    }
    EventKind m_eventKind;
    DISPID m_dispid;
    DISPPARAMS* m_pDispParams;
    EXCEPINFO* m_pExcepInfo;
    UINT* m_puArgError;
    HRESULT m_hResult = S_OK;  // a handler may set another result
};

struct AFX_EVENTSINKMAP_ENTRY {
    UINT nCtrlID;
    DISPID dispid;
    BOOL (*pfnHandler)(CCmdTarget* target, AFX_EVENT* event);  // null ends the table
};

struct AFX_EVENTSINKMAP {
    const AFX_EVENTSINKMAP* (*pfnGetBaseMap)();
    const AFX_EVENTSINKMAP_ENTRY* lpEntries;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget();
    ~CCmdTarget() override;

    DWORD InternalAddRef();
    DWORD InternalRelease();
    HRESULT InternalQueryInterface(const IID* iid, void** object);
    DWORD ExternalAddRef();
    DWORD ExternalRelease();
    HRESULT ExternalQueryInterface(const IID* iid, void** object);

    // Called when the last reference goes; deletes the object.
    virtual void OnFinalRelease();

    // An interface of the object's own tables, without a new reference; null when none.
    IUnknown* GetInterface(const IID* iid);

    void EnableAggregation() { m_bAggregationEnabled = TRUE; }
    BOOL IsAggregationEnabled() const { return m_bAggregationEnabled; }
    // Makes the aggregates the INTERFACE_AGGREGATE entries name; FALSE on failure.
    virtual BOOL OnCreateAggregates() { return TRUE; }
    void SetOuterUnknown(IUnknown* outer) { m_pOuterUnknown = outer; }
    IUnknown* GetOuterUnknown() const { return m_pOuterUnknown; }
    // The inner unknown, or null when aggregation is not enabled.
    IUnknown* GetInnerUnknown() { return m_bAggregationEnabled ? &m_xInnerUnknown : nullptr; }
    // The outer unknown when aggregated, else the object's own IUnknown.
    IUnknown* GetControllingUnknown();

    void EnableConnections() { m_bConnectionsEnabled = TRUE; }
    BOOL AreConnectionsEnabled() const { return m_bConnectionsEnabled; }
    const std::vector<CConnectionPoint*>& GetConnectionPoints() const { return m_connectionPoints; }

    // Hands an event from a control to the event-sink map; TRUE when a handler took it.
    virtual BOOL OnEvent(UINT idCtrl, AFX_EVENT* event);

    // Routes a command (CN_COMMAND or a control's code), an update of its
    // user interface (CN_UPDATE_COMMAND_UI, extra the CCmdUI) or a
    // notification ((message << 16) | code, extra an AFX_NOTIFY) to this
    // object's message map. TRUE when a handler took it; with handlerInfo,
    // nothing is called and TRUE says that a handler exists.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    static const AFX_MSGMAP* GetThisMessageMap();

    DWORD m_dwRef = 1;

protected:
    virtual const AFX_MSGMAP* GetMessageMap() const;
    static const AFX_INTERFACEMAP* GetThisInterfaceMap();
    virtual const AFX_INTERFACEMAP* GetInterfaceMap() const;
    static const AFX_EVENTSINKMAP* GetThisEventSinkMap();
    virtual const AFX_EVENTSINKMAP* GetEventSinkMap() const;

private:
    friend class CConnectionPoint;

    class XInnerUnknown : public IUnknown {
    public:
        STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
        STDMETHOD_(ULONG, AddRef)() override;
        STDMETHOD_(ULONG, Release)() override;
        CCmdTarget* m_pOwner = nullptr;
    } m_xInnerUnknown;

    class XConnPtContainer : public IConnectionPointContainer {
    public:
        STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
        STDMETHOD_(ULONG, AddRef)() override;
        STDMETHOD_(ULONG, Release)() override;
        STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** points) override;
        STDMETHOD(FindConnectionPoint)(REFIID iid, IConnectionPoint** point) override;
        CCmdTarget* m_pOwner = nullptr;
    } m_xConnPtContainer;

    static const AFX_INTERFACEMAP interfaceMap;
    static const AFX_INTERFACEMAP_ENTRY _interfaceEntries[];
    static const AFX_EVENTSINKMAP eventsinkMap;
    static const AFX_EVENTSINKMAP_ENTRY _eventsinkEntries[];

    IUnknown* m_pOuterUnknown = nullptr;
    BOOL m_bAggregationEnabled = FALSE;
    BOOL m_bConnectionsEnabled = FALSE;
    std::vector<CConnectionPoint*> m_connectionPoints;
};

// --- Interface maps -------------------------------------------------------

#define DECLARE_INTERFACE_MAP()                                          \
protected:                                                               \
    static const AFX_INTERFACEMAP_ENTRY _interfaceEntries[];             \
    static const AFX_INTERFACEMAP interfaceMap;                          \
    [[maybe_unused]] static const AFX_INTERFACEMAP* GetThisInterfaceMap(); \
    const AFX_INTERFACEMAP* GetInterfaceMap() const override;

#define BEGIN_INTERFACE_MAP(theClass, theBase)                                                          \
    const AFX_INTERFACEMAP* theClass::GetThisInterfaceMap() { return &theClass::interfaceMap; }        \
    const AFX_INTERFACEMAP* theClass::GetInterfaceMap() const { return &theClass::interfaceMap; }      \
    const AFX_INTERFACEMAP theClass::interfaceMap = {&theBase::GetThisInterfaceMap,                     \
                                                     theClass::_interfaceEntries};                      \
    const AFX_INTERFACEMAP_ENTRY theClass::_interfaceEntries[] = {

#define INTERFACE_PART(theClass, iid, localClass) \
    {&iid, [](CCmdTarget* t) -> IUnknown* { return &static_cast<theClass*>(t)->m_x##localClass; }},

// theAggr: a member of type IUnknown* holding the aggregate's inner unknown.
#define INTERFACE_AGGREGATE(theClass, theAggr) \
    {nullptr, [](CCmdTarget* t) -> IUnknown* { return static_cast<theClass*>(t)->theAggr; }},

#define END_INTERFACE_MAP() \
    {nullptr, nullptr}      \
    }                       \
    ;

// A nested interface object. Its IUnknown members usually come from
// IMPLEMENT_INTERFACE_UNKNOWN; its own members begin with METHOD_PROLOGUE.
#define BEGIN_INTERFACE_PART(localClass, baseInterface)                 \
    class X##localClass : public baseInterface {                        \
    public:                                                             \
        STDMETHOD(QueryInterface)(REFIID iid, void** object) override;  \
        STDMETHOD_(ULONG, AddRef)() override;                           \
        STDMETHOD_(ULONG, Release)() override;

#define END_INTERFACE_PART(localClass) \
    } m_x##localClass;                 \
    friend class X##localClass;

// Inside a member of the nested class X##localClass: pThis is the command
// target that holds it (the nested object is a plain member, found by its offset).
#define METHOD_PROLOGUE(theClass, localClass)                                                        \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")          \
    theClass* pThis =                                                                                \
        reinterpret_cast<theClass*>(reinterpret_cast<char*>(this) - offsetof(theClass, m_x##localClass)); \
    _Pragma("GCC diagnostic pop")(void) pThis;

#define IMPLEMENT_INTERFACE_UNKNOWN(theClass, localClass)                                 \
    ULONG theClass::X##localClass::AddRef()                                               \
    {                                                                                     \
        METHOD_PROLOGUE(theClass, localClass)                                             \
        return pThis->ExternalAddRef();                                                   \
    }                                                                                     \
    ULONG theClass::X##localClass::Release()                                              \
    {                                                                                     \
        METHOD_PROLOGUE(theClass, localClass)                                             \
        return pThis->ExternalRelease();                                                  \
    }                                                                                     \
    HRESULT theClass::X##localClass::QueryInterface(REFIID iid, void** object)            \
    {                                                                                     \
        METHOD_PROLOGUE(theClass, localClass)                                             \
        return pThis->ExternalQueryInterface(&iid, object);                               \
    }

// --- Event-sink maps ------------------------------------------------------

#define DECLARE_EVENTSINK_MAP()                                         \
protected:                                                              \
    static const AFX_EVENTSINKMAP_ENTRY _eventsinkEntries[];            \
    static const AFX_EVENTSINKMAP eventsinkMap;                         \
    [[maybe_unused]] static const AFX_EVENTSINKMAP* GetThisEventSinkMap(); \
    const AFX_EVENTSINKMAP* GetEventSinkMap() const override;

#define BEGIN_EVENTSINK_MAP(theClass, theBase)                                                           \
    const AFX_EVENTSINKMAP* theClass::GetThisEventSinkMap() { return &theClass::eventsinkMap; }         \
    const AFX_EVENTSINKMAP* theClass::GetEventSinkMap() const { return &theClass::eventsinkMap; }       \
    const AFX_EVENTSINKMAP theClass::eventsinkMap = {&theBase::GetThisEventSinkMap,                      \
                                                     theClass::_eventsinkEntries};                       \
    const AFX_EVENTSINKMAP_ENTRY theClass::_eventsinkEntries[] = {

// handler: a member `BOOL handler(AFX_EVENT* event)` of theClass.
#define ON_EVENT(theClass, id, dispid, handler) \
    {static_cast<UINT>(id), dispid,             \
     [](CCmdTarget* t, AFX_EVENT* e) -> BOOL { return static_cast<theClass*>(t)->handler(e); }},

#define END_EVENTSINK_MAP() \
    {0, 0, nullptr}         \
    }                       \
    ;
