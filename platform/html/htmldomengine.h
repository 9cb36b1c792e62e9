// The window-free HTML engine: documents parsed into the libxml2 HTML DOM,
// for tests of what drives an engine. Nothing is drawn and no script runs;
// a test plays the user (FollowLink, PressKey, RightClick, Type) and the
// page's script (Prompt) and reads what the page was asked to do (Scripts,
// HasFocus).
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
    std::string m_token;
    bool m_designMode = false;
    bool m_dirty = false;
    bool m_focused = false;
};
