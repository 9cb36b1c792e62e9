// The "orvp" scheme in WebKit's web context: registered once per process
// (WebKit cannot forget a scheme) and answered from the served documents,
// then from the served files' reader; an address nothing serves, or any
// address while the scheme does not serve, fails with "not found". The
// scheme stays a plain one (not secure, no cross-origin reads), and a
// page's files come only from the name space of the page the view shows
// (WebKit itself lets a page read any host of the scheme), so each name
// space is an origin of its own.
#pragma once

struct _WebKitWebContext;

void HtmlWebKitRegisterOrvp(_WebKitWebContext* context);
