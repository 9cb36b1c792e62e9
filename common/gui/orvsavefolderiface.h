// The interfaces of the folder writer (ClOrvSaveFolderToFile): writing a
// folder's items to a text file, and the options the user chose.
//
// A file handle is a handle of the system's file functions
// (platform/win/fileapi.h); INVALID_HANDLE_VALUE (-1) means none.
#pragma once

#include "platform/com/unknwn.h"
#include "platform/win/types.h"

struct TavAttr;
struct TavCurObj;
struct TavDList;

extern const IID IID_OrvISaveFolderWriter;
extern const IID IID_OrvISaveFolderOptions;

struct OrvISaveFolderWriter : public IUnknown {
    // 3: opens the output (the Save dialog unless file is a handle) and
    // writes the title block when title is given; E_FAIL on any failure.
    STDMETHOD(OpenFile)(DWORD flags, const char* title, HANDLE file) = 0;
    // 4: closes the output; 0.
    STDMETHOD(Close)() = 0;
    // 5: writes current (or the folder view's current folder) and the
    // items of list below it, sorted like list by object.
    STDMETHOD(WriteItem)(TavDList* list, TavAttr* object, TavCurObj* current, const char* number,
                         const char* text) = 0;
};

struct OrvISaveFolderOptions : public IUnknown {
    STDMETHOD_(int, IsOnlySelected)() = 0;            // 3
    STDMETHOD_(int, IsSubFolders)() = 0;              // 4
    STDMETHOD_(int, SetSubFolders)(int value) = 0;    // 5: the previous value
    STDMETHOD_(HANDLE, GetFileHandle)() = 0;          // 6: the open output's handle
    // 7: holds view (null keeps the one held); E_FAIL when none is held.
    STDMETHOD(SetFolderView)(IUnknown* view) = 0;
};
