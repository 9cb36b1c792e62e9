// CList: the class library's doubly linked list of TYPE, walked by POSITION.
//
// A POSITION is the address of a node; it stays valid until that node is
// removed. GetNext and GetPrev return the element at the position and move
// the position on (to null past the end). Positions from another list, or
// removed ones, are programming errors.
#pragma once

#include <cassert>

#include "platform/framework/collhelp.h"
#include "platform/framework/object.h"

// The list owns its nodes and stores a copy of each element. Nodes never move in memory, so adding
// or removing one element leaves positions and references to the others valid.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
    // Deriving from __POSITION lets a node's address serve as a POSITION and be cast back in Node
    // without a lookup. TYPE must be default constructible and assignable, because Link creates
    // the node first and assigns the element afterwards.
    struct CNode : __POSITION {
        CNode* pNext = nullptr;
        CNode* pPrev = nullptr;
        TYPE data{};
    };

public:
    CList() = default;
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // The list must not be empty for any of the four head and tail accessors. The assert checks
    // this only in builds without NDEBUG; otherwise a null pointer is followed.
    TYPE& GetHead() { assert(m_pHead); return m_pHead->data; }
    const TYPE& GetHead() const { assert(m_pHead); return m_pHead->data; }
    TYPE& GetTail() { assert(m_pTail); return m_pTail->data; }
    const TYPE& GetTail() const { assert(m_pTail); return m_pTail->data; }

    TYPE RemoveHead();
    TYPE RemoveTail();
    // On an empty list the head position is null, which InsertBefore turns into a null next node,
    // so Link makes the new node both head and tail.
    POSITION AddHead(ARG_TYPE element) { return InsertBefore(GetHeadPosition(), element); }
    POSITION AddTail(ARG_TYPE element) { return InsertAfter(GetTailPosition(), element); }
    void AddTail(const CList* other);
    void RemoveAll();

    POSITION GetHeadPosition() const { return m_pHead; }
    POSITION GetTailPosition() const { return m_pTail; }
    TYPE& GetNext(POSITION& position);
    const TYPE& GetNext(POSITION& position) const;
    TYPE& GetPrev(POSITION& position);
    const TYPE& GetPrev(POSITION& position) const;
    TYPE& GetAt(POSITION position) { return Node(position)->data; }
    const TYPE& GetAt(POSITION position) const { return Node(position)->data; }
    void SetAt(POSITION position, ARG_TYPE element) { Node(position)->data = element; }
    void RemoveAt(POSITION position);

    // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE element);
    POSITION InsertAfter(POSITION position, ARG_TYPE element);

    // The first position after startAfter (null: from the head) whose element equals value.
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const;
    // The position of the index-th element, or null.
    POSITION FindIndex(INT_PTR index) const;

private:
    // Catches a null position only; the cast cannot tell a removed node or one from another list.
    static CNode* Node(POSITION position)
    {
        assert(position);
        return static_cast<CNode*>(position);
    }
    // Links a new node before next (null: at the tail).
    POSITION Link(CNode* next, ARG_TYPE element);

    // Head and tail are both null exactly when the count is 0. The head's pPrev and the tail's
    // pNext are null, which is what ends the walks.
    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveHead()
{
    assert(m_pHead);
    // The element is copied out first because RemoveAt deletes the node that holds it.
    TYPE value = m_pHead->data;
    RemoveAt(m_pHead);
    return value;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveTail()
{
    assert(m_pTail);
    TYPE value = m_pTail->data;
    RemoveAt(m_pTail);
    return value;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddTail(const CList* other)
{
    if (!other)
        return;
    // Counted so that adding a list to itself ends.
    POSITION position = other->GetHeadPosition();
    // The count is read once, before anything is added: a list of 3 added to itself makes 3 passes
    // and ends with 6 elements, although its tail keeps moving away from the walk.
    for (INT_PTR n = other->GetCount(); n > 0; --n)
        AddTail(other->GetNext(position));
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAll()
{
    for (CNode* node = m_pHead; node;) {
        // The successor is read before the delete, since the node's links die with it.
        CNode* next = node->pNext;
        delete node;
        node = next;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
}

// The position moves on before the element is returned, so a caller who kept the old position can
// remove that node and continue the walk. The returned reference dies with the node.
template <class TYPE, class ARG_TYPE>
TYPE& CList<TYPE, ARG_TYPE>::GetNext(POSITION& position)
{
    CNode* node = Node(position);
    position = node->pNext;
    return node->data;
}

template <class TYPE, class ARG_TYPE>
const TYPE& CList<TYPE, ARG_TYPE>::GetNext(POSITION& position) const
{
    CNode* node = Node(position);
    position = node->pNext;
    return node->data;
}

template <class TYPE, class ARG_TYPE>
TYPE& CList<TYPE, ARG_TYPE>::GetPrev(POSITION& position)
{
    CNode* node = Node(position);
    position = node->pPrev;
    return node->data;
}

template <class TYPE, class ARG_TYPE>
const TYPE& CList<TYPE, ARG_TYPE>::GetPrev(POSITION& position) const
{
    CNode* node = Node(position);
    position = node->pPrev;
    return node->data;
}

// Each conditional picks the pointer that leads to the node: the neighbour's link, or the list's
// own head or tail when there is no neighbour. Removing the sole element therefore sets both
// m_pHead and m_pTail to null.
template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position)
{
    CNode* node = Node(position);
    (node->pPrev ? node->pPrev->pNext : m_pHead) = node->pNext;
    (node->pNext ? node->pNext->pPrev : m_pTail) = node->pPrev;
    delete node;
    --m_nCount;
}

// All insertions end here. With A and C in the list, Link(C, B) finds A as prev, points A's pNext
// and C's pPrev at B, and leaves head and tail alone. A null next takes the old tail as prev and
// makes the new node the tail.
template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Link(CNode* next, ARG_TYPE element)
{
    CNode* fresh = new CNode;
    fresh->data = element;
    CNode* prev = next ? next->pPrev : m_pTail;
    fresh->pPrev = prev;
    fresh->pNext = next;
    (prev ? prev->pNext : m_pHead) = fresh;
    (next ? next->pPrev : m_pTail) = fresh;
    ++m_nCount;
    return fresh;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE element)
{
    return Link(position ? Node(position) : m_pHead, element);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE element)
{
    // After the tail, pNext is already null, so this case and a null position both append.
    return Link(position ? Node(position)->pNext : nullptr, element);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE value, POSITION startAfter) const
{
    // When ARG_TYPE differs from TYPE, this reference binds to a converted temporary that lives
    // until the function returns, so that both sides are compared as TYPE.
    const TYPE& key = value;
    // The search begins after startAfter, so passing the last hit back finds the next one: in 5,
    // 7, 5 the first call for 5 gives the first node and the second call the third.
    CNode* node = startAfter ? Node(startAfter)->pNext : m_pHead;
    for (; node; node = node->pNext) {
        if (CompareElements<TYPE, TYPE>(&node->data, &key))
            return node;
    }
    return nullptr;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR index) const
{
    if (index < 0 || index >= m_nCount)
        return nullptr;
    CNode* node = m_pHead;
    // The walk takes index steps from the head, so a loop over all indexes costs quadratic time;
    // GetNext suits that better.
    while (index-- > 0)
        node = node->pNext;
    return node;
}
