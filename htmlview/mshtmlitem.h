// ClMsHtmlDocObjectItem: what stands between a viewer (ClMsHtmlDoc) and
// its HTML engine. It owns the engine, holds the host's events sink, and
// turns what the engine reports into the viewer's calls:
// - ready states, watched only for pages loaded while an events sink was
//   held: "interactive" gives the program one idle pass, "complete" calls
//   the viewer's OnDocumentComplete and then the sink's;
// - a followed link goes to the viewer's Navigate (the engine itself never
//   goes anywhere);
// - a key or right button pressed in the page goes to the viewer's
//   OnPageKey before the page sees it; the engine's own context menu shows
//   only with the system key setting (_bOrvSystemKey);
// - a call of the page's script through the channel is window.external's
//   (mshtmlexternal.h), answered for the events sink held, or a click on
//   an anchor's mark (mshtmlanchormarks.h) for the viewer's OnAnchorClick;
// - UI deactivation: the page is UI-active from its in-place activation
//   (the viewer's InitialUpdate), the host view's activation or the focus
//   given to it, until another document window becomes the active one or
//   the view goes; then the sink's OnDocumentDeactivate is called, once.
//   Focus taken by a dialog, menu or message box is no deactivation, so a
//   question asked from that call cannot raise it again.
// One engine serves every page of the viewer: made by the first load,
// each later load replaces its page. GUI thread only.
#pragma once

#include <memory>
#include <string>

#include "common/gui/orvhtmlbrowser.h"
#include "platform/html/htmlengine.h"

class ClMsHtmlDoc;
class CWnd;

class ClMsHtmlDocObjectItem final : public IHtmlEngineSink {
public:
    explicit ClMsHtmlDocObjectItem(ClMsHtmlDoc* doc) : m_pDoc(doc) {}
    ~ClMsHtmlDocObjectItem();
    ClMsHtmlDocObjectItem(const ClMsHtmlDocObjectItem&) = delete;
    ClMsHtmlDocObjectItem& operator=(const ClMsHtmlDocObjectItem&) = delete;

    // Makes the engine, a child of parent, unless there is one, reading
    // pages in the option key's character set: S_OK, or E_FAIL when none
    // can be made.
    HRESULT CreateEngine(CWnd* parent);
    // Null: E_FAIL. Otherwise keeps sink with a reference (the previous
    // one released): S_OK.
    HRESULT SetEventSink(OrvIHtmlBrowserEvents* sink);
    // Shows bytes under address; the ready states of this page are watched
    // when an events sink is held now. E_FAIL without an engine.
    HRESULT LoadDocument(const std::string& address, const std::string& bytes, const std::string& contentType);
    // S_OK when the page was changed in edit mode since it was loaded or
    // saved, S_FALSE when not; E_FAIL without an engine or a page.
    HRESULT IsDirty();
    // Writes the page as HTML (its doctype and root element, Windows-1251)
    // into stream from its start, the stream cut to what is written, and
    // the page counts as unchanged from then on. E_FAIL without a stream,
    // an engine or a page; a failing stream's error, the page still
    // changed.
    HRESULT SaveToStream(IStream* stream);
    void ActivateUI() { m_bUIActive = true; }
    // When UI-active: no longer, and the sink's OnDocumentDeactivate.
    void DeactivateUI();
    bool IsUIActive() const { return m_bUIActive; }
    // Lets go of the events sink and the engine.
    void ReleaseConnections();

    ClHtmlEngine* Engine() const { return m_engine.get(); }
    OrvIHtmlBrowserEvents* EventSink() const { return m_pEvents; }

    // IHtmlEngineSink
    void OnReadyState(HtmlReadyState state) override;
    HRESULT OnFollowLink(const std::string& target, const std::string& location) override;
    bool OnPageInput(const MSG& msg) override;
    bool OnContextMenu() override;
    bool OnChannelCall(const HtmlChannelCall& call, HtmlChannelValue& answer) override;

private:
    ClMsHtmlDoc* m_pDoc;                          // the owner
    std::unique_ptr<ClHtmlEngine> m_engine;
    OrvIHtmlBrowserEvents* m_pEvents = nullptr;  // one reference
    bool m_bWatchReady = false;                   // the page shown was loaded with a sink
    bool m_bUIActive = false;
};
