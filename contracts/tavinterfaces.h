// The interfaces of the storage objects server as its users see them. The
// server implements them; the common model, the GUI objects and the tests'
// fake servers call them. Every interface keeps its published id, and its
// slots follow IUnknown's three in the order declared here: a slot that no
// user of this header calls is still declared, so that the later ones stay
// in place. Operations return HRESULTs unless their comment says otherwise.
#pragma once

#include "contracts/baseparam.h"
#include "platform/com/objidl.h"
#include "platform/framework/cstring.h"

class ClDocId;
class ClDocIdArr;
class ClOrvDocParam;
class COleDataSource;
class ClHilightData;
class ClOrvParam;
class ClQuery;
class ClSrvIniSection;
class ACCESS_DOC_BASE;
class CAccMultyDB;
class TInquiryItem;
struct DBA_ARRAY;
struct ISrvEnum;
struct ISrvIniData;
struct IDataObject;
struct TavMarks;
struct _IMAGELIST;

// {BFBD9C80-D7D3-11D2-91EE-00605203251D}
inline constexpr IID IID_TavStorage = {0xBFBD9C80, 0xD7D3, 0x11D2, {0x91, 0xEE, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D}};
// {380A7D50-F0D0-11D2-8583-00605201D113}
inline constexpr IID IID_TavCurObj = {0x380A7D50, 0xF0D0, 0x11D2, {0x85, 0x83, 0x00, 0x60, 0x52, 0x01, 0xD1, 0x13}};
// {8BE8D7E0-EDC9-11D2-857F-00605201D113}
inline constexpr IID IID_TavAttr = {0x8BE8D7E0, 0xEDC9, 0x11D2, {0x85, 0x7F, 0x00, 0x60, 0x52, 0x01, 0xD1, 0x13}};
// {24488D80-347C-11D3-92F7-006052049B36}
inline constexpr IID IID_TavFileStorage = {0x24488D80, 0x347C, 0x11D3, {0x92, 0xF7, 0x00, 0x60, 0x52, 0x04, 0x9B, 0x36}};
// {E0E5F001-390D-11D3-92F7-006052049B36}; its base id ends in ...F000.
inline constexpr IID IID_TavFolderView = {0xE0E5F001, 0x390D, 0x11D3, {0x92, 0xF7, 0x00, 0x60, 0x52, 0x04, 0x9B, 0x36}};
inline constexpr IID IID_TavFolderViewBase = {0xE0E5F000, 0x390D, 0x11D3, {0x92, 0xF7, 0x00, 0x60, 0x52, 0x04, 0x9B, 0x36}};
// {1D0201C1-F41F-11D2-9725-006052047693}
inline constexpr IID IID_TavFind = {0x1D0201C1, 0xF41F, 0x11D2, {0x97, 0x25, 0x00, 0x60, 0x52, 0x04, 0x76, 0x93}};
// {A897BE61-F18F-11D2-9725-006052047693}
inline constexpr IID IID_TavSchSource = {0xA897BE61, 0xF18F, 0x11D2, {0x97, 0x25, 0x00, 0x60, 0x52, 0x04, 0x76, 0x93}};
// {1A8E1905-FD8A-11D2-9239-008048DA0463}
inline constexpr IID IID_OrvIForm = {0x1A8E1905, 0xFD8A, 0x11D2, {0x92, 0x39, 0x00, 0x80, 0x48, 0xDA, 0x04, 0x63}};
// {0EDB7CE1-3AEA-11D3-9725-006052047693}
inline constexpr IID IID_IPrepLight = {0x0EDB7CE1, 0x3AEA, 0x11D3, {0x97, 0x25, 0x00, 0x60, 0x52, 0x04, 0x76, 0x93}};
// {B1FD4BD4-78B7-494F-A1F0-51DBBB83F5D1}
inline constexpr IID IID_TavBaseParam = {0xB1FD4BD4, 0x78B7, 0x494F, {0xA1, 0xF0, 0x51, 0xDB, 0xBB, 0x83, 0xF5, 0xD1}};
// {5EFB9D00-EC29-11D2-857D-00605201D113}
inline constexpr IID IID_TavDList = {0x5EFB9D00, 0xEC29, 0x11D2, {0x85, 0x7D, 0x00, 0x60, 0x52, 0x01, 0xD1, 0x13}};
// {F8582C30-8AD1-11D3-92AE-00605203251D}
inline constexpr IID IID_TavItemState = {0xF8582C30, 0x8AD1, 0x11D3, {0x92, 0xAE, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D}};
// {85061A60-7919-11D4-92F7-006052049B36}
inline constexpr IID IID_TavListEvents = {0x85061A60, 0x7919, 0x11D4, {0x92, 0xF7, 0x00, 0x60, 0x52, 0x04, 0x9B, 0x36}};
// {26020C20-66F7-11D3-92F7-006052049B36}
inline constexpr IID IID_TavAttrImg = {0x26020C20, 0x66F7, 0x11D3, {0x92, 0xF7, 0x00, 0x60, 0x52, 0x04, 0x9B, 0x36}};
// {05461F50-C1E6-11D4-B3C2-0050BA8550C3}
inline constexpr IID IID_TavMarks = {0x05461F50, 0xC1E6, 0x11D4, {0xB3, 0xC2, 0x00, 0x50, 0xBA, 0x85, 0x50, 0xC3}};
// {C2601170-A734-11D3-92CC-00605203251D}: a dispatch interface (events
// 1 DocMarkSet (document number), 2 FolderMarkSet (store, folder handle)).
inline constexpr IID DIID_TavMarkEvents = {0xC2601170, 0xA734, 0x11D3, {0x92, 0xCC, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D}};
// {8EC4B080-E39A-11D3-92F7-006052049B36}
inline constexpr IID IID_OrvCopyPaste = {0x8EC4B080, 0xE39A, 0x11D3, {0x92, 0xF7, 0x00, 0x60, 0x52, 0x04, 0x9B, 0x36}};
// {2B0421E0-C447-11D4-B3C4-0050BA8550C3}
inline constexpr IID IID_TavFolderImage = {0x2B0421E0, 0xC447, 0x11D4, {0xB3, 0xC4, 0x00, 0x50, 0xBA, 0x85, 0x50, 0xC3}};
// {EB5BF260-9127-11D3-92F7-006052049B36}
inline constexpr IID IID_TavRefItem = {0xEB5BF260, 0x9127, 0x11D3, {0x92, 0xF7, 0x00, 0x60, 0x52, 0x04, 0x9B, 0x36}};
// The server's base-parameters class: {01A9BB01-3417-4972-B60C-46A72C064D91}
inline constexpr CLSID CLSID_ClTavBaseParam = {0x01A9BB01, 0x3417, 0x4972, {0xB6, 0x0C, 0x46, 0xA7, 0x2C, 0x06, 0x4D, 0x91}};

// The function a storage calls when a base file cannot be read: the file's
// name and the engine's open parameter (the number under which the engine
// registered the base's medium, common/model/nfiomedium.h); 1 asks for the
// read again.
typedef int (*TAV_IOERROR_CALLBACK)(const char* fileName, int param);

struct TavFileStorage;
struct TavCurObj;
struct TavDList;

// The storage of one or more bases.
struct TavStorage : public IUnknown {
    // 3: the GUI objects that the named section lists, for param.
    STDMETHOD(EnumGuiObjects)(const char* name, ClOrvParam* param, ISrvEnum** out) = 0;
    // 4: the server-wide I/O-error callback.
    STDMETHOD(SetIoErrorCallback)(TAV_IOERROR_CALLBACK callback) = 0;
    // 5: the opened base, with a reference.
    STDMETHOD(GetAccMultyDB)(CAccMultyDB** out) = 0;
    // 6: opens the base the ini data stands on; flags bit 0: index only.
    STDMETHOD(Open)(ISrvIniData* ini, unsigned long flags) = 0;
    // 7: closes the base.
    STDMETHOD(Close)(ISrvIniData* ini) = 0;
    // 8: the file storage of that id, with a reference; E_FAIL when none.
    STDMETHOD(GetFileStorage)(unsigned short id, TavFileStorage** out) = 0;
    // 9: the document object of a file name.
    STDMETHOD(GetObjectByFileName)(const char* fileName, const IID* iid, IUnknown** out) = 0;
    // 10: the storage's own current object set to id; no reference added.
    STDMETHOD_(TavCurObj*, GetCurObj)(const ClDocId* id) = 0;
    // 11: not implemented by the server.
    STDMETHOD(Reserved11)(void** out) = 0;
    // 12: a new document object of id (len 4-7: document number only).
    STDMETHOD(GetDocObject)(const ClDocId* id, unsigned len, const IID* iid, IUnknown** out) = 0;
    // 13: one idle step; returns (not an HRESULT) 1 while more are wanted.
    STDMETHOD_(LONG, OnIdle)(LONG count) = 0;
    // 14: the storage's marks object.
    STDMETHOD(GetMarks)(TavMarks** out) = 0;
    // 15: a new document of the base.
    STDMETHOD(CreateDocument)(const char* name, int nameAsIs, const char* title, TavCurObj** out) = 0;
    // 16: deletes that document from the base.
    STDMETHOD(DeleteDocument)(TavCurObj* object) = 0;
    // 17: the ini section of the base of dbid (null: the open base).
    STDMETHOD(GetBaseSection)(ClSrvIniSection* out, const GUID* dbid) = 0;
    // 18: the base's GUID.
    STDMETHOD(GetDbId)(GUID* out) = 0;
    // 19: the base parameters read at open.
    STDMETHOD(GetBaseParam)(SBaseParam* out) = 0;
    // 20: returns (not an HRESULT) the anchor text of object, or null.
    STDMETHOD_(const char*, GetAnchorText)(TavCurObj* object) = 0;
};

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

// An attribute of the documents of a base, bound to one current object.
struct TavAttr : public IUnknown {
    STDMETHOD_(int, GetAccess)() = 0;                                   // 3: 0, 1 or 3
    STDMETHOD(Flush)() = 0;                                             // 4
    STDMETHOD(Undo)() = 0;                                              // 5
    STDMETHOD_(LONG, GetTypeId)() = 0;                                  // 6: -1 when unbound
    STDMETHOD(SetCurObj)(TavCurObj* object) = 0;                        // 7
    STDMETHOD_(const char*, GetValueText)(char separator) = 0;          // 8
    STDMETHOD_(const char*, GetDisplayText)(char separator) = 0;        // 9
    STDMETHOD(GetValue)(const void** out) = 0;                          // 10
    STDMETHOD(GetValueObject)(IUnknown** out) = 0;                      // 11
    STDMETHOD(GetValueFolders)(DBA_ARRAY* out, int withParts) = 0;      // 12
    STDMETHOD(SetValueFolders)(DBA_ARRAY* folders) = 0;                 // 13
    STDMETHOD(HasValueObject)() = 0;                                    // 14
    STDMETHOD(SetValueText)(const char* text) = 0;                      // 15
    STDMETHOD(SetValue)(const void* value) = 0;                         // 16
    STDMETHOD(GetImageList)(_IMAGELIST** out) = 0;                      // 17
    STDMETHOD_(int, GetImageIndex)() = 0;                               // 18
    STDMETHOD(GetDecoration)(DWORD* text, DWORD* background, DWORD* font) = 0;  // 19
    STDMETHOD(IsComputed)() = 0;                                        // 20
};

// An attribute that also gives images: the same object and the same slots
// as TavAttr, asked for under its own id.
struct TavAttrImg : public TavAttr {};

// Files of a storage, reached by name.
struct TavFileStorage : public IUnknown {
    STDMETHOD(OpenStream)(const char* name, unsigned long mode, IStream** out) = 0;  // 3
    STDMETHOD(GetStorageName)(const char** out) = 0;                                // 4: owned by the storage
    STDMETHOD(FindFirst)(const char* pattern, const char** name, void** handle) = 0; // 5: S_FALSE: none
    STDMETHOD(FindNext)(void* handle, const char** name) = 0;                       // 6: S_FALSE: end
    STDMETHOD(FindClose)(void* handle) = 0;                                         // 7
};

// {9222DFE0-D457-11D5-B5EA-0050BA8550C5}
inline constexpr IID IID_TavFileRoot = {0x9222DFE0, 0xD457, 0x11D5, {0xB5, 0xEA, 0x00, 0x50, 0xBA, 0x85, 0x50, 0xC5}};

// The root folder of a folder file storage.
struct TavFileRoot : public IUnknown {
    // 3: the root path (a Windows path with its closing ""), owned by the
    // storage; E_POINTER for null.
    STDMETHOD(GetRootPath)(const char** out) = 0;
};

// A folder tree of a base. Results are HRESULTs unless noted.
struct TavFolderView : public IUnknown {
    STDMETHOD_(int, GetAccess)() = 0;                                                     // 3
    STDMETHOD(Flush)() = 0;                                                               // 4
    STDMETHOD(Undo)() = 0;                                                                // 5
    STDMETHOD_(ULONG, GetRootFolder)() = 0;                                               // 6
    STDMETHOD_(ULONG, FindFolderById)(ULONG lowId) = 0;                                   // 7
    STDMETHOD_(ULONG, GetFolderId)(ULONG folder) = 0;                                     // 8
    STDMETHOD(GetSubFolders)(ULONG folder, DBA_ARRAY* out, int sorted) = 0;               // 9
    STDMETHOD(GetSubDocIds)(ULONG folder, ClDocIdArr* out) = 0;                           // 10
    STDMETHOD(Reserved11)(void* a, void* b) = 0;                                          // 11
    STDMETHOD(NewFolder)(ULONG parent, ULONG* out) = 0;                                   // 12
    STDMETHOD(DeleteFolder)(ULONG parent, ULONG folder) = 0;                              // 13
    STDMETHOD(AddObject)(ULONG folder, TavCurObj* object) = 0;                            // 14
    STDMETHOD(Reserved15)(void* a, void* b) = 0;                                          // 15
    STDMETHOD(Reserved16)(void* a, void* b) = 0;                                          // 16
    STDMETHOD(Reserved17)(void* a, void* b) = 0;                                          // 17
    STDMETHOD(GetDocList)(ULONG folder, TavDList** out) = 0;                              // 18
    STDMETHOD(SetUserData)(ULONG folder, void* data, unsigned size) = 0;                  // 19
    STDMETHOD(GetUserData)(ULONG folder, void** data, unsigned* size) = 0;                // 20
    STDMETHOD_(int, IsSubFolder)(ULONG parent, ULONG folder, int recursive) = 0;          // 21
    STDMETHOD_(int, HasSubFolders)(ULONG folder) = 0;                                     // 22
    STDMETHOD_(int, IsFolderEmpty)(ULONG folder) = 0;                                     // 23
    STDMETHOD(GetImageList)(_IMAGELIST** out) = 0;                                        // 24
    STDMETHOD_(int, GetFolderImageIndex)(ULONG folder, int expanded, int selected) = 0;   // 25
    STDMETHOD(SetCurrentFolder)(ULONG folder) = 0;                                        // 26
    STDMETHOD_(ULONG, GetCurrentFolder)() = 0;                                            // 27
    STDMETHOD_(int, GetOverlayIndex)(ULONG folder) = 0;                                   // 28
    STDMETHOD(FindFoldersBySubstr)(const char* text, ULONG flags, DBA_ARRAY* path) = 0;   // 29
};

// The mark overlays of a folder tree: its image list (TavFolderView slot 24)
// gets the overlays' images appended, and folders marked with kind in marks
// (a TavMarks) show them.
struct TavFolderImage : public IUnknown {
    // 3: E_FAIL when marks or overlays is null; the list is duplicated.
    STDMETHOD(SetMarkSource)(IUnknown* marks, _IMAGELIST* overlays, int kind) = 0;
};

// The contents of one folder: its sub-folders, then its documents, one row
// each. A row index is what the views see; a key (slot 9) is the row's
// stable position, which survives re-sorting. The same object answers
// TavCurObj (its current row), TavItemState, OrvCopyPaste and
// IConnectionPointContainer (TavListEvents).
struct TavDList : public IUnknown {
    STDMETHOD_(int, GetCount)() = 0;                                          // 3
    // 4: orders the rows by attribute; mixed: folders among the documents.
    STDMETHOD(Sort)(TavAttr* attribute, int ascending, int mixed) = 0;
    // 5: E_FAIL for an index that is not a row.
    STDMETHOD(SetCurrent)(int index) = 0;
    // 6: the current row, negative when none.
    STDMETHOD_(int, GetCurrent)() = 0;
    // 7: remembers the row's stable position (a negative index: none).
    STDMETHOD(SetMark)(int index) = 0;
    // 8: the present index of the remembered row (negative: none).
    STDMETHOD_(int, GetMark)() = 0;
    // 9: the row's stable position; a negative index: the remembered one.
    STDMETHOD_(int, GetItemKey)(int index) = 0;
    // 10: the remembered position becomes key.
    STDMETHOD(SetMarkKey)(int key) = 0;
    STDMETHOD_(int, CanEdit)() = 0;                                           // 11
    STDMETHOD_(int, IsCurrentSelected)() = 0;                                 // 12
    STDMETHOD(GetSortState)(int* ascending, int* mixed) = 0;                  // 13
    // 14: how the last sort ordered the rows.
    STDMETHOD(GetOrderState)(int* foldersByStoredOrder, int* byOrderAttribute, int* mixed) = 0;
    // 15: exchanges the stored order of two rows and writes the base.
    STDMETHOD(SwapOrder)(int first, int second) = 0;
    STDMETHOD_(int, GetOwnerDocNumber)() = 0;                                 // 16
};

// Decorations of a list's current row.
struct TavItemState : public IUnknown {
    // 3: fills the parts of record that mask asks for (0x1000 highlight
    // data, 0x40 bookmark position, 0x80 anchor text). S_OK always.
    STDMETHOD(FillItemState)(unsigned mask, ClOrvDocParam* record) = 0;
};

// The outgoing events of lists and folder views; the views implement it.
struct TavListEvents : public IUnknown {
    STDMETHOD(ListChanged)() = 0;                          // 3: refresh what is shown
    STDMETHOD(DataObjectReleased)(IDataObject* data) = 0;  // 4: drop the cut marks
};

// Marks on documents and folders: a 32-bit value per object and kind, in
// memory only. The object answers IConnectionPointContainer for
// DIID_TavMarkEvents.
struct TavMarks : public IUnknown {
    // 3: E_FAIL for a null object or one without a key; an existing mark of
    // that kind stays as it is.
    STDMETHOD(SetMark)(TavCurObj* object, int kind, int value) = 0;
    // 4: non-zero, with the value in out, when the object has a mark of kind.
    STDMETHOD_(BOOL, GetMark)(TavCurObj* object, int kind, int* out) = 0;
    STDMETHOD_(BOOL, IsMarked)(TavCurObj* object, int kind) = 0;  // 5
    // 6: the object's marks (of *kind only, when kind is not null).
    STDMETHOD(RemoveMarks)(TavCurObj* object, int* kind) = 0;
};

// Copy, cut, paste and delete of a list's rows or a tree's folders.
struct OrvCopyPaste : public IUnknown {
    // 3: drop effects allowed: 0x1 items may be removed or moved, 0x2 data
    // may be pasted; 3 for a writable base, 0 otherwise.
    STDMETHOD_(DWORD, GetAllowedEffects)() = 0;
    // 4: adds to the copy set (a list: its current row; a tree: parent is
    // the parent of its current folder).
    STDMETHOD(AddToCopy)(ULONG parent) = 0;
    STDMETHOD(ClearCopy)() = 0;  // 5
    // 6: a data source of the copy set, owned by the caller; E_FAIL for an
    // empty set or a cut without write access.
    STDMETHOD(GetDataSource)(int cut, int foldersOnly, COleDataSource** out) = 0;
    // 7: non-zero when data may be pasted at target (0: the current one).
    STDMETHOD_(BOOL, CanPaste)(IDataObject* data, int target) = 0;
    // 8: the data's preferred drop effect, 0 when it carries none.
    STDMETHOD_(DWORD, GetPreferredEffect)(IDataObject* data, int target) = 0;
    // 9: E_INVALIDARG without data, E_FAIL without write access,
    // ORV_E_PASTE_SAMEPLACE, ORV_E_PASTE_FOLDERMOVE, ORV_E_PASTE_OTHERBASE.
    STDMETHOD(Paste)(int foldersOnly, IDataObject* data, int effect, int target) = 0;
    // 10: deletes the copy set (flags 0x1: ask before deleting a non-empty
    // folder); non-zero when something was deleted.
    STDMETHOD_(int, DeleteSelection)(unsigned flags) = 0;
};

// The refusals of OrvCopyPaste::Paste.
inline constexpr HRESULT ORV_E_PASTE_FOLDERMOVE = MakeHresult(0x80040201);  // a folder move refused
inline constexpr HRESULT ORV_E_PASTE_OTHERBASE = MakeHresult(0x80040202);   // a move between bases
inline constexpr HRESULT ORV_E_PASTE_SAMEPLACE = MakeHresult(0x80040203);   // source and target alike

// A reference list positioned on one of its references.
struct TavRefItem : public IUnknown {
    // 3: returns (not an HRESULT) the reference's type bits (the reference
    // store's: none 1, cancelling 2, partly cancelling 4, changing 8, no
    // longer in force 16, an older version 32).
    STDMETHOD_(DWORD, GetRefType)() = 0;
    // 4: returns (not an HRESULT) the reference's position text.
    STDMETHOD_(const char*, GetRefPosition)() = 0;
};

// The find object of a base.
struct TavFind : public IUnknown {
    STDMETHOD(FindAll)(const ClQuery* query, ClDocIdArr** out) = 0;  // 3
    STDMETHOD(Search)(const ClQuery* query) = 0;                     // 4
    STDMETHOD(Next)(ClDocId* out) = 0;                               // 5
};

// A source of search objects (an attribute, or the storage for the whole base).
struct TavSchSource : public IUnknown {
    STDMETHOD_(LONG, GetTypeId)() = 0;                                                      // 3
    STDMETHOD(CreateSearchObject)(const void* condition, int size, IUnknown** out) = 0;     // 4
    STDMETHOD_(int, GetPriority)() = 0;                                                     // 5
};

// The condition a text search source's CreateSearchObject takes: the
// query text, the refinement (0: whole documents) and the greatest
// distance in words between the words of a near group.
struct TAV_TEXT_CONDITION {
    const char* m_pText;
    uint32_t m_nRefine;
    uint32_t m_nDistance;
};

// The input form of one searchable attribute.
struct OrvIForm : public IUnknown {
    STDMETHOD_(int, IsFilter)() = 0;                                      // 3
    STDMETHOD(DeleteCondition)(int which) = 0;                            // 4
    // 5, 6: the default and the current condition dump; the bytes stay the form's.
    STDMETHOD(GetDefaultDump)(const BYTE** bytes, int* length) = 0;
    STDMETHOD(GetCurrentDump)(const BYTE** bytes, int* length) = 0;
    STDMETHOD(Reserved7)() = 0;                                           // 7
    STDMETHOD(SetItem)(TInquiryItem* item) = 0;                           // 8
    STDMETHOD(SetNotify)(IUnknown* notify) = 0;                           // 9
    STDMETHOD(GetSearchObject)(void** out) = 0;                           // 10
    STDMETHOD_(unsigned, GetPriority)() = 0;                              // 11
    STDMETHOD(Reserved12)() = 0;                                          // 12
    STDMETHOD(GetMessage)(const char** out) = 0;                          // 13
};

// A highlighter: made from a "Hilight-%d-%d" section, prepared with the
// document and the highlight data, then asked for the highlighted stream.
struct IPrepLight : public IUnknown {
    // 3: a stream over source with the found parts between marks[0] and marks[1].
    STDMETHOD(CreateLightStream)(IStream* source, const char* marks[2], IStream** out) = 0;
    // 4: S_OK when the highlighter accepts the data for that document.
    STDMETHOD(Prepare)(TavCurObj* current, const ClHilightData* data) = 0;
};


// The base parameters of a base that is not open.
struct TavBaseParam : public IUnknown {
    // 3: ini stands on the base's section ("DBID", "DEFPATH", "DBPATH").
    STDMETHOD(GetBaseParam)(ISrvIniData* ini, SBaseParam* out) = 0;
};

class CArchive;
class CStringArray;

// {43F40C01-F10A-11D2-9725-006052047693}
inline constexpr IID IID_ISchPersist = {0x43F40C01, 0xF10A, 0x11D2, {0x97, 0x25, 0x00, 0x60, 0x52, 0x04, 0x76, 0x93}};
// {B2DFF180-CCFD-11D4-B5EA-0050BA8550C5}
inline constexpr IID IID_TavTextQuery = {0xB2DFF180, 0xCCFD, 0x11D4, {0xB5, 0xEA, 0x00, 0x50, 0xBA, 0x85, 0x50, 0xC5}};
// {EF200420-5357-11D4-92F7-006052049B36}
inline constexpr IID IID_TavWordCheck = {0xEF200420, 0x5357, 0x11D4, {0x92, 0xF7, 0x00, 0x60, 0x52, 0x04, 0x9B, 0x36}};

// A search object's condition for its holder (a stored inquiry): its name
// and its archive form. The server itself never calls it.
struct ISchPersist : public IUnknown {
    // 3: the display name; S_OK (an object without one leaves out as it was).
    STDMETHOD(GetName)(const char** out) = 0;
    // 4: stores or loads the condition by the archive's direction; E_FAIL
    // when a load cannot be used.
    STDMETHOD(Serialize)(CArchive* archive) = 0;
};

// The outcome of a text search object's parse.
struct TavTextQuery : public IUnknown {
    STDMETHOD(GetParseResult)(HRESULT* out) = 0;                   // 3
    STDMETHOD(GetStageText)(const char** out) = 0;                 // 4
    STDMETHOD(GetMessageText)(const char** out) = 0;               // 5
    STDMETHOD(Reserved6)(void* first, void* second) = 0;           // 6: E_NOTIMPL
    STDMETHOD(GetMissingWords)(const CStringArray** out) = 0;      // 7: null when none
};

// How the word index knows a single word.
struct TavWordCheck : public IUnknown {
    // 3: returns (not an HRESULT) the word's flags from the word-form
    // dictionary's answer: found 0x101, unknown 0x4, known but not indexed
    // 0x1, indexed literally 0x104, the kit failed 0x10, anything else (and
    // no dictionary) 0x80000000; a word with '*' has bit 0 cleared and bit
    // 1 set.
    STDMETHOD_(uint32_t, CheckWord)(const char* word) = 0;
};

// The search codes. The errors are the text search object's parse errors
// and, in the same order, the find object's evaluation errors 1 to 4; the
// warnings are success codes: the search runs and the message may be shown.
inline constexpr HRESULT TAV_E_SCH_INTERNAL = MakeHresult(0x80040300);
inline constexpr HRESULT TAV_E_SCH_SYNTAX = MakeHresult(0x80040301);
inline constexpr HRESULT TAV_E_SCH_CHARACTER = MakeHresult(0x80040302);
inline constexpr HRESULT TAV_E_SCH_BRACKET = MakeHresult(0x80040303);
inline constexpr HRESULT TAV_S_SCH_MISSING = MakeHresult(0x00040304);      // some words missing
inline constexpr HRESULT TAV_S_SCH_EMPTY = MakeHresult(0x00040305);        // an empty query
inline constexpr HRESULT TAV_S_SCH_MEANINGLESS = MakeHresult(0x00040306);  // it can find nothing
inline constexpr HRESULT TAV_S_SCH_TOO_MANY = MakeHresult(0x00040307);     // a template matched too many
