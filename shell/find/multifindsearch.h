// ClOrvMultiFindSearch: one search over several bases, stepped in the idle
// time of the dialog's modal loop, without a window.
//
// Restart drops the previous search and starts the query "find text minus
// exclude text" (each a text search object of proximity made by the base's
// search source) on every base given, in order; a base whose search object
// cannot be made is left out. Each started base gets a progress sink
// (ClOrvFindProgressSink) through its find object's ISrvSetProgressNotify.
// With both texts empty nothing starts.
//
// OnIdle takes one found id per call, base after base: a document number
// 0 ends the current base (its count is kept and the bar's offset grows by
// its range); after the last base the search is finished. The bar shows
// the position of the current base plus the ranges of the bases before it,
// over the sum of all ranges.
//
// Ownership: the references in the entries given to Restart become the
// object's and are released on the next Restart or destruction; the bases
// and the bar are borrowed. GUI thread only.
#pragma once

#include <vector>

#include "common/model/docid.h"
#include "platform/framework/cstring.h"

class ClNfDataBase;
struct TavAttr;
struct TavFind;
struct TavSchSource;

// The progress bar the search drives.
class IOrvMultiFindBar {
public:
    virtual ~IOrvMultiFindBar() = default;
    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetPos(int position) = 0;
};

// A base to search with its objects, each with one reference.
struct SMultiFindBase {
    ClNfDataBase* m_pBase = nullptr;
    TavFind* m_pFind = nullptr;
    TavAttr* m_pName = nullptr;  // the name attribute of its "FindAttributes"
    TavSchSource* m_pSource = nullptr;
};

class ClOrvMultiFindSearch {
public:
    explicit ClOrvMultiFindSearch(IOrvMultiFindBar* bar);
    ~ClOrvMultiFindSearch();
    ClOrvMultiFindSearch(const ClOrvMultiFindSearch&) = delete;
    ClOrvMultiFindSearch& operator=(const ClOrvMultiFindSearch&) = delete;

    // Drops the running search and starts one over candidates (their
    // references taken over, a started base's kept, the others released).
    void Restart(std::vector<SMultiFindBase> candidates, const CString& findText, const CString& excludeText,
                 int proximity);
    // One idle step; true while more idle time is wanted (a start pending,
    // or a search running and not finished).
    bool OnIdle();
    // Whether more idle time is wanted now.
    bool WantsIdle() const;

    // The sinks' reports for base index.
    void SetBaseRange(int index, int upper);
    void ShowBasePos(int position);

    bool IsStartPending() const { return m_bStartPending; }
    bool IsRunning() const { return m_bRunning; }
    bool IsFinished() const { return m_bFinished; }
    int FoundCount() const { return static_cast<int>(m_found.GetSize()); }
    const ClDocIdArr& Found() const { return m_found; }
    // Per finished base, in base order: its count of found ids.
    const std::vector<int>& Counts() const { return m_counts; }
    const std::vector<SMultiFindBase>& Bases() const { return m_bases; }
    const CString& FindText() const { return m_strFind; }
    int Proximity() const { return m_nProximity; }
    int TotalRange() const { return m_nTotalRange; }

private:
    void Release();
    // The started base kept; false (entry's references released) when left out.
    bool Start(SMultiFindBase& entry, const CString& findText, const CString& excludeText, int proximity);
    void Step();

    IOrvMultiFindBar* m_pBar;
    bool m_bStartPending = false;
    bool m_bRunning = false;
    bool m_bFinished = false;
    std::vector<SMultiFindBase> m_bases;
    std::vector<int> m_ranges;
    std::vector<int> m_counts;
    ClDocIdArr m_found;
    size_t m_nCurrent = 0;
    int m_nBaseCount = 0;
    int m_nTotalRange = 0;
    int m_nOffset = 0;
    CString m_strFind;
    int m_nProximity = 0;
};
