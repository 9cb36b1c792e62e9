// The HTML document object model the system walks without a window: a
// document, its elements and element collections.
//
// Narrow interfaces of our own with the names, interface ids and meanings
// of the HTML engine's object model the system was written against; their
// slot orders after IDispatch are ours. Elements and collections are handed
// out as IDispatch, as the engine does, and answer QueryInterface for their
// own interface. IDispatch's own operations give E_NOTIMPL: nothing here is
// scripted.
//
// The document is parsed once, synchronously, by an HTML parser in the
// browsers' forgiving manner: it never runs script and never fetches
// anything. Tag names come back in upper case; attribute lookups ignore
// case unless asked not to.
#pragma once

#include "platform/com/ocidl.h"

extern const IID IID_IHTMLDocument2;
extern const IID IID_IHTMLElement;
extern const IID IID_IHTMLElementCollection;

struct IHTMLElement;

// Elements in document order, as they were when the collection was made.
struct IHTMLElementCollection : public IDispatch {
    STDMETHOD(get_length)(LONG* length) = 0;
    // name: an integer variant (the position), or VT_BSTR matched against
    // the elements' id and name attributes without regard to case. With a
    // text and several matches, index (an integer variant) picks one;
    // without an index they come back as a collection. No match or a
    // position outside: null and S_OK, as the engine answers.
    STDMETHOD(item)(VARIANT name, VARIANT index, IDispatch** result) = 0;
    // The elements whose tag name equals tagName (VT_BSTR) without regard
    // to case, as a new collection.
    STDMETHOD(tags)(VARIANT tagName, IDispatch** collection) = 0;
};

struct IHTMLElement : public IDispatch {
    STDMETHOD(get_tagName)(BSTR* name) = 0;
    // flags bit 1: the name's case counts. VT_BSTR with the value; VT_NULL
    // when the element has no such attribute (S_OK either way).
    STDMETHOD(getAttribute)(BSTR name, LONG flags, VARIANT* value) = 0;
    // The texts below the element joined, without script and style contents.
    STDMETHOD(get_innerText)(BSTR* text) = 0;
    // null for the outermost element.
    STDMETHOD(get_parentElement)(IHTMLElement** parent) = 0;
    // The element's child elements / all elements below it, as collections.
    STDMETHOD(get_children)(IDispatch** collection) = 0;
    STDMETHOD(get_all)(IDispatch** collection) = 0;
};

struct IHTMLDocument2 : public IDispatch {
    // Every element of the document in document order.
    STDMETHOD(get_all)(IHTMLElementCollection** collection) = 0;
    // S_FALSE and null when the document has no body.
    STDMETHOD(get_body)(IHTMLElement** body) = 0;
    STDMETHOD(get_title)(BSTR* title) = 0;
    // "complete" once loaded (loading is synchronous), else "uninitialized".
    STDMETHOD(get_readyState)(BSTR* state) = 0;
};
