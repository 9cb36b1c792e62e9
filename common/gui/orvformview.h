// ClOrvFormView: a form built from a dialog resource that edits one object
// of a base. It remembers the values last entered in the base's own
// configuration section, tells listeners through the key "Updated" of the
// object's section that it changed something, and answers OrvIFormView,
// through which the attribute dialog drives it as an editor (OK, Cancel,
// the modified state and the form's dialog description, whose size it
// takes for its own).
//
// Init takes an SOrvFormViewInit {ini data standing on the object's
// section, the object}. It keeps both with a reference and the object's
// section; without an object it gives up what it took and fails. It loads
// the form's dialog resource (the current resource module first, then the
// program's). When the process has a storage master and a base owns the
// ini data, it keeps a handle of the base's section: without one the
// last-entered values cannot be read or written (null, E_FAIL).
//
// The host makes the window (CreateViews, with a tooltip over the form)
// and calls InitialUpdate, which gives the focus to the first control that
// takes it. WM_GETDLGCODE is answered DLGC_DEFPUSHBUTTON (16).
//
// Lifetime: a COM object deleted by its last release, which destroys a
// window still alive; destroying the window leaves the object. GUI thread
// only.
#pragma once

#include <string>

#include "classlib/services/srvinidata.h"
#include "classlib/ui/sfcformview.h"
#include "classlib/ui/sfctooltip.h"
#include "common/gui/orvwndguiobj.h"
#include "platform/com/guid.h"

// {FF0B60D0-DF4E-47BF-83E5-36165793E4CE}
inline constexpr IID IID_OrvIFormView = {0xFF0B60D0, 0xDF4E, 0x47BF, {0x83, 0xE5, 0x36, 0x16, 0x57, 0x93, 0xE4, 0xCE}};

struct OrvIFormView : public IUnknown {
    STDMETHOD_(int, OnOK)() = 0;                              // 3
    STDMETHOD_(int, OnCancel)() = 0;                          // 4
    STDMETHOD_(int, GetModify)() = 0;                         // 5
    // 6: the form's dialog description (size in dialog units and the
    // controls), owned by the form; null when none was found.
    STDMETHOD_(const UiDlgTemplate*, GetTemplate)() = 0;
};

// The initialisation data of a form view.
struct SOrvFormViewInit {
    ISrvIniData* m_pIni;
    IUnknown* m_pObject;
};

class ClOrvFormView : public ClSfcFormView {
    DECLARE_DYNCREATE(ClOrvFormView)

public:
    // Without a template name (no dialog description).
    ClOrvFormView();
    explicit ClOrvFormView(LPCSTR templateName);
    explicit ClOrvFormView(UINT templateId);
    ~ClOrvFormView() override;

    // Marks the form initialised and focuses its first control; 0.
    long InitialUpdate(BYTE* const data, int len) override;

    virtual BOOL OnIdle(LONG count);
    virtual HRESULT Init(LPBYTE data, int length);
    virtual LONG Update(SFC_GUIUPDATE* record, UINT length);
    // The form as a child of cs's parent at its rectangle, with its style
    // and its hMenu as id, and its tooltip; the window's handle, or null.
    virtual void* CreateViews(CREATESTRUCT* cs);
    // 1: accepted.
    virtual int OnOK();
    // 0: nothing changed.
    virtual int GetModify();
    // IDCANCEL.
    virtual int OnCancel();
    // The key's value in the base's section (which stays current), or
    // defaultValue for a missing key; null without ini data or base section.
    virtual LPCSTR GetLastEditValue(LPCSTR key, LPCSTR defaultValue);
    // Writes a non-empty value under key in the base's section, creating
    // the key; its result, or E_FAIL for an empty value or without a base
    // section.
    virtual HRESULT SetLastEditValue(LPCSTR key, LPCSTR value);

    // Sets "Updated" to "1" in the object's section (no write, no
    // creation): listeners reload. The current section stays.
    void FireEventUpdated();

    const UiDlgTemplate* GetFormTemplate() const { return m_bTemplate ? &m_formTemplate : nullptr; }
    IUnknown* GetObject() const { return m_pObject; }
    BOOL IsInitialised() const { return m_bInitialised; }
    const ClSfcToolTip& GetToolTip() const { return m_toolTip; }
    // The id of the first control of the description that takes the focus
    // (shown, enabled, not a label, group, icon or placeholder); -1 when none.
    static int FirstTabStop(const UiDlgTemplate& form);

    // The object goes with its last release, not with its window.
    void PostNcDestroy() override {}

protected:
    afx_msg LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(FormView, OrvIFormView)
        STDMETHOD_(int, OnOK)() override;
        STDMETHOD_(int, OnCancel)() override;
        STDMETHOD_(int, GetModify)() override;
        STDMETHOD_(const UiDlgTemplate*, GetTemplate)() override;
    END_INTERFACE_PART(FormView)

    ClOrvWndGuiObj<ClOrvFormView> m_xGuiObj{this};

    DECLARE_INTERFACE_MAP()
    DECLARE_MESSAGE_MAP()

    ISrvIniData* m_pIni = nullptr;               // owned reference
    ClSrvIniSection m_section;                   // the object's section
    IUnknown* m_pObject = nullptr;               // owned reference
    ClSrvIniSection* m_pBaseSection = nullptr;   // owned; null without a base
    ClSfcToolTip m_toolTip;
    BOOL m_bInitialised = FALSE;

private:
    bool LoadFormTemplate();

    std::string m_strTemplate;
    UiDlgTemplate m_formTemplate;
    bool m_bTemplate = false;
};
