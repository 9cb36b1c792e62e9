// ClSfcHTMLParser: a streaming HTML tokenizer and rewriter.
//
// It reads Windows-1251 HTML from an input IStream, cuts it into words and
// tags, numbers the words, raises the callbacks registered through
// IParseText and hands the (possibly rewritten) text back through its own
// IStream. Created with SfcNewInstance (RUNTIME_CLASS(ClSfcHTMLParser),
// IID_IParseText, the input stream as the data, length 0); its interface
// map answers ISrvInitInstance, IParseText and IStream, in that order. Each
// living parser holds one OLE application lock.
//
// Word numbers are the system's word coordinates: the first word is 1, each
// word adds 1, and a word after one or more block tags (m_LeapTags) adds
// 201 instead: "a</P>b" gives 1 and 202.
//
// A malformed document fails the read with E_FAIL and the parser stays
// failed until it is rewound or initialised again: a tag or comment not
// closed, a skipped element or an open block without its closing tag, a
// letter inside a decimal reference ("&#12a"), a failing input or a
// callback's negative result. What was emitted before stays emitted.
//
// Single-threaded: one thread uses a parser at a time. Read must not be
// called from inside one of the parser's own callbacks (E_UNEXPECTED).
#pragma once

#include <memory>
#include <vector>

#include "classlib/services/htmlparserbuffer.h"
#include "classlib/services/htmlparseriface.h"
#include "classlib/services/srvinidata.h"
#include "platform/com/objidl.h"
#include "platform/com/readonlystream.h"
#include "platform/framework/cmdtarget.h"

class ClSfcHTMLParser : public CCmdTarget {
    DECLARE_DYNCREATE(ClSfcHTMLParser)

public:
    ClSfcHTMLParser();
    ~ClSfcHTMLParser() override;

    // data: the input IStream (a reference is kept). Drops every
    // registration and starts over. E_FAIL for null data or no memory.
    virtual long InitObj(unsigned char* data, int length);

    // --- Static helpers other subsystems call -----------------------------

    // Copies in to out, each well-formed reference (GetSym) replaced by its
    // byte; a malformed one keeps its "&". out may equal in.
    static void HtmlDecode(char* out, const char* in);
    // In place: white space becomes blanks, runs shrink to one blank, a run
    // at the end goes. With skipTags "<" to ">" stays as it is and does not
    // end a run; without a ">" the rest stays as it is.
    static void RemoveDoubleSpaces(char* text, int skipTags);
    // Parses one tag into attributes (emptied first): the upper-case name
    // (with its "/") under the empty key unless attributesOnly, attribute
    // names upper-cased. With desc the text is a pseudo-tag comment and its
    // name attribute goes under the empty key. S_OK or E_FAIL.
    static HRESULT TagParse(const char* tag, CMapStringToString& attributes, bool attributesOnly,
                            const TagInCommentDesc* desc);
    // Escapes tab, line feed, carriage return, '"', '&', '<' and '>' in place.
    static void CodeStr(CString& text);
    // Writes the tag (or with desc the pseudo-tag comment) of attributes
    // back as text. S_OK.
    static HRESULT CretateTag(const CMapStringToString& attributes, CString* out, const TagInCommentDesc* desc);
    // Percent escapes of in decoded into out (after HtmlDecode when
    // referencesFirst). out may equal in. S_OK.
    static HRESULT UrlDecode(char* out, const char* in, int referencesFirst);
    // The current unit's text of a parser, asked for in two steps.
    static HRESULT GetText(IParseText* parser, CString& text);
    // The word, then its "/" parts and their "-" parts (or, without "/",
    // its "-" parts). The word itself is left unchanged. S_OK.
    static HRESULT SplitWord(char* word, CStringArray& parts);

protected:
    // One reference after its "&": a named reference of letters and digits
    // or "#" and decimal digits, ending in ";". The byte, "*" for one not in
    // the tables, or 0 (cursor unchanged) for a malformed one.
    static BYTE GetSym(const char** cursor);
    // Builds the static tables once; S_OK.
    static HRESULT PrepareTables();

    struct Registration;

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(ParseText, IParseText)
        STDMETHOD(RegisterCallBack)(ULONG kind, LPCSTR name, ULONG number, SFCPARSECALLBACK callback, void* userData,
                                    ULONG_PTR* handle, LONG_PTR value) override;
        STDMETHOD(UnRegisterCallBack)(ULONG_PTR handle) override;
        STDMETHOD(GetText)(char* buffer, ULONG size, ULONG* needed) override;
        STDMETHOD(GetWord)(char* buffer, ULONG size, ULONG* needed) override;
        STDMETHOD(GetNum)(ULONG* number) override;
        STDMETHOD(InsertBefore)(LPCSTR text) override;
        STDMETHOD(InsertAfter)(LPCSTR text) override;
        STDMETHOD(Replace)(LPCSTR text) override;
        STDMETHOD(DisableWords)() override;
        STDMETHOD(EnableWords)() override;
    END_INTERFACE_PART(ParseText)

    BEGIN_INTERFACE_PART(Stream, ClReadOnlyStream)
        STDMETHOD(Read)(void* buffer, ULONG count, ULONG* read) override;
        STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    END_INTERFACE_PART(Stream)

    DECLARE_INTERFACE_MAP()

private:
    // Reading and rewinding (htmlparserstream.cc).
    HRESULT Read(char* buffer, ULONG count, ULONG* read);
    HRESULT Rewind();
    void ResetScanState();
    HRESULT Fail();

    // Scanning (htmlparserscan.cc, htmlparsertagscan.cc).
    HRESULT NeedByte(size_t position);
    HRESULT ScanBlock();
    HRESULT ScanWord(BYTE first);
    HRESULT ScanSym(size_t* cursor, BYTE* result);
    HRESULT ScanTag(bool wordBreaking);
    HRESULT ScanComment();
    HRESULT OnTagScanned(bool wordBreaking);
    HRESULT FindTagEnd(size_t from, size_t* end);
    HRESULT FindCloseTag(const CString& upperName);
    void UpdateEmitLimit();

    // Registrations and events (htmlparserevents.cc).
    Registration* FindRegistration(ULONG_PTR handle) const;
    HRESULT RaiseEvent(ULONG kind);
    HRESULT RaiseTagEvent();
    HRESULT CallBack(Registration* registration, void* userData);
    bool TagNameFits(const CString& registered) const;
    bool CommentFits(const Registration& registration, CMapStringToString* attributes) const;
    void OpenBlock(Registration& registration);
    void CloseBlock(Registration& registration);
    void RemoveDeadRegistrations();

    // The current unit's range (htmlparsertext.cc).
    HRESULT CurrentRange(size_t* from, size_t* to) const;
    HRESULT InsertAt(size_t position, LPCSTR text);
    static HRESULT CopyOut(const char* text, size_t length, char* buffer, ULONG size, ULONG* needed);

    IStream* m_pInput = nullptr;
    ClSfcHtmlBuffer m_buffer;
    std::vector<std::unique_ptr<Registration>> m_registrations;
    Registration* m_pCurrent = nullptr;  // whose callback runs
    int m_nWalkDepth = 0;                // event walks running

    CString m_strWord;     // the decoded current word
    CString m_strTagName;  // as written, "/" appended for "/>"
    ULONG m_nWordNum = 0;

    HRESULT m_hrFailed = S_OK;  // the first failure sticks until rewound
    bool m_bStartPending = false;
    bool m_bExhausted = false;
    bool m_bScanDone = false;
    bool m_bEndRaised = false;
    bool m_bSkipByTag = false;  // the tag asked to skip its content
    bool m_bSkipByRaw = false;  // a raw block opened at the tag
    bool m_bLeap = false;
    bool m_bWordOpen = false;
    bool m_bTagsOnly = false;
};
