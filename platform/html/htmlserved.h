// What the engines' "orvp" scheme serves, process-wide: whether the scheme
// serves at all, and the main document each engine shows, under its
// address (the system's text). Every other address of the scheme answers
// "not found" here.
//
// The windowed engine cannot take a scheme back once it knows it, so
// "not serving" is how the scheme is switched off: while it is off every
// request fails. GUI thread only.
#pragma once

#include <string>

void HtmlSetOrvpServing(bool on);
bool HtmlIsOrvpServing();

// Serves bytes (of contentType, empty: the engine decides) under address
// for owner, replacing what owner served before.
void HtmlServeMainDocument(const void* owner, const std::string& address, const std::string& bytes,
                           const std::string& contentType);
// Stops serving owner's main document.
void HtmlWithdrawMainDocument(const void* owner);

// The bytes and type owner serves under address while the scheme serves;
// false when it does not serve or owner serves nothing there. A page's
// request is answered with its own engine's document only, never with
// another engine's (another base's page). The scheme and host are compared
// without case (engines write them in lower case), the rest as it stands.
bool HtmlFindServedDocument(const void* owner, const std::string& address, std::string& bytes,
                            std::string& contentType);
// The address of owner's main document; empty when it serves none.
std::string HtmlServedAddress(const void* owner);
