// ClFindSearch: the search of a search window without the window. It
// combines the conditions of an inquiry's item forms into one query, runs
// it on the base's find object in idle steps short enough to keep the
// window usable, counts what it finds, and stores the found set as a new
// folder of the base's query history.
//
// States: idle (not running, not finished) -> restart requested (a
// condition changed, an open, clear all) -> running (the find object
// started) -> finished (the find object delivered its last id). A restart
// while running drops the ids found so far and starts again; a restart
// while the inquiry holds no searchable condition leaves no search.
//
// One idle step (Step):
// 1. On a restart or refresh: the window's message is cleared; a restart
//    detaches the find object's progress and empties the ids. With a
//    filled inquiry the forms' search objects are ordered by ascending
//    priority (equal priorities in item order), their messages shown (a
//    later one replacing an earlier one) and, on a restart, ANDed in that
//    order and started; a restart then sets the count and progress to 0
//    and the running state, and with a filled inquiry ends the step with a
//    wake-up.
// 2. While running: at most kFetchCount ids or kFetchTime of the clock,
//    then the count and a wake-up. A document number 0 (or a failing
//    fetch) ends the search.
// 3. Otherwise the forms get their idle time (10 for the current item, 1
//    for the others), and the first such step reports completion due once.
//
// Forms are skipped where they answer no window interface or hand out no
// search object; a search object handed out is the caller's to delete and
// is deleted here on every path. GUI thread only.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "common/model/docid.h"
#include "common/model/query.h"
#include "platform/framework/cstring.h"
#include "shell/find/findqueryload.h"

class TInquiryItem;
class TSInquiry;
struct ISrvProgressNotify;
struct ISrvSetProgressNotify;

// What the search asks of its window.
class ClFindSearchSink {
public:
    // The list manager's message area; null clears it.
    virtual void SetMessage(LPCSTR text) = 0;
    // The document-list panel's count and running state.
    virtual void SetCount(int count) = 0;
    virtual void SetRunning(int running) = 0;
    // The panel's progress bar; null without a panel.
    virtual ISrvProgressNotify* GetProgressTarget() = 0;
    // WM_USER to the thread, so that another idle pass comes.
    virtual void WakeUp() = 0;
    // The window's own user command 1: the address is opened.
    virtual void OpenAddress(const CString& address) = 0;
    // The search window's frame gets a posted WM_CLOSE.
    virtual void CloseWindow() = 0;
    // The result-set file written for the address (empty: none). 0 or 1 on
    // success, else a failure code.
    virtual int WriteResultSet(LPCSTR address) = 0;
    // The window's own address.
    virtual CString OwnAddress() = 0;

protected:
    ~ClFindSearchSink() = default;
};

class ClFindSearch {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr int kFetchCount = 256;
    static constexpr std::chrono::milliseconds kFetchTime{500};
    static constexpr INT_PTR kFoundGrowBy = 500;

    // clock: the monotonic clock of the fetch's time limit (tests give their own).
    explicit ClFindSearch(Clock clock = std::chrono::steady_clock::now);
    ~ClFindSearch();
    ClFindSearch(const ClFindSearch&) = delete;
    ClFindSearch& operator=(const ClFindSearch&) = delete;

    // A condition changed: restart as given, refresh 1.
    void Changed(int restart);
    // One idle step over inquiry with current as the item shown; true when
    // completion is due (the first step that finds no search running).
    bool Step(TSInquiry* inquiry, TInquiryItem* current, ClFindSearchSink* sink);
    // Stores the found set and opens its navigator (see the source); the
    // number of found ids, or 0. baseId: the base's id text.
    int Finish(TSInquiry* inquiry, TInquiryItem* current, LPCSTR baseId, ClFindSearchSink* sink);
    // The progress source is detached and released (the panel is going).
    void DetachProgress();

    SOrvQueryOptions& Options() { return m_options; }
    const ClDocIdArr& Found() const { return m_found; }
    int IsRunning() const { return m_bRunning; }
    int IsFinished() const { return m_bFinished; }
    int IsRestartDue() const { return m_bRestart; }

private:
    struct SOrderedQuery {
        ClQuery m_query;
        unsigned m_nPriority;
    };

    // The forms' search objects in order and their messages; part of step 1.
    void CollectQueries(TSInquiry* inquiry, ClFindSearchSink* sink);
    // The ordered queries ANDed and started on the inquiry's find object.
    void StartSearch(TSInquiry* inquiry, ClFindSearchSink* sink);
    // At most kFetchCount ids within kFetchTime; part of step 2.
    void Fetch(TSInquiry* inquiry, ClFindSearchSink* sink);
    void IdleForms(TSInquiry* inquiry, TInquiryItem* current);
    void ReportNotFound(ClFindSearchSink* sink);

    Clock m_clock;
    int m_bRestart = 0;
    int m_bRefresh = 0;
    int m_bRunning = 0;
    int m_bFinished = 0;
    int m_bPendingCompletion = 1;
    ClDocIdArr m_found;
    std::vector<SOrderedQuery> m_ordered;
    ISrvSetProgressNotify* m_pProgress = nullptr;
    SOrvQueryOptions m_options;
};

// The address of a query-history folder's navigator:
// "OrvP://BASE/<PilotID>/<OID_Find>::0xROOT/0xFOLDER" in lower-case hex.
CString OrvFoundFolderAddress(LPCSTR baseId, ULONG rootId, ULONG folderId);
