#include "platform/html/webkit/htmlwebkitscheme.h"

#include <webkit2/webkit2.h>

#include <string>

#include "platform/html/htmladdress.h"
#include "platform/html/htmlserved.h"
#include "platform/html/htmlservedfiles.h"
#include "platform/win/codepage.h"

namespace {

// Whether the page shown in the view that asks is of the name space of
// uri: WebKit keeps no origin between the hosts of a scheme of ours, so a
// page would read the data of any base.
bool OfThePagesNameSpace(WebKitURISchemeRequest* request, const char* uri)
{
    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
    const char* page = view ? webkit_web_view_get_uri(view) : nullptr;
    if (!page)
        return false;
    return HtmlUnescapeNonAscii(HtmlAddressHost(page)) == HtmlUnescapeNonAscii(HtmlAddressHost(uri));
}

void AnswerOrvp(WebKitURISchemeRequest* request, gpointer)
{
    // WebKit writes non-ASCII characters of the address as UTF-8 escapes;
    // the served addresses are the system's text. The page's other files
    // are read under the address as WebKit gives it, from the page's own
    // name space only.
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    const std::string address = Utf8ToAnsi(HtmlUnescapeNonAscii(uri));
    std::string bytes, contentType;
    if (!HtmlFindServedDocument(address, bytes, contentType) &&
        !(OfThePagesNameSpace(request, uri) && HtmlReadServedFile(uri, bytes, contentType))) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    const gsize size = bytes.size();
    GInputStream* stream = g_memory_input_stream_new_from_data(g_memdup2(bytes.data(), size), size, g_free);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(size),
                                     contentType.empty() ? nullptr : contentType.c_str());
    g_object_unref(stream);
}

}  // namespace

void HtmlWebKitRegisterOrvp(WebKitWebContext* context)
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    webkit_web_context_register_uri_scheme(context, "orvp", AnswerOrvp, nullptr, nullptr);
}
