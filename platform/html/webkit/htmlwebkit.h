// The windowed HTML engine: WebKit through the toolkit's web view.
//
// Every engine shares the process's web context, where the "orvp" scheme is
// registered once and answered from the served documents (htmlserved.h):
// Load serves the bytes under their address and loads that address, so
// relative addresses of the page resolve against it. The settings of every
// view: scripts on, plug-ins off, no access to "file:" addresses, the
// scheme neither secure nor open to cross-origin reads (each name space is
// its own origin), Windows-1251 for pages that name no character set
// until the owner says otherwise.
//
// Links: a navigation the host did not ask for (a followed link, a script
// changing the address) is refused and reported to the sink afterwards,
// from the event loop. Keys pressed in the page are offered to the sink
// before the page gets them. Links marked visited get the class
// "orvVisited", which a style rule put first in the page colours.
#pragma once

#include <memory>
#include <string>

#include <wx/weakref.h>

#include "platform/html/htmlengine.h"

class wxWindow;
class wxWebView;
class wxWebViewEvent;
class wxKeyEvent;

// Whether the engine can be used in this process (the toolkit has it).
bool HtmlWebKitAvailable();

class ClHtmlWebKitEngine final : public ClHtmlEngine {
public:
    // The engine as a child window of parent (sized by its owner); null
    // when the engine cannot start.
    static std::unique_ptr<ClHtmlWebKitEngine> Create(wxWindow* parent);
    ~ClHtmlWebKitEngine() override;
    ClHtmlWebKitEngine(const ClHtmlWebKitEngine&) = delete;
    ClHtmlWebKitEngine& operator=(const ClHtmlWebKitEngine&) = delete;

    // The engine's window; null once its parent has destroyed it.
    wxWebView* Window() const { return m_view.get(); }

    void SetSink(IHtmlEngineSink* sink) override { m_sink = sink; }
    void SetDefaultCharset(const std::string& charset) override;
    HRESULT Load(const std::string& address, const std::string& bytes, const std::string& contentType) override;
    HRESULT Reload() override;
    bool HasDocument() const override { return m_hasDocument && m_view; }
    HRESULT RunScript(const std::string& script) override;
    HRESULT GetTitle(std::string& title) override;
    HRESULT GetText(std::string& text) override;
    HRESULT GetDesignMode(bool& on) override;
    HRESULT SetDesignMode(bool on) override;
    HRESULT GetLinkTargets(std::vector<std::string>& targets) override;
    HRESULT MarkVisitedLinks(const std::vector<size_t>& links) override;
    HRESULT CountElements(const std::string& tag, const std::string& id, long& count) override;
    HRESULT SelectElementText(const std::string& tag, const std::string& id, long index) override;
    void SetFocus() override;

    // Called by the view's load signal: WebKit's load event.
    void OnLoadChanged(int loadEvent);

private:
    explicit ClHtmlWebKitEngine(wxWebView* view);
    // Runs script and gives its result as the system's text.
    HRESULT Evaluate(const std::string& script, std::string& result);
    void OnNavigating(wxWebViewEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    wxWeakRef<wxWebView> m_view;
    IHtmlEngineSink* m_sink = nullptr;  // not owned
    int m_ownNavigations = 0;           // loads asked for by Load and Reload not yet begun
    bool m_hasDocument = false;
};
