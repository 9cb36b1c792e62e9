// ClOrvGuiBookMark: the create-bookmark dialog of a base. The storage
// master only creates and binds it (OrvNewGuiBookMark); the window that
// shows it belongs to the common GUI library, which installs its factory
// here when it loads. Without that factory the object stays window-free:
// it binds to its configuration, and both SendToBookMarkDialog forms
// answer 0. Its owner deletes it through the virtual destructor.
#pragma once

#include "classlib/services/srvinidata.h"
#include "platform/framework/cstring.h"

struct TavCurObj;

class ClOrvGuiBookMark {
public:
    explicit ClOrvGuiBookMark(HWND parent);
    virtual ~ClOrvGuiBookMark();
    ClOrvGuiBookMark(const ClOrvGuiBookMark&) = delete;
    ClOrvGuiBookMark& operator=(const ClOrvGuiBookMark&) = delete;

    // Keeps ini (one reference), makes section current and then, when
    // name is given, the section that its key name refers to or, without
    // such a key, its sub-section name; reads the caption ("Name", by
    // default "Создание закладки") there. That section is the dialog's.
    // The section current before is current again afterwards. Non-zero
    // on success; 0 when a section cannot be made current.
    virtual int Init(ISrvIniData* ini, ClSrvIniSection* section, LPCSTR name);

    // Stores a bookmark of object (or of the document at address) under
    // the binder the user chooses, the bookmark's name edited in *name;
    // the dialog's result (0 without a dialog).
    virtual INT_PTR SendToBookMarkDialog(IUnknown* object, LPCSTR address, CString* name, int position);
    // Pastes a selection's data object (a ClOrvDataObject) into the binder
    // the user chooses; the dialog's result (0 without a dialog).
    virtual INT_PTR SendToBookMarkDialog(IUnknown* data);

    HWND GetParentWindow() const { return m_hParent; }
    ISrvIniData* GetIni() const { return m_pIni; }
    const ClSrvIniSection& GetSection() const { return m_section; }
    const CString& GetCaption() const { return m_strCaption; }

private:
    HWND m_hParent;
    ISrvIniData* m_pIni = nullptr;
    ClSrvIniSection m_section;  // the dialog's own section
    CString m_strCaption;       // "Name"
};

// Makes the bookmark dialog of a base: the factory installed, else the
// window-free object. The caller owns the result.
typedef ClOrvGuiBookMark* (*ORV_BOOKMARK_FACTORY)(HWND parent);
ORV_BOOKMARK_FACTORY OrvSetBookMarkFactory(ORV_BOOKMARK_FACTORY factory);
ClOrvGuiBookMark* OrvNewGuiBookMark(HWND parent);
