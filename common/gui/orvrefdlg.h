// ClOrvRefDlg: the modal dialog that makes a reference: it shows an
// address, lets the user pick one of the bases of the storage master and
// type an identifier, and either copies the address to the clipboard or
// stores the pair in the chosen base's reference file (its "ReferFile").
//
// Everything but showing the window works without one: the bases listed,
// the entry chosen, Save and WriteFile read the dialog's item and the
// combo box's selection and text through GetBaseSelection/GetBaseText,
// which a window-free caller answers itself.
//
// Where it goes beyond the line format's own rules: an identifier that a
// write and a read would not give back as typed (white space inside, or a
// leading ';' that makes a comment line) is refused with a message, and
// line breaks are taken out of the address, so that a save never writes a
// line that reads back as something else.
//
// Every failure is told in a message box owned by the dialog and leaves
// the dialog open. GUI thread only.
#pragma once

#include <vector>

#include "classlib/services/msgboxhook.h"
#include "common/gui/orvrefitem.h"
#include "platform/ui/uidialog.h"

class ClNfDataBase;
class ClNfStorageMaster;
class ClOrvParam;
class ClOrvURL;

class ClOrvRefDlg : public CDialog {
    DECLARE_DYNAMIC(ClOrvRefDlg)

public:
    static constexpr UINT IDD = 28692;
    static constexpr int kIdEdit = 20529;
    static constexpr int kBaseCombo = 20528;
    static constexpr int kUrlEdit = 20530;
    static constexpr int kCopyButton = 8983;

    // The index of the base chosen last, kept for the process.
    static int m_nCurStor;
    static constexpr const char* m_cpsRefFileKey = kOrvRefFileKey;

    ClOrvRefDlg(ClNfStorageMaster* master, const CString& address, const GUID& dbid, CWnd* parent = nullptr);

    // Shows the dialog for address over the master's bases; nothing
    // without a master, an address or a storage, or when the address
    // cannot be read.
    static void StartDlg(ClNfStorageMaster* master, LPCSTR address, CWnd* parent);
    // The address shown for text: "Orvp" given as the protocol when it
    // has none, composed again then. False when it cannot be read.
    static bool PrepareAddress(LPCSTR text, CString* shown, GUID* dbid);
    // The stored address of a reference address (see orvrefitem.h).
    static LPCSTR OrvGetRefUrl(ClOrvParam* address, CString* out) { return ::OrvGetRefUrl(address, out); }

    // Lists the master's bases (storages in order, their bases in order)
    // and chooses the entry of the address's base, else the one chosen
    // last, else the first.
    void ListBases();
    const std::vector<ClNfDataBase*>& GetBases() const { return m_bases; }

    // Stores the dialog's item in the chosen base's reference file;
    // nonzero on success.
    BOOL Save();
    // Adds item to the reference file at path, replacing an equal one when
    // the user agrees; nonzero on success.
    BOOL WriteFile(ClRefItem* item, LPCSTR path);

    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnCopyToClipboard();

    ClRefItem m_item;

protected:
    // The combo box's selection (negative: none) and its text.
    virtual int GetBaseSelection() const;
    virtual CString GetBaseText() const;
    // The edits' texts into the item.
    void TakeControlValues();
    int Tell(LPCSTR text, UINT type = MB_ICONEXCLAMATION) const;

    DECLARE_MESSAGE_MAP()

private:
    ClNfStorageMaster* m_pMaster;
    GUID m_dbid;
    std::vector<ClNfDataBase*> m_bases;
};
