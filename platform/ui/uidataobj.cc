/*
 * Moves data between this process's sources and the toolkit's clipboard and drag support.
 * Outgoing, a source's formats are rendered into a ClUiOutgoing, which holds a reference on the
 * source for as long as the toolkit keeps it. Incoming, COleDataObject reads the source directly
 * when g_clipboard still names it, and otherwise copies the clipboard's registered formats into a
 * new source. g_clipboard and g_drag hold no references of their own; the ClUiOutgoing objects
 * keep those sources alive.
 */
#include "platform/ui/uidataobj.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/window.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uidropbridge.h"
#include "platform/win/codepage.h"

namespace {

// What this process put on the clipboard while it is still there (the
// clipboard's toolkit object holds its reference), and the source of the
// drag it runs now.
COleDataSource* g_clipboard = nullptr;
// Set only while DoDragDrop runs in UiDoDragDrop.
COleDataSource* g_drag = nullptr;

// The formats of a source as the toolkit's object, with the bytes each
// gives now; the clipboard's copy lets the source go when the toolkit lets
// go of it (another copy took the clipboard).
class ClUiOutgoing : public wxDataObjectComposite {
public:
    ClUiOutgoing(COleDataSource* source, bool clipboard) : m_pSource(source), m_bClipboard(clipboard)
    {
        m_pSource->InternalAddRef();
        for (CLIPFORMAT format : source->OfferedFormats()) {
            std::vector<BYTE> bytes;
            // A format the source cannot deliver now is left out, and the others are still
            // offered.
            if (!DataObjectGetBytes(source, format, &bytes))
                continue;
            auto* custom = new wxCustomDataObject(UiToolkitFormat(format));
            custom->SetData(bytes.size(), bytes.data());
            // The composite owns the added object and deletes it.
            Add(custom);
        }
    }
    ~ClUiOutgoing() override
    {
        // When another source has replaced this one, g_clipboard already names the newcomer and
        // must stay; it is cleared only if it still names this source.
        if (m_bClipboard && g_clipboard == m_pSource)
            g_clipboard = nullptr;
        m_pSource->InternalRelease();
    }

private:
    COleDataSource* m_pSource;
    bool m_bClipboard;
};

}  // namespace

wxDataFormat UiToolkitFormat(CLIPFORMAT format)
{
    return wxDataFormat(wxString::FromUTF8(AnsiToUtf8(ClipboardFormatName(format))));
}

IDataObject* UiCurrentDrag()
{
    return g_drag;
}

wxDataObjectComposite* UiNewFormatsObject()
{
    auto* formats = new wxDataObjectComposite;
    // Holds the formats registered up to now; one registered later needs a new object.
    for (CLIPFORMAT format : RegisteredClipboardFormats())
        formats->Add(new wxCustomDataObject(UiToolkitFormat(format)));
    return formats;
}

BOOL UiSetClipboard(COleDataSource* source)
{
    if (source == nullptr || !wxTheClipboard->Open())
        return FALSE;
    auto* outgoing = new ClUiOutgoing(source, true);
    // Set before SetData, which may destroy the previous outgoing object: its destructor then sees
    // that g_clipboard has moved on.
    g_clipboard = source;
    const bool done = wxTheClipboard->SetData(outgoing);
    wxTheClipboard->Close();
    // After a refusal, readers must not be handed a source that is not on the clipboard.
    if (!done && g_clipboard == source)
        g_clipboard = nullptr;
    return done ? TRUE : FALSE;
}

HRESULT UiOleSetClipboard(IDataObject* data)
{
    if (data != nullptr) {
        auto* source = dynamic_cast<COleDataSource*>(data);
        return source != nullptr && UiSetClipboard(source) ? S_OK : E_FAIL;
    }
    if (!wxTheClipboard->Open())
        return E_FAIL;
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    return S_OK;
}

DROPEFFECT UiDoDragDrop(COleDataSource* source, DROPEFFECT allowed)
{
    // The toolkit needs a window to start a drag from: the focused one, or else the main window.
    wxWindow* from = wxWindow::FindFocus();
    if (from == nullptr && wxTheApp != nullptr)
        from = wxTheApp->GetTopWindow();
    if (source == nullptr || from == nullptr || (allowed & (DROPEFFECT_COPY | DROPEFFECT_MOVE)) == 0)
        return DROPEFFECT_NONE;
    ClUiOutgoing outgoing(source, false);
    wxDropSource drag(outgoing, from);
    g_drag = source;
    const wxDragResult result = drag.DoDragDrop((allowed & DROPEFFECT_MOVE) ? wxDrag_AllowMove : wxDrag_CopyOnly);
    g_drag = nullptr;
    // Results are masked with allowed: if only a move is allowed and the toolkit reports a copy,
    // the effect is DROPEFFECT_NONE.
    if (result == wxDragMove)
        return allowed & DROPEFFECT_MOVE;
    return result == wxDragCopy ? (allowed & DROPEFFECT_COPY) : DROPEFFECT_NONE;
}

void COleDataObject::Attach(IDataObject* data)
{
    // The new reference is taken before the old one is dropped, so attaching the same object again
    // cannot destroy it in between.
    if (data)
        data->AddRef();
    Release();
    m_pData = data;
}

BOOL COleDataObject::AttachClipboard()
{
    // Hands over the source itself, so delayed formats are rendered only when asked for.
    if (g_clipboard) {
        Attach(g_clipboard);
        return TRUE;
    }
    if (!wxTheClipboard->Open())
        return FALSE;
    auto* data = new COleDataSource;
    // Only formats registered in this process are looked for; anything else on the clipboard is
    // not seen.
    for (CLIPFORMAT format : RegisteredClipboardFormats()) {
        if (!wxTheClipboard->IsSupported(UiToolkitFormat(format)))
            continue;
        wxCustomDataObject custom(UiToolkitFormat(format));
        if (wxTheClipboard->GetData(custom))
            data->CacheData(format, custom.GetData(), custom.GetSize());
    }
    wxTheClipboard->Close();
    const BOOL any = data->OfferedFormats().empty() ? FALSE : TRUE;
    // An empty source is attached too, replacing earlier data. Attach takes its own reference, and
    // the creating one is given up next.
    Attach(data);
    data->InternalRelease();
    return any;
}

void COleDataObject::Release()
{
    if (m_pData) {
        IDataObject* data = m_pData;
        // Cleared before the call, so anything that runs during the release finds no data
        // attached.
        m_pData = nullptr;
        data->Release();
    }
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format) const
{
    FORMATETC request = GlobalFormat(format);
    return m_pData != nullptr && m_pData->QueryGetData(&request) == S_OK ? TRUE : FALSE;
}

BOOL COleDataObject::GetData(CLIPFORMAT format, std::vector<BYTE>* bytes) const
{
    return DataObjectGetBytes(m_pData, format, bytes);
}

IDataObject* COleDataObject::GetIDataObject(BOOL addRef) const
{
    if (m_pData && addRef)
        m_pData->AddRef();
    // Without addRef the pointer is borrowed: it can be counted on only while this reader stays
    // attached.
    return m_pData;
}
