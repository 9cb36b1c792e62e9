// The window-free HTML engine: documents parsed into the libxml2 HTML DOM,
// for tests of what drives an engine. Nothing is drawn and no script runs;
// a test plays the user (FollowLink, PressKey, RightClick, Type) and the
// page's script (Prompt) and reads what the page was asked to do (Scripts,
// HasFocus, Commands, Clipboard, ScrolledTo).
//
// Without layout the page's scroll values are what the test sets
// (SetPageMetrics): a page in "BackCompat" mode with a scroll height of 0
// until then. A selection is an element's contents (SelectElementText)
// or the whole body (SelectAll); the zoom is a level of 0..4 from 2.
//
// Loading is synchronous: Load parses the bytes, serves them under their
// address as the windowed engine does (htmlserved.h) and reports
// "interactive" and then "complete" to the sink before it returns.
#pragma once

#include <string>
#include <vector>

#include "platform/html/htmlengine.h"

// libxml2's document and nodes, kept out of this header (libxml2 stays
// private).
struct _xmlDoc;
struct _xmlNode;

class ClHtmlDomEngine final : public ClHtmlEngine {
public:
    ClHtmlDomEngine();
    ~ClHtmlDomEngine() override;
    ClHtmlDomEngine(const ClHtmlDomEngine&) = delete;
    ClHtmlDomEngine& operator=(const ClHtmlDomEngine&) = delete;

    void SetSink(IHtmlEngineSink* sink) override { m_sink = sink; }
    // The DOM reads bytes as its parser does: nothing to set.
    void SetDefaultCharset(const std::string&) override {}
    HRESULT Load(const std::string& address, const std::string& bytes, const std::string& contentType) override;
    HRESULT Reload() override;
    bool HasDocument() const override { return m_doc != nullptr; }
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
    void SetFocus() override { m_focused = true; }
    HRESULT Exec(HtmlPageCommand command) override;
    // The selection's commands; nothing is printed here.
    bool Supports(HtmlPageCommand command) const override;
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

    // The page's compatibility mode and the scroll height of both its
    // scrolling elements (their scroll tops back to 0).
    void SetPageMetrics(const std::string& compatMode, long scrollHeight);
    // The scroll top of which as last set.
    long ScrollTop(HtmlScroller which) const { return m_scrollTop[static_cast<int>(which)]; }
    // What the last ScrollToAnchor scrolled to: "" for the top-left
    // corner, else the element's tag and its name or id ("a:Intro").
    const std::string& ScrolledTo() const { return m_scrolledTo; }
    // The commands carried out since the page was loaded, in order.
    const std::vector<HtmlPageCommand>& Commands() const { return m_commands; }
    // The HTML the last Copy took.
    const std::string& Clipboard() const { return m_clipboard; }

    // The user follows a link whose href is href: resolved against the
    // document's address and reported to the sink with its "#location" cut
    // off. E_FAIL without a document; S_OK without a sink; else the sink's
    // answer.
    HRESULT FollowLink(const std::string& href);
    // The user presses a key in the page: whether the sink used it.
    bool PressKey(const MSG& msg);
    // The user right-clicks the page: offered to the sink as WM_RBUTTONDOWN
    // first; when the sink leaves it, the sink decides on the engine's menu.
    enum class Click { TakenByHost, EngineMenu, NoMenu };
    Click RightClick();
    // The user types text at the end of the page's body: E_FAIL unless the
    // page is in design mode; the page is changed then.
    HRESULT Type(const std::string& text);
    // The page's script calls prompt(message, text) (UTF-8): true when the
    // engine answered it itself (a call of the channel), with the answer.
    bool Prompt(const std::string& message, const std::string& text, std::string& answer);
    // The channel's token, which the page's scripts carry.
    const std::string& ChannelToken() const { return m_token; }

    const std::string& Address() const { return m_address; }
    const std::string& ContentType() const { return m_contentType; }
    const std::vector<std::string>& Scripts() const { return m_scripts; }
    bool HasFocus() const { return m_focused; }
    // The links marked visited since the page was loaded.
    const std::vector<size_t>& VisitedLinks() const { return m_visited; }
    // The text selected in the page (the system's text); empty after a load.
    const std::string& SelectedText() const { return m_selected; }

private:
    void Report(HtmlReadyState state);
    static bool IsScript(const std::string& href);
    // href made absolute against the document's address.
    std::string Resolve(const std::string& href) const;
    // Selects the contents of node (null: nothing).
    void Select(_xmlNode* node);
    // The index-th element named tag with the id, in page order, or null.
    _xmlNode* FindById(const std::string& tag, const std::string& id, long index) const;

    IHtmlEngineSink* m_sink = nullptr;  // not owned
    _xmlDoc* m_doc = nullptr;           // owned
    std::string m_address;
    std::string m_bytes;
    std::string m_contentType;
    std::vector<std::string> m_scripts;
    std::vector<size_t> m_visited;
    std::string m_selected;
    std::string m_selectedHtml;
    std::string m_compatMode = "BackCompat";
    long m_scrollHeight = 0;
    long m_scrollTop[2] = {0, 0};
    std::string m_scrolledTo;
    std::vector<HtmlPageCommand> m_commands;
    std::string m_clipboard;
    long m_zoom = 2;
    std::string m_token;
    bool m_designMode = false;
    bool m_dirty = false;
    bool m_focused = false;
};
