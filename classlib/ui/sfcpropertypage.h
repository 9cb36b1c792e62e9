// ClOlePropertyPage: the base of the system's property pages, dialogs from
// resources that a property-sheet frame of the program hosts through the
// page contract ISfcPropertyPage (activate, apply, dirty state, help).
//
// Modified state: a control's notification in the table of
// "classlib/ui/sfcpagedirty.h" marks the page modified and the control
// changed. Apply runs the framework's part (the controls' data moved back,
// the modified mark cleared), then OnApply; a non-zero answer marks the
// page modified again and is Apply's answer.
//
// A page belongs to the resources that were current when it was made: its
// dialog and its title (the caption string) come from there whichever
// module's resources are current when a frame asks. It keeps a reference
// to each object the frame hands it until it is given others or goes.
//
// Keys: Ctrl+Tab, Ctrl+PageUp and Ctrl+PageDown are left to the frame,
// which switches pages with them. Tab moves into nested dialogs.
//
// bIsCentered: whether the frame has centred itself; cleared when a page
// is destroyed. GUI thread only.
#pragma once

#include <set>
#include <vector>

#include "classlib/ui/sfcdialog.h"
#include "platform/com/guid.h"
#include "platform/com/unknwn.h"

// {5D0B9832-E22D-4F85-8A9D-06D53259E4FF}
inline constexpr IID IID_ISfcPropertyPage = {0x5D0B9832, 0xE22D, 0x4F85, {0x8A, 0x9D, 0x06, 0xD5, 0x32, 0x59, 0xE4, 0xFF}};

struct ISfcPropertyPage : public IUnknown {
    // 3: makes the page's window and shows it: a child of parent at its
    // top left, or at rect in parent's coordinates; without a parent, a
    // window of its own (rect on the screen).
    STDMETHOD(Activate)(HWND parent, const RECT* rect) = 0;
    // 4: destroys the page's window.
    STDMETHOD(Deactivate)() = 0;
    // 5: S_OK when modified, S_FALSE when not.
    STDMETHOD(IsPageDirty)() = 0;
    // 6: the page's data applied; S_OK, a page's non-zero answer, or a failure.
    STDMETHOD(Apply)() = 0;
    // 7: E_NOTIMPL where the page has no help.
    STDMETHOD(Help)(LPCSTR helpFolder) = 0;
    // 8: S_OK when the page took the key message, S_FALSE when it is the frame's.
    STDMETHOD(TranslateAccelerator)(MSG* msg) = 0;
    // 9: the title (task memory the caller frees; "" without a caption
    // string) and the size in dialog units; E_FAIL when the page's dialog
    // cannot be read, E_POINTER without either out.
    STDMETHOD(GetPageInfo)(LPSTR* title, SIZE* size) = 0;
    // 10: the objects the page works on, replacing those it had; E_POINTER
    // for a count without an array.
    STDMETHOD(SetObjects)(ULONG count, IUnknown** objects) = 0;
};

class ClOlePropertyPage : public ClSfcDialog {
    DECLARE_DYNAMIC(ClOlePropertyPage)

public:
    ClOlePropertyPage(UINT dialogId, UINT captionId);
    ~ClOlePropertyPage() override;

    // The page's own part of Apply; 0 by default.
    virtual long OnApply() { return 0; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
    BOOL IsModified() const { return m_bModified; }
    void SetControlStatus(int id, BOOL changed);
    BOOL GetControlStatus(int id) const { return m_changed.count(id) != 0; }
    UINT GetCaptionId() const { return m_nCaptionId; }
    // The objects the frame handed over, in its order.
    const std::vector<IUnknown*>& GetObjects() const { return m_objects; }

    ISfcPropertyPage* GetPageInterface() { return &m_xPropertyPage; }

    static BOOL bIsCentered;

    BEGIN_INTERFACE_PART(PropertyPage, ISfcPropertyPage)
        STDMETHOD(Activate)(HWND parent, const RECT* rect) override;
        STDMETHOD(Deactivate)() override;
        STDMETHOD(IsPageDirty)() override;
        STDMETHOD(Apply)() override;
        STDMETHOD(Help)(LPCSTR helpFolder) override;
        STDMETHOD(TranslateAccelerator)(MSG* msg) override;
        STDMETHOD(GetPageInfo)(LPSTR* title, SIZE* size) override;
        STDMETHOD(SetObjects)(ULONG count, IUnknown** objects) override;
    END_INTERFACE_PART(PropertyPage)

    DECLARE_INTERFACE_MAP()

protected:
    afx_msg void OnDestroy();
    // The framework's Apply: the data back from the controls, the mark cleared.
    HRESULT FrameworkApply();

    DECLARE_MESSAGE_MAP()

private:
    void ReleaseObjects();

    UINT m_nDialogId;
    UINT m_nCaptionId;
    HINSTANCE m_hResources;
    std::vector<IUnknown*> m_objects;
    BOOL m_bModified = FALSE;
    std::set<int> m_changed;
};
