// ClOrvGuiDocAttr: the rows, the page, the title, the reload and the
// edit links.
#include "guiobjects/orvguidocattr.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <optional>

#include "common/gui/orvattrdialog.h"
#include "common/model/nfdatabase.h"
#include "classlib/services/msgboxhook.h"
#include "common/model/orvhelpers.h"
#include "guiobjects/orvdocattrpage.h"
#include "guiobjects/orvpagestream.h"
#include "platform/framework/cmdui.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uiwnd.h"

IMPLEMENT_DYNCREATE(ClOrvGuiDocAttr, ClOrvGuiHDoc)

BEGIN_MESSAGE_MAP(ClOrvGuiDocAttr, ClOrvGuiHDoc)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_DOCSTATUS, OnUpdateDocStatus)
END_MESSAGE_MAP()

namespace {

// Between the values of a multi-valued attribute; the page breaks the
// line there.
constexpr char kValueSeparator[] = "~";

}  // namespace

ClOrvGuiDocAttr::ClOrvGuiDocAttr() = default;

// The rows give their attributes and section handles back themselves.
ClOrvGuiDocAttr::~ClOrvGuiDocAttr() = default;

HRESULT ClOrvGuiDocAttr::Init(LPBYTE data, int length)
{
    if (FAILED(ClOrvGuiHDoc::Init(data, length)))
        return E_FAIL;
    TavCurObj* object = HeldObject();
    if (!object)
        return E_FAIL;
    object->Release();
    m_param.m_dwParamFlags &= ~(ClOrvDocParam::kPosBound | ClOrvDocParam::kAnchorCopied);
    m_bEditable = m_param.m_pDb && (m_param.m_pDb->DbMode(0xFFFFFFFFu, 0) & NF_DB_MODE_EDIT);
    if (FAILED(BuildPage()) || !m_pOutStream)
        return E_FAIL;
    return S_OK;
}

LPCSTR ClOrvGuiDocAttr::GetLocalPath()
{
    m_param.m_strObjName = kOrvDocAttribPath;
    return m_param.m_strObjName;
}

HRESULT ClOrvGuiDocAttr::InitialUpdate(BYTE* data, LONG length)
{
    const HRESULT hr = ClOrvGuiHDoc::InitialUpdate(data, length);
    SetTitle();
    return hr;
}

LPCSTR ClOrvGuiDocAttr::GetDocName(CString* out)
{
    TavCurObj* object = HeldObject();
    if (!object)
        return nullptr;
    object->Release();
    return ReadNameAttr(out);
}

void ClOrvGuiDocAttr::SetTitle()
{
    CString name;
    if (!GetDocName(&name))
        return;
    m_strTitle = name.Left(kDocTitleLength);
    SendMsg(WM_SFC_USERCOMMAND, SFC_UCMD_SET_TITLE, reinterpret_cast<LPARAM>(m_strTitle.GetString()));
}

void ClOrvGuiDocAttr::AddKeyRows(LPCSTR prefix, LPCSTR separator)
{
    ISrvIniData* ini = m_param.GetIni();
    TavCurObj* object = HeldObject();
    if (ini && object) {
        IniSectionGuard keep(ini);
        ini->SetSection(&m_section);
        LPCSTR* names = nullptr;
        int count = 0;
        // The names live in a buffer the next key listing reuses.
        std::vector<CString> keys;
        if (SUCCEEDED(ini->GetSectionKeys(&names, &count, prefix)) && names)
            keys.assign(names, names + count);
        ClOrvDocAttrRow row;
        for (const CString& key : keys) {
            if (row.Create(object, separator, ini, key) &&
                (_bOrvSystemKey || m_bEditable || !row.GetValue().IsEmpty()))
                m_rows.push_back(row);
        }
    }
    if (object)
        object->Release();
}

HRESULT ClOrvGuiDocAttr::AddSystemRows(LPCSTR separator)
{
    if (!_bOrvSystemKey)
        return S_OK;
    TavCurObj* object = HeldObject();
    ClDocId id;
    const bool read = object && SUCCEEDED(object->CopyDocId(&id));
    if (object)
        object->Release();
    if (!read)
        return E_FAIL;
    CString value;
    value.Format("ArtID: 0x%08X , FieldID: 0x%08X", static_cast<unsigned>(id.GetArtId()),
                 static_cast<unsigned>(id.GetFieldId()));
    ClOrvDocAttrRow row;
    row.SetText("DocID", value);
    m_rows.push_back(row);
    AddKeyRows("_SysDocAttr_", separator);
    return S_OK;
}

HRESULT ClOrvGuiDocAttr::BuildPage()
{
    m_rows.clear();
    if (FAILED(AddSystemRows(kValueSeparator)))
        return E_FAIL;
    AddKeyRows("_DocAttr_", kValueSeparator);
    std::vector<ClOrvDocAttrCell> cells;
    cells.reserve(m_rows.size());
    for (const ClOrvDocAttrRow& row : m_rows)
        cells.push_back({row.GetCaption(), row.GetValue(), m_bEditable && row.HasAttr()});
    CString page;
    if (!OrvDocAttrPage(cells, &page))
        return E_FAIL;
    // The viewer may still read the old page's stream: it has its own text.
    m_strPage = page;
    ComRelease(m_pOutStream);
    m_pOutStream = new ClOrvPageStream(m_strPage);
    return S_OK;
}

HRESULT ClOrvGuiDocAttr::OnUpdate()
{
    m_rows.clear();
    SetTitle();
    if (FAILED(BuildPage()))
        return E_FAIL;
    // The viewer's own reload shows the bytes it was given: the new page is
    // loaded instead, at the position the old one had.
    LONG position = 0;
    if (m_pBrowser && SUCCEEDED(m_pBrowser->GetScrollPos(&position))) {
        m_param.m_nPos = position;
        m_param.m_dwParamFlags |= ClOrvDocParam::kPosBound;
    }
    return ClOrvGuiHDoc::InitialUpdate(nullptr, 0);
}

DWORD ClOrvGuiDocAttr::LinkedRow(LPCSTR address, LPCSTR location)
{
    const DWORD row = OrvDocAttrLinkRow(location);
    ClOrvURL url;
    if (!row || !address || !url.Parse(address, 0))
        return 0;
    if (!url.m_strProtocol.IsEmpty() && url.m_strProtocol.CompareNoCase(m_param.m_strProtocol) != 0)
        return 0;
    if (!url.m_strObjPath.IsEmpty() && !url.ObjIdIsEqual(&m_param))
        return 0;
    return url.m_strPath.CompareNoCase(kOrvDocAttribPath) == 0 ? row : 0;
}

HRESULT ClOrvGuiDocAttr::OnNavigate(LPCSTR address, LPCSTR location, DWORD flags)
{
    const DWORD number = LinkedRow(address, location);
    if (number == 0 || number > m_rows.size())
        return ClOrvGuiHDoc::OnNavigate(address, location, flags);
    // The wait cursor needs the toolkit, which tests without windows lack.
    std::optional<wxBusyCursor> wait;
    if (wxTheApp)
        wait.emplace();
    // A copy: the dialog's changes may rebuild the rows while it runs.
    const ClOrvDocAttrRow row = m_rows[number - 1];
    ISrvIniData* ini = m_param.GetIni();
    // Only an editable page has links; a row without an attribute has none.
    if (!ini || !m_bEditable || !row.HasAttr())
        return E_FAIL;
    IniSectionGuard keep(ini);
    if (FAILED(ini->SetSection(&row.GetSection())))
        return E_FAIL;
    return StartAttrDialog(ini, row.GetAttr()) == IDOK ? S_OK : E_FAIL;
}

int ClOrvGuiDocAttr::StartAttrDialog(ISrvIniData* ini, TavAttr* attr)
{
    ClOrvAttrDialog dialog(ClOrvAttrDialog::IDD, m_hHostWnd ? CWnd::FromHandle(m_hHostWnd) : nullptr);
    return dialog.Start(ini, attr);
}

void ClOrvGuiDocAttr::OnUpdateDocStatus(CCmdUI* ui)
{
    ui->Enable(FALSE);
}
