/*
 * Stores an address under an identifier in the reference file of a database the user picks.
 * StartDlg prepares the address and runs the dialog, and OnInitDialog fills the controls. OnOK
 * copies them into m_item and calls Save, which checks the input, reads the file's path from a key
 * of the chosen base and leaves the writing to WriteFile. An index in the combo box is also an
 * index in m_bases, so the two must keep the same order. m_nCurStor is static and carries the
 * choice over to the next dialog.
 */
#include "common/gui/orvrefdlg.h"

#include <wx/combobox.h>

#include "classlib/services/sfcwin.h"
#include "common/gui/orvcomguiresources.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/orvurl.h"
#include "common/model/storagemaster.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidlgctrl.h"
#include "platform/ui/uishell.h"

IMPLEMENT_DYNAMIC(ClOrvRefDlg, CDialog)

BEGIN_MESSAGE_MAP(ClOrvRefDlg, CDialog)
    ON_COMMAND(ClOrvRefDlg::kCopyButton, OnCopyToClipboard)
END_MESSAGE_MAP()

int ClOrvRefDlg::m_nCurStor = 0;

namespace {

wxComboBox* BaseCombo(const CWnd* dialog)
{
    wxWindow* window = dialog->GetWxWindow();
    return window ? dynamic_cast<wxComboBox*>(UiFindControl(window, ClOrvRefDlg::kBaseCombo)) : nullptr;
}

}  // namespace

ClOrvRefDlg::ClOrvRefDlg(ClNfStorageMaster* master, const CString& address, const GUID& dbid, CWnd* parent)
    : CDialog(IDD, parent), m_pMaster(master), m_dbid(dbid)
{
    m_item.m_strUrl = address;
}

bool ClOrvRefDlg::PrepareAddress(LPCSTR text, CString* shown, GUID* dbid)
{
    ClOrvURL url;
    if (!text || !url.Parse(text, 0))
        return false;
    // Only an address without a protocol is rebuilt from its parsed parts; one that has a protocol
    // is shown exactly as it came.
    if (url.m_strProtocol.IsEmpty()) {
        url.m_strProtocol = "Orvp";
        url.GetUrl(shown);
    } else {
        *shown = text;
    }
    // An address without a database id gets GUID_NULL, so ListBases normally finds no match and
    // keeps the previous choice.
    if (!url.GetDbid(dbid))
        *dbid = GUID_NULL;
    return true;
}

void ClOrvRefDlg::StartDlg(ClNfStorageMaster* master, LPCSTR address, CWnd* parent)
{
    if (!master || !address || !*address || master->GetStorageNum() == 0)
        return;
    CString shown;
    GUID dbid;
    if (!PrepareAddress(address, &shown, &dbid))
        return;
    // Declared ahead of the dialog, so it is in place while the dialog is built and run, and is
    // destroyed after it.
    SFC_MANAGE_RESOURCE resources(OrvComGuiResourceModule());
    ClOrvRefDlg dialog(master, shown, dbid, parent);
    dialog.DoModal();
}

void ClOrvRefDlg::ListBases()
{
    m_bases.clear();
    int chosen = -1;
    for (int s = 0; m_pMaster && s < m_pMaster->m_arrStorages.GetCount(); ++s) {
        ClNfStorageInfo* storage = m_pMaster->m_arrStorages[s];
        for (int b = 0; storage && b < storage->m_arrDataBases.GetCount(); ++b) {
            ClNfDataBase* base = storage->m_arrDataBases[b];
            if (!base)
                continue;
            // The size before push_back is the index this base will get: if the first storage gave
            // two bases, the first base of the second gets 2. The first match wins, and null
            // entries take no index.
            if (chosen < 0 && base->m_guidDb == m_dbid)
                chosen = static_cast<int>(m_bases.size());
            m_bases.push_back(base);
        }
    }
    if (chosen >= 0)
        m_nCurStor = chosen;
    // The index kept from an earlier dialog may not fit this list: 4 with three bases becomes 0,
    // as does the -1 that Save stores when nothing was selected.
    if (m_nCurStor < 0 || m_nCurStor >= static_cast<int>(m_bases.size()))
        m_nCurStor = 0;
}

BOOL ClOrvRefDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(kIdEdit, m_item.m_strID);
    SetDlgItemText(kUrlEdit, m_item.m_strUrl);
    ListBases();
    if (wxComboBox* combo = BaseCombo(this)) {
        // A base without a name is still added, as empty text; leaving it out would shift the
        // indexes after it against m_bases.
        for (ClNfDataBase* base : m_bases)
            combo->Append(UiText(base->GetName() ? base->GetName() : ""));
        if (!m_bases.empty())
            combo->SetSelection(m_nCurStor);
    }
    return TRUE;
}

int ClOrvRefDlg::GetBaseSelection() const
{
    wxComboBox* combo = BaseCombo(this);
    return combo ? combo->GetSelection() : -1;
}

CString ClOrvRefDlg::GetBaseText() const
{
    CString text;
    GetDlgItemText(kBaseCombo, text);
    return text;
}

void ClOrvRefDlg::TakeControlValues()
{
    // Without a window there are no controls to read, and m_item keeps the values it has.
    if (!m_hWnd)
        return;
    GetDlgItemText(kIdEdit, m_item.m_strID);
    GetDlgItemText(kUrlEdit, m_item.m_strUrl);
}

void ClOrvRefDlg::OnOK()
{
    TakeControlValues();
    // When Save returns 0 the dialog stays open with the user's input, ready to be corrected.
    if (Save())
        EndDialog(IDOK);
}

void ClOrvRefDlg::OnCopyToClipboard()
{
    // The address is copied as it stands in the edit field, saved or not, and without the removal
    // of line breaks that Save does.
    TakeControlValues();
    UiTextToClipboard(m_item.m_strUrl);
}

int ClOrvRefDlg::Tell(LPCSTR text, UINT type) const
{
    return SfcMessageBox(GetSafeHwnd(), text, nullptr, type);
}

BOOL ClOrvRefDlg::Save()
{
    CString message;
    // Trimmed before the tests, so an identifier of blanks alone counts as missing and "  ab " is
    // stored as "ab".
    m_item.m_strID.Trim();
    if (m_item.m_strID.IsEmpty()) {
        Tell("Не указан идентификатор");
        return 0;
    }
    if (!ClRefItem::IsStorableID(m_item.m_strID)) {
        message.Format("Идентификатор '%s' недопустим:\nпробелы внутри и ';' в начале не допускаются",
                       m_item.m_strID.GetString());
        Tell(message);
        return 0;
    }
    // A line break would end the line in the middle of the address.
    m_item.m_strUrl.Remove('\r');
    m_item.m_strUrl.Remove('\n');

    // No selection gives -1, which the range test turns into a null base; the message then quotes
    // the combo box's text.
    m_nCurStor = GetBaseSelection();
    ClNfDataBase* base = m_nCurStor >= 0 && m_nCurStor < static_cast<int>(m_bases.size()) ? m_bases[m_nCurStor]
                                                                                          : nullptr;
    if (!base) {
        message.Format("Ошибка при работе с базой данных:\n'%s'", GetBaseText().GetString());
        Tell(message);
        return 0;
    }
    LPCSTR value = nullptr;
    // A failed read, a null value and an empty one all end here, so WriteFile gets a path that is
    // not empty.
    if (FAILED(base->GetKeyValue(m_cpsRefFileKey, &value, "")) || !value || !*value) {
        message.Format("Ошибка при чтении ключа '%s'\n база данных:  '%s'", m_cpsRefFileKey,
                       GetBaseText().GetString());
        Tell(message);
        return 0;
    }
    const CString path = value;  // the key's text lives in a shared buffer
    return WriteFile(&m_item, path);
}

BOOL ClOrvRefDlg::WriteFile(ClRefItem* item, LPCSTR path)
{
    CString message;
    ClSfcFileString file;
    // Write access is requested already at Read, ahead of the question about replacing and of any
    // change.
    if (FAILED(file.Create(RUNTIME_CLASS(ClRefItem))) || FAILED(file.Read(path, GENERIC_READ | GENERIC_WRITE))) {
        message.Format("Ошибка при чтении файла '%s'", path);
        Tell(message);
        return 0;
    }
    // Any answer but yes returns before Add, so nothing is written, and the 0 keeps the dialog
    // open for another identifier.
    if (file.FindItem(item) >= 0) {
        message.Format("Запись с идентификатором '%s' уже существует\n Заменить ?", item->m_strID.GetString());
        if (Tell(message, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return 0;
    }
    // Save is not reached when Add fails; either failure gives the same message.
    if (FAILED(file.Add(item, 1)) || FAILED(file.Save())) {
        message.Format("Ошибка при записи в файл '%s'", path);
        Tell(message);
        return 0;
    }
    return 1;
}
