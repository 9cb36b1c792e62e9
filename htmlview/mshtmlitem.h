// ClMsHtmlDocObjectItem: what stands between a viewer (ClMsHtmlDoc) and
// its HTML engine. It owns the engine, holds the host's events sink, and
// turns what the engine reports into the viewer's calls:
// - ready states, watched only for pages loaded while an events sink was
//   held: "interactive" gives the program one idle pass, "complete" calls
//   the viewer's OnDocumentComplete and then the sink's;
// - a followed link goes to the viewer's Navigate (the engine itself never
//   goes anywhere);
// - a key pressed in the page goes to the viewer's OnPageKey before the
//   page sees it.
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
    // Lets go of the events sink and the engine.
    void ReleaseConnections();

    ClHtmlEngine* Engine() const { return m_engine.get(); }
    OrvIHtmlBrowserEvents* EventSink() const { return m_pEvents; }

    // IHtmlEngineSink
    void OnReadyState(HtmlReadyState state) override;
    HRESULT OnFollowLink(const std::string& target, const std::string& location) override;
    bool OnKeyDown(const MSG& msg) override;

private:
    ClMsHtmlDoc* m_pDoc;                          // the owner
    std::unique_ptr<ClHtmlEngine> m_engine;
    OrvIHtmlBrowserEvents* m_pEvents = nullptr;  // one reference
    bool m_bWatchReady = false;                   // the page shown was loaded with a sink
};
