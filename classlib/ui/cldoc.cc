/*
 * Keeps a document's open state, access flag, updated flag and message-processing number, and
 * answers questions about its views by walking the framework's view list afresh on each call. Open
 * sets m_nOpen and Close clears it after the OnCloseDoc hook. Destroy goes through Close only
 * while m_nOpen is set, and the destructor ends in Destroy, so a document closed earlier is not
 * closed again there.
 */
#include "classlib/ui/cldoc.h"

#include "platform/ui/uiview.h"

IMPLEMENT_DYNCREATE(ClDoc, CDocument)

BEGIN_MESSAGE_MAP(ClDoc, CDocument)
ON_COMMAND_RANGE(ID_FILE_CLOSE, ID_FILE_SAVE_AS, OnStandardFileCommand)
END_MESSAGE_MAP()

namespace {

constexpr int kMaxTitle = 260;
constexpr DWORD kDropEffectCopy = 1;
constexpr DWORD kDropEffectMove = 2;

}  // namespace

UINT SfcGetFreeID(const std::vector<UINT>& used, UINT from, UINT to)
{
    // The 64-bit counter can step past the largest UINT; a 32-bit one would wrap to 0 when to is
    // 0xFFFFFFFF and the loop would not end. With used {1, 2, 4} and the range 1..5 the answer is
    // 3.
    for (uint64_t id = from; id <= to; ++id) {
        bool taken = false;
        for (UINT each : used)
            taken = taken || each == id;
        if (!taken)
            return static_cast<UINT>(id);
    }
    // An empty range, from above to, also ends here.
    return 0;
}

ClDoc::~ClDoc()
{
    // Only ClDoc's own Destroy, Close and OnCloseDoc run here: the derived
    // parts of the object are gone already.
    ClDoc::Destroy();
}

void ClDoc::Serialize(CArchive&)
{
}

BOOL ClDoc::OnNewDocument()
{
    return CDocument::OnNewDocument() ? TRUE : FALSE;
}

void ClDoc::SetTitle(LPCSTR title)
{
    const CString text(title != nullptr ? title : "");
    CDocument::SetTitle(text.Left(kMaxTitle));
}

void ClDoc::OnIdle()
{
}

DWORD ClDoc::GetDropEffect()
{
    return m_enAccFlag == DOC_ACC_FULL ? kDropEffectCopy | kDropEffectMove : kDropEffectCopy;
}

bool ClDoc::SetUpdated(bool updated)
{
    const bool previous = m_bUpdated;
    m_bUpdated = updated;
    return previous;
}

void ClDoc::OnCloseDoc()
{
}

BOOL ClDoc::ViewsInitialUpdate()
{
    // GetNextView moves pos on before the view's OnInitialUpdate runs.
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        if (CView* view = GetNextView(pos))
            view->OnInitialUpdate();
    }
    return TRUE;
}

BOOL ClDoc::Create()
{
    m_enAccFlag = DOC_ACC_FULL;
    m_bUpdated = false;
    m_nOpen = 0;
    m_nMessageProcessing = 1;
    return TRUE;
}

BOOL ClDoc::Destroy()
{
    if (m_nOpen != 0)
        Close();
    return TRUE;
}

BOOL ClDoc::Open(const char* text, EnDocAccFlag flags)
{
    if (text != nullptr)
        SetPathName(text);
    // Zero leaves the present access flag alone, so only SetAccFlag can set it to 0.
    if (flags != 0)
        m_enAccFlag = flags;
    m_nOpen = 1;
    return TRUE;
}

BOOL ClDoc::Close()
{
    // The hook runs while m_nOpen is still set, so an override sees IsOpen as true. It must not
    // call Close or Destroy, which would come back here without end.
    OnCloseDoc();
    m_nOpen = 0;
    return TRUE;
}

LRESULT ClDoc::OnUserCommand(UINT, LPARAM)
{
    return 0;
}

CView* ClDoc::GetView(int n) const
{
    if (n < 0)
        return nullptr;
    POSITION pos = GetFirstViewPosition();
    CView* view = nullptr;
    // With two views and n = 2 the list ends after i = 1, and the answer is null.
    for (int i = 0; i <= n && pos != nullptr; ++i) {
        view = GetNextView(pos);
        if (i == n)
            return view;
    }
    return nullptr;
}

CView* ClDoc::GetViewByID(UINT id) const
{
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CView* view = GetNextView(pos);
        if (view != nullptr && static_cast<UINT>(view->GetDlgCtrlID()) == id)
            return view;
    }
    return nullptr;
}

UINT ClDoc::GetNewViewID(UINT from, UINT to) const
{
    std::vector<UINT> used;
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        if (CView* view = GetNextView(pos))
            used.push_back(static_cast<UINT>(view->GetDlgCtrlID()));
    }
    return SfcGetFreeID(used, from, to);
}

int ClDoc::GetViewListCount() const
{
    int count = 0;
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr; ++count)
        GetNextView(pos);
    return count;
}

EnDocAccFlag ClDoc::SetAccFlag(EnDocAccFlag flag)
{
    const EnDocAccFlag previous = m_enAccFlag;
    m_enAccFlag = flag;
    return previous;
}

int ClDoc::SetMessageProcessing(int value)
{
    const int previous = m_nMessageProcessing;
    m_nMessageProcessing = value;
    return previous;
}

// The empty body is enough: a command whose mapped handler has run counts as handled and is routed
// no further.
void ClDoc::OnStandardFileCommand(UINT)
{
}
