// Message maps: per class, a table of the messages, commands and
// notifications the class handles, chained to its base class's table as
// the interface maps are (cmdtarget.h). A derived class's entry is found
// before its base's, so it wins; what the derived table lacks is looked up
// in the base's, and so on to CCmdTarget.
//
// Two kinds of entries share a table:
// - window messages (ON_MESSAGE and the window layer's ON_WM_ macros),
//   found by message number only, for the window the map belongs to;
// - command routing entries, found by CCmdTarget::OnCmdMsg by message,
//   code and control id range: commands (WM_COMMAND, CN_COMMAND), updates
//   of a command's user interface (WM_COMMAND, CN_UPDATE_COMMAND_UI),
//   notifications (WM_NOTIFY or any other message such as 0x9000, with the
//   notification code) and reflected notifications (WM_REFLECT_BASE +
//   WM_NOTIFY, id 0).
//
// Every handler is called through one signature, `LRESULT (*)(CCmdTarget*,
// AFX_MSGCALL*)`; the macros make a small function that unpacks the call
// for the member function they name. Inside BEGIN_MESSAGE_MAP the class is
// `ThisClass`, so the macros need no class name, and the handlers may be
// private or protected members. A window's map belongs to a CWnd
// ("platform/ui/uiwnd.h"); command routing works on any CCmdTarget.
#pragma once

#include "platform/framework/afxids.h"
#include "platform/framework/winmsg.h"

class CCmdTarget;
class CCmdUI;

// One call of a handler: the message and its parameters, and for routed
// commands the id, the code and the extra data (AFX_NOTIFY*, CCmdUI*).
struct AFX_MSGCALL {
    UINT nMessage;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;
    UINT nCode;
    void* pExtra;
};

typedef LRESULT (*AFX_PMSG)(CCmdTarget* target, AFX_MSGCALL* call);

enum AfxSig : UINT {
    AfxSig_end = 0,
    AfxSig_message,  // a window message
    AfxSig_command,  // a routed command, update or notification
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // the message (WM_COMMAND for commands and updates)
    UINT nCode;     // CN_COMMAND, CN_UPDATE_COMMAND_UI, a control or notification code
    UINT nID;       // first control id
    UINT nLastID;   // last control id
    AfxSig nSig;
    AFX_PMSG pfn;   // null ends the table
};

struct AFX_MSGMAP;
typedef const AFX_MSGMAP* (*AFX_PMSG_BASE)();

struct AFX_MSGMAP {
    AFX_PMSG_BASE pfnGetBaseMap;  // null for CCmdTarget's own
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The extra data of a routed notification: where the handler leaves its
// result, and the notification's record.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Filled by OnCmdMsg instead of calling the handler: who would handle it.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

#define DECLARE_MESSAGE_MAP()                         \
public:                                               \
    static const AFX_MSGMAP* GetThisMessageMap();     \
                                                      \
protected:                                            \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                    \
    {                                                                                  \
        using ThisClass [[maybe_unused]] = theClass;                                   \
        static const AFX_PMSG_BASE _baseMap = &baseClass::GetThisMessageMap;           \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                            \
    {0, 0, 0, 0, AfxSig_end, nullptr}                                \
    }                                                                \
    ;                                                                \
    static const AFX_MSGMAP messageMap = {_baseMap, _messageEntries}; \
    return &messageMap;                                              \
    }

// --- Window messages --------------------------------------------------------
// LRESULT memberFxn(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn)                                        \
    {static_cast<UINT>(message), 0, 0, 0, AfxSig_message,                     \
     [](CCmdTarget* t, AFX_MSGCALL* c) -> LRESULT {                           \
         return static_cast<ThisClass*>(t)->memberFxn(c->wParam, c->lParam); \
     }},

// --- Commands -----------------------------------------------------------------
// void memberFxn()
#define ON_COMMAND(id, memberFxn)                                                 \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(id), \
     AfxSig_command, [](CCmdTarget* t, AFX_MSGCALL*) -> LRESULT {                 \
         static_cast<ThisClass*>(t)->memberFxn();                                 \
         return TRUE;                                                             \
     }},

// void memberFxn(UINT id)
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                   \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(idLast), \
     AfxSig_command, [](CCmdTarget* t, AFX_MSGCALL* c) -> LRESULT {               \
         static_cast<ThisClass*>(t)->memberFxn(c->nID);                           \
         return TRUE;                                                             \
     }},

// A control's WM_COMMAND notification: void memberFxn()
#define ON_CONTROL(code, id, memberFxn)                                           \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
     AfxSig_command, [](CCmdTarget* t, AFX_MSGCALL*) -> LRESULT {                 \
         static_cast<ThisClass*>(t)->memberFxn();                                 \
         return TRUE;                                                             \
     }},

// void memberFxn(CCmdUI*)
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                       \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), static_cast<UINT>(id), \
     AfxSig_command, [](CCmdTarget* t, AFX_MSGCALL* c) -> LRESULT {                               \
         static_cast<ThisClass*>(t)->memberFxn(static_cast<CCmdUI*>(c->pExtra));                  \
         return TRUE;                                                                             \
     }},

// --- Notifications -------------------------------------------------------------
// void memberFxn(NMHDR*, LRESULT*)
#define ON_NOTIFY(code, id, memberFxn)                                                              \
    {WM_NOTIFY, static_cast<UINT>(code) & 0xFFFF, static_cast<UINT>(id), static_cast<UINT>(id),    \
     AfxSig_command, [](CCmdTarget* t, AFX_MSGCALL* c) -> LRESULT {                                 \
         auto* n = static_cast<AFX_NOTIFY*>(c->pExtra);                                             \
         static_cast<ThisClass*>(t)->memberFxn(n->pNMHDR, n->pResult);                              \
         return TRUE;                                                                               \
     }},

// A notification carried by any message (WM_NOTIFY, 0x9000) from a range
// of control ids: void memberFxn(UINT id, NMHDR*, LRESULT*)
#define ON_NOTIFY_MESSAGE_RANGE(message, code, id, idLast, memberFxn)                                \
    {static_cast<UINT>(message), static_cast<UINT>(code) & 0xFFFF, static_cast<UINT>(id),            \
     static_cast<UINT>(idLast), AfxSig_command, [](CCmdTarget* t, AFX_MSGCALL* c) -> LRESULT {        \
         auto* n = static_cast<AFX_NOTIFY*>(c->pExtra);                                               \
         static_cast<ThisClass*>(t)->memberFxn(c->nID, n->pNMHDR, n->pResult);                        \
         return TRUE;                                                                                 \
     }},

#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn) ON_NOTIFY_MESSAGE_RANGE(WM_NOTIFY, code, id, idLast, memberFxn)

// A control's own notification, reflected back to it by its parent:
// void memberFxn(NMHDR*, LRESULT*)
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                   \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code) & 0xFFFF, 0, 0, AfxSig_command,    \
     [](CCmdTarget* t, AFX_MSGCALL* c) -> LRESULT {                                          \
         auto* n = static_cast<AFX_NOTIFY*>(c->pExtra);                                      \
         static_cast<ThisClass*>(t)->memberFxn(n->pNMHDR, n->pResult);                       \
         return TRUE;                                                                        \
     }},

// A control's own WM_COMMAND notification, reflected back to it by its
// parent, which then does not see it: void memberFxn()
#define ON_CONTROL_REFLECT(code, memberFxn)                                                  \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, AfxSig_command,            \
     [](CCmdTarget* t, AFX_MSGCALL*) -> LRESULT {                                            \
         static_cast<ThisClass*>(t)->memberFxn();                                            \
         return TRUE;                                                                        \
     }},

// The routing code of a notification: the message in the high word, the
// notification code in the low word.
inline int AfxNotifyCode(UINT message, UINT code)
{
    return static_cast<int>(MAKELONG(static_cast<WORD>(code), static_cast<WORD>(message)));
}

// The first entry of a window message in the map chain, or null.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message);
