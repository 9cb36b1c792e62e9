/*
 * Guesses from the first bytes whether a text is an HTML page, skipping a UTF-8 mark and leading
 * blanks before matching a comment or a known tag.
 */
#include "platform/html/htmlsniff.h"

#include "platform/win/codepage.h"

namespace {

// The tags a page begins with, each to be ended by a blank or '>'.
constexpr std::string_view kPageTags[] = {
    "<!doctype html", "<html", "<head",   "<script", "<iframe", "<h1",    "<div",      "<font", "<table",
    "<a",             "<style", "<title", "<b",      "<body",   "<br",    "<p",        "<meta", "<frameset",
};

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f';
}

}  // namespace

bool HtmlLooksLikePage(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    while (!bytes.empty() && IsBlank(bytes.front()))
        bytes.remove_prefix(1);
    if (bytes.substr(0, 4) == "<!--")
        return true;
    for (const std::string_view tag : kPageTags) {
        // The size must exceed the tag's so that a following character exists to test. That
        // character keeps "<b" from matching "<base>", and a text ending right after "<html" does
        // not match.
        if (bytes.size() > tag.size() && Cp1251EqualNoCase(bytes.substr(0, tag.size()), tag) &&
            (IsBlank(bytes[tag.size()]) || bytes[tag.size()] == '>'))
            return true;
    }
    return false;
}
