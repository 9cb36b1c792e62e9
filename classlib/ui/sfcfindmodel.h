// The find dialog's behaviour without a window: its options, the pending
// incremental search, the search itself and where the dialog goes after a
// hit, the history of texts in the combo box's list and its keys in the
// configuration. ClSfcLocalSearchDialog is the window over it: it hands
// the model its controls through ClSfcFindHost and shows the list the
// model keeps.
//
// Rules:
//  1. Construction flags 0x01, 0x02, 0x04 preset "from line start", "whole
//     words" and "match case", 0x08 the upward direction; 0x10 shows the
//     Select button.
//  2. Typing makes one search pending; the idle call with count 0 runs it
//     once, silently, with 0x30 (include the current item, wrap around).
//  3. A search: without a target E_NOINTERFACE; when the controls cannot
//     be read E_FAIL; else the ticked options (0x01, 0x02, 0x04, and 0x08
//     upwards) join the given flags. After a hit the dialog moves clear of
//     the found rectangle inside its parent's, above it when searching
//     down, below it when searching up (SfcGetNotOverlapRect).
//  4. Find: flags 0; any answer but 0 shows "Больше вхождений "%s" не
//     найдено" with the information icon and the dialog as owner; a hit
//     puts the text first in the list.
//  5. Putting a text first removes the first entry that begins with it
//     (ignoring case), inserts it at the top and selects it.
//  6. History: the keys "SrchDlgText_<n>" of the section copy (or of the
//     current section), read in key order, non-empty values only; saved
//     as the first 10 entries from n = 0, keys created as needed. The
//     ini data's current section is restored afterwards.
//  7. Insert and Select call the target's Mark; Insert is not consumed
//     without a target.
//
// Ownership: one reference each to the target and the ini data, released
// by Release (and the destructor); the section copy is owned. GUI thread
// only.
#pragma once

#include <vector>

#include "classlib/services/srvinidata.h"
#include "classlib/ui/sfclocalsearch.h"
#include "platform/framework/cstring.h"

// Construction flags of the dialog beyond the search options.
constexpr DWORD SFC_FIND_SHOWSELECT = 0x10;

// What the model needs of the dialog's window.
class ClSfcFindHost {
public:
    virtual ~ClSfcFindHost() = default;
    // The combo's text and the options; FALSE when they cannot be read.
    virtual BOOL ReadControls(CString* text, BOOL* fromStart, BOOL* wholeWords, BOOL* matchCase,
                              int* direction) = 0;
    // The dialog's rectangle and its parent's (screen); FALSE without them.
    virtual BOOL GetPlacement(RECT* dialog, RECT* parent) = 0;
    virtual void MoveTo(const RECT& rect) = 0;
    // The list changed: show entries, selecting one (-1: none).
    virtual void ShowList(const std::vector<CString>& entries, int selected) = 0;
    // The owner of the message box.
    virtual HWND BoxOwner() = 0;
};

class ClSfcFindModel {
public:
    static constexpr int kMaxHistory = 10;
    static constexpr const char* kHistoryPrefix = "SrchDlgText_";

    explicit ClSfcFindModel(DWORD constructionFlags = 0);
    ~ClSfcFindModel();
    ClSfcFindModel(const ClSfcFindModel&) = delete;
    ClSfcFindModel& operator=(const ClSfcFindModel&) = delete;

    // Takes a reference to target and ini, a copy of section (may be
    // null) and the initial text.
    void Setup(ISfcLocalSearch* target, ISrvIniData* ini, const ClSrvIniSection* section, const char* text);
    // Replaces the target (null is ignored).
    void SetISearch(ISfcLocalSearch* target);
    // Lets go of the target, the ini data and the section copy.
    void Release();

    DWORD GetConstructionFlags() const { return m_dwFlags; }
    BOOL ShowsSelect() const { return (m_dwFlags & SFC_FIND_SHOWSELECT) != 0; }
    BOOL GetFromStart() const { return m_bFromStart; }
    BOOL GetWholeWords() const { return m_bWholeWords; }
    BOOL GetMatchCase() const { return m_bMatchCase; }
    int GetDirection() const { return m_nDirection; }
    const CString& GetText() const { return m_strText; }
    BOOL IsPending() const { return m_bPending; }
    ISfcLocalSearch* GetTarget() const { return m_pTarget; }
    const std::vector<CString>& GetList() const { return m_list; }

    // The search options of the controls' state.
    static DWORD OptionFlags(BOOL fromStart, BOOL wholeWords, BOOL matchCase, int direction);

    // History into the list (rule 6), shown through host.
    void LoadHistory(ClSfcFindHost* host);
    BOOL SaveHistory();
    // Rule 5.
    void PutFirst(ClSfcFindHost* host, const CString& text);

    // The text was typed or chosen: a search is pending.
    void OnEditChange() { m_bPending = TRUE; }
    // Starts with the initial text, when there is one (after showing).
    void StartInitialSearch() { if (!m_strText.IsEmpty()) m_bPending = TRUE; }
    // Idle time: runs the pending search at count 0; TRUE when it ran.
    BOOL OnIdle(ClSfcFindHost* host, long count);
    // Rule 3; the target's answer.
    HRESULT Search(ClSfcFindHost* host, DWORD flags);
    // Rule 4.
    HRESULT Find(ClSfcFindHost* host);
    // Rule 7: whether Insert was consumed.
    BOOL Insert();
    HRESULT Select();
    // Before the dialog ends: a non-empty text first, the history saved.
    void End(ClSfcFindHost* host);

private:
    DWORD m_dwFlags;
    BOOL m_bPending = FALSE;
    ISfcLocalSearch* m_pTarget = nullptr;
    BOOL m_bFromStart = FALSE;
    BOOL m_bWholeWords = FALSE;
    BOOL m_bMatchCase = FALSE;
    int m_nDirection = 0;  // 0 down, 1 up
    ISrvIniData* m_pIni = nullptr;
    ClSrvIniSection* m_pSection = nullptr;
    CString m_strText;
    std::vector<CString> m_list;
};
