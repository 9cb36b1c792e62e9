// The tab objects of a window as its tab document asks them: an object
// by its place in the window's enumerator (-1 the parent, the window's
// tree object), its two key texts, its interfaces, each held with one
// reference for the life of a holder.
#pragma once

#include <memory>

#include "platform/com/unknwn.h"
#include "platform/framework/cstring.h"

struct ISrvEnum;

struct ClComReleaser {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <class T>
using ClComHeld = std::unique_ptr<T, ClComReleaser>;

// The object at index of objects (-1: the parent); empty when there is none.
ClComHeld<IUnknown> OviTabObject(ISrvEnum* objects, int index);

// The object's interface iid; empty when it has none.
template <class T>
ClComHeld<T> OviQuery(IUnknown* object, REFIID iid)
{
    T* out = nullptr;
    if (object == nullptr || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out))))
        out = nullptr;
    return ClComHeld<T>(out);
}

// The object's class id text (first key) and object id text (second key);
// empty texts for an object without names.
void OviTabObjectKeys(IUnknown* object, CString* keyA, CString* keyB);

// A text read as an unsigned decimal number, as "%u" reads it: blanks and
// a sign may lead, a sign is taken modulo 2^32 (so "-1" gives 0xFFFFFFFF);
// a null text or one without digits gives 0xFFFFFFFF too.
DWORD OviReadUnsigned(LPCSTR text);

// A key text as a number: its leading signed decimal digits (blanks and
// one sign may lead), 0 without digits and 0 for a number that does not
// fit an int.
int OviKeyNumber(LPCSTR text);
