// ClOrvGuiDocBrowse: the document of a document window. It opens the
// document's stream from its base, has the base's highlighter wrap the
// words a search found in the viewer's highlight tags, shows one of its
// streams in the viewer and offers the document's commands: the next and
// previous found word, binder and favourites, references from other
// bases, edit mode, find in contents and the address with the selected
// anchor.
//
// Streams: the plain stream as stored; the tooltip stream (the plain one
// with the links' addresses as their tooltips) made only while link
// tooltips are on (the system key; off in edit mode); the highlighted
// stream. All stay open, so switching highlighting ("TextHighlight",
// advised) or edit mode shows another stream without reading the base
// again; the scroll position is carried over.
//
// Configuration of the object's section: "BrowseDoc" (the viewer),
// "TextHighlight" (default "1"), "SyncAttr" (the contents tree's
// attribute), "_DocStatusAttr" and "_DocNameAttr" (attribute sections),
// "_BookMarkCreate" (the base's bookmark dialog); the highlighters'
// sections "Hilight-1-<id>".
//
// Find in contents posts the address of the document's place in the
// contents tree as a heap text (0x9002 code 1) that the receiver frees; a
// cycle in the contents tree, or one deeper than kMaxContentsDepth, opens
// nothing. GUI thread only.
#pragma once

#include "classlib/services/progressnotify.h"
#include "classlib/ui/clstatusbar.h"
#include "common/gui/orvhighlight.h"
#include "guiobjects/orvguihdoc.h"
#include "guiobjects/orvpilotcmdids.h"
#include "contracts/tavinterfaces.h"

class ClOrvGuiBookMark;

constexpr UINT ID_NEXT_HIGHLIGHT = 53251;
constexpr UINT ID_PREV_HIGHLIGHT = 53252;
constexpr UINT ID_REFS_OTHER_BASES = 53259;
constexpr UINT ID_EDIT_MODE = 53290;
constexpr UINT ID_FIND_IN_CONTENTS = 53311;
constexpr UINT ID_COPY_DOC_TEXT = 53314;

class ClOrvGuiDocBrowse : public ClOrvGuiHDoc {
    DECLARE_DYNCREATE(ClOrvGuiDocBrowse)

public:
    ClOrvGuiDocBrowse();
    ~ClOrvGuiDocBrowse() override;

    // Opens and prepares the streams; E_FAIL (the viewer let go) when the
    // base gives no stream.
    HRESULT Init(LPBYTE data, int length) override;
    // Shows the highlighted, tooltip or plain stream; E_FAIL without a
    // plain stream or when the viewer refuses it.
    HRESULT InitialUpdate(BYTE* data, LONG length) override;
    void* CreateViews(CREATESTRUCT* cs) override;
    void ContextMenu(HWND window, const POINT* point) override;
    // The title again; a reload unless the page has unsaved changes.
    HRESULT OnUpdate() override;
    int OnChanged(ULONG_PTR cookie, LPCSTR value) override;
    void OnDocumentComplete() override;
    // Asks whether a page changed in edit mode is to be saved.
    void OnDocumentDeactivate() override;
    HRESULT OnNavigate(LPCSTR address, LPCSTR location, DWORD flags) override;
    // The named parameters of the base the document belongs to.
    void SetParam(LPCSTR name, LPCSTR value, BOOL flag) override;
    LPCSTR GetParam(LPCSTR name, CString& out) override;
    // The plain stream, without a new reference.
    IStream* GetOutStream() override;

    // The name attribute's text of the current object into *out (empty
    // without one); null when the attribute cannot be made.
    virtual LPCSTR GetDocName(CString* out);
    virtual HRESULT LoadDocument();
    // Shows the other stream at the same position, when the viewer has
    // highlights and on differs from the state.
    virtual void SetHighlight(bool on);
    virtual void ProgressChanged();
    // The base is edited (its mode's lowest bit) and the stream writable.
    virtual bool CanEdit();

    bool IsHighlightOn() const { return m_bHighlight != FALSE; }
    bool HasHighlightedStream() const { return m_pLightStream != nullptr; }
    bool HasViewerHighlights() const { return m_pHighlight != nullptr; }
    const CString& GetTitle() const { return m_strTitle; }
    const CString& GetStatusText() const { return m_strStatusText; }
    const SStatusPaneInfo& GetStatusPane() const { return m_statusPane; }

protected:
    // Sets the title from the name attribute and sends it to the host.
    void SetTitle();
    // The viewer's scroll position into the parameter (0x40; -1 when it
    // cannot be read), so that the next load comes back to it.
    void KeepPosition();
    void ReleaseStreams();
    // Step 7 of Init: the status pane of the current object.
    void ReadStatus();
    // The document's place in the contents tree as an address; false when
    // there is none.
    bool ComposeContentsAddress(CString* out);

    void OnNextHighlight();
    void OnPrevHighlight();
    void OnUpdateNextHighlight(CCmdUI* ui);
    void OnUpdatePrevHighlight(CCmdUI* ui);
    void OnAddToBinder();
    void OnAddToFavorites();
    void OnUpdateAddToBinder(CCmdUI* ui);
    void OnUpdateAddToFavorites(CCmdUI* ui);
    void OnRefsOtherBases();
    void OnUpdateRefsOtherBases(CCmdUI* ui);
    void OnEditMode();
    void OnUpdateEditMode(CCmdUI* ui);
    void OnFindInContents();
    void OnUpdateFindInContents(CCmdUI* ui);
    void OnCopyDocText();
    void OnUpdateDocStatus(CCmdUI* ui);

    BEGIN_INTERFACE_PART(Progress, ISrvProgressNotify)
        STDMETHOD(SetRange)(int lower, int upper) override;
        STDMETHOD(GetRange)(int* lower, int* upper) override;
        STDMETHOD_(int, GetPos)() override;
        STDMETHOD(SetPos)(int position) override;
        STDMETHOD(OffsetPos)(int increment) override;
        STDMETHOD(SetStep)(int step) override;
        STDMETHOD(StepIt)() override;
        STDMETHOD(SetText)(LPCSTR text, int flag) override;
        STDMETHOD(Close)(int status) override;
    END_INTERFACE_PART(Progress)

    DECLARE_INTERFACE_MAP()
    DECLARE_MESSAGE_MAP()

    IStream* m_pPlainStream = nullptr;  // owned references
    IStream* m_pTipStream = nullptr;
    IStream* m_pLightStream = nullptr;
    BOOL m_bHighlight = FALSE;
    BOOL m_bSavedHighlight = FALSE;
    BOOL m_bLinkTips = FALSE;
    ULONG_PTR m_dwHighlightCookie = 0;
    ClOrvGuiBookMark* m_pDlgBookMark = nullptr;  // the base's
    ClOrvGuiBookMark* m_pDlgFavorite = nullptr;  // the storage master's
    OrvIHighlight* m_pHighlight = nullptr;       // owned reference
    TavAttr* m_pContentsAttr = nullptr;          // owned reference
    int m_nProgressLower = 0;
    int m_nProgressUpper = 0;
    int m_nProgressPos = 0;
    int m_nProgressStep = 0;
    CString m_strTitle;
    SStatusPaneInfo m_statusPane;
    CString m_strStatusText;
    CString m_strExtRefUrl;
    BOOL m_bWritable = FALSE;
};
