// ClOrvGuiText: the text of one attribute of a document ("_DocAttr" of its
// section; values joined with ";") in a read-only comment pane, inside a
// host view of its own. The text is read again whenever the section's
// "Updated" changes.
//
// Init takes the navigation parameter: a ClOrvDocParam with the document
// as its current object, bound to a base. An attribute without text gives
// no view on a read-only base (E_FAIL); on a writable base (edit mode) the
// view shows the empty text and follows "Updated" like any other.
//
// Interfaces: ISrvIniSink, ISrvObjID / ISrvName of an aggregated
// ClSfcObjID read from the object's section, then the comment pane's.
//
// Windows: CreateGui makes the host view with the create data (visible),
// the edit inside it, shows the text and answers the view's window. The
// view holds the object while it lives; destroying the object's window
// (its DestroyGui) destroys the view, which takes the edit with it.
//
// Lifetime: a COM object deleted by its last release; it lets go of the
// object id, the document, the attribute and the "Updated" advice then.
// GUI thread only.
#pragma once

#include "common/gui/orvcomcomment.h"
#include "common/model/orvdocparam.h"
#include "contracts/tavinterfaces.h"

class ClSfcComView;
class ClOrvGuiTextView;

class ClOrvGuiText : public ClOrvComComment {
    DECLARE_DYNCREATE(ClOrvGuiText)

public:
    ClOrvGuiText();
    ~ClOrvGuiText() override;

    // Makes the aggregated ClSfcObjID (initialised by Init).
    BOOL OnCreateAggregates() override;

    // data: the navigation parameter (ClOrvParam, ClOrvDocParam for a
    // document). The section current at the call is current afterwards.
    HRESULT Init(LPBYTE data, int length) override;
    // Reads the attribute's text and shows it; 0.
    LONG Update(SFC_GUIUPDATE* record, UINT length) override;
    void* CreateViews(CREATESTRUCT* cs) override;
    // Destroys the host view with both windows (or, before the view was
    // made, the edit alone); TRUE.
    BOOL DestroyWindow() override;

    // The text shown last.
    const CString& GetText() const { return m_strText; }
    ClSfcComView* GetHostView() const;

protected:
    // ISrvIniSink: the "Updated" cookie reloads the text; 1.
    HRESULT OnIniChange(ULONG_PTR cookie);
    // Gives up what Init took.
    void Forget();
    // Reads the attribute's text into m_strText.
    void ReadText();

    BEGIN_INTERFACE_PART(IniSink, ISrvIniSink)
        STDMETHOD(OnValueChanged)(ULONG_PTR cookie, LPCSTR value) override;
    END_INTERFACE_PART(IniSink)

    DECLARE_INTERFACE_MAP()

private:
    friend class ClOrvGuiTextView;
    // The host view is being destroyed: it is no longer this object's.
    void HostViewGoing();

    ClOrvDocParam m_param;
    ISrvIniData* m_pIni = nullptr;     // one reference
    ClSrvIniSection m_section;          // the object's own section
    IUnknown* m_pObjID = nullptr;       // the aggregate's inner unknown
    TavCurObj* m_pDocument = nullptr;   // one reference
    TavAttr* m_pAttr = nullptr;         // one reference
    ULONG_PTR m_dwUpdateCookie = 0;
    ClOrvGuiTextView* m_pView = nullptr;  // deletes itself with its window
    BOOL m_bHosted = FALSE;  // the edit lives in the host view
    CString m_strText;
};
