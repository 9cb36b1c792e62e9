// ClXmlDomParseError: a copy of the outcome of a document's last load.
#pragma once

#include "platform/html/xmldom.h"
#include "platform/html/xmlparse.h"

class ClXmlDomParseError : public IXMLDOMParseError {
public:
    explicit ClXmlDomParseError(XmlParseOutcome outcome);

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    STDMETHOD(get_errorCode)(LONG* code) override;
    STDMETHOD(get_reason)(BSTR* reason) override;
    STDMETHOD(get_line)(LONG* line) override;
    STDMETHOD(get_linepos)(LONG* position) override;

private:
    // Private, so code outside the class can neither delete the object nor put it on the stack;
    // Release destroys it.
    virtual ~ClXmlDomParseError() = default;

    // The creator already holds this first reference and owes one Release for it.
    ULONG m_refs = 1;
    XmlParseOutcome m_outcome;
};
