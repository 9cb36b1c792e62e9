// The "orvp" scheme in WebKit's web context: registered once per process
// (WebKit cannot forget a scheme) and answered from the served documents;
// an address nothing serves, or any address while the scheme does not
// serve, fails with "not found".
#pragma once

struct _WebKitWebContext;

void HtmlWebKitRegisterOrvp(_WebKitWebContext* context);
