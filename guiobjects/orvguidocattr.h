// ClOrvGuiDocAttr: the attributes of the current document as an HTML
// table, loaded into the viewer under the name "$$OrvDocAttrib$$.html".
//
// Rows: in system mode first the document id ("DocID") and the attributes
// of the keys "_SysDocAttr_..." of the object's section, then those of the
// keys "_DocAttr_..." (each naming an attribute section with "Name" and
// "CLSID"), in file order. A row is shown when the system key is set, or
// the page is editable (the lowest bit of the base's mode word), or its
// value is not empty; a page without rows cannot be built (E_FAIL).
// On an editable page a row's caption links to "#OrvAttrib_<n>"; following
// it opens the attribute dialog on row n's section and attribute.
//
// The page text is rebuilt when the object's "Updated" key changes; each
// build hands the viewer a new stream with its own copy of the text, so a
// stream the viewer still holds never sees the text change. The title is
// the "_DocNameAttr" attribute's text, cut to 128 characters, sent to the
// host with code 4. GUI thread only.
#pragma once

#include <vector>

#include "guiobjects/orvdocattrrow.h"
#include "guiobjects/orvguihdoc.h"

class ClOrvGuiDocAttr : public ClOrvGuiHDoc {
    DECLARE_DYNCREATE(ClOrvGuiDocAttr)

public:
    ClOrvGuiDocAttr();
    ~ClOrvGuiDocAttr() override;

    // ClOrvGuiHDoc's Init with a current object, then the page. E_FAIL
    // without a current object or when the page cannot be built.
    HRESULT Init(LPBYTE data, int length) override;
    // Loads the page, then sends the title.
    HRESULT InitialUpdate(BYTE* data, LONG length) override;
    LPCSTR GetLocalPath() override;
    // The rows and the title again, and the new page loaded at the same
    // position.
    HRESULT OnUpdate() override;
    // A link "#OrvAttrib_<n>" of this page opens the dialog on row n: 0
    // when it answers OK, else E_FAIL. Other links navigate.
    HRESULT OnNavigate(LPCSTR address, LPCSTR location, DWORD flags) override;

    // The "_DocNameAttr" attribute's text of the current object into *out;
    // null without a current object or that attribute.
    virtual LPCSTR GetDocName(CString* out);
    // The rows and the page text with its stream (the output stream).
    virtual HRESULT BuildPage();
    // In system mode the document id row and the "_SysDocAttr_" rows; 0
    // at once otherwise. E_FAIL when the document id cannot be read.
    virtual HRESULT AddSystemRows(LPCSTR separator);

    bool IsEditable() const { return m_bEditable; }
    const std::vector<ClOrvDocAttrRow>& GetRows() const { return m_rows; }
    const CString& GetPageText() const { return m_strPage; }
    const CString& GetTitle() const { return m_strTitle; }

protected:
    // The attribute dialog on ini (standing on the attribute's section)
    // and attr; its modal result. Tests answer for the user here.
    virtual int StartAttrDialog(ISrvIniData* ini, TavAttr* attr);
    // The rows of the keys beginning with prefix.
    void AddKeyRows(LPCSTR prefix, LPCSTR separator);
    void SetTitle();
    // The row number (from 1) that address and location name on this
    // page, or 0.
    DWORD LinkedRow(LPCSTR address, LPCSTR location);
    void OnUpdateDocStatus(CCmdUI* ui);

    DECLARE_MESSAGE_MAP()

    CString m_strPage;
    bool m_bEditable = false;
    std::vector<ClOrvDocAttrRow> m_rows;
    CString m_strTitle;
};
