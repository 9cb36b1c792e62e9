/*
 * Answers the orvp requests of a view from what its owner serves. The registration is made once
 * for the process, while the owner is kept on each view, so the one callback finds out from the
 * requesting view whose documents to look in.
 */
#include "platform/html/webkit/htmlwebkitscheme.h"

#include <webkit2/webkit2.h>

#include <string>

#include "platform/html/htmladdress.h"
#include "platform/html/htmlserved.h"
#include "platform/html/htmlservedfiles.h"
#include "platform/win/codepage.h"

namespace {

constexpr char kOwnerKey[] = "orv-owner";

// Whether two of the system's addresses are of one name space.
bool SameNameSpace(const std::string& a, const std::string& b)
{
    return Cp1251EqualNoCase(HtmlAddressHost(a), HtmlAddressHost(b));
}

void AnswerOrvp(WebKitURISchemeRequest* request, gpointer)
{
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
    const void* owner = view ? g_object_get_data(G_OBJECT(view), kOwnerKey) : nullptr;
    const std::string address = uri ? HtmlSystemAddress(uri) : std::string();
    std::string bytes, contentType;
    // The order matters: a null owner or address fails before either is used. The owner's document
    // is tried first, then a file, and only if the hosts match without regard to case: for a
    // document under "ns", "NS" passes and "other" fails before any file is read.
    if (!owner || !uri ||
        (!HtmlFindServedDocument(owner, address, bytes, contentType) &&
         !(SameNameSpace(HtmlServedAddress(owner), address) &&
           HtmlReadServedFile(HtmlNameSpaceUri(uri), bytes, contentType)))) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    const gsize size = bytes.size();
    // The stream gets its own copy, freed with it, because WebKit may read it after the local
    // bytes are gone.
    GInputStream* stream = g_memory_input_stream_new_from_data(g_memdup2(bytes.data(), size), size, g_free);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(size),
                                     contentType.empty() ? nullptr : contentType.c_str());
    g_object_unref(stream);
}

}  // namespace

void HtmlWebKitRegisterOrvp(WebKitWebContext* context)
{
    // One flag for the process: a later call does nothing, even with another context.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    webkit_web_context_register_uri_scheme(context, "orvp", AnswerOrvp, nullptr, nullptr);
}

void HtmlWebKitSetViewOwner(WebKitWebView* view, const void* owner)
{
    // The view keeps a bare pointer and frees nothing, so it must be cleared with null before the
    // owner dies.
    g_object_set_data(G_OBJECT(view), kOwnerKey, const_cast<void*>(owner));
}
