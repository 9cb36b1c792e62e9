// ClOviDoc: the document of every window the GUI shell opens (run-time
// class "ClOviDoc"). It keeps the window's base and its own copy of the
// navigation parameter, answers the GUI command channel of its window and
// the administration commands of its base, and is what navigation and the
// closing of a base's windows look for among the program's documents.
//
// The command channel (OnUserCommand): code 2 is taken when the address is
// the document's own (TakeNavigation; the visit is recorded and the result
// is 1), code 9 closes the document, every other code (and code 2 when not
// taken) goes to the shell's dispatcher through the application object and
// its result comes back.
//
// The administration commands are enabled while the document's base is
// open. The dialogs behind them come from the shell's parts
// (ClGuiShellParts::HasBaseDialog); a command whose dialog is not there
// stays disabled. Deleting a base and the list of bases are built here.
//
// Titles: the platform's frames never number their windows, so the
// document has no window numbers to take away.
//
// Ownership: the parameter is a duplicate owned by the document; the base
// entry and the history are not owned. GUI thread only.
#pragma once

#include "classlib/ui/cldoc.h"
#include "platform/ui/uiwndmap.h"

class CCmdUI;
class ClNfDataBase;
class ClOrvHistory;
class ClOrvParam;

// The administration commands of a base window's menu.
constexpr UINT ID_COMPILE_DB = 53286;
constexpr UINT ID_COPY_DB = 53293;
constexpr UINT ID_CD_IMAGE = 53296;
constexpr UINT ID_DELETE_DB = 53295;
constexpr UINT ID_WEB_PUBLISH = 53297;
constexpr UINT ID_DB_PROPERTIES = 53298;
constexpr UINT ID_DB_LIST = 53299;
constexpr UINT ID_EXPORT_DB = 53300;
constexpr UINT ID_DUPLICATE_DB = 53309;
constexpr UINT ID_DO_LAYOUT = 32839;

class ClOviDoc : public ClDoc {
    DECLARE_DYNCREATE(ClOviDoc)

public:
    // Bit of a parameter's flags: the address is for a new window, so the
    // document leaves it to the dispatcher once (the bit is cleared).
    static constexpr DWORD kForNewWindow = 0x2;

    ClOviDoc();
    ~ClOviDoc() override;

    // Takes param when it is this document's: a reference is first
    // replaced by the address stored for it; then, when param's scheme is
    // empty or the document's and both object parts begin with the same
    // GUID, the document opens it (TRUE) unless it is marked for a new
    // window (the mark is cleared, FALSE). FALSE for a null param and
    // whenever RefusesNavigation. param may be changed.
    virtual BOOL TakeNavigation(ClOrvParam* param);
    // Kept for the order of the operations; does nothing.
    virtual void Reserved();
    // New-document reset, then the parameter's base and a duplicate of the
    // parameter are kept (replacing earlier ones). FALSE for a null
    // parameter or a duplicate that cannot be made.
    virtual BOOL OpenParam(ClOrvParam* param);
    // TRUE: the document takes no navigation of its own.
    virtual BOOL RefusesNavigation();
    // Another window is about to open; nothing here.
    virtual void OnNewWindow();
    // Closes every window of the document's base, this one included (the
    // document is deleted when it deletes itself on closing): S_OK.
    // E_FAIL without a base or without the shell's storage master.
    virtual HRESULT CloseBaseWindows();

    // The new-document reset also forgets the base.
    BOOL OnNewDocument() override;
    LRESULT OnUserCommand(UINT code, LPARAM data) override;

    ClNfDataBase* GetDb() const { return m_pDb; }
    ClOrvParam* GetParam() const { return m_pParam; }

protected:
    // The dispatcher's answer for a code of the command channel.
    static LRESULT Dispatch(UINT code, LPARAM data);
    // Whether the base is there and open.
    BOOL IsDbOpen() const;

    afx_msg void OnAdminDialog(UINT id);
    afx_msg void OnUpdateAdminDialog(CCmdUI* ui);
    afx_msg void OnUpdateDbCommand(CCmdUI* ui);
    afx_msg void OnCdImage();
    afx_msg void OnDeleteDb();
    afx_msg void OnDbList();
    afx_msg void OnUpdateDoLayout(CCmdUI* ui);
    // The help commands of the document kinds open the help base's pages.
    afx_msg void OnUpdateHelp(CCmdUI* ui);

    DECLARE_MESSAGE_MAP()

    ClNfDataBase* m_pDb = nullptr;
    ClOrvParam* m_pParam = nullptr;
    ClOrvHistory* m_pHistory = nullptr;
};
