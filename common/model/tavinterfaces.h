// The interfaces of the storage objects that the common model uses or
// passes on. The storage server implements them; the model and its tests
// only call them. Slots 0-2 are those of IUnknown.
#pragma once

#include "platform/com/objidl.h"
#include "platform/framework/cstring.h"

class ClDocId;
class ClHilightData;
class ACCESS_DOC_BASE;

extern const IID IID_TavCurObj;   // {380A7D50-F0D0-11D2-8583-00605201D113}
extern const IID IID_IPrepLight;  // {0EDB7CE1-3AEA-11D3-9725-006052047693}

// The current object of a document or folder view.
struct TavCurObj : public IUnknown {
    // 3: non-zero when the current object is a folder rather than a document.
    STDMETHOD_(BOOL, IsFolder)() = 0;
    // 4: the engine store that describes the object; no reference added.
    STDMETHOD_(ACCESS_DOC_BASE*, GetAttrSource)() = 0;
    // 5: a document's id, valid while the object lives (other objects: a
    // handle of their own).
    STDMETHOD_(const ClDocId*, GetDocId)() = 0;
    // 6: a new, independent object for the same document.
    STDMETHOD(Clone)(void** out) = 0;
    // 7: copies the id; E_POINTER for null.
    STDMETHOD(CopyDocId)(ClDocId* out) = 0;
    // 8: a folder path and a file name under it, or null when not a file.
    STDMETHOD_(const CString*, GetFileName)() = 0;
    // 9: non-zero for a document of a base.
    STDMETHOD_(BOOL, IsBaseDocument)() = 0;
    // 10, 11: adds the object's file to, or deletes its document from, a base.
    STDMETHOD(AddToBase)(IUnknown* storage) = 0;
    STDMETHOD(DeleteFromBase)(IUnknown* storage) = 0;
};

// A highlighter: made from a "Hilight-%d-%d" section, prepared with the
// document and the highlight data, then asked for the highlighted stream.
struct IPrepLight : public IUnknown {
    // 3: a stream over source with the found parts between marks[0] and marks[1].
    STDMETHOD(CreateLightStream)(IStream* source, const char* marks[2], IStream** out) = 0;
    // 4: S_OK when the highlighter accepts the data for that document.
    STDMETHOD(Prepare)(TavCurObj* current, const ClHilightData* data) = 0;
};
