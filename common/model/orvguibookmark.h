// ClOrvGuiBookMark: the create-bookmark dialog of a base. The storage
// master only creates and binds it; the window that shows it belongs to
// the GUI layer. Its owner deletes it through the virtual destructor.
#pragma once

#include "classlib/services/srvinidata.h"
#include "platform/framework/cstring.h"

class ClOrvGuiBookMark {
public:
    explicit ClOrvGuiBookMark(HWND parent);
    virtual ~ClOrvGuiBookMark();
    ClOrvGuiBookMark(const ClOrvGuiBookMark&) = delete;
    ClOrvGuiBookMark& operator=(const ClOrvGuiBookMark&) = delete;

    // Keeps ini (one reference), makes section and then its sub-section
    // subSection (when given) current and reads the dialog's settings
    // there; the section current before is current again afterwards.
    // Non-zero on success; 0 when a section cannot be made current.
    int Init(ISrvIniData* ini, ClSrvIniSection* section, LPCSTR subSection);

    HWND GetParentWindow() const { return m_hParent; }
    ISrvIniData* GetIni() const { return m_pIni; }
    const CString& GetCaption() const { return m_strCaption; }

private:
    HWND m_hParent;
    ISrvIniData* m_pIni = nullptr;
    ClSrvIniSection m_section;  // where the settings were read
    CString m_strCaption;       // "Name"
};
