// ClXmlErrorCapture: keeps libxml2 quiet for the length of one parse.
//
// libxml2 reports some errors (encoding, input and output) without a parser
// context, through its process-wide handlers, whose default prints to the
// error output. While a capture lives, the calling thread's structured and
// generic handlers are its own: they print nothing and keep the first error
// reported, for the caller to read. The destructor puts back the handlers it
// found. One capture per parse, on the parsing thread (libxml2 keeps the
// handlers per thread).
#pragma once

#include <libxml/xmlerror.h>

#include <string>

class ClXmlErrorCapture {
public:
    ClXmlErrorCapture();
    ~ClXmlErrorCapture();
    ClXmlErrorCapture(const ClXmlErrorCapture&) = delete;
    ClXmlErrorCapture& operator=(const ClXmlErrorCapture&) = delete;

    // Whether an error was reported, and the first one: libxml2's error
    // number, its message without the trailing line break, and its line and
    // column (0 when unknown).
    bool HasError() const { return m_code != 0; }
    int Code() const { return m_code; }
    const std::string& Message() const { return m_message; }
    int Line() const { return m_line; }
    int Column() const { return m_column; }

private:
    static void OnStructured(void* self, xmlErrorPtr error);
    static void OnGeneric(void* self, const char* format, ...);

    xmlStructuredErrorFunc m_previousStructured;
    void* m_previousStructuredContext;
    xmlGenericErrorFunc m_previousGeneric;
    void* m_previousGenericContext;
    int m_code = 0;
    std::string m_message;
    int m_line = 0;
    int m_column = 0;
};
