// ClAttribList: an array of attribute definitions holding one reference on
// each element. It grows by the framework's default step.
#pragma once

#include "engine/attrib/attribbase.h"
#include "platform/framework/carray.h"

class ClAttribList : public CArray<ClAttribBase*, ClAttribBase*> {
public:
    ClAttribList() = default;
    ~ClAttribList();
    ClAttribList(const ClAttribList&) = delete;
    ClAttribList& operator=(const ClAttribList&) = delete;

    // Takes a reference on attrib and appends it; its index.
    INT_PTR Add(ClAttribBase* attrib);
    // The element, null outside the list.
    ClAttribBase* GetAt(INT_PTR i) const;
    ClAttribBase* FindAttribById(int id) const;
    // The first element whose reference-book key equals key byte for byte.
    ClAttribBase* FindAttribByKeyRefBook(const char* key) const;
    // Releases the elements from the last down to index n, then resizes
    // (new places are null); step -1 keeps the growth step.
    void SetSize(INT_PTR n, INT_PTR step = -1);
    // Releases n elements from start and closes the gap.
    void RemoveAt(INT_PTR start, INT_PTR n = 1);
    // Releases every element once and empties the list.
    void RemoveAll() { SetSize(0); }
};
