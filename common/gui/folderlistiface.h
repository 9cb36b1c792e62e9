// The interfaces of the folder list data provider (ClOrvFolderList): what
// a folder-contents list view asks about the rows of one folder, its
// columns and its sorts, and how the view binds the data.
//
// Slots follow IUnknown's three in the order declared here. An item is an
// index into the bound document list in its current order. A handle of a
// sort is the sort object's address; -1 means none. Texts returned as
// const char* belong to the provider and stay valid until its next call.
#pragma once

#include "platform/com/unknwn.h"

extern const IID IID_OrvIListData;
extern const IID IID_OrvIListColumns;
extern const IID IID_OrvIListSorts;
extern const IID IID_OrvIListConfig;

class ClOrvCStrimParam;
struct TavDList;
struct TavFolderView;
struct TavMarks;
struct _IMAGELIST;

// The state bits a view keeps per item (OrvIListData::SetItemState).
constexpr DWORD ORV_ITEM_FOCUSED = 0x1;
constexpr DWORD ORV_ITEM_SELECTED = 0x2;
constexpr DWORD ORV_ITEM_CUT = 0x4;

// The flags of OrvIListData::SearchItem beside SfcTextSearch's own.
constexpr DWORD ORV_SEARCH_BACKWARD = 0x8;   // step -1
constexpr DWORD ORV_SEARCH_FROMSTART = 0x10; // the start item is a candidate
constexpr DWORD ORV_SEARCH_WRAP = 0x20;      // wrap at either end

struct OrvIListData : public IUnknown {
    STDMETHOD_(BOOL, HasWriteAccess)() = 0;                                  // 3
    STDMETHOD_(_IMAGELIST*, GetStateImages)() = 0;                           // 4
    STDMETHOD_(_IMAGELIST*, GetSmallImages)() = 0;                           // 5
    STDMETHOD_(int, GetItemLabel)(int item) = 0;                             // 6: -1 none
    STDMETHOD_(const char*, GetLabelText)(int item) = 0;                     // 7
    STDMETHOD_(int, GetItemType)(int item) = 0;                              // 8: -1 none
    STDMETHOD_(const char*, GetTypeText)(int item) = 0;                      // 9
    STDMETHOD_(int, GetItemCount)() = 0;                                     // 10
    STDMETHOD_(const char*, GetItemText)(int item, int column, char separator) = 0;      // 11
    STDMETHOD(GetItemComment)(int item, ClOrvCStrimParam* param) = 0;                   // 12
    STDMETHOD_(const char*, GetFullItemText)(int item, int column, char separator) = 0;  // 13
    // 14: a folder's handle, or a new TavCurObj* of a document that the
    // caller releases; 0 when the item cannot be selected.
    STDMETHOD_(ULONG_PTR, GetItemObject)(int item) = 0;
    STDMETHOD(RenameItem)(int item, int column, const char* text) = 0;      // 15
    STDMETHOD_(BOOL, ItemIsFolder)(int item) = 0;                            // 16
    STDMETHOD(SetCurrentItem)(int item) = 0;                                 // 17
    STDMETHOD_(int, GetCurrentItem)() = 0;                                   // 18
    STDMETHOD(MarkItem)(int item) = 0;                                       // 19
    STDMETHOD_(int, GetMarkedItem)() = 0;                                    // 20
    STDMETHOD_(int, GetItemPosition)(int item) = 0;                          // 21
    STDMETHOD(SetMarkedPosition)(int position) = 0;                          // 22
    STDMETHOD_(int, FindFolder)(ULONG folder) = 0;                           // 23
    STDMETHOD(SetItemState)(int item, DWORD state, DWORD mask) = 0;          // 24
    STDMETHOD_(DWORD, GetItemState)(int item) = 0;                           // 25
    STDMETHOD_(int, GetItemMark)(int item) = 0;                              // 26
    STDMETHOD(GetSortState)(BOOL* foldersMovable, BOOL* byOrder, BOOL* mixed) = 0;  // 27
    STDMETHOD(SwapItems)(int first, int second) = 0;                         // 28
    STDMETHOD_(int, SearchItem)(int start, const char* text, DWORD flags) = 0;  // 29
};

struct OrvIListColumns : public IUnknown {
    STDMETHOD_(int, GetCount)() = 0;                           // 3
    STDMETHOD_(const char*, GetName)(int index) = 0;           // 4
    STDMETHOD_(double, GetRelativeSize)(int index) = 0;        // 5
    STDMETHOD_(LONG_PTR, GetSortHandle)(int index) = 0;        // 6
    STDMETHOD_(int, FindBySortHandle)(LONG_PTR handle) = 0;    // 7
};

struct OrvIListSorts : public IUnknown {
    STDMETHOD_(int, GetCount)() = 0;                                      // 3
    STDMETHOD_(const char*, GetName)(int index) = 0;                      // 4
    STDMETHOD_(BOOL, IsAscending)(int index) = 0;                         // 5
    STDMETHOD_(LONG_PTR, GetHandle)(int index) = 0;                       // 6
    // 7: applies the sort; the new index of item.
    STDMETHOD_(int, SetSort)(LONG_PTR handle, BOOL ascending, int item) = 0;
    STDMETHOD_(LONG_PTR, GetCurrentSort)() = 0;                           // 8
    STDMETHOD_(int, GetCurrentIndex)() = 0;                               // 9
    STDMETHOD_(BOOL, IsCurrentAscending)() = 0;                           // 10
    STDMETHOD_(BOOL, CanSwitchDir)(int index) = 0;                        // 11: negative: the current sort
    STDMETHOD_(BOOL, IsMixed)(int index) = 0;                             // 12: 4 when mixed
};

struct OrvIListConfig : public IUnknown {
    STDMETHOD(SetData)(TavDList* list, TavFolderView* view, DWORD folder) = 0;  // 3
    STDMETHOD_(DWORD, GetFolder)() = 0;                                        // 4
    STDMETHOD_(OrvIListSorts*, GetSorts)() = 0;                                // 5: no new reference
    STDMETHOD(SetMarks)(TavMarks* marks, _IMAGELIST* images, int kind) = 0;     // 6
    STDMETHOD(GetFolderView)(TavFolderView** out) = 0;                         // 7
    STDMETHOD(GetCurrentSortAttribute)(IUnknown** out) = 0;                    // 8
    STDMETHOD(GetList)(TavDList** out) = 0;                                    // 9
};
