// IParseText: the HTML parser's interface for registering callbacks on the
// units of the text (words, tags, blocks, the document's start and end) and
// for reading and rewriting the current unit from inside a callback.
//
// Units and the ranges the text operations work on, by the kind of the
// registration whose callback runs (any other call gives E_NOTIMPL):
//
// | kind              | GetText, Replace               | InsertBefore at     | InsertAfter at     |
// |-------------------|--------------------------------|---------------------|--------------------|
// | word              | word start to word end (raw)   | word start          | word end           |
// | tag, tag comment  | "<" to after ">"               | "<"                 | after ">"          |
// | document start    | -                              | start of document   | -                  |
// | document end      | -                              | -                   | end of document    |
// | block, raw block  | end of opening tag to "<" of   | end of opening tag  | "<" of closing tag |
// |                   | the closing tag                |                     |                    |
//
// GetText and GetWord write the needed size (length plus 1) to needed when
// given; with size 0 they copy nothing, else at most size - 1 bytes and a
// NUL. Inserted and replacing texts are copied at once and never scanned.
//
// A callback's negative result makes the parser's read fail. The handle a
// registration gets is valid until it is unregistered or the parser is
// initialised again.
#pragma once

#include "platform/com/unknwn.h"
#include "platform/framework/collections.h"

extern const IID IID_IParseText;

struct IParseText;

// Event kinds, also the kinds of registrations.
constexpr ULONG SFC_PARSE_WORD = 1;            // a word (number 0: every word, else only that one)
constexpr ULONG SFC_PARSE_TAG = 2;             // a tag, comments included (name "!--")
constexpr ULONG SFC_PARSE_START = 3;           // the document's start, before anything is emitted
constexpr ULONG SFC_PARSE_END = 4;             // the document's end
constexpr ULONG SFC_PARSE_BLOCK = 5;           // a block, at its closing tag; its content is scanned
constexpr ULONG SFC_PARSE_RAW_BLOCK = 6;       // as a block, its content neither scanned nor numbered
constexpr ULONG SFC_PARSE_TAG_IN_COMMENT = 0x80000001;  // a comment "<!--" + tag word ...

// callback(parser, user data, handle, value); a negative result aborts the read.
typedef LONG (*SFCPARSECALLBACK)(IParseText* parser, void* userData, ULONG_PTR handle, LONG_PTR value);

// A pseudo-tag written inside a comment: "<!--" tag word, attributes "-->",
// whose name is the value of the name attribute.
struct TagInCommentDesc {
    LPCSTR m_pszTagWord;
    LPCSTR m_pszNameAttr;
};

// The user data of a tag-in-comment registration.
struct TagInCommentReg {
    const TagInCommentDesc* m_pDesc;
    void* m_pUser;
};

// What a tag-in-comment callback receives in place of its user data. The
// attributes (null when the registration has no name) live for the call.
struct TagInCommentEvent {
    const TagInCommentDesc* m_pDesc;
    void* m_pUser;
    CMapStringToString* m_pAttributes;
};

struct IParseText : public IUnknown {
    // Appends a registration (name trimmed; null is empty). E_FAIL for a
    // word registration in tags-only mode; E_INVALIDARG for an unknown kind
    // or a null callback.
    STDMETHOD(RegisterCallBack)(ULONG kind, LPCSTR name, ULONG number, SFCPARSECALLBACK callback, void* userData,
                                ULONG_PTR* handle, LONG_PTR value) = 0;                        // slot 3
    // Inside the registration's own callback the removal takes effect when
    // the callback returns. E_INVALIDARG for a handle the parser never gave.
    STDMETHOD(UnRegisterCallBack)(ULONG_PTR handle) = 0;                                       // slot 4
    STDMETHOD(GetText)(char* buffer, ULONG size, ULONG* needed) = 0;                           // slot 5
    STDMETHOD(GetWord)(char* buffer, ULONG size, ULONG* needed) = 0;                           // slot 6
    STDMETHOD(GetNum)(ULONG* number) = 0;                                                      // slot 7
    STDMETHOD(InsertBefore)(LPCSTR text) = 0;                                                  // slot 8
    STDMETHOD(InsertAfter)(LPCSTR text) = 0;                                                   // slot 9
    STDMETHOD(Replace)(LPCSTR text) = 0;                                                       // slot 10
    STDMETHOD(DisableWords)() = 0;                                                             // slot 11
    STDMETHOD(EnableWords)() = 0;                                                              // slot 12
};
