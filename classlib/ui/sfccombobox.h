// ClSfcComboBox: a combo box that offers the recent search texts shared by
// every combo box of the process, kept in the configuration as the
// history "SearchParam10" (CSearchParam).
//
// Shared state (GUI thread only): the first combo box creates the history
// and marks it to be loaded; the first one attached with ini data loads
// it; the last one destroyed deletes it (saving it first when it changed),
// so the next one loads it again.
//
// The combo box takes a dialog's placeholder control (AttachCtrl): its id,
// font, place, width and place in the tab order; the placeholder goes. The
// drop-down list is 7 times the placeholder's height where the platform
// sizes it from the control; the toolkit sizes its own list.
//
// Reflected notifications: on getting the focus the history fills the
// list; on losing it the edited text (up to 255 characters, trailing
// blanks removed) joins the history; choosing from the list is reported to
// the parent as an edit (WM_COMMAND with CBN_EDITCHANGE, posted).
#pragma once

#include "classlib/ui/csearchparam.h"
#include "platform/ui/uicombobox.h"

struct ISrvIniData;

class ClSfcComboBox : public CComboBox {
    DECLARE_DYNAMIC(ClSfcComboBox)

public:
    static constexpr int kDropHeightFactor = 7;
    static constexpr int kMaxText = 255;

    ClSfcComboBox();
    ~ClSfcComboBox() override;

    // Replaces parent's control id by this combo box, created with style;
    // a non-null ini replaces the held one. The creation's result.
    BOOL AttachCtrl(UINT id, CWnd* parent, ISrvIniData* ini, DWORD style, DWORD exStyle);
    // Saves the shared history through the held ini data when it changed
    // (the save's answer); FALSE when nothing changed.
    BOOL SaveStrings();
    // Deletes every entry of the list.
    void ResetStrings();
    // -1 for null; the index of an exactly equal entry when there is one;
    // else text is inserted at index and its index answered.
    int InsertNewString(int index, char* text);

    static CSearchParam* s_lpStrings;
    static int s_UsNumSP;
    static BOOL s_bLoad;

protected:
    afx_msg void OnSetFocusReflect();
    afx_msg void OnKillFocusReflect();
    afx_msg void OnSelChangeReflect();

    DECLARE_MESSAGE_MAP()

private:
    ISrvIniData* m_pIni = nullptr;
};
