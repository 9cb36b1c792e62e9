// ClNFindDoc: the document of a search window (run-time class
// "ClNFindDoc"). It holds the inquiry of its base, one input form per
// searchable attribute (shown one at a time by the list manager), and the
// search that ClFindSearch runs in idle steps; it is the window's side of
// that search (ClFindSearchSink).
//
// Opening: the parameter is copied into a search parameter (a plain one
// gives folder 0), its base bound and opened, a new inquiry made over the
// base's storage and bound to its find object; an address with a path is
// a query file (LoadQueryFile), else the inquiry comes from the query-
// history folder of the parameter (0: empty). Every open starts a fresh
// search, restarted at the next idle step.
//
// The forms report changes through the document's OrvIFormNotify. Commands
// reach the form shown first; keys of the list manager reach each item's
// form in item order, except F3 without Ctrl, which no form sees.
//
// Ownership: the inquiry is the document's (deleted on a new document,
// an open and destruction); the form objects are the items'; the form
// windows are the list manager's children, remembered here per item.
// GUI thread only.
#pragma once

#include <map>
#include <memory>

#include "shell/find/findpanedoc.h"
#include "shell/find/findqueryfiles.h"
#include "shell/find/findsearch.h"
#include "shell/find/orvformnotify.h"
#include "shell/docs/ovidoc.h"

class CNBListManagerView;
class ClNfInqTreeView;
class ClOrvFindParam;

class ClNFindDoc : public ClOviDoc, public ClFindPaneDoc, protected ClFindSearchSink {
    DECLARE_DYNCREATE(ClNFindDoc)

public:
    ClNFindDoc();
    ~ClNFindDoc() override;

    // The base's new document; the inquiry is deleted; the title "Поиск по запросу".
    BOOL OnNewDocument() override;
    BOOL OpenParam(ClOrvParam* param) override;
    // One search step; automatic completion when it is due.
    void OnIdle() override;
    // The current item's form first; then the document's own routing.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    TSInquiry* GetInquiry() override { return m_pInquiry.get(); }
    void EnsureItemForm(TInquiryItem* item) override;
    int ShowItemForm(TInquiryItem* item) override;
    void SelectCondition(int n) override;
    void DeleteCondition(TInquiryItem* item, int n) override;
    void ClearAll() override;
    int FinishSearch() override;
    LRESULT PreTranslateFindMessage(MSG* msg) override;
    void OnListManagerGone() override;

    // The item's form made from its attribute and bound to the item and
    // the document; its window made in the list manager when there is one.
    // S_OK, or E_FAIL (no attribute, no form, no window interface).
    HRESULT CreateItemForm(TInquiryItem* item);
    // A form's report (OrvIFormNotify): kOrvFormChanged restarts as given
    // and shows the item's conditions again: 1; any other code 0.
    int OnFormChanged(int code, int restart, TInquiryItem* item);

    TInquiryItem* GetCurrentItem() const { return m_pCurrent; }
    // The item's form window, or null.
    HWND GetFormWindow(TInquiryItem* item) const;
    ClFindSearch& Search() { return *m_pSearch; }
    OrvIFormNotify* GetFormNotify() { return &m_xFormNotify; }

    // The inquiry a test made, taken over, with a fresh search on clock.
    void TestSetInquiry(TSInquiry* inquiry, ClFindSearch::Clock clock);

protected:
    // Loads the query file that the address's path names into the inquiry
    // and the search's options; the files it names are written only for a
    // navigation from outside the program.
    virtual void LoadQueryFile(ClOrvFindParam* param);

    // ClFindSearchSink.
    void SetMessage(LPCSTR text) override;
    void SetCount(int count) override;
    void SetRunning(int running) override;
    ISrvProgressNotify* GetProgressTarget() override;
    void WakeUp() override;
    void OpenAddress(const CString& address) override;
    void CloseWindow() override;
    int WriteResultSet(LPCSTR address) override;
    CString OwnAddress() override;

    CNBListManagerView* ListManager() const;
    ClNfInqTreeView* InquiryTree() const;

    afx_msg void OnHelp();
    afx_msg void OnBack();
    afx_msg void OnUpdateBack(CCmdUI* ui);

    BEGIN_INTERFACE_PART(FormNotify, OrvIFormNotify)
        STDMETHOD_(int, OnFormChanged)(int code, int restart, TInquiryItem* item) override;
    END_INTERFACE_PART(FormNotify)

    DECLARE_INTERFACE_MAP()
    DECLARE_MESSAGE_MAP()

private:
    void DropInquiry();

    std::unique_ptr<TSInquiry> m_pInquiry;
    TInquiryItem* m_pCurrent = nullptr;
    std::map<TInquiryItem*, HWND> m_formWindows;
    ClFindSearch::Clock m_clock;
    std::unique_ptr<ClFindSearch> m_pSearch;
    // The query file of the last open; null without one.
    std::unique_ptr<ClOrvFindQueryFiles> m_pQueryFiles;
    // Whether an outside caller named that file.
    bool m_bOutsideQueryFile = false;
};
