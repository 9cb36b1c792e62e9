// ClTavFileList: one directory of a folder file storage as the GUI's list
// shows a folder of a base: its sub-directories, then its files (every
// entry, dot-files included), with a current row, a sort by an attribute's
// text, a marked row and a selection copied as "OrvCFSTR_FileList", so that
// the files can be pasted into a base. It answers
//   TavDList      the rows: count, sort, current row, mark;
//   TavCurObj     the current row: a directory, or a file tied to the base
//                 document of the same name, which it can make or delete;
//   OrvCopyPaste  copy only (no cut, paste or delete);
//   TavItemState  nothing to fill.
//
// Made by the folder file storage for a folder (TavFolderView slot 18) and
// Init'ed with the root path, the folder's relative path, the storage (for
// the folder ids of the sub-directories and its name) and the base (one
// reference held, may be null). It lists the directory as it was at Init
// and fires no events. Holds the server lock. GUI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/model/docid.h"
#include "platform/com/oledatasource.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/cstring.h"
#include "contracts/tavinterfaces.h"

class CAccMultyDB;
class ClTavFileFileStorage;

class ClTavFileList : public CCmdTarget {
    DECLARE_DYNCREATE(ClTavFileList)

public:
    ClTavFileList();
    ~ClTavFileList() override;

    // E_FAIL without a root. A directory that cannot be listed leaves the
    // list empty with S_OK.
    HRESULT Init(const char* root, const char* relative, ClTavFileFileStorage* storage, CAccMultyDB* base);

    int GetCount() const { return static_cast<int>(m_rows.size()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < GetCount(); }
    bool IsDirectoryRow(int index) const { return IsValidIndex(index) && m_rows[index].m_directory; }
    // The relative name of a row.
    const std::string& RowName(int index) const;

    // TavDList.
    HRESULT Sort(TavAttr* attribute, int ascending, int mixed);
    HRESULT SetCurrent(int index);
    int GetCurrent() const { return m_nCurrent; }
    HRESULT SetMark(int index);
    int GetMark() const;

    // TavCurObj, for the current row.
    const ClDocId* GetDocId();
    HRESULT Clone(void** out);
    HRESULT AddToBase(IUnknown* storage);
    HRESULT DeleteFromBase(IUnknown* storage);

    // OrvCopyPaste.
    void AddToCopy();
    void ClearCopy();
    HRESULT GetDataSource(int cut, int foldersOnly, COleDataSource** out);
    // The selected rows as "OrvCFSTR_FileList" into medium; FALSE when it
    // cannot be allocated.
    BOOL RenderFileList(BOOL foldersOnly, STGMEDIUM* medium);

    CLIPFORMAT GetFileListFormat() const { return m_cfFileList; }

protected:
    BEGIN_INTERFACE_PART(DList, TavDList)
        STDMETHOD_(int, GetCount)() override;
        STDMETHOD(Sort)(TavAttr* attribute, int ascending, int mixed) override;
        STDMETHOD(SetCurrent)(int index) override;
        STDMETHOD_(int, GetCurrent)() override;
        STDMETHOD(SetMark)(int index) override;
        STDMETHOD_(int, GetMark)() override;
        STDMETHOD_(int, GetItemKey)(int index) override;
        STDMETHOD(SetMarkKey)(int key) override;
        STDMETHOD_(int, CanEdit)() override;
        STDMETHOD_(int, IsCurrentSelected)() override;
        STDMETHOD(GetSortState)(int* ascending, int* mixed) override;
        STDMETHOD(GetOrderState)(int* foldersByStoredOrder, int* byOrderAttribute, int* mixed) override;
        STDMETHOD(SwapOrder)(int first, int second) override;
        STDMETHOD_(int, GetOwnerDocNumber)() override;
    END_INTERFACE_PART(DList)

    BEGIN_INTERFACE_PART(CurObj, TavCurObj)
        STDMETHOD_(BOOL, IsFolder)() override;
        STDMETHOD_(ACCESS_DOC_BASE*, GetAttrSource)() override;
        STDMETHOD_(const ClDocId*, GetDocId)() override;
        STDMETHOD(Clone)(void** out) override;
        STDMETHOD(CopyDocId)(ClDocId* out) override;
        STDMETHOD_(const CString*, GetFileName)() override;
        STDMETHOD_(BOOL, IsBaseDocument)() override;
        STDMETHOD(AddToBase)(IUnknown* storage) override;
        STDMETHOD(DeleteFromBase)(IUnknown* storage) override;
    END_INTERFACE_PART(CurObj)

    BEGIN_INTERFACE_PART(CopyPaste, OrvCopyPaste)
        STDMETHOD_(DWORD, GetAllowedEffects)() override;
        STDMETHOD(AddToCopy)(ULONG parent) override;
        STDMETHOD(ClearCopy)() override;
        STDMETHOD(GetDataSource)(int cut, int foldersOnly, COleDataSource** out) override;
        STDMETHOD_(BOOL, CanPaste)(IDataObject* data, int target) override;
        STDMETHOD_(DWORD, GetPreferredEffect)(IDataObject* data, int target) override;
        STDMETHOD(Paste)(int foldersOnly, IDataObject* data, int effect, int target) override;
        STDMETHOD_(int, DeleteSelection)(unsigned flags) override;
    END_INTERFACE_PART(CopyPaste)

    BEGIN_INTERFACE_PART(ItemState, TavItemState)
        STDMETHOD(FillItemState)(unsigned mask, ClOrvDocParam* record) override;
    END_INTERFACE_PART(ItemState)

    DECLARE_INTERFACE_MAP()

private:
    struct Row {
        int m_nameIndex = 0;  // below the directory count: a directory name
        int m_directory = 0;
        int m_mixed = 0;
        int m_selected = 0;
        std::string m_sortText;
    };

    void ReverseRows(size_t first, size_t last);

    CAccMultyDB* m_pBase = nullptr;  // one reference
    ClDocId m_cachedId;
    std::vector<std::string> m_directories;
    std::vector<std::string> m_files;
    std::vector<Row> m_rows;
    std::vector<uint32_t> m_directoryKeys;
    // The root path and the current row's relative path, consecutive: the
    // current object's file name and what a file object copies.
    CString m_rootAndName[2];
    int m_nMark = -1;
    int m_nCurrent = 0;
    int32_t m_nSortAttr = -1;
    int m_bAscending = 1;
    int m_bMixed = 0;
    CString m_strStorageName;
    CLIPFORMAT m_cfFileList = 0;
};
