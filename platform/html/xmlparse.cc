/*
 * Turns bytes into a checked libxml2 tree or a filled outcome. The error capture spans the whole
 * parse, and its first error takes precedence over the context's last one. On success the caller
 * owns the returned document.
 */
#include "platform/html/xmlparse.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <climits>

#include "platform/html/xmlcodepage.h"
#include "platform/html/xmlerrorcapture.h"
#include "platform/html/xmltree.h"
#include "platform/win/hresult.h"

namespace {

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

LONG ParserErrorCode(int number)
{
    // Error 76 is 0x4C and gives 0xC00C004C, which is negative as a LONG.
    return static_cast<LONG>(0xC00C0000u | (static_cast<uint32_t>(number) & 0xFFFFu));
}

// The outcome of a failed parse: the first error reported, which says why
// the parser stopped, else the parser's last one.
void FillFromParser(xmlParserCtxtPtr context, const ClXmlErrorCapture& capture, XmlParseOutcome* outcome)
{
    if (capture.HasError()) {
        outcome->code = ParserErrorCode(capture.Code());
        outcome->reason = capture.Message();
        outcome->line = capture.Line();
        outcome->position = capture.Column();
        return;
    }
    xmlErrorPtr error = xmlCtxtGetLastError(context);
    int number = error && error->code ? error->code : XML_ERR_INTERNAL_ERROR;
    outcome->code = ParserErrorCode(number);
    outcome->reason = error && error->message ? error->message : "the text is not well-formed XML";
    while (!outcome->reason.empty() && XmlIsSpace(outcome->reason.back()))
        outcome->reason.pop_back();
    outcome->line = error ? error->line : 0;
    outcome->position = error ? error->int2 : 0;
}

}  // namespace

XmlParseOutcome XmlReadFailure(HRESULT hr, const char* reason)
{
    XmlParseOutcome outcome;
    outcome.code = hr;
    outcome.reason = reason;
    return outcome;
}

xmlDocPtr XmlParseBytes(const char* bytes, size_t length, bool utf8, XmlParseOutcome* outcome)
{
    *outcome = XmlParseOutcome();
    // The parser takes its length as an int, so a larger size would be cut by the cast below.
    if (length > static_cast<size_t>(INT_MAX)) {
        *outcome = XmlReadFailure(E_OUTOFMEMORY, "the text is too long");
        return nullptr;
    }
    XmlUseOwnCodePages();
    ClXmlErrorCapture capture;
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context) {
        *outcome = XmlReadFailure(E_OUTOFMEMORY, "out of memory");
        return nullptr;
    }
    // With utf8 set, a declaration naming windows-1251 is ignored and the bytes are still read as
    // UTF-8.
    int options = kParseOptions | (utf8 ? XML_PARSE_IGNORE_ENC : 0);
    // For zero length, bytes may be null, so an empty string stands in.
    xmlDocPtr doc = xmlCtxtReadMemory(context, length ? bytes : "", static_cast<int>(length), nullptr,
                                      utf8 ? "UTF-8" : nullptr, options);
    // An undeclared prefix clears only nsWellFormed, and a document may still come back, so both
    // flags are tested.
    if (!doc || !context->wellFormed || !context->nsWellFormed) {
        // Must run before the context is freed, because the last error belongs to it; the message
        // is copied into the outcome.
        FillFromParser(context, capture, outcome);
        if (doc)
            xmlFreeDoc(doc);
        doc = nullptr;
    } else {
        XmlDropWhiteSpaceText(reinterpret_cast<xmlNodePtr>(doc));
    }
    xmlFreeParserCtxt(context);
    return doc;
}
