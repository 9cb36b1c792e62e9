/*
 * Stands in for a windowed HTML engine by keeping a parsed page and plain fields for what a window
 * would hold: selection, scroll tops, zoom, clipboard. Load replaces the tree, resets the page's
 * state, serves the bytes and then reports to the sink; nearly all page operations fail with
 * E_FAIL until a load has succeeded. The simulated user actions go to the sink, while commands and
 * scripts are recorded for reading back. Trees hold UTF-8 and callers use Windows-1251, so texts
 * are converted on the way in and out, except in Prompt, which takes UTF-8.
 */
#include "platform/html/htmldomengine.h"

#include <libxml/HTMLtree.h>

#include <functional>

#include "platform/html/htmladdress.h"
#include "platform/html/htmlelement.h"
#include "platform/html/htmlparse.h"
#include "platform/html/htmlserved.h"
#include "platform/html/xmltree.h"
#include "platform/win/codepage.h"

namespace {

// The first element named name (lower case, as the HTML parser keeps
// names) in document order, or null.
xmlNodePtr FindElement(xmlDocPtr doc, const char* name)
{
    auto root = reinterpret_cast<xmlNodePtr>(doc);
    for (xmlNodePtr node = root; node; node = XmlNextInSubtree(node, root)) {
        if (node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0)
            return node;
    }
    return nullptr;
}

// Whether node is an element named tag whose id is id (UTF-8).
bool HasId(xmlNodePtr node, const std::string& tag, const std::string& id)
{
    if (node->type != XML_ELEMENT_NODE || xmlStrcmp(node->name, BAD_CAST tag.c_str()) != 0)
        return false;
    // xmlGetProp returns a copy that the caller must free, or null when there is no id.
    xmlChar* value = xmlGetProp(node, BAD_CAST "id");
    const bool match = value && id == reinterpret_cast<const char*>(value);
    xmlFree(value);
    return match;
}

}  // namespace

// The token is made once and kept across loads, so functions from ChannelFunction stay valid after
// a Reload.
ClHtmlDomEngine::ClHtmlDomEngine() : m_token(HtmlChannelNewToken()) {}

ClHtmlDomEngine::~ClHtmlDomEngine()
{
    // The served document is registered under this engine, so it is withdrawn before the engine
    // goes away.
    HtmlWithdrawMainDocument(this);
    if (m_doc)
        xmlFreeDoc(m_doc);
}

HRESULT ClHtmlDomEngine::Load(const std::string& address, const std::string& bytes, const std::string& contentType)
{
    xmlDocPtr doc = HtmlParseBytes(bytes.data(), bytes.size());
    // A text the parser keeps nothing of is still a document: an empty one.
    if (!doc)
        doc = htmlNewDocNoDtD(nullptr, nullptr);
    // Failing here, before anything is changed, keeps the previous page and its state whole.
    if (!doc)
        return E_OUTOFMEMORY;
    if (m_doc)
        xmlFreeDoc(m_doc);
    m_doc = doc;
    // bytes may be address's own storage: copy the address last.
    m_bytes = bytes;
    m_contentType = contentType;
    m_address = address;
    // The page's own state starts over here. Zoom, focus, clipboard, recorded scripts and the
    // metrics from SetPageMetrics are not reset and carry over to the new page.
    m_designMode = false;
    m_dirty = false;
    m_visited.clear();
    Select(nullptr);
    m_scrollTop[0] = m_scrollTop[1] = 0;
    m_scrolledTo.clear();
    m_commands.clear();
    // Serving and reporting come last because the sink may call back into the engine, which must
    // already show the new page.
    HtmlServeMainDocument(this, m_address, m_bytes, m_contentType);
    Report(HtmlReadyState::Interactive);
    Report(HtmlReadyState::Complete);
    return S_OK;
}

HRESULT ClHtmlDomEngine::Reload()
{
    if (!m_doc)
        return E_FAIL;
    // Load overwrites the members its arguments would refer to, so it is given copies.
    const std::string address = m_address;
    const std::string bytes = m_bytes;
    const std::string contentType = m_contentType;
    return Load(address, bytes, contentType);
}

HRESULT ClHtmlDomEngine::RunScript(const std::string& script)
{
    if (!m_doc)
        return E_FAIL;
    // The script is only recorded, and the record is not cleared by a load.
    m_scripts.push_back(script);
    return S_OK;
}

HRESULT ClHtmlDomEngine::GetTitle(std::string& title)
{
    title.clear();
    if (!m_doc)
        return E_FAIL;
    if (xmlNodePtr node = FindElement(m_doc, "title"))
        title = Utf8ToAnsi(XmlTrimSpace(XmlCollectText(node)));
    return S_OK;
}

HRESULT ClHtmlDomEngine::GetText(std::string& text)
{
    text.clear();
    if (!m_doc)
        return E_FAIL;
    if (xmlNodePtr body = FindElement(m_doc, "body"))
        text = Utf8ToAnsi(XmlCollectText(body));
    return S_OK;
}

HRESULT ClHtmlDomEngine::GetDesignMode(bool& on)
{
    on = false;
    if (!m_doc)
        return E_FAIL;
    on = m_designMode;
    return S_OK;
}

HRESULT ClHtmlDomEngine::SetDesignMode(bool on)
{
    if (!m_doc)
        return E_FAIL;
    m_designMode = on;
    return S_OK;
}

HRESULT ClHtmlDomEngine::IsDirty()
{
    if (!m_doc)
        return E_FAIL;
    // Both answers are success codes, so callers must compare with S_OK; SUCCEEDED alone does not
    // tell a changed page from an unchanged one.
    return m_dirty ? S_OK : S_FALSE;
}

HRESULT ClHtmlDomEngine::MarkSaved()
{
    if (!m_doc)
        return E_FAIL;
    m_dirty = false;
    return S_OK;
}

HRESULT ClHtmlDomEngine::GetSource(std::string& html)
{
    html.clear();
    if (!m_doc)
        return E_FAIL;
    std::string utf8;
    for (xmlNodePtr child = m_doc->children; child; child = child->next) {
        // Only the document type and elements at the top level are written; a comment beside the
        // root element is left out.
        if (child->type == XML_DTD_NODE || child->type == XML_ELEMENT_NODE)
            utf8 += XmlNodeMarkup(child);
    }
    html = Utf8ToAnsi(utf8);
    return S_OK;
}

std::string ClHtmlDomEngine::ChannelFunction(const std::string& member) const
{
    return HtmlChannelFunction(m_token, member);
}

HRESULT ClHtmlDomEngine::Type(const std::string& text)
{
    if (!m_doc || !m_designMode)
        return E_FAIL;
    xmlNodePtr body = FindElement(m_doc, "body");
    if (!body)
        return E_FAIL;
    // A text node takes its content literally, so typed "<b>" stays text and does not become an
    // element. xmlAddChild may merge the new node into a text before it and free it, so the node
    // must not be used afterwards.
    xmlAddChild(body, xmlNewDocText(m_doc, BAD_CAST AnsiToUtf8(text).c_str()));
    m_dirty = true;
    return S_OK;
}

bool ClHtmlDomEngine::Prompt(const std::string& message, const std::string& text, std::string& answer)
{
    answer.clear();
    // Without a document the answer is false, as for a prompt of the page's own.
    return m_doc && HtmlChannelAnswerPrompt(m_token, m_sink, message, text, answer);
}

ClHtmlDomEngine::Click ClHtmlDomEngine::RightClick()
{
    MSG msg{};
    msg.message = WM_RBUTTONDOWN;
    // With no host to ask, the engine's menu is the default.
    if (!m_sink)
        return Click::EngineMenu;
    if (m_sink->OnPageInput(msg))
        return Click::TakenByHost;
    return m_sink->OnContextMenu() ? Click::EngineMenu : Click::NoMenu;
}

HRESULT ClHtmlDomEngine::FollowLink(const std::string& href)
{
    if (!m_doc)
        return E_FAIL;
    if (!m_sink)
        return S_OK;
    // A script address is no place: it goes to the host whole.
    if (IsScript(href))
        return m_sink->OnFollowLink(href, std::string());
    std::string target = Resolve(href);
    std::string location;
    // The cut is made on the resolved address and the '#' stays with the location: "page.htm#part"
    // gives "page.htm" and "#part". Without a '#' the location is empty.
    if (const size_t hash = target.find('#'); hash != std::string::npos) {
        location = target.substr(hash);
        target.resize(hash);
    }
    return m_sink->OnFollowLink(target, location);
}

HRESULT ClHtmlDomEngine::GetLinkTargets(std::vector<std::string>& targets)
{
    targets.clear();
    if (!m_doc)
        return E_FAIL;
    auto root = reinterpret_cast<xmlNodePtr>(m_doc);
    for (xmlNodePtr node = root; node; node = XmlNextInSubtree(node, root)) {
        if (node->type != XML_ELEMENT_NODE || xmlStrcmp(node->name, BAD_CAST "a") != 0)
            continue;
        xmlChar* href = xmlGetProp(node, BAD_CAST "href");
        // Anchors without an href take no place in the list, so positions count links only.
        if (!href)
            continue;
        const std::string text = Utf8ToAnsi(reinterpret_cast<const char*>(href));
        xmlFree(href);
        targets.push_back(IsScript(text) ? text : Resolve(text));
    }
    return S_OK;
}

HRESULT ClHtmlDomEngine::MarkVisitedLinks(const std::vector<size_t>& links)
{
    if (!m_doc)
        return E_FAIL;
    // The numbers are appended unchecked; repeated ones are kept.
    m_visited.insert(m_visited.end(), links.begin(), links.end());
    return S_OK;
}

xmlNodePtr ClHtmlDomEngine::FindById(const std::string& tag, const std::string& id, long index) const
{
    if (!m_doc || index < 0)
        return nullptr;
    const std::string wanted = AnsiToUtf8(id);
    auto root = reinterpret_cast<xmlNodePtr>(m_doc);
    for (xmlNodePtr node = root; node; node = XmlNextInSubtree(node, root)) {
        // The index drops only on a match, since && skips the decrement otherwise. With index 1
        // the first match lowers it to 0 and the second is returned.
        if (HasId(node, tag, wanted) && index-- == 0)
            return node;
    }
    return nullptr;
}

HRESULT ClHtmlDomEngine::CountElements(const std::string& tag, const std::string& id, long& count)
{
    count = 0;
    if (!m_doc)
        return E_FAIL;
    // Uses the same test as FindById, so the valid indexes for SelectElementText are 0 to count -
    // 1.
    const std::string wanted = AnsiToUtf8(id);
    auto root = reinterpret_cast<xmlNodePtr>(m_doc);
    for (xmlNodePtr node = root; node; node = XmlNextInSubtree(node, root)) {
        if (HasId(node, tag, wanted))
            ++count;
    }
    return S_OK;
}

HRESULT ClHtmlDomEngine::SelectElementText(const std::string& tag, const std::string& id, long index)
{
    xmlNodePtr node = FindById(tag, id, index);
    if (!node)
        return E_FAIL;
    Select(node);
    return S_OK;
}

void ClHtmlDomEngine::Select(xmlNodePtr node)
{
    // The selection is kept as copied text and markup, not as a node, so it cannot dangle when a
    // load frees the tree, and later typing does not change it. The markup covers the children
    // only, without the element's own tag.
    m_selected.clear();
    m_selectedHtml.clear();
    if (!node)
        return;
    m_selected = Utf8ToAnsi(XmlCollectText(node));
    std::string html;
    for (xmlNodePtr child = node->children; child; child = child->next)
        html += XmlNodeMarkup(child);
    m_selectedHtml = Utf8ToAnsi(html);
}

HRESULT ClHtmlDomEngine::Exec(HtmlPageCommand command)
{
    if (!m_doc)
        return E_FAIL;
    // Every command is recorded and answered S_OK, including those Supports denies; only the three
    // below have an effect. Copy with nothing selected empties the clipboard.
    m_commands.push_back(command);
    if (command == HtmlPageCommand::Copy)
        m_clipboard = m_selectedHtml;
    else if (command == HtmlPageCommand::SelectAll)
        Select(FindElement(m_doc, "body"));
    else if (command == HtmlPageCommand::ClearSelection)
        Select(nullptr);
    return S_OK;
}

bool ClHtmlDomEngine::Supports(HtmlPageCommand command) const
{
    return command == HtmlPageCommand::Copy || command == HtmlPageCommand::SelectAll ||
           command == HtmlPageCommand::ClearSelection;
}

HRESULT ClHtmlDomEngine::HasTextSelection(bool& text)
{
    text = false;
    if (!m_doc)
        return E_FAIL;
    // Judged by text alone: a selection with markup but no text counts as none, though
    // GetSelectionHtml still returns its markup.
    text = !m_selected.empty();
    return S_OK;
}

HRESULT ClHtmlDomEngine::GetSelectionHtml(std::string& html)
{
    html.clear();
    if (!m_doc)
        return E_FAIL;
    html = m_selectedHtml;
    return S_OK;
}

HRESULT ClHtmlDomEngine::SetTitle(const std::string& title)
{
    if (!m_doc)
        return E_FAIL;
    xmlNodePtr node = FindElement(m_doc, "title");
    // A missing title is created in the head, or in the root element when there is no head. An
    // empty document has neither, and the call fails.
    if (!node) {
        xmlNodePtr parent = FindElement(m_doc, "head");
        if (!parent)
            parent = xmlDocGetRootElement(m_doc);
        if (!parent)
            return E_FAIL;
        node = xmlNewChild(parent, nullptr, BAD_CAST "title", nullptr);
    }
    // The old content is cleared first and the new title added as a text node, because
    // xmlNodeSetContent would read entity references in it; "a & b" is kept as written.
    xmlNodeSetContent(node, nullptr);
    xmlAddChild(node, xmlNewDocText(m_doc, BAD_CAST AnsiToUtf8(title).c_str()));
    return S_OK;
}

HRESULT ClHtmlDomEngine::GetCompatMode(std::string& mode)
{
    mode.clear();
    if (!m_doc)
        return E_FAIL;
    mode = m_compatMode;
    return S_OK;
}

void ClHtmlDomEngine::SetPageMetrics(const std::string& compatMode, long scrollHeight)
{
    // Needs no document, so the metrics can be set before the first load.
    m_compatMode = compatMode;
    m_scrollHeight = scrollHeight;
    m_scrollTop[0] = m_scrollTop[1] = 0;
}

HRESULT ClHtmlDomEngine::GetScroll(HtmlScroller which, long& top, long& height)
{
    top = height = 0;
    if (!m_doc)
        return E_FAIL;
    // Each scroller has its own top, but both share one height. The enumerator is used as an
    // index, so its value must be 0 or 1.
    top = m_scrollTop[static_cast<int>(which)];
    height = m_scrollHeight;
    return S_OK;
}

HRESULT ClHtmlDomEngine::SetScrollTop(HtmlScroller which, long top)
{
    if (!m_doc)
        return E_FAIL;
    // The value is stored as given, without limiting it to the scroll height.
    m_scrollTop[static_cast<int>(which)] = top;
    return S_OK;
}

HRESULT ClHtmlDomEngine::ScrollToAnchor(const std::string& name)
{
    if (!m_doc)
        return E_FAIL;
    // Cleared first, so after a failed search ScrolledTo is "" just as for the top corner; only
    // S_FALSE against S_OK tells them apart.
    m_scrolledTo.clear();
    if (name.empty()) {
        m_scrollTop[0] = m_scrollTop[1] = 0;
        return S_OK;
    }
    const std::string wanted = AnsiToUtf8(name);
    auto root = reinterpret_cast<xmlNodePtr>(m_doc);
    // The value of node's attribute, or "" (an attribute that is there but
    // empty matches nothing: names are never empty).
    auto attribute = [](xmlNodePtr node, const char* key) {
        std::string value;
        HtmlAttribute(node, key, false, &value);
        return value;
    };
    auto isAnchor = [&](xmlNodePtr node) {
        return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST "a") == 0 &&
               !attribute(node, "name").empty();
    };
    // Rules in falling priority: an anchor with the exact name, any element with the exact name or
    // id, then an anchor whose name differs only in case. The first two compare UTF-8, the last
    // Windows-1251. Each checks the node type before reading attributes, since the walk also meets
    // the document and text nodes.
    const std::function<bool(xmlNodePtr)> rules[] = {
        [&](xmlNodePtr node) { return isAnchor(node) && attribute(node, "name") == wanted; },
        [&](xmlNodePtr node) {
            return node->type == XML_ELEMENT_NODE && (attribute(node, "name") == wanted || attribute(node, "id") == wanted);
        },
        [&](xmlNodePtr node) {
            return isAnchor(node) && Cp1251EqualNoCase(Utf8ToAnsi(attribute(node, "name")), name);
        },
    };
    // Each rule searches the whole page before the next is tried, so priority beats page order:
    // for "Intro", an anchor of that name wins over an earlier paragraph with that id.
    for (const auto& rule : rules) {
        for (xmlNodePtr node = root; node; node = XmlNextInSubtree(node, root)) {
            if (!rule(node))
                continue;
            std::string key = attribute(node, "name");
            if (key.empty())
                key = attribute(node, "id");
            m_scrolledTo = Utf8ToAnsi(reinterpret_cast<const char*>(node->name) + (":" + key));
            return S_OK;
        }
    }
    return S_FALSE;
}

HRESULT ClHtmlDomEngine::GetZoom(long& level)
{
    level = -1;
    if (!m_doc)
        return E_FAIL;
    level = m_zoom;
    return S_OK;
}

HRESULT ClHtmlDomEngine::SetZoom(long level)
{
    // The limits match GetZoomRange; a level outside them is refused and the old one kept.
    if (!m_doc || level < 0 || level > 4)
        return E_FAIL;
    m_zoom = level;
    return S_OK;
}

HRESULT ClHtmlDomEngine::GetZoomRange(DWORD& range)
{
    range = 0;
    if (!m_doc)
        return E_FAIL;
    // Lowest level in the low word, highest in the high word: 0x00040000.
    range = MAKELONG(0, 4);
    return S_OK;
}

HRESULT ClHtmlDomEngine::Find(const std::string& text, const HtmlFindOptions& options, bool& found)
{
    found = false;
    if (!m_doc)
        return E_FAIL;
    std::string body;
    GetText(body);
    auto fold = [&](std::string value) {
        if (!options.m_bMatchCase) {
            // Text is one byte per character here, so folding works in place. The cast to uint8_t
            // keeps bytes from 0x80 up, such as Cyrillic letters, from turning negative.
            for (char& ch : value)
                ch = static_cast<char>(Cp1251FoldCase(static_cast<uint8_t>(ch)));
        }
        return value;
    };
    // An empty search text must be ruled out first, because find would report it at position 0.
    found = !text.empty() && fold(body).find(fold(text)) != std::string::npos;
    return S_OK;
}

bool ClHtmlDomEngine::IsScript(const std::string& href)
{
    // 11 is the length of "javascript:"; the size test comes first so that shorter texts are not
    // compared. "JavaScript:go()" matches, as case is ignored.
    return href.size() >= 11 && Cp1251EqualNoCase(std::string_view(href).substr(0, 11), "javascript:");
}

std::string ClHtmlDomEngine::Resolve(const std::string& href) const
{
    // Resolving is done in UTF-8, so both addresses are converted and the result turned back.
    return Utf8ToAnsi(HtmlResolveAddress(AnsiToUtf8(href), AnsiToUtf8(m_address)));
}

bool ClHtmlDomEngine::PressKey(const MSG& msg)
{
    return m_sink && m_sink->OnPageInput(msg);
}

void ClHtmlDomEngine::Report(HtmlReadyState state)
{
    if (m_sink)
        m_sink->OnReadyState(state);
}
