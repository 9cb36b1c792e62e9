/*
 * Sorts a page's navigation by who started it, then by window and scheme.
 */
#include "platform/html/htmlnavigation.h"

#include "platform/win/codepage.h"

namespace {

bool HasScheme(std::string_view uri, std::string_view scheme)
{
    // For "about:blank" the colon must stand at index 5; the size test keeps that index in range.
    return uri.size() > scheme.size() && uri[scheme.size()] == ':' &&
           Cp1251EqualNoCase(uri.substr(0, scheme.size()), scheme);
}

}  // namespace

HtmlNavigation HtmlPageNavigation(std::string_view uri, bool userClick, bool newWindow)
{
    if (userClick)
        return HtmlNavigation::Report;
    if (!newWindow && (HasScheme(uri, "orvp") || HasScheme(uri, "about")))
        return HtmlNavigation::Go;
    return HtmlNavigation::Refuse;
}
