// ClOrvGuiDocBrowse's commands: the found words, binder and favourites,
// references from other bases, edit mode, the address with the selected
// anchor, the status pane, and the progress interface.
#include "base/comhelp.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvguibookmark.h"
#include "common/model/orvhelpers.h"
#include "guiobjects/orvguidocbrowse.h"
#include "platform/framework/cmdui.h"
#include "platform/ui/uibell.h"

// Connects the document's menu commands, their enabled state and the progress interface to the
// state that Init, LoadDocument and CreateViews have set up. The update handlers decide whether a
// command is offered, and most command handlers test their own preconditions again and return
// quietly when one fails. Edit mode works through the same flags as highlighting and lets
// InitialUpdate pick the stream. The progress part stores its numbers in the outer object and
// reports position changes through ProgressChanged.
BEGIN_MESSAGE_MAP(ClOrvGuiDocBrowse, ClOrvGuiHDoc)
ON_COMMAND(ID_NEXT_HIGHLIGHT, OnNextHighlight)
ON_UPDATE_COMMAND_UI(ID_NEXT_HIGHLIGHT, OnUpdateNextHighlight)
ON_COMMAND(ID_PREV_HIGHLIGHT, OnPrevHighlight)
ON_UPDATE_COMMAND_UI(ID_PREV_HIGHLIGHT, OnUpdatePrevHighlight)
ON_COMMAND(ID_ADD_TO_BINDER, OnAddToBinder)
ON_UPDATE_COMMAND_UI(ID_ADD_TO_BINDER, OnUpdateAddToBinder)
ON_COMMAND(ID_ADD_TO_FAVORITES, OnAddToFavorites)
ON_UPDATE_COMMAND_UI(ID_ADD_TO_FAVORITES, OnUpdateAddToFavorites)
ON_COMMAND(ID_REFS_OTHER_BASES, OnRefsOtherBases)
ON_UPDATE_COMMAND_UI(ID_REFS_OTHER_BASES, OnUpdateRefsOtherBases)
ON_COMMAND(ID_EDIT_MODE, OnEditMode)
ON_UPDATE_COMMAND_UI(ID_EDIT_MODE, OnUpdateEditMode)
ON_COMMAND(ID_FIND_IN_CONTENTS, OnFindInContents)
ON_UPDATE_COMMAND_UI(ID_FIND_IN_CONTENTS, OnUpdateFindInContents)
ON_COMMAND(ID_COPY_DOC_TEXT, OnCopyDocText)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_DOCSTATUS, OnUpdateDocStatus)
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(ClOrvGuiDocBrowse, ClOrvGuiHDoc)
    INTERFACE_PART(ClOrvGuiDocBrowse, IID_ISrvProgressNotify, Progress)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiDocBrowse, Progress)

// --- Found words ---------------------------------------------------------------------------

void ClOrvGuiDocBrowse::OnNextHighlight()
{
    // The first argument gives the direction, TRUE for forward and FALSE for back.
    if (m_pHighlight)
        m_pHighlight->GoToHighlight(TRUE, TRUE);
}

void ClOrvGuiDocBrowse::OnPrevHighlight()
{
    if (m_pHighlight)
        m_pHighlight->GoToHighlight(FALSE, TRUE);
}

void ClOrvGuiDocBrowse::OnUpdateNextHighlight(CCmdUI* ui)
{
    // While highlighting is off the viewer shows a stream without the tags, so m_bHighlight is
    // tested as well as the interface.
    ui->Enable(m_pHighlight && m_bHighlight && m_pHighlight->CanGoToHighlight(TRUE, TRUE));
}

void ClOrvGuiDocBrowse::OnUpdatePrevHighlight(CCmdUI* ui)
{
    ui->Enable(m_pHighlight && m_bHighlight && m_pHighlight->CanGoToHighlight(FALSE, TRUE));
}

// --- Binder and favourites ---------------------------------------------------------------

void ClOrvGuiDocBrowse::OnAddToBinder()
{
    LONG position = -1;
    // A bookmark consists of the object and a scroll position, so nothing is sent when the
    // position cannot be read.
    if (!m_pDlgBookMark || !(m_param.m_dwParamFlags & ClOrvDocParam::kCurObjBound) || !m_param.m_pCurObj ||
        !m_pBrowser || FAILED(m_pBrowser->GetScrollPos(&position)))
        return;
    TavCurObj* object = nullptr;
    if (FAILED(m_param.GetCurObj(&object, GetLocalPath())) || !object)
        return;
    m_pDlgBookMark->SendToBookMarkDialog(object, nullptr, &m_strTitle, position);
    // GetCurObj handed over a reference, which is given back once the dialog call returns.
    object->Release();
}

void ClOrvGuiDocBrowse::OnAddToFavorites()
{
    LONG position = -1;
    if (!m_pDlgFavorite || !(m_param.m_dwParamFlags & ClOrvDocParam::kCurObjBound) || !m_param.m_pCurObj ||
        !m_pBrowser || FAILED(m_pBrowser->GetScrollPos(&position)))
        return;
    CString address;
    // Favourites receive the document's address and a null object, the reverse of the binder,
    // which receives the object and no address.
    if (m_param.GetDocIdUrl(&address, nullptr))
        m_pDlgFavorite->SendToBookMarkDialog(nullptr, address, &m_strTitle, position);
}

void ClOrvGuiDocBrowse::OnUpdateAddToBinder(CCmdUI* ui)
{
    ui->Enable(m_pDlgBookMark && (m_param.m_dwParamFlags & ClOrvDocParam::kCurObjBound) && m_param.m_pCurObj);
}

void ClOrvGuiDocBrowse::OnUpdateAddToFavorites(CCmdUI* ui)
{
    ui->Enable(m_pDlgFavorite && (m_param.m_dwParamFlags & ClOrvDocParam::kCurObjBound) && m_param.m_pCurObj);
}

// --- References from other bases ----------------------------------------------------------

void ClOrvGuiDocBrowse::OnRefsOtherBases()
{
    // The address is set by CreateViews in system mode and is empty otherwise.
    if (!m_strExtRefUrl.IsEmpty())
        OnNavigate(m_strExtRefUrl, nullptr, 0);
}

void ClOrvGuiDocBrowse::OnUpdateRefsOtherBases(CCmdUI* ui)
{
    ui->Enable(!m_strExtRefUrl.IsEmpty());
}

// --- Edit mode ----------------------------------------------------------------------------

void ClOrvGuiDocBrowse::OnEditMode()
{
    if (!CanEdit() || !m_pBrowser)
        return;
    // Read before the reload, because both the choice of flags and the final SetEditMode depend on
    // the mode in which the command was given.
    const BOOL editing = m_pBrowser->GetEditMode();
    if (editing) {
        m_bHighlight = m_bSavedHighlight;
        m_bLinkTips = _bOrvSystemKey ? TRUE : FALSE;
    } else {
        // The page is edited as stored: no found words, no added tooltips.
        m_bSavedHighlight = m_bHighlight;
        // With highlighting on, entering saves TRUE and clears both flags, so InitialUpdate shows
        // the plain stream. Leaving restores TRUE, and the highlighted stream is shown again
        // without a new LoadDocument.
        m_bHighlight = FALSE;
        m_bLinkTips = FALSE;
    }
    // The position has to be taken from the old page before InitialUpdate replaces it. The mode is
    // switched last, after the other stream has been handed to the viewer.
    KeepPosition();
    InitialUpdate(nullptr, 0);
    m_pBrowser->SetEditMode(!editing);
}

void ClOrvGuiDocBrowse::OnUpdateEditMode(CCmdUI* ui)
{
    ui->Enable(CanEdit());
    ui->SetCheck(m_pBrowser && m_pBrowser->GetEditMode() ? 1 : 0);
}

// --- The address with the selected anchor ------------------------------------------------

void ClOrvGuiDocBrowse::OnCopyDocText()
{
    CStringArray names;
    if (m_pBrowser)
        m_pBrowser->GetSelectionAnchors(&names);
    // Without a browser the list is empty too, so that case also ends with the beep.
    if (names.IsEmpty()) {
        MessageBeep(0);
        return;
    }
    LPCSTR baseId = m_param.GetStDbid();
    ClDocId id;
    if (!baseId || FAILED(m_param.GetDocID(&id, static_cast<TavCurObj*>(nullptr))))
        return;
    // Whatever field GetDocID put into the id is kept out of the address; the place in the
    // document is given by the anchor.
    id.SetFieldId(0);
    CString address;
    if (ClOrvDocParam::BuildDocIdUrl(&address, baseId, &id))
        SrvTextToClipboard(address + "#" + names[0]);
}

// --- The status pane ---------------------------------------------------------------------

void ClOrvGuiDocBrowse::OnUpdateDocStatus(CCmdUI* ui)
{
    // Loading is tested first, so its text takes precedence over the status of the document.
    if (IsLoading()) {
        ui->SetText("\t\tЗагрузка...");
        ui->Enable(TRUE);
        return;
    }
    // ReadStatus leaves the text empty when there is no current object or the status attribute
    // cannot be used.
    if (m_strStatusText.IsEmpty()) {
        ui->Enable(FALSE);
        return;
    }
    // The pane receives the address of m_statusPane, a member, so the data lasts as long as this
    // document object. With another kind of bar the cast gives null and the pane is only enabled.
    if (auto* bar = dynamic_cast<ClStatusBar*>(ui->m_pOther))
        bar->SetOwnerDrawPane(static_cast<int>(ui->m_nIndex), &m_statusPane);
    ui->Enable(TRUE);
}

// --- ISrvProgressNotify -------------------------------------------------------------------

HRESULT ClOrvGuiDocBrowse::XProgress::SetRange(int lower, int upper)
{
    // METHOD_PROLOGUE derives pThis, the enclosing document object, from the address of this
    // nested part. Each method that touches the document's fields needs it first.
    METHOD_PROLOGUE(ClOrvGuiDocBrowse, Progress)
    pThis->m_nProgressLower = lower;
    pThis->m_nProgressUpper = upper;
    return S_OK;
}

// Either pointer may be null when the caller wants just one of the limits.
HRESULT ClOrvGuiDocBrowse::XProgress::GetRange(int* lower, int* upper)
{
    METHOD_PROLOGUE(ClOrvGuiDocBrowse, Progress)
    if (lower)
        *lower = pThis->m_nProgressLower;
    if (upper)
        *upper = pThis->m_nProgressUpper;
    return S_OK;
}

int ClOrvGuiDocBrowse::XProgress::GetPos()
{
    METHOD_PROLOGUE(ClOrvGuiDocBrowse, Progress)
    return pThis->m_nProgressPos;
}

HRESULT ClOrvGuiDocBrowse::XProgress::SetPos(int position)
{
    METHOD_PROLOGUE(ClOrvGuiDocBrowse, Progress)
    pThis->m_nProgressPos = position;
    pThis->ProgressChanged();
    return S_OK;
}

// The increment is relative and may be negative: from position 10, an increment of -3 gives 7.
HRESULT ClOrvGuiDocBrowse::XProgress::OffsetPos(int increment)
{
    METHOD_PROLOGUE(ClOrvGuiDocBrowse, Progress)
    pThis->m_nProgressPos += increment;
    pThis->ProgressChanged();
    return S_OK;
}

HRESULT ClOrvGuiDocBrowse::XProgress::SetStep(int step)
{
    METHOD_PROLOGUE(ClOrvGuiDocBrowse, Progress)
    pThis->m_nProgressStep = step;
    return S_OK;
}

// The step is 0 until SetStep is called. A StepIt before that leaves the position as it is but
// still calls ProgressChanged.
HRESULT ClOrvGuiDocBrowse::XProgress::StepIt()
{
    METHOD_PROLOGUE(ClOrvGuiDocBrowse, Progress)
    pThis->m_nProgressPos += pThis->m_nProgressStep;
    pThis->ProgressChanged();
    return S_OK;
}

// Texts are accepted and dropped, so a caller that reports them sees success.
HRESULT ClOrvGuiDocBrowse::XProgress::SetText(LPCSTR, int)
{
    return S_OK;
}

// Range, position and step keep their last values after closing.
HRESULT ClOrvGuiDocBrowse::XProgress::Close(int)
{
    return S_OK;
}
