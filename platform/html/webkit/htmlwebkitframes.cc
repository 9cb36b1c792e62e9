/*
 * Plants a script in the view that rewrites frames leading outside. On DOMContentLoaded it
 * resolves each frame's src against the document's base: a relative src under an orvp base stays
 * orvp and is skipped, an https one gets the link. Reopening and closing the frame's document
 * gives it an empty body to hold that link.
 */
#include "platform/html/webkit/htmlwebkitframes.h"

#include <webkit2/webkit2.h>

namespace {

// A refused frame keeps its first, empty document, which is of the page's
// origin: the page's script may write into it.
constexpr char kScript[] =
    "(function () {"
    " function show(frame) {"
    "  var url;"
    "  try { url = new URL(frame.getAttribute('src'), document.baseURI); } catch (e) { return; }"
    "  if (/^(orvp|about|javascript):$/i.test(url.protocol)) return;"
    "  var doc;"
    "  try { doc = frame.contentDocument; } catch (e) { return; }"
    "  if (!doc) return;"
    "  doc.open();"
    "  doc.close();"
    "  var link = doc.createElement('a');"
    "  link.href = url.href;"
    "  link.target = '_top';"
    "  link.textContent = url.href;"
    "  doc.body.appendChild(link);"
    " }"
    " document.addEventListener('DOMContentLoaded', function () {"
    "  Array.prototype.forEach.call(document.querySelectorAll('iframe[src], frame[src]'), show);"
    " });"
    "})();";

}  // namespace

void HtmlWebKitShowOutsideFrames(WebKitWebView* view)
{
    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
    // Injection at document start registers the DOMContentLoaded listener before that event can
    // fire; the null lists limit it to no particular addresses.
    WebKitUserScript* script = webkit_user_script_new(kScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    // The manager holds its own reference.
    webkit_user_script_unref(script);
}
