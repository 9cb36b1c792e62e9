// ClOrvGuiHistoryItem: one entry of the shell's back-and-forward history
// (run-time class "ClOrvGuiHistoryItem"): the address a window showed, its
// tab, and the state each of its GUI objects saved as text, so that going
// back or forward shows the window as it was.
//
// A state is kept as a triple {first key text, second key text, state
// text}: the keys name the object (its class id and object id texts), so
// that a state is only given back to the object that saved it.
//
// Flags: close-on-back marks the first item of a window (going back from
// it closes the window); no-restore marks an item whose address path was
// made up by the window (the start list) and is dropped when the item is
// opened again.
//
// The item owns its parameter. Duplicating copies the parameter, the tab,
// the close-on-back flag and every triple; the no-restore flag is not
// copied.
#pragma once

#include <vector>

#include "common/model/navhistory.h"
#include "platform/framework/cstring.h"

class ClOrvParam;

struct SOrvStateTriple {
    CString m_strKeyA;
    CString m_strKeyB;
    CString m_strState;
};

class ClOrvGuiHistoryItem : public ClOrvHistoryItem {
    DECLARE_DYNCREATE(ClOrvGuiHistoryItem)

public:
    ClOrvGuiHistoryItem();
    ~ClOrvGuiHistoryItem() override;
    ClOrvGuiHistoryItem(const ClOrvGuiHistoryItem&) = delete;
    ClOrvGuiHistoryItem& operator=(const ClOrvGuiHistoryItem&) = delete;

    ClOrvHistoryItem* Duplicate() const override;

    // Takes param (may be null), deleting the one kept.
    void SetParam(ClOrvParam* param);
    ClOrvParam* GetParam() const { return m_pParam; }

    void ClearStates();
    void AddState(LPCSTR keyA, LPCSTR keyB, LPCSTR state);
    int GetStateCount() const { return static_cast<int>(m_states.size()); }
    const SOrvStateTriple& GetState(int index) const { return m_states[static_cast<size_t>(index)]; }

    int m_nTab = -1;
    BOOL m_bCloseOnBack = FALSE;
    BOOL m_bNoRestore = FALSE;

private:
    ClOrvParam* m_pParam = nullptr;
    // Grows by a quarter of its size, at least 4 and at most 1024 at a time.
    std::vector<SOrvStateTriple> m_states;
};
