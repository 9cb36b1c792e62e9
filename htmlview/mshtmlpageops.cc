// ClMsHtmlDoc's page operations for its hosts: scroll positions, jumping
// to an anchor, the anchors of the selection, saving into a stream and
// saving the page as a file.
#include "common/model/htmlpagesave.h"
#include "common/model/namespacetable.h"
#include "common/model/orvurl.h"
#include "htmlview/mshtmldoc.h"
#include "htmlview/mshtmlitem.h"
#include "htmlview/mshtmlpagerules.h"
#include "contracts/tavinterfaces.h"

namespace {

// The element whose scroll values are the page's: the root element in
// standards mode; the body otherwise, also when the mode cannot be read.
HtmlScroller PageScroller(ClHtmlEngine& engine)
{
    std::string mode;
    // The mode is asked at each call, since one engine shows pages of either mode in turn.
    return SUCCEEDED(engine.GetCompatMode(mode)) && MsHtmlIsStandardsMode(mode) ? HtmlScroller::Root
                                                                                 : HtmlScroller::Body;
}

}  // namespace

// Gives the position as a fraction of the height, which SetScrollPos turns back against the height
// it finds then. On failure past the null check *out is -1.
HRESULT ClMsHtmlDoc::GetScrollPos(LONG* out)
{
    if (!out)
        return E_FAIL;
    *out = -1;
    ClHtmlEngine* engine = m_pItem ? m_pItem->Engine() : nullptr;
    long top = 0;
    long height = 0;
    if (!engine || !engine->HasDocument() || FAILED(engine->GetScroll(PageScroller(*engine), top, height)))
        return E_FAIL;
    return MsHtmlScrollFraction(top, height, out);
}

HRESULT ClMsHtmlDoc::SetScrollPos(const LONG* in)
{
    if (!in)
        return E_FAIL;
    ClHtmlEngine* engine = m_pItem ? m_pItem->Engine() : nullptr;
    if (!engine || !engine->HasDocument())
        return E_FAIL;
    const HtmlScroller scroller = PageScroller(*engine);
    long top = 0;
    long height = 0;
    if (FAILED(engine->GetScroll(scroller, top, height)))
        return E_FAIL;
    // A page of no height has nowhere to scroll, which still counts as success.
    if (height > 0)
        engine->SetScrollTop(scroller, MsHtmlScrollTarget(*in, height));
    return S_OK;
}

HRESULT ClMsHtmlDoc::ScrollToAnchor(LPCSTR name)
{
    ClHtmlEngine* engine = m_pItem ? m_pItem->Engine() : nullptr;
    if (!name || !engine || !engine->HasDocument())
        return E_FAIL;
    // Success codes other than S_OK become E_FAIL, so the caller sees just these two results.
    return engine->ScrollToAnchor(name) == S_OK ? S_OK : E_FAIL;
}

bool ClMsHtmlDoc::HasTextSelection()
{
    ClHtmlEngine* engine = m_pItem ? m_pItem->Engine() : nullptr;
    bool text = false;
    return engine && engine->HasDocument() && SUCCEEDED(engine->HasTextSelection(text)) && text;
}

// Fills out with the names of the anchors in the selected text. It is emptied first, because
// MsHtmlSelectionAnchors appends, and stays empty when no text is selected.
HRESULT ClMsHtmlDoc::GetSelectionAnchors(CStringArray* out)
{
    if (!out)
        return E_FAIL;
    out->RemoveAll();
    if (!HasTextSelection())
        return E_FAIL;
    // HasTextSelection returned true, so the item and its engine exist and need no second check.
    ClHtmlEngine* engine = m_pItem->Engine();
    std::string html;
    HRESULT hr = engine->GetSelectionHtml(html);
    if (FAILED(hr))
        return hr;
    hr = MsHtmlSelectionAnchors(html, *out);
    // The selection is dropped only when it gave at least one name; otherwise the user keeps it.
    // The count is tested rather than hr, because a failure part way leaves the names found before
    // it.
    if (out->GetSize() > 0)
        engine->Exec(HtmlPageCommand::ClearSelection);
    return FAILED(hr) ? hr : S_OK;
}

// Does nothing without a page or with a title within the limit; the title is set only when it was
// really shortened.
void ClMsHtmlDoc::CutTitle()
{
    ClHtmlEngine* engine = m_pItem ? m_pItem->Engine() : nullptr;
    std::string title;
    if (engine && engine->HasDocument() && SUCCEEDED(engine->GetTitle(title)) && MsHtmlCutTitle(title))
        engine->SetTitle(title);
}

HRESULT ClMsHtmlDoc::Save(IStream* stream)
{
    if (!m_bWritable)
        return E_FAIL;
    // The title is cut in the page itself before writing, so the stream receives the short one.
    CutTitle();
    if (!m_pItem)
        return E_FAIL;
    // A null stream means the viewer's own source stream; when that is null too, SaveToStream
    // answers E_FAIL.
    return m_pItem->SaveToStream(stream ? stream : m_pSourceStream);
}

// The level -1 means unknown, and MsHtmlCanZoom refuses both directions for it.
long ClMsHtmlDoc::GetZoom()
{
    ClHtmlEngine* engine = m_pItem ? m_pItem->Engine() : nullptr;
    long level = -1;
    if (!engine || !engine->HasDocument() || FAILED(engine->GetZoom(level)))
        return -1;
    return level;
}

// Saves the page through the file storage registered under the name space of the page's address.
// Without a storage or a source stream nothing is saved and the result is E_FAIL.
HRESULT ClMsHtmlDoc::SavePageTo(LPCSTR path, DWORD flags, IStream* page)
{
    ClOrvURL url;
    if (!path || !url.Parse(m_strAddress.c_str(), 0))
        return E_FAIL;
    IUnknown* registered = nullptr;
    TavFileStorage* storage = nullptr;
    if (SUCCEEDED(OvcNameSpaceTable.Get(url.m_strNameSpace, &registered)) && registered) {
        // The query takes a reference of its own, so the table's one is released at once and
        // storage is released at the end.
        registered->QueryInterface(IID_TavFileStorage, reinterpret_cast<void**>(&storage));
        registered->Release();
    }
    if (!storage)
        return E_FAIL;
    // A stream given by the caller gets an extra reference, so the one Release below fits both it
    // and a stream obtained from the events sink.
    IStream* source = page;
    if (source)
        source->AddRef();
    else if (m_pEvents)
        m_pEvents->GetStream(nullptr, &source);
    HRESULT hr = E_FAIL;
    if (source) {
        OvcSaveHtmlInitData init;
        init.pszTargetPath = path;
        init.pszPageUrl = m_strAddress.c_str();
        init.pSource = source;
        init.dwFlags = flags;
        hr = OvcSaveHtml(init, storage, 0);
        source->Release();
    }
    storage->Release();
    return hr;
}
