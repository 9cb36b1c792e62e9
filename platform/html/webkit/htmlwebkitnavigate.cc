// The windowed engine's navigations: WebKit's policy decisions and its
// failed loads (see htmlwebkit.h and htmlnavigation.h).
#include <webkit2/webkit2.h>
#include <wx/webview.h>

#include <algorithm>

#include "platform/html/htmladdress.h"
#include "platform/html/htmlnavigation.h"
#include "platform/html/webkit/htmlwebkit.h"

namespace {

// WebKit's address without its fragment: a main frame's request may carry
// it or not.
std::string WithoutFragment(const std::string& uri)
{
    return uri.substr(0, uri.find('#'));
}

}  // namespace

bool ClHtmlWebKitEngine::IsOwnLoad(const std::string& uri, bool take)
{
    const std::string wanted = WithoutFragment(uri);
    const auto found = std::find_if(m_ownLoads.begin(), m_ownLoads.end(),
                                    [&](const std::string& own) { return WithoutFragment(own) == wanted; });
    if (found == m_ownLoads.end())
        return false;
    if (take)
        m_ownLoads.erase(m_ownLoads.begin(), found + 1);
    return true;
}

bool ClHtmlWebKitEngine::OnPolicyDecision(WebKitPolicyDecision* decision, int type)
{
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        // Frames and a page's files: WebKit's own choice.
        if (!webkit_response_policy_decision_is_main_frame_main_resource(response))
            return false;
        const gchar* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
        m_reportLoad = uri && IsOwnLoad(uri, true);
        if (m_reportLoad)
            return false;
        webkit_policy_decision_ignore(decision);
        return true;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return false;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const gchar* given = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string uri = given ? given : "";
    const bool newWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
    if (!newWindow && IsOwnLoad(uri, false)) {
        webkit_policy_decision_use(decision);
        return true;
    }
    switch (HtmlPageNavigation(uri, webkit_navigation_action_is_user_gesture(action), newWindow)) {
    case HtmlNavigation::Go:
        webkit_policy_decision_use(decision);
        break;
    case HtmlNavigation::Refuse:
        webkit_policy_decision_ignore(decision);
        break;
    case HtmlNavigation::Report:
        webkit_policy_decision_ignore(decision);
        ReportLink(uri);
        break;
    }
    return true;
}

void ClHtmlWebKitEngine::ReportLink(const std::string& uri)
{
    if (!m_view)
        return;
    std::string target = HtmlSystemAddress(uri);
    std::string location;
    if (const size_t hash = target.find('#'); hash != std::string::npos) {
        location = target.substr(hash);
        target.resize(hash);
    }
    // The sink may load another page in answer: not inside WebKit's
    // decision, but from the event loop.
    m_view->CallAfter([this, target, location] {
        if (m_sink)
            m_sink->OnFollowLink(target, location);
    });
}

bool ClHtmlWebKitEngine::OnLoadFailed(const char* uri)
{
    // The owner hears of its own load's end all the same.
    m_reportLoad = uri && IsOwnLoad(uri, false);
    return !m_reportLoad;
}
