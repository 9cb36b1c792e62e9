// The windowed HTML engine: WebKit through the toolkit's web view.
//
// Every engine shares the process's web context, where the "orvp" scheme is
// registered once and answered from the served documents (htmlserved.h):
// Load serves the bytes under their address (in the engine's form,
// htmladdress.h) and loads that address, so relative addresses of the page
// resolve against it; addresses the sink is given are the system's text
// again. The settings of every
// view: scripts on, plug-ins off, no access to "file:" addresses, the
// scheme neither secure nor open to cross-origin reads (each name space is
// its own origin), Windows-1251 for pages that name no character set
// until the owner says otherwise.
//
// Navigations (htmlnavigation.h): the user's click is refused and reported
// to the sink afterwards, from the event loop; a frame or a script may go
// to the program's own addresses only, and the main frame shows nothing
// but what Load and Reload asked for (another page's answer there is
// dropped, and the shown page stays). A frame whose address is outside
// shows that address as a link to click instead (htmlwebkitframes.h). A
// failed load the page started shows no error page of WebKit's: the shown
// page stays.
//
// Keys and right button presses in the page are offered to the sink
// before the page gets them; the engine's context menu shows only when the
// sink lets it. Links marked visited get the class "orvVisited", which a
// style rule (an element marked "data-orv") put first in the page colours.
//
// The page's calls of the program: every frame gets the channel's script
// (htmlchannel.h) before its own scripts, with this engine's token; the
// prompts that carry it are answered by the sink at once, from WebKit's
// script-dialog signal, and every other prompt is the page's own.
// Text zoom: the toolkit's five levels (0..4), scaling text only. Printing
// uses the paper and margins last chosen in the page-setup dialog.
// Design mode starts a watch of the document's changes, which makes the
// page dirty until it is marked saved.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include <wx/weakref.h>

#include "platform/html/htmlengine.h"

class wxWindow;
class wxWebView;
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
    HRESULT IsDirty() override;
    HRESULT MarkSaved() override;
    HRESULT GetSource(std::string& html) override;
    std::string ChannelFunction(const std::string& member) const override;
    HRESULT GetLinkTargets(std::vector<std::string>& targets) override;
    HRESULT MarkVisitedLinks(const std::vector<size_t>& links) override;
    HRESULT CountElements(const std::string& tag, const std::string& id, long& count) override;
    HRESULT SelectElementText(const std::string& tag, const std::string& id, long index) override;
    void SetFocus() override;
    HRESULT Exec(HtmlPageCommand command) override;
    HRESULT HasTextSelection(bool& text) override;
    HRESULT GetSelectionHtml(std::string& html) override;
    HRESULT SetTitle(const std::string& title) override;
    HRESULT GetCompatMode(std::string& mode) override;
    HRESULT GetScroll(HtmlScroller which, long& top, long& height) override;
    HRESULT SetScrollTop(HtmlScroller which, long top) override;
    HRESULT ScrollToAnchor(const std::string& name) override;
    HRESULT GetZoom(long& level) override;
    HRESULT SetZoom(long level) override;
    HRESULT GetZoomRange(DWORD& range) override;
    HRESULT Find(const std::string& text, const HtmlFindOptions& options, bool& found) override;

    // Called by the view's load signal: WebKit's load event.
    void OnLoadChanged(int loadEvent);
    // Called by the view's policy signal with WebKit's decision and its
    // type: true when the engine made it.
    bool OnPolicyDecision(struct _WebKitPolicyDecision* decision, int type);
    // Called by the view's load-failed signal for uri: true when WebKit
    // must show no error page (the page shown stays).
    bool OnLoadFailed(const char* uri);
    // Called by the view's script-dialog signal for a prompt (UTF-8): true
    // when it was a call of the channel, with the answer.
    bool OnPrompt(const char* message, const char* text, std::string& answer);
    // Called by the view's context-menu signal: whether the menu shows.
    bool OnContextMenu();
    // Called by the view's button signal for a right button press at
    // (x, y) in the page: true when the sink took it.
    bool OnRightDown(int x, int y);

private:
    explicit ClHtmlWebKitEngine(wxWebView* view);
    // Runs script and gives its result as the system's text.
    HRESULT Evaluate(const std::string& script, std::string& result);
    // Whether uri (WebKit's) is an address Load or Reload asked for whose
    // main frame has not answered yet; take: and forget it and those
    // asked for before it.
    bool IsOwnLoad(const std::string& uri, bool take);
    void ReportLink(const std::string& uri);
    void OnKeyDown(wxKeyEvent& event);

    wxWeakRef<wxWebView> m_view;
    IHtmlEngineSink* m_sink = nullptr;  // not owned
    std::string m_token;                // the channel's
    // Enough for loads asked for faster than WebKit answers them.
    static constexpr size_t kOwnLoadsKept = 8;

    std::deque<std::string> m_ownLoads;  // WebKit's addresses of Load and Reload, oldest first
    bool m_reportLoad = false;           // the main frame's load is one of those (known once it answers)
    bool m_hasDocument = false;
    struct _GtkPageSetup* m_pageSetup = nullptr;  // one reference: the page-setup dialog's last choice
};
