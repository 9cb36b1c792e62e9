/*
 * Runs a WebKitGTK view inside a toolkit window on behalf of a sink. WebKit's signals enter
 * through free functions that get the engine as user data and pass them to its On... methods,
 * which ask or tell the sink. Questions and changes to the page travel the other way as scripts:
 * RunScript for an effect, Evaluate for an answer, which comes back as a string. Load must come
 * first, since page methods fail with E_FAIL while HasDocument() is false. Text from callers
 * enters a script through ScriptString, in the system's 8-bit encoding, and is converted with the
 * whole script.
 */
#include "platform/html/webkit/htmlwebkit.h"

#include <cstdio>
#include <cstdlib>

#include <webkit2/webkit2.h>
#include <wx/webview.h>

#include "platform/html/htmladdress.h"
#include "platform/html/htmlchannel.h"
#include "platform/html/htmlserved.h"
#include "platform/html/webkit/htmlwebkitframes.h"
#include "platform/html/webkit/htmlwebkitscheme.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uikeyoffer.h"
#include "platform/ui/uikeys.h"
#include "platform/win/codepage.h"

namespace {

// The cast holds because Create asks for the WebKit backend by name, whose native object is a
// WebKitWebView.
WebKitWebView* NativeView(wxWebView* view)
{
    return static_cast<WebKitWebView*>(view->GetNativeBackend());
}

void LoadChanged(WebKitWebView* view, WebKitLoadEvent loadEvent, gpointer engine)
{
    // The blank page the view starts with may finish after the first Load.
    const gchar* uri = webkit_web_view_get_uri(view);
    if (!uri || g_strcmp0(uri, "about:blank") == 0)
        return;
    static_cast<ClHtmlWebKitEngine*>(engine)->OnLoadChanged(loadEvent);
}

// TRUE tells WebKit that the failure is dealt with, which keeps its stock error page from
// replacing the content.
gboolean LoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError*, gpointer engine)
{
    return static_cast<ClHtmlWebKitEngine*>(engine)->OnLoadFailed(uri) ? TRUE : FALSE;
}

gboolean DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer engine)
{
    return static_cast<ClHtmlWebKitEngine*>(engine)->OnPolicyDecision(decision, type) ? TRUE : FALSE;
}

// The toolkit's own answers to the view's navigations and new windows
// (it loads a new window's page into the view itself) are silenced: the
// engine decides every navigation.
void SilenceToolkitNavigation(WebKitWebView* native, wxWebView* view)
{
    // The toolkit's handlers cannot be named from here, so they are found by signal and by their
    // user data, the view. The engine's own handlers carry the engine as data and so are not
    // matched.
    for (const char* signal : {"decide-policy", "create"}) {
        g_signal_handlers_block_matched(native, static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA),
                                        g_signal_lookup(signal, WEBKIT_TYPE_WEB_VIEW), 0, nullptr, nullptr, view);
    }
}

// A prompt is how a page's script calls the program and waits for the answer. Alerts,
// confirmations and prompts that OnPrompt does not recognise return FALSE and get WebKit's
// ordinary dialog.
gboolean ScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer engine)
{
    if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_PROMPT)
        return FALSE;
    std::string answer;
    if (!static_cast<ClHtmlWebKitEngine*>(engine)->OnPrompt(webkit_script_dialog_get_message(dialog),
                                                             webkit_script_dialog_prompt_get_default_text(dialog),
                                                             answer))
        return FALSE;
    webkit_script_dialog_prompt_set_text(dialog, answer.c_str());
    return TRUE;
}

// The sense is turned round: OnContextMenu says whether a menu may appear, the signal's result
// whether it is suppressed. Without a sink there is no menu.
gboolean ContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer engine)
{
    // TRUE: handled, no menu.
    return static_cast<ClHtmlWebKitEngine*>(engine)->OnContextMenu() ? FALSE : TRUE;
}

// WebKit takes mouse presses itself, before the toolkit's window sees them.
gboolean ButtonPress(GtkWidget*, GdkEventButton* event, gpointer engine)
{
    // GTK reports the second press of a double click again under another event type, so testing
    // for the plain press keeps one press from being passed on twice.
    if (event->type != GDK_BUTTON_PRESS || event->button != 3)
        return FALSE;
    return static_cast<ClHtmlWebKitEngine*>(engine)->OnRightDown(static_cast<int>(event->x),
                                                                 static_cast<int>(event->y))
               ? TRUE
               : FALSE;
}

// Every frame, before its own scripts: window.external in the program's
// pages (the script itself looks at the frame's scheme).
void AddChannelScript(WebKitWebView* view, const std::string& token)
{
    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
    WebKitUserScript* script =
        webkit_user_script_new(HtmlChannelPageScript(token).c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    // The manager keeps its own reference to the script, so the one from the constructor is given
    // up right after.
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

// Plug-ins are gone from this WebKit altogether; scripts stay on.
void ApplySettings(WebKitWebView* view)
{
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_enable_javascript(settings, TRUE);
    // Pages opened from file addresses may not read other files or other origins through their
    // scripts.
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    // Applies to pages that declare no encoding; SetDefaultCharset can change it later.
    webkit_settings_set_default_charset(settings, "windows-1251");
}

// text as a script's string literal in single quotes, still the system's
// text (scripts are converted as a whole when they are run).
std::string ScriptString(const std::string& text)
{
    std::string literal = "'";
    // The bytes are read as unsigned: as signed characters the Cyrillic ones would be negative,
    // fall under the test for less than 0x20 and be escaped as control characters.
    for (unsigned char ch : text) {
        if (ch == '\\' || ch == '\'' || ch == '<' || ch < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\x%02x", ch);
            literal += escape;
        } else {
            literal += static_cast<char>(ch);
        }
    }
    return literal + "'";
}

// A script function of the elements named tag with the id, in page order
// (getElementsByTagName is live and in document order).
std::string ElementsById(const std::string& tag, const std::string& id)
{
    return "Array.prototype.filter.call(document.getElementsByTagName(" + ScriptString(tag) +
           "), function (e) { return e.id === " + ScriptString(id) + "; })";
}

}  // namespace

bool HtmlWebKitAvailable()
{
    return wxWebView::IsBackendAvailable(wxWebViewBackendWebKit);
}

// Null means no parent, no WebKit backend or no view. The view starts on a blank page, whose load
// events LoadChanged filters out.
std::unique_ptr<ClHtmlWebKitEngine> ClHtmlWebKitEngine::Create(wxWindow* parent)
{
    if (!parent || !HtmlWebKitAvailable())
        return nullptr;
    wxWebView* view = wxWebView::New(parent, wxID_ANY, "about:blank", wxDefaultPosition, wxDefaultSize,
                                     wxWebViewBackendWebKit);
    if (!view)
        return nullptr;
    return std::unique_ptr<ClHtmlWebKitEngine>(new ClHtmlWebKitEngine(view));
}

// The address scheme, settings and page script are in place before any page is loaded. The
// toolkit's handlers are blocked before the engine connects its own, and all of these get this as
// user data, which the destructor relies on to disconnect them.
ClHtmlWebKitEngine::ClHtmlWebKitEngine(wxWebView* view) : m_view(view), m_token(HtmlChannelNewToken())
{
    WebKitWebView* native = NativeView(view);
    HtmlWebKitRegisterOrvp(webkit_web_view_get_context(native));
    HtmlWebKitSetViewOwner(native, this);
    ApplySettings(native);
    AddChannelScript(native, m_token);
    HtmlWebKitShowOutsideFrames(native);
    SilenceToolkitNavigation(native, view);
    // The toolkit's own answer would come first; the sink decides instead.
    view->EnableContextMenu(true);
    // Zooming changes the text size, not the layout of the whole page with its pictures.
    view->SetZoomType(wxWEBVIEW_ZOOM_TYPE_TEXT);
    g_signal_connect(native, "load-changed", G_CALLBACK(LoadChanged), this);
    g_signal_connect(native, "load-failed", G_CALLBACK(LoadFailed), this);
    g_signal_connect(native, "decide-policy", G_CALLBACK(DecidePolicy), this);
    g_signal_connect(native, "script-dialog", G_CALLBACK(ScriptDialog), this);
    g_signal_connect(native, "context-menu", G_CALLBACK(ContextMenu), this);
    g_signal_connect(native, "button-press-event", G_CALLBACK(ButtonPress), this);
    // The page's keys are offered by OnKeyDown (the sink asks its host
    // first), never by the window layer's general offer as well.
    UiOffersOwnKeys(view);
    view->Bind(wxEVT_KEY_DOWN, &ClHtmlWebKitEngine::OnKeyDown, this);
}

// The served document is withdrawn first, even if the view is already gone. With a view left, its
// signals are cut and its owner cleared before it is destroyed, so that nothing WebKit does on the
// way down calls an engine that is half destroyed.
ClHtmlWebKitEngine::~ClHtmlWebKitEngine()
{
    HtmlWithdrawMainDocument(this);
    if (m_pageSetup)
        g_object_unref(m_pageSetup);
    if (wxWebView* view = m_view.get()) {
        g_signal_handlers_disconnect_by_data(NativeView(view), this);
        HtmlWebKitSetViewOwner(NativeView(view), nullptr);
        // Destroying the window drops its pending calls to this engine.
        view->Destroy();
    }
}

void ClHtmlWebKitEngine::SetDefaultCharset(const std::string& charset)
{
    if (wxWebView* view = m_view.get())
        webkit_settings_set_default_charset(webkit_web_view_get_settings(NativeView(view)), charset.c_str());
}

// S_OK means that the load has begun. WebKit fetches the document later, from the main loop, so
// handing over the bytes after the load call is still in time. Completion reaches the sink through
// OnLoadChanged.
HRESULT ClHtmlWebKitEngine::Load(const std::string& address, const std::string& bytes, const std::string& contentType)
{
    if (!m_view)
        return E_FAIL;
    WebKitWebView* native = NativeView(m_view.get());
    webkit_web_view_load_uri(native, HtmlEngineAddress(address).c_str());
    // WebKit's form of the address is known at once (a blank escaped, the
    // scheme in lower case), and the page asks for its document under it.
    const gchar* uri = webkit_web_view_get_uri(native);
    // Copied, because the pointer belongs to the view and may change with its next address.
    const std::string own = uri ? uri : "";
    HtmlServeMainDocument(this, HtmlSystemAddress(own), bytes, contentType);
    m_ownLoads.push_back(own);
    // The list holds the latest kOwnLoadsKept addresses; the oldest goes when one more comes in.
    if (m_ownLoads.size() > kOwnLoadsKept)
        m_ownLoads.pop_front();
    m_hasDocument = true;
    return S_OK;
}

HRESULT ClHtmlWebKitEngine::Reload()
{
    if (!HasDocument())
        return E_FAIL;
    WebKitWebView* native = NativeView(m_view.get());
    const gchar* uri = webkit_web_view_get_uri(native);
    // A reload counts as a load of the engine's own, so its address is noted before it starts.
    m_ownLoads.push_back(uri ? uri : "");
    if (m_ownLoads.size() > kOwnLoadsKept)
        m_ownLoads.pop_front();
    webkit_web_view_reload(native);
    return S_OK;
}

// A script that throws gives E_FAIL. Its value is dropped; use Evaluate where an answer such as
// yes or no decides the result.
HRESULT ClHtmlWebKitEngine::RunScript(const std::string& script)
{
    if (!HasDocument())
        return E_FAIL;
    return m_view->RunScript(UiText(script.c_str())) ? S_OK : E_FAIL;
}

// result is empty on every failure, so callers that ignore the HRESULT see no old text.
HRESULT ClHtmlWebKitEngine::Evaluate(const std::string& script, std::string& result)
{
    result.clear();
    if (!HasDocument())
        return E_FAIL;
    wxString output;
    if (!m_view->RunScript(UiText(script.c_str()), &output))
        return E_FAIL;
    result = UiAnsiText(output);
    return S_OK;
}

HRESULT ClHtmlWebKitEngine::GetTitle(std::string& title)
{
    return Evaluate("document.title", title);
}

// textContent takes in hidden text and the source of scripts inside the body. A page without a
// body gives an empty text.
HRESULT ClHtmlWebKitEngine::GetText(std::string& text)
{
    return Evaluate("document.body ? document.body.textContent : ''", text);
}

HRESULT ClHtmlWebKitEngine::GetDesignMode(bool& on)
{
    on = false;
    std::string mode;
    const HRESULT hr = Evaluate("document.designMode", mode);
    on = SUCCEEDED(hr) && Cp1251EqualNoCase(mode, "on");
    return hr;
}

// The state object and its observer are made once per page; a new page has a new window object and
// starts without them. Switching off leaves the observer running, but it ignores changes until the
// mode is on again. The property itself cannot be reassigned by the page, while its dirty member
// can be changed, as MarkSaved does.
HRESULT ClHtmlWebKitEngine::SetDesignMode(bool on)
{
    if (!on)
        return RunScript("document.designMode = 'off'");
    // Changes are watched from the first switch on, and count while the
    // page is editable.
    return RunScript(
        "(function () {"
        " if (!window.orvEditState) {"
        "  var state = { dirty: false };"
        "  Object.defineProperty(window, 'orvEditState', { value: state });"
        "  new MutationObserver(function () { if (document.designMode === 'on') state.dirty = true; })"
        "   .observe(document, { subtree: true, childList: true, attributes: true, characterData: true });"
        " }"
        " document.designMode = 'on';"
        "})()");
}

// S_OK for changed and S_FALSE for unchanged are both success codes, so compare with S_OK instead
// of using SUCCEEDED. A page whose design mode was never switched on here counts as unchanged.
HRESULT ClHtmlWebKitEngine::IsDirty()
{
    std::string dirty;
    const HRESULT hr = Evaluate("window.orvEditState && window.orvEditState.dirty ? 'yes' : 'no'", dirty);
    if (FAILED(hr))
        return hr;
    return dirty == "yes" ? S_OK : S_FALSE;
}

HRESULT ClHtmlWebKitEngine::MarkSaved()
{
    return RunScript("if (window.orvEditState) window.orvEditState.dirty = false;");
}

// Gives the page as it stands now, not the bytes it was loaded from. The clean-up works on a copy,
// so the shown page keeps its marks: the style and class that MarkVisitedLinks added are taken
// out, and a class attribute left empty goes too. The doctype is put in front separately because
// outerHTML lacks it.
HRESULT ClHtmlWebKitEngine::GetSource(std::string& html)
{
    return Evaluate(
        "(function () {"
        " var root = document.documentElement;"
        " if (!root) return '';"
        " root = root.cloneNode(true);"
        " root.querySelectorAll('[data-orv]').forEach(function (e) { e.remove(); });"
        " root.querySelectorAll('.orvVisited').forEach(function (e) {"
        "  e.classList.remove('orvVisited');"
        "  if (!e.classList.length) e.removeAttribute('class');"
        " });"
        " var type = document.doctype ? new XMLSerializer().serializeToString(document.doctype) : '';"
        " return type + root.outerHTML;"
        "})()",
        html);
}

std::string ClHtmlWebKitEngine::ChannelFunction(const std::string& member) const
{
    return HtmlChannelFunction(m_token, member);
}

// Uses the same selector as MarkVisitedLinks, so a position in targets is the number to pass there
// while the page is unchanged. The href property gives full addresses even for relative links.
HRESULT ClHtmlWebKitEngine::GetLinkTargets(std::vector<std::string>& targets)
{
    targets.clear();
    std::string joined;
    const HRESULT hr =
        Evaluate("Array.from(document.querySelectorAll('a[href]'), function (a) { return a.href; }).join('\\n')",
                 joined);
    if (FAILED(hr))
        return hr;
    // The engine writes addresses as URIs; the system reads them as text.
    size_t begin = 0;
    // For "x\ny" the first turn takes x from 0 to 1, the second y from 2 to the end at 3; begin is
    // then 4 and the loop stops. An empty joined text gives no targets.
    while (begin < joined.size()) {
        size_t end = joined.find('\n', begin);
        if (end == std::string::npos)
            end = joined.size();
        targets.push_back(HtmlSystemAddress(std::string_view(joined).substr(begin, end - begin)));
        begin = end + 1;
    }
    return S_OK;
}

// Links 0 and 3 become [0,3] in the script; a number past the last link is passed over. The style
// goes first in the head, so later page rules of equal weight still win, and data-orv marks it for
// GetSource to leave out.
HRESULT ClHtmlWebKitEngine::MarkVisitedLinks(const std::vector<size_t>& links)
{
    std::string numbers;
    for (size_t link : links)
        numbers += (numbers.empty() ? "" : ",") + std::to_string(link);
    return RunScript(
        "(function (visited) {"
        " var style = document.createElement('style');"
        " style.textContent = 'a.orvVisited:link { color: #800080 }';"
        " style.setAttribute('data-orv', '');"
        " var head = document.head || document.documentElement;"
        " head.insertBefore(style, head.firstChild);"
        " var links = document.querySelectorAll('a[href]');"
        " visited.forEach(function (i) { if (links[i]) links[i].classList.add('orvVisited'); });"
        "})([" + numbers + "])");
}

HRESULT ClHtmlWebKitEngine::CountElements(const std::string& tag, const std::string& id, long& count)
{
    count = 0;
    std::string number;
    const HRESULT hr = Evaluate("String(" + ElementsById(tag, id) + ".length)", number);
    if (FAILED(hr))
        return hr;
    count = std::strtol(number.c_str(), nullptr, 10);
    return S_OK;
}

// An index past the end makes e undefined, which answers no and gives E_FAIL. The new range
// replaces any earlier selection, and the page scrolls no further than needed to show the element.
HRESULT ClHtmlWebKitEngine::SelectElementText(const std::string& tag, const std::string& id, long index)
{
    if (index < 0)
        return E_FAIL;
    std::string done;
    const HRESULT hr = Evaluate("(function (e) {"
                                " if (!e) return 'no';"
                                " var range = document.createRange();"
                                " range.selectNodeContents(e);"
                                " var selection = window.getSelection();"
                                " selection.removeAllRanges();"
                                " selection.addRange(range);"
                                " e.scrollIntoView({block: 'nearest'});"
                                " return 'yes';"
                                "})(" + ElementsById(tag, id) + "[" + std::to_string(index) + "])",
                                done);
    return FAILED(hr) ? hr : done == "yes" ? S_OK : E_FAIL;
}

void ClHtmlWebKitEngine::SetFocus()
{
    if (m_view)
        m_view->SetFocus();
}

HRESULT ClHtmlWebKitEngine::Exec(HtmlPageCommand command)
{
    if (!HasDocument())
        return E_FAIL;
    WebKitWebView* native = NativeView(m_view.get());
    // For a widget outside any window GTK returns the topmost widget itself, so the type is
    // tested; the dialogs then open without a parent.
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(native));
    GtkWindow* window = GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
    switch (command) {
    case HtmlPageCommand::Copy:
        m_view->Copy();
        break;
    case HtmlPageCommand::SelectAll:
        m_view->SelectAll();
        break;
    case HtmlPageCommand::ClearSelection:
        m_view->ClearSelection();
        break;
    // Cancelling the dialog is not told apart: the command still answers S_OK. Without an earlier
    // PageSetup the operation uses its default page setup.
    case HtmlPageCommand::Print: {
        WebKitPrintOperation* operation = webkit_print_operation_new(native);
        if (m_pageSetup)
            webkit_print_operation_set_page_setup(operation, m_pageSetup);
        webkit_print_operation_run_dialog(operation, window);
        g_object_unref(operation);
        break;
    }
    case HtmlPageCommand::PageSetup: {
        // The dialog returns a new object even when cancelled, then with the earlier settings. The
        // old one is its starting point, so it is released after the call.
        GtkPageSetup* chosen = gtk_print_run_page_setup_dialog(window, m_pageSetup, nullptr);
        if (m_pageSetup)
            g_object_unref(m_pageSetup);
        m_pageSetup = chosen;
        break;
    }
    }
    return S_OK;
}

// Both tests are needed: a caret is not a range, and a range over a picture alone has no
// characters.
HRESULT ClHtmlWebKitEngine::HasTextSelection(bool& text)
{
    text = false;
    std::string answer;
    const HRESULT hr =
        Evaluate("(function (s) { return s && s.type === 'Range' && String(s).length > 0 ? 'yes' : 'no'; })"
                 "(window.getSelection())",
                 answer);
    text = answer == "yes";
    return hr;
}

// The ranges are cloned into a box outside the document, so the page stays as it is. No selection
// gives an empty text.
HRESULT ClHtmlWebKitEngine::GetSelectionHtml(std::string& html)
{
    return Evaluate("(function (s) {"
                    " var box = document.createElement('div');"
                    " for (var i = 0; s && i < s.rangeCount; ++i) box.appendChild(s.getRangeAt(i).cloneContents());"
                    " return box.innerHTML;"
                    "})(window.getSelection())",
                    html);
}

HRESULT ClHtmlWebKitEngine::SetTitle(const std::string& title)
{
    return RunScript("document.title = " + ScriptString(title) + ";");
}

HRESULT ClHtmlWebKitEngine::GetCompatMode(std::string& mode)
{
    return Evaluate("document.compatMode", mode);
}

namespace {

std::string ScrollerScript(HtmlScroller which)
{
    return which == HtmlScroller::Root ? "document.documentElement" : "document.body";
}

}  // namespace

HRESULT ClHtmlWebKitEngine::GetScroll(HtmlScroller which, long& top, long& height)
{
    top = height = 0;
    std::string answer;
    // The position can be fractional, and "12.5 900" would stop the second %ld at the point;
    // rounded down it reads "12 900". A missing element gives an empty answer, which fails the
    // count of 2.
    const HRESULT hr = Evaluate("(function (e) { return e ? Math.floor(e.scrollTop) + ' ' + e.scrollHeight : ''; })(" +
                                    ScrollerScript(which) + ")",
                                answer);
    if (FAILED(hr))
        return hr;
    if (std::sscanf(answer.c_str(), "%ld %ld", &top, &height) != 2)
        return E_FAIL;
    return S_OK;
}

// The position is set last, so it overrides where scrollIntoView left the body. WebKit limits
// values beyond either end.
HRESULT ClHtmlWebKitEngine::SetScrollTop(HtmlScroller which, long top)
{
    std::string answer;
    const HRESULT hr = Evaluate("(function (e, top) {"
                                " if (!e) return 'no';"
                                " if (e === document.body) e.scrollIntoView(false);"
                                " e.scrollTop = top;"
                                " return 'yes';"
                                "})(" + ScrollerScript(which) + ", " + std::to_string(top) + ")",
                                answer);
    return FAILED(hr) ? hr : answer == "yes" ? S_OK : E_FAIL;
}

// Exact names come first: an anchor, then another element of that name, then an id. An anchor that
// differs in case is the last resort, so Top finds top if nothing is called Top. The filter drops
// anchors without a name, which keeps toLowerCase off a null. An empty name means the page's
// start, and S_FALSE that nothing was found.
HRESULT ClHtmlWebKitEngine::ScrollToAnchor(const std::string& name)
{
    std::string answer;
    const HRESULT hr = Evaluate(
        "(function (name) {"
        " var root = document.scrollingElement || document.documentElement;"
        " if (name === '') { window.scrollTo(0, 0); return 'yes'; }"
        " var anchors = Array.prototype.filter.call(document.getElementsByTagName('a'),"
        "  function (a) { return a.getAttribute('name'); });"
        " var found = anchors.find(function (a) { return a.getAttribute('name') === name; })"
        "  || document.getElementsByName(name)[0] || document.getElementById(name)"
        "  || anchors.find(function (a) { return a.getAttribute('name').toLowerCase() === name.toLowerCase(); });"
        " if (!found) return 'no';"
        " found.scrollIntoView(true);"
        " if (root) root.scrollLeft = 0;"
        " if (document.body) document.body.scrollLeft = 0;"
        " return 'yes';"
        "})(" + ScriptString(name) + ")",
        answer);
    return FAILED(hr) ? hr : answer == "yes" ? S_OK : S_FALSE;
}

HRESULT ClHtmlWebKitEngine::GetZoom(long& level)
{
    level = -1;
    if (!HasDocument())
        return E_FAIL;
    level = static_cast<long>(m_view->GetZoom());
    return S_OK;
}

HRESULT ClHtmlWebKitEngine::SetZoom(long level)
{
    // Checked before the cast below, which would accept numbers that are no zoom level.
    if (!HasDocument() || level < wxWEBVIEW_ZOOM_TINY || level > wxWEBVIEW_ZOOM_LARGEST)
        return E_FAIL;
    m_view->SetZoom(static_cast<wxWebViewZoom>(level));
    return S_OK;
}

HRESULT ClHtmlWebKitEngine::GetZoomRange(DWORD& range)
{
    range = 0;
    if (!HasDocument())
        return E_FAIL;
    // The smallest level is in the low word and the largest in the high word: 0 and 4 give
    // 0x00040000.
    range = MAKELONG(wxWEBVIEW_ZOOM_TINY, wxWEBVIEW_ZOOM_LARGEST);
    return S_OK;
}

// After a match the selection covers it, and a forward search goes on behind it. Collapsing the
// selection to its start lets the same match be found again. That step is joined by a comma, so
// the script's value is still the answer of window.find.
HRESULT ClHtmlWebKitEngine::Find(const std::string& text, const HtmlFindOptions& options, bool& found)
{
    found = false;
    std::string answer;
    auto flag = [](bool on) { return on ? std::string("true") : std::string("false"); };
    // window.find(text, caseSensitive, backwards, wrapAround, wholeWord)
    // selects the match it finds, from the selection on.
    const std::string start = options.m_bIncludeCurrent
                                  ? "(function (s) { if (s && s.rangeCount) s.collapseToStart(); })(window.getSelection()), "
                                  : "";
    const HRESULT hr = Evaluate(start + "window.find(" + ScriptString(text) + ", " + flag(options.m_bMatchCase) + ", " +
                                    flag(options.m_bBackward) + ", " + flag(options.m_bWrap) + ", " +
                                    flag(options.m_bWholeWord) + ") ? 'yes' : 'no'",
                                answer);
    found = answer == "yes";
    return hr;
}

void ClHtmlWebKitEngine::OnLoadChanged(int loadEvent)
{
    // Only loads asked for by Load and Reload are reported: the main
    // frame's answer to them says so (OnPolicyDecision), or their failure.
    if (loadEvent == WEBKIT_LOAD_STARTED)
        m_reportLoad = false;
    if (!m_hasDocument || !m_sink || !m_reportLoad)
        return;
    if (loadEvent == WEBKIT_LOAD_COMMITTED)
        m_sink->OnReadyState(HtmlReadyState::Interactive);
    else if (loadEvent == WEBKIT_LOAD_FINISHED)
        m_sink->OnReadyState(HtmlReadyState::Complete);
}

// False leaves the prompt to WebKit's own dialog. A missing default text is passed as an empty
// one.
bool ClHtmlWebKitEngine::OnPrompt(const char* message, const char* text, std::string& answer)
{
    return message && HtmlChannelAnswerPrompt(m_token, m_sink, message, text ? text : "", answer);
}

bool ClHtmlWebKitEngine::OnContextMenu()
{
    return m_sink && m_sink->OnContextMenu();
}

// Skip hands the key on to WebKit; it is left out when the sink has taken the key, so the page
// does not act on it too. Keys without a virtual code go straight through.
void ClHtmlWebKitEngine::OnKeyDown(wxKeyEvent& event)
{
    const UINT key = UiVirtualKey(event.GetKeyCode());
    if (!m_sink || key == 0) {
        event.Skip();
        return;
    }
    // Set before the sink is asked, so that it finds the modifiers as they were for this key.
    UiSetModifiers(event.ControlDown(), event.ShiftDown(), event.AltDown());
    MSG msg{};
    msg.hwnd = UiHandle(m_view.get());
    msg.message = UiKeyMessage(key, event.AltDown(), true);
    msg.wParam = key;
    msg.lParam = UiKeyFlags(event.AltDown(), true);
    if (!m_sink->OnPageInput(msg))
        event.Skip();
}

bool ClHtmlWebKitEngine::OnRightDown(int x, int y)
{
    if (!m_sink || !m_view)
        return false;
    MSG msg{};
    msg.hwnd = UiHandle(m_view.get());
    msg.message = WM_RBUTTONDOWN;
    // x goes into the low word and y into the high one: 10, 20 gives 0x0014000A.
    msg.lParam = MAKELPARAM(x, y);
    // Taken: WebKit never sees the press, so it shows no menu either.
    return m_sink->OnPageInput(msg);
}
