// The class library's named collections: arrays of texts, pointers and
// numbers, lists of texts, pointers and objects, and the maps keyed by
// text, pointer and 16-bit number. Each is the matching template with a
// run-time class of its own; the object collections do not own the objects.
#pragma once

#include "platform/framework/carray.h"
#include "platform/framework/clist.h"
#include "platform/framework/cmap.h"
#include "platform/framework/cstring.h"

#define ORV_NAMED_COLLECTION(class_name, ...)   \
    class class_name : public __VA_ARGS__ {     \
        DECLARE_DYNAMIC(class_name)             \
    }

ORV_NAMED_COLLECTION(CStringArray, CArray<CString, const CString&>);
ORV_NAMED_COLLECTION(CPtrArray, CArray<void*, void*>);
ORV_NAMED_COLLECTION(CObArray, CArray<CObject*, CObject*>);
ORV_NAMED_COLLECTION(CDWordArray, CArray<DWORD, DWORD>);
ORV_NAMED_COLLECTION(CUIntArray, CArray<UINT, UINT>);
ORV_NAMED_COLLECTION(CWordArray, CArray<WORD, WORD>);
ORV_NAMED_COLLECTION(CByteArray, CArray<BYTE, BYTE>);

ORV_NAMED_COLLECTION(CStringList, CList<CString, const CString&>);
ORV_NAMED_COLLECTION(CPtrList, CList<void*, void*>);
ORV_NAMED_COLLECTION(CObList, CList<CObject*, CObject*>);

ORV_NAMED_COLLECTION(CMapStringToPtr, CMap<CString, LPCTSTR, void*, void*>);
ORV_NAMED_COLLECTION(CMapStringToString, CMap<CString, LPCTSTR, CString, LPCTSTR>);
ORV_NAMED_COLLECTION(CMapStringToOb, CMap<CString, LPCTSTR, CObject*, CObject*>);
ORV_NAMED_COLLECTION(CMapPtrToPtr, CMap<void*, void*, void*, void*>);
ORV_NAMED_COLLECTION(CMapWordToPtr, CMap<WORD, WORD, void*, void*>);

#undef ORV_NAMED_COLLECTION
