/*
 * Stores the id, type code and private text copies of a named object, and frees those copies when
 * it is destroyed. The three text setters share Replace, which swaps one owned copy for another.
 */
#include "common/model/q4baseobj.h"

#include "base/texthelp.h"

namespace {

LPCSTR Replace(LPSTR* field, LPCSTR text)
{
    NewStrFree(field);
    *field = NewStrDup(text);
    return *field;
}

}  // namespace

Q4BaseObj::Q4BaseObj(Q4BaseObj* parent, DWORD id, LPCSTR name, LPCSTR comment)
    : m_id(id), m_name(NewStrDup(name)), m_comment(NewStrDup(comment)), m_pParent(parent)
{
}

Q4BaseObj::~Q4BaseObj()
{
    NewStrFree(&m_stId);
    NewStrFree(&m_name);
    NewStrFree(&m_comment);
}

DWORD Q4BaseObj::SetID(DWORD id)
{
    DWORD old = m_id;
    m_id = id;
    return old;
}

LPCSTR Q4BaseObj::SetNewStId(LPCSTR text) { return Replace(&m_stId, text); }
LPCSTR Q4BaseObj::SetNewName(LPCSTR text) { return Replace(&m_name, text); }
LPCSTR Q4BaseObj::SetNewComment(LPCSTR text) { return Replace(&m_comment, text); }

WORD Q4BaseObj::SetType(WORD type)
{
    WORD old = m_type;
    m_type = type;
    return old;
}

Q4Node::Q4Node(Q4BaseObj* parent, DWORD id, LPCSTR name, LPCSTR comment) : Q4BaseObj(parent, id, name, comment)
{
    // The base starts every object as Q4_TYPE_PLAIN, so the node's code is set after it.
    m_type = Q4_TYPE_NODE;
}

bool Q4Node::IsHaveFile() const
{
    // The count is tested first because GetHead needs a list that is not empty.
    if (m_children.GetCount() != 1)
        return false;
    auto* child = static_cast<Q4BaseObj*>(m_children.GetHead());
    return child && child->GetType() == Q4_TYPE_FILE;
}
