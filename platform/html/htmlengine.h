// What the HTML viewer asks of an HTML engine, whichever engine it is: show
// a document given as bytes under an address, report how far loading has
// come, hand over the links the user follows instead of going there, run a
// script in the page, read and write the document's values, let the page
// be edited and give it back as HTML, take the focus, offer the keys and
// right clicks in the page to the host first, and carry the page's calls
// of the program (htmlchannel.h).
//
// Texts at this interface are the system's own (Windows-1251): addresses,
// titles, scripts, page text. A backend converts them for its engine.
//
// Backends: the windowed engine (htmlwebkit.h) and a window-free one over
// the libxml2 HTML DOM (htmldomengine.h) that tests drive by hand.
#pragma once

#include <string>
#include <vector>

#include "platform/com/ocidl.h"
#include "platform/html/htmlchannel.h"
#include "platform/framework/winmsg.h"

// The engine's ready states as the viewer counts them.
enum class HtmlReadyState {
    Interactive = 3,  // the page is shown, parts may still be arriving
    Complete = 4,     // the page and everything it refers to are in
};

// The engine's own commands on the page (Exec).
enum class HtmlPageCommand {
    Copy,            // the selection to the clipboard (HTML and text)
    SelectAll,       // the whole page selected
    ClearSelection,  // nothing selected
    Print,           // the engine's print dialog, then printing
    PageSetup,       // the toolkit's page-setup dialog; the next print uses its choice
    PrintPreview,    // the pages as printing makes them, in a window of their own
};

// The element whose scroll values are the page's: the root element in
// standards mode, the body otherwise.
enum class HtmlScroller { Root, Body };

// Find options (Find).
struct HtmlFindOptions {
    bool m_bMatchCase = false;
    bool m_bWholeWord = false;
    bool m_bBackward = false;
    bool m_bWrap = false;
    bool m_bIncludeCurrent = false;  // the selection itself may be the match
};

// What the engine tells its host. Called on the GUI thread, never from
// inside a call of ClHtmlEngine that the host made unless said so.
class IHtmlEngineSink {
public:
    virtual void OnReadyState(HtmlReadyState state) = 0;
    // The user followed a link. target is the absolute address without its
    // "#location"; location is "#" and the anchor's name, or empty. The
    // engine itself does not go anywhere: the result is the host's.
    virtual HRESULT OnFollowLink(const std::string& target, const std::string& location) = 0;
    // A key pressed while the page has the focus, as a WM_KEYDOWN (or
    // WM_SYSKEYDOWN) message, or a right button press in the page, as
    // WM_RBUTTONDOWN, before the page sees it; true when the host used it,
    // and the page then does not get it.
    virtual bool OnPageInput(const MSG& msg) = 0;
    // The engine is about to show its own context menu (a right click or
    // the menu key the host left to the page): true lets it.
    virtual bool OnContextMenu() = 0;
    // A call of the page's script through the channel (htmlchannel.h):
    // false when the host has no such member; else true with answer set.
    // The script waits for the answer.
    virtual bool OnChannelCall(const HtmlChannelCall& call, HtmlChannelValue& answer) = 0;

protected:
    ~IHtmlEngineSink() = default;
};

class ClHtmlEngine {
public:
    virtual ~ClHtmlEngine() = default;

    // The sink to report to (not owned; null: nothing is reported).
    virtual void SetSink(IHtmlEngineSink* sink) = 0;

    // The character set of documents that name none ("windows-1251"
    // until told otherwise); the engine never guesses one.
    virtual void SetDefaultCharset(const std::string& charset) = 0;

    // Shows bytes as the main document at address, the base of its relative
    // addresses. contentType "text/html" or empty (the engine decides). A
    // document that names no character set is read in the default one.
    // Replaces the document shown; the ready states follow.
    virtual HRESULT Load(const std::string& address, const std::string& bytes, const std::string& contentType) = 0;
    // Loads the document shown again: E_FAIL without one.
    virtual HRESULT Reload() = 0;
    virtual bool HasDocument() const = 0;

    // Runs script (JavaScript) in the page: E_FAIL without a document.
    virtual HRESULT RunScript(const std::string& script) = 0;

    // The document's title and the text of its body: E_FAIL without a
    // document.
    virtual HRESULT GetTitle(std::string& title) = 0;
    virtual HRESULT GetText(std::string& text) = 0;
    // The document's design mode (the page can be edited): E_FAIL without
    // a document.
    virtual HRESULT GetDesignMode(bool& on) = 0;
    virtual HRESULT SetDesignMode(bool on) = 0;
    // S_OK when the page was changed while in design mode since it was
    // loaded or last marked saved, S_FALSE when not; E_FAIL without a
    // document.
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT MarkSaved() = 0;
    // The document as it stands now, as HTML text: its doctype and root
    // element, Windows-1251 (a character without a Windows-1251 form as
    // '?'). What the engine put in to show the page (visited links'
    // marks, elements with the attribute "data-orv") is left out. E_FAIL
    // without a document.
    virtual HRESULT GetSource(std::string& html) = 0;

    // A script expression for the engine's own scripts in the page: a
    // function calling member through the channel (HtmlChannelFunction).
    virtual std::string ChannelFunction(const std::string& member) const = 0;

    // The absolute addresses of the page's links (the "href" of every
    // "a" element that has one), in document order: E_FAIL without a
    // document.
    virtual HRESULT GetLinkTargets(std::vector<std::string>& targets) = 0;
    // Shows the links numbered (in GetLinkTargets' order) as visited, since
    // the engine keeps no history of its own: E_FAIL without a document.
    virtual HRESULT MarkVisitedLinks(const std::vector<size_t>& links) = 0;

    // The number of elements named tag (lower case) whose id is exactly id:
    // E_FAIL without a document.
    virtual HRESULT CountElements(const std::string& tag, const std::string& id, long& count) = 0;
    // Selects the text of the index-th of those elements (in page order)
    // and scrolls it into view: E_FAIL without a document or without that
    // element, and the selection is then as it was.
    virtual HRESULT SelectElementText(const std::string& tag, const std::string& id, long index) = 0;

    // Carries out command: E_FAIL without a document.
    virtual HRESULT Exec(HtmlPageCommand command) = 0;
    // Whether the engine carries out command at all.
    virtual bool Supports(HtmlPageCommand command) const = 0;
    // Whether the page holds a non-empty text selection: E_FAIL without a
    // document.
    virtual HRESULT HasTextSelection(bool& text) = 0;
    // The selection as HTML (its elements' markup, the system's text);
    // empty without one. E_FAIL without a document.
    virtual HRESULT GetSelectionHtml(std::string& html) = 0;
    // Replaces the document's title: E_FAIL without a document.
    virtual HRESULT SetTitle(const std::string& title) = 0;
    // The document's compatibility mode ("CSS1Compat" in standards mode,
    // "BackCompat" otherwise): E_FAIL without a document.
    virtual HRESULT GetCompatMode(std::string& mode) = 0;
    // The scroll top and scroll height of which, in pixels: E_FAIL without
    // a document or without that element.
    virtual HRESULT GetScroll(HtmlScroller which, long& top, long& height) = 0;
    // Sets the scroll top of which (the body is first scrolled into view
    // with its bottom edge aligned): E_FAIL without a document or element.
    virtual HRESULT SetScrollTop(HtmlScroller which, long top) = 0;
    // An empty name: the page scrolled to its top-left corner, S_OK.
    // Otherwise the anchor named name, else the element with that name or
    // id, else the first anchor whose name equals it without regard to
    // case, scrolled into view with its top edge aligned and the page's
    // scroll left 0: S_OK, or S_FALSE when there is none. E_FAIL without
    // a document.
    virtual HRESULT ScrollToAnchor(const std::string& name) = 0;
    // The text zoom: a level of the range, whose low word is the smallest
    // level and high word the largest. E_FAIL without a document.
    virtual HRESULT GetZoom(long& level) = 0;
    virtual HRESULT SetZoom(long level) = 0;
    virtual HRESULT GetZoomRange(DWORD& range) = 0;
    // Selects the next match of text (the system's text) from the
    // selection on: found or not; E_FAIL without a document.
    virtual HRESULT Find(const std::string& text, const HtmlFindOptions& options, bool& found) = 0;

    // Gives the keyboard focus to the page.
    virtual void SetFocus() = 0;
};
