// The search of a search window in idle steps.
#include "shell/find/findsearch.h"

#include <algorithm>
#include <memory>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/progressnotify.h"
#include "classlib/ui/srvguiobj.h"
#include "common/model/tsinquiry.h"
#include "shell/app/guiwindows.h"
#include "shell/docs/ovitabobjects.h"
#include "contracts/tavinterfaces.h"

namespace {

// Runs a search in idle slices and delivers its result. After Changed, the next Step gathers the
// forms' queries and starts the search; further steps fetch ids in short batches, and once no
// fetching is left they let the forms idle and signal a pending completion. Finish takes one more
// Step, stores the found ids as a folder and hands its address to the sink, or reports that
// nothing was found. The flags and the found ids carry the state from call to call.
constexpr char kFoundCaption[] = "Результаты поиска";
constexpr char kNotFound[] = "Документы не найдены";
// Reopens the search window without an automatic search.
constexpr char kNoSearchQuery[] = "?search=\"no\"";
constexpr LONG kCurrentIdle = 10;
constexpr LONG kOtherIdle = 1;

}  // namespace

CString OrvFoundFolderAddress(LPCSTR baseId, ULONG rootId, ULONG folderId)
{
    CString address;
    // The parts in angle brackets stay in the address literally. Root id 26 and folder id 255 end
    // it with "::0x1a/0xff".
    address.Format("OrvP://%s/<PilotID>/<OID_Find>::0x%x/0x%x", baseId != nullptr ? baseId : "",
                   static_cast<unsigned>(rootId), static_cast<unsigned>(folderId));
    return address;
}

ClFindSearch::ClFindSearch(Clock clock) : m_clock(std::move(clock))
{
    // Starts empty; the second argument is the growth step, so that adding ids one at a time does
    // not reallocate for each.
    m_found.SetSize(0, kFoundGrowBy);
}

ClFindSearch::~ClFindSearch()
{
    DetachProgress();
}

void ClFindSearch::Changed(int restart)
{
    // Only noted here, for the next Step to act on. With restart 0 the queries and messages are
    // gathered again while a running search goes on; otherwise the found ids are dropped and a new
    // search begins.
    m_bRestart = restart;
    m_bRefresh = 1;
}

void ClFindSearch::DetachProgress()
{
    if (m_pProgress == nullptr)
        return;
    // The target is cleared before the release, because the find object can live on in the inquiry
    // and would keep reporting to it.
    m_pProgress->SetProgressNotify(nullptr);
    m_pProgress->Release();
    m_pProgress = nullptr;
}

bool ClFindSearch::Step(TSInquiry* inquiry, TInquiryItem* current, ClFindSearchSink* sink)
{
    if (inquiry == nullptr || sink == nullptr)
        return false;
    if (m_bRestart || m_bRefresh) {
        m_bRefresh = 0;
        sink->SetMessage(nullptr);
        // Done even when the inquiry is not filled: the old search then stops, the count goes to 0
        // and no new search starts.
        if (m_bRestart) {
            DetachProgress();
            m_found.RemoveAll();
            m_bRunning = 0;
        }
        bool wakeUp = false;
        if (inquiry->IsFilled()) {
            CollectQueries(inquiry, sink);
            if (m_bRestart) {
                StartSearch(inquiry, sink);
                // Set whether or not a search could be started, so the next step either fetches or
                // lets the forms idle.
                wakeUp = true;
            }
        }
        if (m_bRestart) {
            sink->SetCount(0);
            if (ISrvProgressNotify* target = sink->GetProgressTarget())
                target->SetPos(0);
            sink->SetRunning(m_bRunning);
            // Cleared only now, since the branches above still test it.
            m_bRestart = 0;
            m_ordered.clear();
        }
        if (wakeUp) {
            sink->WakeUp();
            return false;
        }
    }
    if (m_bRunning && !m_bFinished) {
        Fetch(inquiry, sink);
        return false;
    }
    IdleForms(inquiry, current);
    if (!m_bPendingCompletion)
        return false;
    // Consumed here, so one pending completion returns true once.
    m_bPendingCompletion = 0;
    return true;
}

void ClFindSearch::CollectQueries(TSInquiry* inquiry, ClFindSearchSink* sink)
{
    m_ordered.clear();
    for (int i = 0; i < inquiry->GetItemCount(); ++i) {
        TInquiryItem* item = inquiry->GetItem(i);
        OrvIForm* form = item != nullptr ? item->m_pForm : nullptr;
        // An unfilled item gives neither a query nor a message.
        if (form == nullptr || !item->IsFilled())
            continue;
        void* handed = nullptr;
        const HRESULT hr = form->GetSearchObject(&handed);
        // Whatever the form handed out is ours to delete, used or not.
        std::unique_ptr<ClQuery> object(static_cast<ClQuery*>(handed));
        if (SUCCEEDED(hr) && object) {
            const unsigned priority = form->GetPriority();
            // After every entry of a lower or equal priority: ascending,
            // equal priorities in item order.
            auto at = std::upper_bound(m_ordered.begin(), m_ordered.end(), priority,
                                       [](unsigned p, const SOrderedQuery& q) { return p < q.m_nPriority; });
            // Items with priorities 5, 1, 5 end up as 1, then the first item's 5, then the third
            // item's 5.
            m_ordered.insert(at, SOrderedQuery{*object, priority});
        }
        const char* text = nullptr;
        if (SUCCEEDED(form->GetMessage(&text)) && text != nullptr)
            sink->SetMessage(text);
    }
}

void ClFindSearch::StartSearch(TSInquiry* inquiry, ClFindSearchSink* sink)
{
    TavFind* find = inquiry->m_pFind;
    if (find == nullptr || m_ordered.empty())
        return;
    // A copy, so that combining does not alter the stored first entry.
    ClQuery combined(m_ordered.front().m_query);
    for (size_t i = 1; i < m_ordered.size(); ++i)
        combined &= m_ordered[i].m_query;
    // On this return m_bRunning is still 0 from the restart in Step, which then shows the search
    // as not running.
    if (FAILED(find->Search(&combined)))
        return;
    ClComHeld<ISrvSetProgressNotify> progress = OviQuery<ISrvSetProgressNotify>(find, IID_ISrvSetProgressNotify);
    if (progress) {
        progress->SetProgressNotify(sink->GetProgressTarget());
        // The reference passes to the member, and DetachProgress gives it back.
        m_pProgress = progress.release();
    }
    m_bRunning = 1;
    m_bFinished = 0;
}

void ClFindSearch::Fetch(TSInquiry* inquiry, ClFindSearchSink* sink)
{
    const auto start = m_clock();
    for (int i = 0; i < kFetchCount; ++i) {
        // The time is checked between fetches, so one slow Next is not cut short. A batch ends at
        // kFetchCount ids or after kFetchTime, whichever comes first.
        if (m_clock() - start > kFetchTime)
            break;
        ClDocId id;
        // A failing fetch ends the search as its end does: the id it left
        // cannot be trusted, and asking again would not end.
        if (inquiry->m_pFind == nullptr || FAILED(inquiry->m_pFind->Next(&id)) || id.GetArtId() == 0) {
            m_bRunning = 0;
            m_bFinished = 1;
            sink->SetRunning(0);
            DetachProgress();
            break;
        }
        m_found.Add(id);
    }
    // Also done after the last id, so that the next step gets to the forms and a pending
    // completion.
    sink->SetCount(static_cast<int>(m_found.GetSize()));
    sink->WakeUp();
}

void ClFindSearch::IdleForms(TSInquiry* inquiry, TInquiryItem* current)
{
    for (int i = 0; i < inquiry->GetItemCount(); ++i) {
        TInquiryItem* item = inquiry->GetItem(i);
        if (item == nullptr || item->m_pForm == nullptr)
            continue;
        if (ClComHeld<ISrvGuiObj> gui = OviQuery<ISrvGuiObj>(item->m_pForm, IID_ISrvGuiObj))
            gui->OnIdle(item == current ? kCurrentIdle : kOtherIdle);
    }
}

int ClFindSearch::Finish(TSInquiry* inquiry, TInquiryItem* current, LPCSTR baseId, ClFindSearchSink* sink)
{
    if (inquiry == nullptr || sink == nullptr)
        return 0;
    // Completion is no longer pending here, so the step cannot come back.
    Step(inquiry, current, sink);
    // An unfinished search stops here unless it is automatic; an automatic one goes on with the
    // ids found so far.
    if (!m_bFinished && !m_options.m_bAutomatic)
        return 0;
    if (m_found.GetSize() == 0) {
        ReportNotFound(sink);
        return 0;
    }
    ULONG folder = 0;
    {
        // Scoped to the storing alone, so the wait cursor is gone before a window is opened or
        // closed.
        ClGuiWaitCursor wait;
        folder = inquiry->AddNewInq(&m_found);
    }
    TavFolderView* view = inquiry->m_pView;
    if (folder == 0 || view == nullptr)
        return 0;
    const ULONG root = view->GetRootFolder();
    if (root == 0)
        return 0;
    // The address needs ids, whereas the view works with its own folder values, so both are
    // converted; a 0 at either stage ends without an address.
    const ULONG rootId = view->GetFolderId(root);
    const ULONG folderId = view->GetFolderId(folder);
    if (rootId == 0 || folderId == 0)
        return 0;
    const CString address = OrvFoundFolderAddress(baseId, rootId, folderId);
    if (m_options.m_bOpenNavigator)
        sink->OpenAddress(address);
    // Independent of the navigator: a hidden search still writes its file, with the folder's
    // address on it.
    if (!m_options.m_strResultSetFile.IsEmpty())
        sink->WriteResultSet(address);
    sink->CloseWindow();
    // Read after CloseWindow, so the sink must not destroy this object within that call.
    return static_cast<int>(m_found.GetSize());
}

void ClFindSearch::ReportNotFound(ClFindSearchSink* sink)
{
    // With a result-set file the empty result is told through the file alone: no message is shown
    // and the window is not reopened.
    if (!m_options.m_strResultSetFile.IsEmpty()) {
        sink->WriteResultSet("");
        return;
    }
    if (m_options.m_bReportNotFound)
        SfcMessageBox(nullptr, kNotFound, kFoundCaption, MB_ICONEXCLAMATION);
    // The added query makes the loader leave the automatic search off; without it the reopened
    // window would search again, find nothing and reopen endlessly.
    if (m_options.m_bAutomatic)
        sink->OpenAddress(sink->OwnAddress() + kNoSearchQuery);
}
