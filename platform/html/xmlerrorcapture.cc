/*
 * The constructor installs two static callbacks with the object as their context, and the
 * destructor puts the saved pair back, so nested captures must end in the reverse order of their
 * creation.
 */
#include "platform/html/xmlerrorcapture.h"

#include <libxml/globals.h>

// The initialisers run before the body, so they save the old handlers before the calls below
// replace them.
ClXmlErrorCapture::ClXmlErrorCapture()
    : m_previousStructured(xmlStructuredError),
      m_previousStructuredContext(xmlStructuredErrorContext),
      m_previousGeneric(xmlGenericError),
      m_previousGenericContext(xmlGenericErrorContext)
{
    xmlSetStructuredErrorFunc(this, OnStructured);
    xmlSetGenericErrorFunc(this, OnGeneric);
}

ClXmlErrorCapture::~ClXmlErrorCapture()
{
    xmlSetStructuredErrorFunc(m_previousStructuredContext, m_previousStructured);
    xmlSetGenericErrorFunc(m_previousGenericContext, m_previousGeneric);
}

void ClXmlErrorCapture::OnStructured(void* self, xmlErrorPtr error)
{
    auto* capture = static_cast<ClXmlErrorCapture*>(self);
    // Warnings do not use up the single slot; a stored error does.
    if (!error || capture->HasError() || error->level == XML_ERR_WARNING)
        return;
    // A zero code would leave HasError false and let a later error overwrite this one.
    capture->m_code = error->code ? error->code : XML_ERR_INTERNAL_ERROR;
    capture->m_message = error->message ? error->message : "";
    while (!capture->m_message.empty() &&
           (capture->m_message.back() == '\n' || capture->m_message.back() == '\r' ||
            capture->m_message.back() == ' '))
        capture->m_message.pop_back();
    capture->m_line = error->line;
    // libxml2 passes the column in int2.
    capture->m_column = error->int2;
}

// Messages without a number (a few of libxml2's own traces) are dropped.
void ClXmlErrorCapture::OnGeneric(void*, const char*, ...) {}
