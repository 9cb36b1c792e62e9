// Registrations and the raising of events.
//
// A walk visits the registrations in order, including those appended by a
// callback of the same walk. A registration removed during a walk is only
// marked and skipped; the marked ones are erased when the walk ends, so
// indexes stay valid and a callback may remove its own registration.
#include <algorithm>

#include "classlib/services/htmlparser.h"
#include "classlib/services/htmlparserregistration.h"
#include "classlib/services/htmlparsertables.h"

namespace {

bool IsKnownKind(ULONG kind)
{
    return (kind >= SFC_PARSE_WORD && kind <= SFC_PARSE_RAW_BLOCK) || kind == SFC_PARSE_TAG_IN_COMMENT;
}

bool IsBlockKind(ULONG kind)
{
    return kind == SFC_PARSE_BLOCK || kind == SFC_PARSE_RAW_BLOCK;
}

}  // namespace

// A registration marked as removed is not found, so its handle counts as unknown even while the
// walk still keeps the object.
ClSfcHTMLParser::Registration* ClSfcHTMLParser::FindRegistration(ULONG_PTR handle) const
{
    for (const auto& registration : m_registrations)
        if (registration->Handle() == handle && !registration->m_bRemoved)
            return registration.get();
    return nullptr;
}

HRESULT ClSfcHTMLParser::XParseText::RegisterCallBack(ULONG kind, LPCSTR name, ULONG number,
                                                      SFCPARSECALLBACK callback, void* userData, ULONG_PTR* handle,
                                                      LONG_PTR value)
{
    METHOD_PROLOGUE(ClSfcHTMLParser, ParseText)
    if (handle)
        *handle = 0;
    if (!IsKnownKind(kind) || !callback)
        return E_INVALIDARG;
    // Once the parser runs in tags-only mode, word callbacks are refused.
    if (kind == SFC_PARSE_WORD && pThis->m_bTagsOnly)
        return E_FAIL;
    auto registration = std::make_unique<Registration>();
    registration->m_nKind = kind;
    registration->m_strName = name;
    registration->m_strName.Trim();
    registration->m_nNumber = number;
    registration->m_pfnCallBack = callback;
    registration->m_pUserData = userData;
    registration->m_lValue = value;
    if (handle)
        *handle = registration->Handle();
    // The list owns each registration through a pointer, so growth during a walk moves the
    // pointers but not the objects that running callbacks use.
    pThis->m_registrations.push_back(std::move(registration));
    return S_OK;
}

HRESULT ClSfcHTMLParser::XParseText::UnRegisterCallBack(ULONG_PTR handle)
{
    METHOD_PROLOGUE(ClSfcHTMLParser, ParseText)
    Registration* registration = pThis->FindRegistration(handle);
    if (!registration)
        return E_INVALIDARG;
    // An open block owns an entry in the buffer's pending list; closing it here keeps that entry
    // from outliving its registration.
    if (registration->m_bOpen)
        pThis->CloseBlock(*registration);
    registration->m_bRemoved = true;
    // Inside a walk the object must survive until its callback has returned, so erasing is left to
    // the outermost walk's end.
    if (!pThis->m_nWalkDepth)
        pThis->RemoveDeadRegistrations();
    return S_OK;
}

void ClSfcHTMLParser::RemoveDeadRegistrations()
{
    std::erase_if(m_registrations, [](const auto& registration) { return registration->m_bRemoved; });
}

void ClSfcHTMLParser::OpenBlock(Registration& registration)
{
    registration.m_bOpen = true;
    registration.m_nDepth = 1;
    auto& pending = m_buffer.Pending();
    // The pending position starts just after the opening tag. The list iterator is kept because it
    // stays valid while other blocks add and erase their entries.
    registration.m_itPending = pending.insert(pending.end(), m_buffer[ClSfcHtmlBuffer::posTagEnd]);
}

void ClSfcHTMLParser::CloseBlock(Registration& registration)
{
    registration.m_bOpen = false;
    registration.m_nDepth = 0;
    m_buffer.Pending().erase(registration.m_itPending);
}

// Sets the registration as current for the length of the call and then puts the outer one back, so
// a nested call leaves the outer callback's state intact. Any negative result becomes E_FAIL,
// which ends the walk.
HRESULT ClSfcHTMLParser::CallBack(Registration* registration, void* userData)
{
    Registration* outer = m_pCurrent;
    registration->m_bBusy = true;
    m_pCurrent = registration;
    const LONG result = registration->m_pfnCallBack(&m_xParseText, userData, registration->Handle(),
                                                    registration->m_lValue);
    m_pCurrent = outer;
    registration->m_bBusy = false;
    return result < 0 ? E_FAIL : S_OK;
}

// An empty registered name fits every tag. A tag written "<br/>" is held as "br/" and fits "br/",
// "BR" and "/BR", so it serves as both opening and closing tag; "<br>" fits only "BR".
bool ClSfcHTMLParser::TagNameFits(const CString& registered) const
{
    if (registered.IsEmpty() || m_strTagName.CompareNoCase(registered) == 0)
        return true;
    const int length = m_strTagName.GetLength();
    if (length < 2 || m_strTagName[length - 1] != '/')
        return false;
    const CString bare = m_strTagName.Left(length - 1);
    return bare.CompareNoCase(registered) == 0 || ("/" + bare).CompareNoCase(registered) == 0;
}

bool ClSfcHTMLParser::CommentFits(const Registration& registration, CMapStringToString* attributes) const
{
    const ClSfcHtmlTables& tables = ClSfcHtmlTables::Get();
    const auto* reg = static_cast<const TagInCommentReg*>(registration.m_pUserData);
    if (!reg || !reg->m_pDesc || !reg->m_pDesc->m_pszTagWord)
        return false;
    // "<!--" followed at once by the tag word as the whole run of name
    // characters there, starting with a letter. The comment ends in "-->",
    // so a word that fits before its end is inside the held text.
    const std::string_view word = reg->m_pDesc->m_pszTagWord;
    const size_t start = m_buffer[ClSfcHtmlBuffer::posTagStart];
    const size_t end = m_buffer[ClSfcHtmlBuffer::posTagEnd];
    const size_t wordAt = start + 4;
    // The length test comes first, since At may only be asked for bytes that are held.
    if (word.empty() || wordAt + word.size() > end || !tables.IsAlpha(m_buffer.At(wordAt)))
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (FrameworkToUpper(static_cast<char>(m_buffer.At(wordAt + i))) != FrameworkToUpper(word[i]))
            return false;
    // The word must end here: for the tag word "AB", "<!--ABC" does not fit, but "<!--AB " does.
    if (wordAt + word.size() < end && tables.IsNameChar(m_buffer.At(wordAt + word.size())))
        return false;
    // Without a registered name the tag word alone decides and the comment is not parsed, so
    // attributes stays empty.
    if (registration.m_strName.IsEmpty())
        return true;
    const CString text(m_buffer.Ptr(start), static_cast<int>(end - start));
    if (FAILED(TagParse(text, *attributes, false, reg->m_pDesc)))
        return false;
    CString pseudoName;
    // TagParse put the pseudo-tag's name under the empty key; a comment without one does not fit.
    return attributes->Lookup("", pseudoName) && pseudoName.CompareNoCase(registration.m_strName) == 0;
}

HRESULT ClSfcHTMLParser::RaiseEvent(ULONG kind)
{
    if (kind == SFC_PARSE_TAG)
        return RaiseTagEvent();
    ++m_nWalkDepth;
    HRESULT hr = S_OK;
    // The size is read anew on each turn, which is how registrations appended by a callback get
    // their visit. The first failure stops the walk.
    for (size_t i = 0; i < m_registrations.size() && SUCCEEDED(hr); ++i) {
        Registration* registration = m_registrations[i].get();
        if (registration->m_bRemoved || registration->m_nKind != kind)
            continue;
        // Number 0 asks for every word; any other number only for the word that carries it.
        if (kind == SFC_PARSE_WORD && registration->m_nNumber && registration->m_nNumber != m_nWordNum)
            continue;
        hr = CallBack(registration, registration->m_pUserData);
    }
    // Only the outermost walk erases, since erasing in a nested one would shift the indexes of the
    // walk around it.
    if (--m_nWalkDepth == 0)
        RemoveDeadRegistrations();
    return hr;
}

// Offers the current tag to tag, pseudo-tag comment and block registrations in one pass, in
// registration order. Blocks are tracked here too: the opening tag only opens one, and its
// callback runs at the matching closing tag.
HRESULT ClSfcHTMLParser::RaiseTagEvent()
{
    ++m_nWalkDepth;
    HRESULT hr = S_OK;
    const bool comment = m_strTagName == "!--";
    for (size_t i = 0; i < m_registrations.size() && SUCCEEDED(hr); ++i) {
        Registration* registration = m_registrations[i].get();
        if (registration->m_bRemoved)
            continue;
        const ULONG kind = registration->m_nKind;
        if (kind == SFC_PARSE_TAG) {
            if (TagNameFits(registration->m_strName))
                hr = CallBack(registration, registration->m_pUserData);
        } else if (kind == SFC_PARSE_TAG_IN_COMMENT && comment) {
            CMapStringToString attributes;
            if (CommentFits(*registration, &attributes)) {
                const auto* reg = static_cast<const TagInCommentReg*>(registration->m_pUserData);
                // The event and its attributes live on this stack frame, so the callback may use
                // them only until it returns. Attributes are null when no name was registered, as
                // nothing was parsed then.
                TagInCommentEvent event{reg->m_pDesc, reg->m_pUser,
                                        registration->m_strName.IsEmpty() ? nullptr : &attributes};
                hr = CallBack(registration, &event);
            }
        } else if (IsBlockKind(kind) && !m_strTagName.IsEmpty()) {
            const CString& name = registration->m_strName;
            if (!registration->m_bOpen) {
                if (m_strTagName.CompareNoCase(name) == 0) {
                    OpenBlock(*registration);
                    // A raw block asks for its content to be skipped, while an ordinary block
                    // cancels a skip the tag had asked for, so that its content is scanned.
                    if (kind == SFC_PARSE_RAW_BLOCK)
                        m_bSkipByRaw = true;
                    else
                        m_bSkipByTag = false;
                }
            } else if (m_strTagName.CompareNoCase(name) == 0) {
                // Nested tags of the same name are counted: for "<DIV><DIV></DIV></DIV>" the depth
                // runs 1, 2, 1, 0 and the callback comes at the last tag.
                ++registration->m_nDepth;
            } else if (m_strTagName.CompareNoCase("/" + name) == 0 && --registration->m_nDepth == 0) {
                // The block is still open during its callback, so its pending position is still in
                // the list.
                hr = CallBack(registration, registration->m_pUserData);
                // The callback may have removed its own registration, which already closed the
                // block; a second close would erase a dead iterator.
                if (registration->m_bOpen)
                    CloseBlock(*registration);
            }
        }
    }
    if (--m_nWalkDepth == 0)
        RemoveDeadRegistrations();
    return hr;
}
