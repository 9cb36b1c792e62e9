// Named objects: the small base of inquiries, inquiry items and the
// storage master's entries. Other deliverables tell these objects apart by
// their 16-bit type code.
//
// Q4BaseObj owns copies of its string id, name and comment (null stays
// null); the parent is only referred to. Q4Node adds a list of child
// objects that it does not own.
#pragma once

#include "platform/framework/cmdtarget.h"
#include "platform/framework/collections.h"

enum Q4ObjType : WORD {
    Q4_TYPE_PLAIN = 1,
    Q4_TYPE_DATABASE = 4,      // ClNfDataBase
    Q4_TYPE_NODE = 5,          // Q4Node
    Q4_TYPE_FILE = 7,          // the only child of a node that "has a file"
    Q4_TYPE_INQUIRY = 10,      // TSInquiry
    Q4_TYPE_INQUIRY_ITEM = 11, // TInquiryItem
    Q4_TYPE_ATTRIB = 15,       // ClNfAttrib
    Q4_TYPE_STORAGE = 16,      // ClNfStorageInfo
    Q4_TYPE_MASTER = 17,       // ClNfStorageMaster
    Q4_TYPE_INI_ACCESS = 18,   // ClNfIniAccess
};

class Q4BaseObj : public CCmdTarget {
public:
    Q4BaseObj(Q4BaseObj* parent = nullptr, DWORD id = 0, LPCSTR name = nullptr, LPCSTR comment = nullptr);
    ~Q4BaseObj() override;

    DWORD GetId() const { return m_id; }
    // Returns the old id.
    DWORD SetID(DWORD id);
    LPCSTR GetStId() const { return m_stId; }
    LPCSTR GetName() const { return m_name; }
    LPCSTR GetComment() const { return m_comment; }
    // Each setter frees the old text and returns the stored copy (null for
    // null, or when memory runs out).
    LPCSTR SetNewStId(LPCSTR text);
    LPCSTR SetNewName(LPCSTR text);
    LPCSTR SetNewComment(LPCSTR text);
    WORD GetType() const { return m_type; }
    // Returns the old type.
    WORD SetType(WORD type);
    Q4BaseObj* GetParent() const { return m_pParent; }

    // Fields read by other deliverables; their order is part of the interface.
    DWORD m_id;
    LPSTR m_stId = nullptr;
    LPSTR m_name;
    LPSTR m_comment;
    WORD m_type = Q4_TYPE_PLAIN;
    WORD m_wReserved = 0;
    Q4BaseObj* m_pParent;
};

class Q4Node : public Q4BaseObj {
public:
    explicit Q4Node(Q4BaseObj* parent = nullptr, DWORD id = 0, LPCSTR name = nullptr, LPCSTR comment = nullptr);

    // True when the node has exactly one child and that child is a file (type 7).
    bool IsHaveFile() const;

    DWORD m_dwValue1 = 0;
    char m_text[256] = {};
    DWORD m_dwValue2 = 0;
    CObList m_children;  // of Q4BaseObj; not owned
};
