// ClOrvGuiDocBrowse: Init, the streams and which one is shown, the title,
// the page's completion, the highlight switch, the reload, the save
// question and the base's parameters. The commands are in
// orvguidocbrowsecmds.cc, find in contents in orvguidocbrowsecontents.cc.
#include "guiobjects/orvguidocbrowse.h"

#include "classlib/services/linkfinder.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/srvname.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvhelpers.h"
#include "common/model/preplight.h"
#include "common/model/storagemaster.h"
#include "platform/framework/winmsg.h"

// Prepares up to three streams of one document, shows one in the viewer and keeps title, status
// pane and found words in step with it. Init fills the parameter, obtains the viewer's highlight
// interface and then runs LoadDocument, which needs that interface to build the highlighted
// stream. InitialUpdate only chooses among the open streams by m_bHighlight and m_bLinkTips, so a
// switch changes a flag, keeps the scroll position and calls it again. When the page is complete,
// the read mark is set and the first found word is sought once.
IMPLEMENT_DYNCREATE(ClOrvGuiDocBrowse, ClOrvGuiHDoc)

namespace {

// The highlighters of the document viewer are the sections "Hilight-1-<id>".
constexpr int kViewerKind = 1;
// The storage's mark of a document that was read.
constexpr int kReadMark = 1;

// Accepts null, so callers can pass streams that were not made. The result of Seek is ignored.
void Rewind(IStream* stream)
{
    if (stream) {
        LARGE_INTEGER start{};
        stream->Seek(start, STREAM_SEEK_SET, nullptr);
    }
}

}  // namespace

ClOrvGuiDocBrowse::ClOrvGuiDocBrowse()
    : m_bLinkTips(_bOrvSystemKey ? TRUE : FALSE)
{
}

// Gives back the references this object owns. The two dialog pointers are left alone, since they
// belong to the base and the storage master.
ClOrvGuiDocBrowse::~ClOrvGuiDocBrowse()
{
    ComRelease(m_pHighlight);
    ComRelease(m_pContentsAttr);
    ReleaseStreams();
    if (m_dwHighlightCookie && m_pIni)
        m_pIni->Unadvise(m_dwHighlightCookie);
}

void ClOrvGuiDocBrowse::ReleaseStreams()
{
    ComRelease(m_pPlainStream);
    ComRelease(m_pTipStream);
    ComRelease(m_pLightStream);
}

HRESULT ClOrvGuiDocBrowse::Init(LPBYTE data, int length)
{
    if (FAILED(ClOrvGuiHDoc::Init(data, length)))
        return E_FAIL;
    // The caller's parameter is told that the first found word is taken
    // care of; this copy keeps the flag until the page is complete.
    auto* given = reinterpret_cast<ClOrvParam*>(data);
    // This runs after the base's Init has filled m_param, so clearing the bit in the caller's
    // parameter leaves the one in m_param set for OnDocumentComplete.
    given->m_dwParamFlags &= ~kGoToFirstHighlight;

    ISrvIniData* ini = m_param.GetIni();
    if (!ini)
        return E_FAIL;
    // The interface belongs to the viewer of the previous Init, so it is dropped before the
    // present viewer is asked. It stays null when there is no viewer, and LoadDocument then makes
    // no highlighted stream.
    ComRelease(m_pHighlight);
    if (m_pViewer)
        m_pViewer->QueryInterface(IID_OrvIHighlight, reinterpret_cast<void**>(&m_pHighlight));
    {
        IniSectionGuard keep(ini);
        ini->SetSection(&m_section);
        // Only the first character counts: "1" turns highlighting on, "0" or an empty text turns
        // it off, and a missing key gives the default "1".
        const CString highlight = SfcReadIniText(ini, "TextHighlight", "1");
        m_bHighlight = highlight.GetLength() > 0 && highlight[0] == '1';
        ComRelease(m_pContentsAttr);
        ini->CreateInstance("CLSID", nullptr, 0, IID_TavAttr, reinterpret_cast<void**>(&m_pContentsAttr), "SyncAttr",
                            reinterpret_cast<LPBYTE>(ini), 0);
    }
    // On failure the viewer's interfaces are released too, so the command handlers that test
    // m_pBrowser or m_pHighlight do nothing afterwards.
    if (FAILED(LoadDocument()) || !m_pPlainStream) {
        ComRelease(m_pBrowser);
        ComRelease(m_pViewer);
        ComRelease(m_pHighlight);
        ComRelease(m_pOutStream);
        return E_FAIL;
    }
    m_bHighlight = m_bHighlight && m_pLightStream;
    // A repeated Init would otherwise leave the earlier subscription running beside the new one.
    // The cookie is zeroed so that a failing Advise leaves no old value for OnChanged to match.
    if (m_dwHighlightCookie)
        ini->Unadvise(m_dwHighlightCookie);
    m_dwHighlightCookie = 0;
    {
        IniSectionGuard keep(ini);
        ini->SetSection(&m_section);
        ini->Advise("TextHighlight", &m_xIniSink, &m_dwHighlightCookie);
    }
    ReadStatus();
    return S_OK;
}

// Starts from an empty pane and fills it only when the status attribute can be made and accepts
// the object. An empty m_strStatusText is the sign for OnUpdateDocStatus to disable the pane.
void ClOrvGuiDocBrowse::ReadStatus()
{
    m_statusPane = SStatusPaneInfo();
    m_strStatusText.Empty();
    ISrvIniData* ini = m_param.GetIni();
    TavCurObj* object = HeldObject();
    if (!ini || !object)
        return;
    IniSectionGuard keep(ini);
    ini->SetSection(&m_section);
    TavAttrImg* attr = nullptr;
    if (SUCCEEDED(ini->CreateInstance("CLSID", nullptr, 0, IID_TavAttrImg, reinterpret_cast<void**>(&attr),
                                      "_DocStatusAttr", nullptr, 0)) &&
        attr && SUCCEEDED(attr->SetCurObj(object))) {
        const char* text = attr->GetValueText(';');
        // The text is never empty here: a value "Active" becomes "\t\t Active ", and a null value
        // still leaves the tabs and blanks, so the pane stays enabled.
        m_strStatusText = CString("\t\t ") + (text ? text : "") + " ";
        m_statusPane.m_dwTag = 0;
        m_statusPane.m_clrBack = kPaneSystemColour;
        DWORD textColour = kPaneSystemColour;
        DWORD textBack = kPaneTransparent;
        DWORD style = 0;
        const HRESULT decorated = attr->GetDecoration(&textColour, &textBack, &style);
        m_statusPane.m_clrText = textColour;
        m_statusPane.m_clrTextBack = textBack;
        // The comparison is with S_OK itself, so another success code such as S_FALSE leaves the
        // font style at its reset value. The mask lets through just the four font bits.
        if (decorated == S_OK)
            m_statusPane.m_dwFontStyle = style & (kPaneBold | kPaneItalic | kPaneUnderline | kPaneStrikeOut);
        m_statusPane.m_strText = m_strStatusText;
    }
    if (attr)
        attr->Release();
    object->Release();
}

// Builds the streams in order of dependence: plain from the storage, tooltips from plain,
// highlights from whichever of the two is the source. A missing plain stream is an error, while
// failure of the other two only means that the page is shown without them.
HRESULT ClOrvGuiDocBrowse::LoadDocument()
{
    ComRelease(m_pOutStream);
    ISrvIniData* ini = m_param.GetIni();
    if (!ini)
        return E_FAIL;
    IniSectionGuard keep(ini);
    if (FAILED(ini->SetSection(&m_section)))
        return E_FAIL;

    ComRelease(m_pPlainStream);
    CString storageName;
    IStream* stream = nullptr;
    m_param.GetStream(&stream, &storageName);
    // The tooltip and highlighted streams of an earlier load go as well, so they cannot be shown
    // for a document that did not open.
    if (!stream) {
        ReleaseStreams();
        return E_FAIL;
    }
    m_pPlainStream = stream;
    // Pictures and other files of the page are found under this name.
    m_strNameSpace = storageName;
    STATSTG stat{};
    // The low two bits of grfMode hold the access mode: STGM_READ is 0, STGM_WRITE 1 and
    // STGM_READWRITE 2. A mode of 0x12 gives 2 and is writable, 0x20 gives 0 and is not. A failing
    // Stat counts as read-only.
    m_bWritable = SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && (stat.grfMode & 3) != 0;

    ComRelease(m_pTipStream);
    if (m_bLinkTips && FAILED(InsertHREFToolTip(m_pPlainStream, &m_pTipStream)))
        ComRelease(m_pTipStream);
    // Highlights are laid over the tooltip stream when there is one, so the highlighted page keeps
    // the link tooltips.
    IStream* source = m_pTipStream ? m_pTipStream : m_pPlainStream;

    ComRelease(m_pLightStream);
    if (m_pHighlight && (m_param.m_dwParamFlags & ClOrvDocParam::kHilightHeld)) {
        LPCSTR local = GetLocalPath();
        TavCurObj* object = nullptr;
        if (local && *local)
            m_param.GetCurObj(&object, local);
        IPrepLight* light = nullptr;
        if (object && SUCCEEDED(OrvCreatePrepareLight(ini, object, &m_param.m_hilightData, kViewerKind, &light)) &&
            light) {
            const char* tags[2] = {nullptr, nullptr};
            // Making the tooltip stream may have moved the position of either stream, and the
            // highlighter has to start at the beginning.
            Rewind(source);
            if (FAILED(m_pHighlight->GetHighlightTags(&tags[0], &tags[1])) || !tags[0] || !tags[1] ||
                FAILED(light->CreateLightStream(source, tags, &m_pLightStream)))
                ComRelease(m_pLightStream);
        }
        if (light)
            light->Release();
        if (object)
            object->Release();
    }
    // Without a highlighted stream the page has no found words to step through.
    if (!m_pLightStream) {
        // Dropping the interface also makes SetHighlight return at once and disables the two
        // found-word commands. Init asks the viewer for it again.
        m_bHighlight = FALSE;
        ComRelease(m_pHighlight);
    }
    return S_OK;
}

// Highlighted comes before tooltip, and tooltip before plain. With both flags off, as in edit
// mode, the plain stream is shown even though the others are still open.
HRESULT ClOrvGuiDocBrowse::InitialUpdate(BYTE* data, LONG length)
{
    if (!m_pPlainStream)
        return E_FAIL;
    IStream* shown = m_pPlainStream;
    if (m_bHighlight && m_pLightStream) {
        shown = m_pLightStream;
        Rewind(m_pTipStream);
        Rewind(m_pPlainStream);
    } else if (m_bLinkTips && m_pTipStream) {
        shown = m_pTipStream;
    }
    // The reference is taken before the old output stream is released, because both may be the
    // same stream. The output stream thus holds a reference of its own beside that of the stream's
    // member.
    shown->AddRef();
    ComRelease(m_pOutStream);
    m_pOutStream = shown;
    Rewind(shown);
    if (FAILED(ClOrvGuiHDoc::InitialUpdate(data, length)))
        return E_FAIL;
    SetTitle();
    return S_OK;
}

LPCSTR ClOrvGuiDocBrowse::GetDocName(CString* out)
{
    return ReadNameAttr(out);
}

void ClOrvGuiDocBrowse::SetTitle()
{
    CString name;
    if (!GetDocName(&name))
        return;
    m_strTitle = name.Left(kDocTitleLength);
    SendMsg(WM_SFC_USERCOMMAND, SFC_UCMD_SET_TITLE, reinterpret_cast<LPARAM>(m_strTitle.GetString()));
}

void ClOrvGuiDocBrowse::OnDocumentComplete()
{
    ClOrvGuiHDoc::OnDocumentComplete();
    // The page's own title serves only when the name attribute gave none.
    if (m_strTitle.IsEmpty() && m_pBrowser && SUCCEEDED(m_pBrowser->GetTitle(&m_strTitle)))
        SendMsg(WM_SFC_USERCOMMAND, SFC_UCMD_SET_TITLE, reinterpret_cast<LPARAM>(m_strTitle.GetString()));
    if (TavCurObj* object = HeldObject()) {
        TavStorage* storage = nullptr;
        TavMarks* marks = nullptr;
        if (ISrvIniData* ini = m_param.GetIni())
            ini->QueryInterface(IID_TavStorage, reinterpret_cast<void**>(&storage));
        if (storage && SUCCEEDED(storage->GetMarks(&marks)) && marks)
            marks->SetMark(object, kReadMark, 1);
        if (marks)
            marks->Release();
        if (storage)
            storage->Release();
        object->Release();
    }
    if (m_pHighlight && (m_param.m_dwParamFlags & kGoToFirstHighlight)) {
        // Cleared before the jump, so the jump happens once. A later completion, for example after
        // SetHighlight has shown another stream, stays at the kept position.
        m_param.m_dwParamFlags &= ~kGoToFirstHighlight;
        m_pHighlight->GoToHighlight(TRUE, TRUE);
    }
}

void ClOrvGuiDocBrowse::KeepPosition()
{
    LONG position = -1;
    if (!m_pBrowser || FAILED(m_pBrowser->GetScrollPos(&position)))
        position = -1;
    m_param.m_nPos = position;
    m_param.m_dwParamFlags |= ClOrvDocParam::kPosBound;
}

// KeepPosition must come before InitialUpdate, which loads the page anew. Comparing with FALSE
// turns the BOOL into a bool, so any nonzero value counts as on.
void ClOrvGuiDocBrowse::SetHighlight(bool on)
{
    if (!m_pHighlight || on == (m_bHighlight != FALSE))
        return;
    m_bHighlight = on ? TRUE : FALSE;
    KeepPosition();
    InitialUpdate(nullptr, 0);
}

int ClOrvGuiDocBrowse::OnChanged(ULONG_PTR cookie, LPCSTR value)
{
    const int result = ClOrvGuiHDoc::OnChanged(cookie, value);
    // Zero means that there is no subscription, so a zero cookie is never taken for ours. The base
    // sees each change first, and its result of 0 ends the handling.
    if (result == 0 || !cookie || cookie != m_dwHighlightCookie)
        return result;
    SetHighlight(value && value[0] == '1');
    return 0;
}

HRESULT ClOrvGuiDocBrowse::OnUpdate()
{
    SetTitle();
    // Only a clear S_OK, meaning unsaved changes, holds back the reload. The title has been
    // refreshed by then in either case.
    if (m_pBrowser && m_pBrowser->IsDirty() == S_OK)
        return S_OK;
    return Update(nullptr, 0);
}

void ClOrvGuiDocBrowse::OnDocumentDeactivate()
{
    // Only S_FALSE counts as unchanged, so a failing query also leads to the question.
    if (!m_pBrowser || m_pBrowser->IsDirty() == S_FALSE)
        return;
    LPCSTR name = nullptr;
    ISrvName* names = nullptr;
    if (m_pObjID && SUCCEEDED(m_pObjID->QueryInterface(IID_ISrvName, reinterpret_cast<void**>(&names))) && names)
        name = names->GetName();
    CString question;
    if (name && *name)
        question.Format("Файл «%s: %s»\nбыл изменен. Сохранить ?", name, m_strTitle.GetString());
    else
        question.Format("Файл «%s»\nбыл изменен. Сохранить ?", m_strTitle.GetString());
    // Released only after the question is formatted, because name was obtained from this
    // interface.
    if (names)
        names->Release();
    if (SfcMessageBox(m_hHostWnd, question, nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_pBrowser->Save(nullptr);
}

// Reduces any success code of the base to S_OK and any failure to E_FAIL.
HRESULT ClOrvGuiDocBrowse::OnNavigate(LPCSTR address, LPCSTR location, DWORD flags)
{
    return SUCCEEDED(ClOrvGuiHDoc::OnNavigate(address, location, flags)) ? S_OK : E_FAIL;
}

// Page scripts reach the parameters of the base the page belongs to.
void ClOrvGuiDocBrowse::SetParam(LPCSTR name, LPCSTR value, BOOL flag)
{
    ClNfStorageMaster* master = ClOrvParam::GetSMaster();
    ISrvIniData* ini = m_param.GetIni();
    if (ClNfDataBase* base = master && ini ? master->GetDbFromIni(ini) : nullptr)
        base->SetParam(name, value, flag);
}

LPCSTR ClOrvGuiDocBrowse::GetParam(LPCSTR name, CString& out)
{
    // Emptied first, so a caller gets an empty text along with null when no base is found.
    out.Empty();
    ClNfStorageMaster* master = ClOrvParam::GetSMaster();
    ISrvIniData* ini = m_param.GetIni();
    ClNfDataBase* base = master && ini ? master->GetDbFromIni(ini) : nullptr;
    return base ? base->GetParam(name, out) : nullptr;
}

// Returns the plain stream even while another one is shown. The caller must not release it, and
// the next LoadDocument lets it go.
IStream* ClOrvGuiDocBrowse::GetOutStream()
{
    return m_pPlainStream;
}

void* ClOrvGuiDocBrowse::CreateViews(CREATESTRUCT* cs)
{
    if (m_param.m_pDb)
        m_pDlgBookMark = m_param.m_pDb->GetDlgBookMark(&m_section, "_BookMarkCreate");
    if (ClNfStorageMaster* master = ClOrvParam::GetSMaster())
        m_pDlgFavorite = master->GetDlgFavorite();
    void* window = ClOrvGuiHDoc::CreateViews(cs);
    // Outside system mode the address stays empty, which keeps the command for references from
    // other bases disabled.
    if (window && _bOrvSystemKey) {
        static const GUID kNoBase{};
        CString address;
        if (m_param.GetExtRefUrl(&address, kNoBase))
            m_strExtRefUrl = address;
    }
    return window;
}

void ClOrvGuiDocBrowse::ContextMenu(HWND, const POINT* point)
{
    ShowMenu(_bOrvSystemKey ? "OrvBrowseSys" : "OrvBrowse", point);
}

bool ClOrvGuiDocBrowse::CanEdit()
{
    return m_param.m_pDb && (m_param.m_pDb->DbMode(0xFFFFFFFFu, 0) & NF_DB_MODE_EDIT) && m_bWritable;
}

// Called after each change of the progress position; a derived class can override it to show the
// progress.
void ClOrvGuiDocBrowse::ProgressChanged()
{
}
