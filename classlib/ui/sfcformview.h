// ClSfcFormView: the form view base of the system's form GUI objects
// (built from a dialog resource, "platform/ui/uiformview.h").
//
// Start-up: Create makes the view and registers its drop target;
// InitialUpdate arms the post-initial-update flag, and the first size
// change with a width above 0 while it is armed posts
// WM_SFC_POSTINITIALUPDATE (0x9001), which runs PostInitialUpdate once
// the view has its real size ("classlib/ui/sfcpostinit.h"). Every later
// InitialUpdate arms it again.
//
// Drops: the embedded drop target hands the drags over the view's own
// window to its six drag operations (ClUiDropSite), whose defaults refuse
// them. A reflected
// LVN_BEGINDRAG runs BeginDrag.
//
// Lifetime: as a COM object the view is deleted by its last release; a
// window still alive then is destroyed by the destructor, which also
// revokes the drop target.
#pragma once

#include "classlib/ui/sfcpostinit.h"
#include "platform/ui/uidataobj.h"
#include "platform/ui/uidroptarget.h"
#include "platform/ui/uiformview.h"

class ClSfcFormView : public CFormView, public ClUiDropSite {
    DECLARE_DYNAMIC(ClSfcFormView)

public:
    explicit ClSfcFormView(LPCSTR templateName);
    explicit ClSfcFormView(UINT templateId);
    ~ClSfcFormView() override;


    virtual void BeginDrag(NMHDR* header, LRESULT* result) {}
    // Makes the form view and registers its drop target.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, CCreateContext* context = nullptr);
    // Arms the post-initial-update flag; 0.
    virtual long InitialUpdate(BYTE* const data, int len);
    virtual long PostInitialUpdate() { return 0; }

    BOOL IsPostInitArmed() const { return m_postInit.IsArmed() ? TRUE : FALSE; }

protected:
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg LRESULT OnPostInitialUpdate(WPARAM wParam, LPARAM lParam);
    void OnBeginDrag(NMHDR* header, LRESULT* result) { BeginDrag(header, result); }

    DECLARE_MESSAGE_MAP()

private:
    using CFormView::Create;

    ClUiDropForwarder<ClSfcFormView> m_dropTarget{this};
    ClSfcPostInitFlag m_postInit{ClSfcPostInitFlag::kWidth};
};
