// ClOrvSaveFolderToFile: writes the items of a base's folder (documents
// and sub-folders, with their configured attributes) to a text file the
// user chooses in a Save dialog with four options below its file list.
//
// A COM object made by run-time class with the caller's ini data (Init
// stands on the caller's section, whose "_SaveAs" refers to the writer's
// section); then SetFolderView (options slot 7), OpenFile, WriteItem once
// or more, Close. OpenFile with a handle writes into that open file (not
// closed by the writer) without asking anybody.
//
// Format, every line ending in CR LF: 2 x level blanks before each line;
// an item is its head line (number, a blank and the folder or document
// caption), in system mode its "RefID"/"DocID" line, a line per attribute
// with a text ("caption: text", values joined by ';'), and "------". A
// title is framed by "******" lines; appending to a file writes an empty
// line first.
//
// Writing into sub-folders never enters a folder that is already on the
// path being written, so a damaged tree with a cycle still ends.
//
// Owns one reference on the ini data and on the folder view. GUI thread only.
#pragma once

#include <vector>

#include "common/gui/folderlistobjs.h"
#include "common/gui/orvsavefolderiface.h"
#include "platform/framework/cfile.h"
#include "platform/ui/uifiledlg.h"

struct ISrvIniData;
struct TavFolderView;

class ClOrvSaveFolderToFile : public CFileDialog {
    DECLARE_DYNCREATE(ClOrvSaveFolderToFile)

public:
    // The panel (dialog resource 102) and its check boxes.
    static constexpr UINT kPanelId = 102;
    static constexpr int kSaveAll = 1002;
    static constexpr int kOnlySelected = 1003;
    static constexpr int kSubFolders = 1006;
    static constexpr int kFoldersOnly = 1007;
    // The lowest bit of the dialog flags disables the only-selected option.
    static constexpr DWORD kNoSelection = 0x1;

    ClOrvSaveFolderToFile();
    ~ClOrvSaveFolderToFile() override;

    // ISrvInitInstance: data is the ISrvIniData on the caller's section.
    HRESULT Init(LPBYTE data, int length);

    // OrvISaveFolderWriter.
    virtual HRESULT OpenFile(DWORD flags, LPCSTR title, HANDLE file);
    virtual HRESULT Close();
    HRESULT WriteItem(TavDList* list, TavAttr* object, TavCurObj* current, LPCSTR number, LPCSTR text);

    // OrvISaveFolderOptions.
    int IsOnlySelected() const { return m_bOnlySelected; }
    int IsSubFolders() const { return m_bSubFolders; }
    int SetSubFolders(int value);
    HANDLE GetFileHandle() const { return m_file.m_hFile; }
    HRESULT SetParam(IUnknown* view);

    // Shows the dialog and opens the chosen file; false when cancelled or
    // when the file cannot be opened (told).
    bool OpenFileDialog(DWORD flags);
    // The chosen path's folder becomes the root section's "OrvSaveAsStartDir".
    void SaveStartDir();

    // Writes the items of list (sorted like it by object) at level, and
    // their sub-folders' items when asked; the numbers continue number
    // (none for null).
    virtual HRESULT WriteObj(TavFolderView* view, TavDList* list, TavAttr* object, int onlySelected, int level,
                             LPCSTR number);
    // One item: head line, system line, attributes and the closing line.
    bool WriteAttributes(TavCurObj* item, int level, LPCSTR number);
    // 2 x level blanks and text; a failure is told and answers false.
    bool WriteString(LPCSTR text, int level);

    bool IsFoldersOnly() const { return m_bFoldersOnly; }
    const CString& GetFolderCaption() const { return m_strFolderCaption; }
    const CString& GetObjectCaption() const { return m_strObjCaption; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnFileNameOK() override;

private:
    HRESULT WriteObjBelow(TavFolderView* view, TavDList* list, TavAttr* object, int onlySelected, int level,
                          LPCSTR number, std::vector<ULONG>* path);
    bool WriteSystemLine(TavCurObj* item, bool folder, int level);
    bool WriteAttributeLines(ClOrvFolderListObjAttributes* attributes, TavCurObj* item, int level);
    void CloseOutput();

    CFile m_file;
    bool m_bOwnFile = false;  // the output was opened here (not handed in)
    ISrvIniData* m_pIni = nullptr;
    DWORD m_dwDialogFlags = 0;
    int m_bOnlySelected = 0;
    int m_bSubFolders = 0;
    int m_bFoldersOnly = 0;
    CString m_strFolderCaption;
    CString m_strObjCaption;
    TavFolderView* m_pFolderView = nullptr;
    ClOrvFolderListObjAttributes m_folderAttributes;
    ClOrvFolderListObjAttributes m_objAttributes;

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(Writer, OrvISaveFolderWriter)
        STDMETHOD(OpenFile)(DWORD flags, const char* title, HANDLE file) override;
        STDMETHOD(Close)() override;
        STDMETHOD(WriteItem)(TavDList* list, TavAttr* object, TavCurObj* current, const char* number,
                             const char* text) override;
    END_INTERFACE_PART(Writer)

    BEGIN_INTERFACE_PART(Options, OrvISaveFolderOptions)
        STDMETHOD_(int, IsOnlySelected)() override;
        STDMETHOD_(int, IsSubFolders)() override;
        STDMETHOD_(int, SetSubFolders)(int value) override;
        STDMETHOD_(HANDLE, GetFileHandle)() override;
        STDMETHOD(SetFolderView)(IUnknown* view) override;
    END_INTERFACE_PART(Options)

    DECLARE_INTERFACE_MAP()
};
