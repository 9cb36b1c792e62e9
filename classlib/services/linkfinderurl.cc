// Relative address resolution: parse both addresses into their parts,
// merge, remove dot segments, compose.
#include "classlib/services/linkfinderurl.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// The parts of an address as Parse splits it and Compose joins it. The has flags tell an empty
// part from an absent one: "p?" has an empty query and keeps its "?", while "p" has none.
struct UrlParts {
    std::string scheme;  // without ":"; empty when none
    bool hasAuthority = false;
    std::string authority;
    std::string path;
    bool hasQuery = false;
    std::string query;
    bool hasFragment = false;
    std::string fragment;
};

bool IsAsciiAlpha(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// Changes ASCII letters alone, so the result does not depend on the locale and other Windows-1251
// letters keep their bytes.
std::string Lower(std::string text)
{
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

// The scheme of an address ("" when none); one letter before ":" is a drive.
std::string SchemeOf(const std::string& url)
{
    if (url.empty() || !IsAsciiAlpha(url[0]))
        return "";
    size_t at = 1;
    while (at < url.size() && (IsAsciiAlpha(url[at]) || (url[at] >= '0' && url[at] <= '9') || url[at] == '+' ||
                               url[at] == '-' || url[at] == '.'))
        ++at;
    // "http:" stops at index 4 and gives "http"; "C:\x" stops at index 1 and gives none, as does
    // "dir/a:b", which stops at the slash.
    if (at < 2 || at >= url.size() || url[at] != ':')
        return "";
    return url.substr(0, at);
}

bool IsDosPath(const std::string& text)
{
    const bool drive = text.size() >= 2 && IsAsciiAlpha(text[0]) && text[1] == ':';
    const bool unc = text.size() >= 2 && text[0] == '\\' && text[1] == '\\';
    return drive || unc;
}

UrlParts Parse(const std::string& url)
{
    UrlParts parts;
    size_t at = 0;
    parts.scheme = SchemeOf(url);
    if (!parts.scheme.empty())
        at = parts.scheme.size() + 1;
    // at is at most url.size() here, since a scheme was accepted with its colon present, so
    // compare cannot throw even for "http:".
    if (url.compare(at, 2, "//") == 0) {
        parts.hasAuthority = true;
        const size_t end = url.find_first_of("/?#", at + 2);
        parts.authority = url.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
        at = end == std::string::npos ? url.size() : end;
    }
    const size_t pathEnd = url.find_first_of("?#", at);
    parts.path = url.substr(at, pathEnd == std::string::npos ? std::string::npos : pathEnd - at);
    at = pathEnd == std::string::npos ? url.size() : pathEnd;
    if (at < url.size() && url[at] == '?') {
        // The query is cut before the fragment, so a "?" after the "#" belongs to the fragment.
        const size_t end = url.find('#', at);
        parts.hasQuery = true;
        parts.query = url.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        at = end == std::string::npos ? url.size() : end;
    }
    if (at < url.size() && url[at] == '#') {
        parts.hasFragment = true;
        parts.fragment = url.substr(at + 1);
    }
    return parts;
}

std::string Compose(const UrlParts& parts)
{
    std::string url;
    if (!parts.scheme.empty())
        url += parts.scheme + ":";
    if (parts.hasAuthority)
        url += "//" + parts.authority;
    url += parts.path;
    if (parts.hasQuery)
        url += "?" + parts.query;
    if (parts.hasFragment)
        url += "#" + parts.fragment;
    return url;
}

// Removes "." and ".." segments; keep is a prefix (a drive) never removed.
std::string RemoveDotSegments(const std::string& path, size_t keep)
{
    // Moves segments from input to output and drops the last one of output for each "..". With
    // keep 2, "C:/a/../../x" moves "/a", drops it, finds nothing more to drop for the second ".."
    // and ends as "C:/x".
    keep = std::min(keep, path.size());
    std::string input = path.substr(keep);
    std::string output;
    while (!input.empty()) {
        if (input.compare(0, 3, "../") == 0) {
            input.erase(0, 3);
        } else if (input.compare(0, 2, "./") == 0 || input.compare(0, 3, "/./") == 0) {
            input.erase(0, 2);  // "./x" -> "x", "/./x" -> "/x"
        } else if (input == "/.") {
            input = "/";
        } else if (input.compare(0, 4, "/../") == 0 || input == "/..") {
            // Cutting three characters from "/../x" leaves "/x", so the next segment keeps its
            // leading slash.
            input = input == "/.." ? "/" : input.substr(3);
            const size_t slash = output.rfind('/');
            output.erase(slash == std::string::npos ? 0 : slash);
        } else if (input == "." || input == "..") {
            input.clear();
        } else {
            // The search skips a leading slash, so a segment moves together with the slash before
            // it: "/a/b" moves "/a" and leaves "/b".
            const size_t next = input.find('/', input[0] == '/' ? 1 : 0);
            output += input.substr(0, next);
            input.erase(0, next == std::string::npos ? input.size() : next);
        }
    }
    return path.substr(0, keep) + output;
}

std::string Merge(const UrlParts& base, const std::string& relativePath)
{
    if (base.hasAuthority && base.path.empty())
        return "/" + relativePath;
    // Everything after the base's last slash is replaced: "/d/p.htm" with "x" gives "/d/x".
    const size_t slash = base.path.rfind('/');
    return slash == std::string::npos ? relativePath : base.path.substr(0, slash + 1) + relativePath;
}

// The generic resolution; keep: the bytes of a path prefix dots never remove.
std::string Resolve(const std::string& baseText, const std::string& relativeText, size_t keep)
{
    const UrlParts base = Parse(baseText);
    UrlParts reference = Parse(relativeText);
    UrlParts target;
    target.scheme = base.scheme;
    if (reference.hasAuthority) {
        target = reference;
        target.scheme = base.scheme;
        target.path = RemoveDotSegments(reference.path, 0);
    } else {
        target.hasAuthority = base.hasAuthority;
        target.authority = base.authority;
        if (reference.path.empty()) {
            target.path = base.path;
            target.hasQuery = reference.hasQuery || base.hasQuery;
            target.query = reference.hasQuery ? reference.query : base.query;
        } else {
            // A rooted reference replaces the path but not the kept drive: "/x" against "C:/d/p"
            // gives "C:/x". With keep 0 the prefix is empty.
            if (reference.path[0] == '/')
                target.path = base.path.substr(0, keep) + reference.path;
            else
                target.path = Merge(base, reference.path);
            // A base that is a bare drive ("C:") has no slash to merge after.
            if (keep && target.path.compare(0, keep, base.path, 0, keep) != 0)
                target.path = base.path.substr(0, keep) + target.path;
            target.path = RemoveDotSegments(target.path, keep);
            target.hasQuery = reference.hasQuery;
            target.query = reference.query;
        }
    }
    // The base's fragment is dropped in every case; the reference alone decides it.
    target.hasFragment = reference.hasFragment;
    target.fragment = reference.fragment;
    return Compose(target);
}

std::string Slashes(std::string text, char from, char to)
{
    for (char& ch : text)
        if (ch == from)
            ch = to;
    return text;
}

// A local static is built on first use, so a hook can be installed while other static objects are
// still being constructed. Keys are lower-case schemes.
std::map<std::string, SFCCOMBINEURLHOOK>& Hooks()
{
    static std::map<std::string, SFCCOMBINEURLHOOK> hooks;
    return hooks;
}

}  // namespace

SFCCOMBINEURLHOOK SfcSetCombineUrlHook(LPCSTR scheme, SFCCOMBINEURLHOOK hook)
{
    if (!scheme)
        return nullptr;
    auto& hooks = Hooks();
    const std::string key = Lower(scheme);
    // The count test keeps operator[] from adding a null entry for an unknown scheme, which
    // SfcCoCombineUrl would find and call.
    SFCCOMBINEURLHOOK previous = hooks.count(key) ? hooks[key] : nullptr;
    if (hook)
        hooks[key] = hook;
    else
        hooks.erase(key);
    return previous;
}

HRESULT SfcCoCombineUrl(LPCSTR base, LPCSTR relative, CString& out)
{
    if (!base || !relative)
        return E_INVALIDARG;
    const std::string baseText = base;
    const std::string relativeText = relative;
    const std::string scheme = Lower(SchemeOf(baseText));
    const auto hook = Hooks().find(scheme);
    // The hook comes before the rules below, so it also receives empty and absolute relative
    // texts, unchanged.
    if (!scheme.empty() && hook != Hooks().end())
        return hook->second(base, relative, out);
    // The DOS test is separate because a drive letter does not count as a scheme. It must see the
    // text before slashes are turned: "\\server\x" is absolute, but as "//server/x" it would be
    // taken for a reference with an authority.
    if (baseText.empty() || !SchemeOf(relativeText).empty() || IsDosPath(relativeText)) {
        out = relative;
        return S_OK;
    }
    if (relativeText.empty()) {
        out = base;
        return S_OK;
    }
    const std::string reference = Slashes(relativeText, '\\', '/');
    if (!IsDosPath(baseText)) {
        out = Resolve(baseText, reference, 0).c_str();
        return S_OK;
    }
    // DOS style: "C:" (kept) or "//server" (an authority) before the path.
    const std::string generic = Slashes(baseText, '\\', '/');
    // IsDosPath has made sure of two characters, so generic[1] exists. A server path needs no
    // prefix: it now starts with "//" and Parse takes the server as the authority.
    const size_t keep = generic[1] == ':' ? 2 : 0;
    // "C:\dir\page.htm" with "..\x.htm" merges to "C:/dir/../x.htm", is reduced to "C:/x.htm" and
    // is written as "C:\x.htm".
    out = Slashes(Resolve(generic, reference, keep), '/', '\\').c_str();
    return S_OK;
}
