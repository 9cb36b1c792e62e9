// What a link the user followed in the viewer becomes for the host.
//
// The host gets a program address: a link of another scheme ("http:",
// "mailto:") is passed on as the page wrote it; a link of the program's own
// scheme, or without one, has the configuration's macros expanded, loses a
// plain host name (the name space the page was shown under; a host written
// as a class id, "{...}" or escaped "%7B...", stays) and one trailing '/'.
// A "javascript:" link is never reported: it runs in the page.
#pragma once

#include <string>

#include "classlib/services/srvinidata.h"

struct ClMsHtmlLink {
    std::string m_scheme;   // the text before the first ':', empty without one
    std::string m_rest;     // the text after that ':', the whole text without one
    std::string m_address;  // what the host is told
};

// The link to target read with ini's macros (null ini, or a macro that
// does not expand: the target's text as it stands).
ClMsHtmlLink MsHtmlReadLink(const std::string& target, ISrvIniData* ini);

// Whether the link is a script to run in the page.
bool MsHtmlIsScriptLink(const ClMsHtmlLink& link);
