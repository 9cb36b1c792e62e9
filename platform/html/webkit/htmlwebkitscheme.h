// The "orvp" scheme in WebKit's web context: registered once per process
// (WebKit cannot forget a scheme) and answered from the served documents,
// then from the served files' reader; an address nothing serves, or any
// address while the scheme does not serve, fails with "not found".
//
// Each name space is an origin of its own (htmladdress.h writes it as the
// host), and the scheme stays a plain one: not secure, no cross-origin
// reads. A request is answered only for the view that makes it, as that
// view's engine: with the engine's own main document, or with a file of
// that document's name space. Another base's files and pages, and any
// request of a view no engine owns, fail.
#pragma once

struct _WebKitWebContext;
struct _WebKitWebView;

void HtmlWebKitRegisterOrvp(_WebKitWebContext* context);
// Makes owner (the engine, as it serves its main document) answer for
// view's requests; null: nobody does.
void HtmlWebKitSetViewOwner(_WebKitWebView* view, const void* owner);
