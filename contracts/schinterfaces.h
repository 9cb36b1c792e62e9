// The search-object interfaces: how the search evaluation (ClFind) talks to
// the objects in the leaves of a query. Whoever stands for a condition of a
// query (a word of a text query, a date range, the documents of a base, a
// stored result) implements one of them; the evaluator never needs to know
// the class behind a leaf. The ids are inline constants, so that an
// implementer needs this header only, not the evaluator's library.
//
// Positions are ClDocId values passed by pointer: document number 0 means
// no position (before the first document or past the last). Every interface
// keeps its published id, and its slots follow IUnknown's three in the
// order declared here.
//
// Answers. A check of one position yields one of five values, which are
// also the states of the evaluator's nodes:
//    2  the document at the position matches
//   -2  the document at the position does not match
//    1  every document from here on matches (a constant true)
//   -1  no document from here on matches (a constant false, or the end)
//    0  undetermined, or the check failed
// An odd answer is final: it no longer depends on the position.
//
// The evaluator asks each distinct object (by IUnknown pointer) for
// ISchDateFind, ISchIterator, ISchForwardIterator and ISchFilter in that
// order and uses the first one answered. It resets the object once when it
// starts using it and again whenever it must go back to an earlier
// position; between two resets it asks positions in ascending order.
#pragma once

#include "platform/com/unknwn.h"

class ClDocId;
class ClDocIdArr;
class ClFind;

enum SCH_ANSWER : int {
    SCH_NONE_MATCH = -1,
    SCH_NO_MATCH = -2,
    SCH_UNDEFINED = 0,
    SCH_MATCH = 2,
    SCH_ALL_MATCH = 1,
};

// {009C3A11-D15D-49F0-8097-5A19E02CC3DA}
inline constexpr IID IID_ISchObject = {0x009C3A11, 0xD15D, 0x49F0, {0x80, 0x97, 0x5A, 0x19, 0xE0, 0x2C, 0xC3, 0xDA}};
// {40DCD6E2-E878-11D2-9725-006052047693}
inline constexpr IID IID_ISchFilter = {0x40DCD6E2, 0xE878, 0x11D2, {0x97, 0x25, 0x00, 0x60, 0x52, 0x04, 0x76, 0x93}};
// {D26DD0A3-E8E6-11D2-9725-006052047693}
inline constexpr IID IID_ISchIterator = {0xD26DD0A3, 0xE8E6, 0x11D2, {0x97, 0x25, 0x00, 0x60, 0x52, 0x04, 0x76, 0x93}};
// {D26DD0A5-E8E6-11D2-9725-006052047693}
inline constexpr IID IID_ISchDateFind = {0xD26DD0A5, 0xE8E6, 0x11D2, {0x97, 0x25, 0x00, 0x60, 0x52, 0x04, 0x76, 0x93}};
// {D26DD0A1-E8E6-11D2-9725-006052047693}
inline constexpr IID IID_ISchForwardIterator = {0xD26DD0A1, 0xE8E6, 0x11D2, {0x97, 0x25, 0x00, 0x60, 0x52, 0x04, 0x76, 0x93}};

struct ISchObject : public IUnknown {
    // 3: a one-line description in buffer: at most size - 1 characters and a
    // terminating NUL. The evaluator passes 512 bytes.
    STDMETHOD(Dump)(LPSTR buffer, int size) = 0;
    // 4: the find object the object evaluates inside itself (a parsed text
    // query has one), or null. Not reference counted: it stays the object's.
    STDMETHOD(GetFind)(ClFind** find) = 0;
};

// A condition that can only answer checks.
struct ISchFilter : public ISchObject {
    // 5: the answer for the document at *pos. The object may move *pos
    // forward to the next position worth a check, never backward.
    // E_NOTIMPL: the object cannot check; any other failure: the check failed.
    STDMETHOD(Check)(ClDocId* pos, int* answer) = 0;
    // 6: starts over; E_NOTIMPL counts as success.
    STDMETHOD(Reset)() = 0;
};

// An ordered stream of documents.
struct ISchIterator : public ISchObject {
    // 5: *pos becomes the first document after *pos (the first of all when
    // its document number is 0), or document number 0 when there is none.
    // The result never compares before the given position.
    STDMETHOD(GetNext)(ClDocId* pos) = 0;
    // 6: as GetNext, but *pos itself qualifies.
    STDMETHOD(GetNextOrEqual)(ClDocId* pos) = 0;
    // 7: as ISchFilter's Check; E_NOTIMPL is allowed and common.
    STDMETHOD(Check)(ClDocId* pos, int* answer) = 0;
    // 8: rewinds the stream; E_NOTIMPL counts as success.
    STDMETHOD(Reset)() = 0;
};

// All documents of the object at once.
struct ISchDateFind : public ISchObject {
    // 5: the documents, sorted ascending; the object owns the array, which
    // stays valid until Reset or the last Release. Null on failure.
    STDMETHOD_(ClDocIdArr*, GetArray)() = 0;
    // 6: the answer for the element at *index; may move *index forward, -1
    // meaning none left. E_NOTIMPL allowed.
    STDMETHOD(CheckAt)(LONG* index, int* answer) = 0;
    // 7: forgets the array; E_NOTIMPL counts as success.
    STDMETHOD(Reset)() = 0;
};

// A stream that can only step forward; the evaluator finds the next-or-equal
// position by repeated GetNext.
struct ISchForwardIterator : public ISchObject {
    STDMETHOD(GetNext)(ClDocId* pos) = 0;             // 5
    STDMETHOD(Check)(ClDocId* pos, int* answer) = 0;  // 6
    STDMETHOD(Reset)() = 0;                           // 7
};
