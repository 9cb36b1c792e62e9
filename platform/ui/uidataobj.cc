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

constexpr CLIPFORMAT kFirstNamedFormat = 0xC000;

std::vector<std::string> g_formatNames;
// What this process put on the clipboard while it is still there, and the
// data of the drag it runs now.
std::shared_ptr<const ClUiDataSet> g_clipboard;
std::shared_ptr<const ClUiDataSet> g_drag;

wxDataFormat ToolkitFormat(CLIPFORMAT format)
{
    return wxDataFormat(wxString::FromUTF8(AnsiToUtf8(UiClipboardFormatName(format))));
}

// The formats of a data set as the toolkit's object; the clipboard's copy
// forgets the in-process data set when the toolkit lets go of it (another
// program took the clipboard).
class ClUiOutgoing : public wxDataObjectComposite {
public:
    ClUiOutgoing(std::shared_ptr<const ClUiDataSet> data, bool clipboard) : m_data(data), m_clipboard(clipboard)
    {
        for (const ClUiDataSet::Entry& entry : data->Entries()) {
            auto* custom = new wxCustomDataObject(ToolkitFormat(entry.m_format));
            custom->SetData(entry.m_bytes.size(), entry.m_bytes.data());
            Add(custom);
        }
    }
    ~ClUiOutgoing() override
    {
        if (m_clipboard && g_clipboard == m_data)
            g_clipboard.reset();
    }

private:
    std::shared_ptr<const ClUiDataSet> m_data;
    bool m_clipboard;
};

}  // namespace

CLIPFORMAT UiRegisterClipboardFormat(const char* name)
{
    if (name == nullptr || *name == 0)
        return 0;
    for (size_t i = 0; i < g_formatNames.size(); ++i) {
        if (g_formatNames[i] == name)
            return static_cast<CLIPFORMAT>(kFirstNamedFormat + i);
    }
    g_formatNames.push_back(name);
    return static_cast<CLIPFORMAT>(kFirstNamedFormat + g_formatNames.size() - 1);
}

std::string UiClipboardFormatName(CLIPFORMAT format)
{
    if (format < kFirstNamedFormat || format - kFirstNamedFormat >= g_formatNames.size())
        return std::string();
    return g_formatNames[format - kFirstNamedFormat];
}

void ClUiDataSet::Set(CLIPFORMAT format, const void* bytes, size_t size)
{
    const BYTE* begin = static_cast<const BYTE*>(bytes);
    std::vector<BYTE> copy(begin, begin + (bytes != nullptr ? size : 0));
    for (Entry& entry : m_entries) {
        if (entry.m_format == format) {
            entry.m_bytes = std::move(copy);
            return;
        }
    }
    m_entries.push_back(Entry{format, std::move(copy)});
}

const ClUiDataSet::Entry* ClUiDataSet::Find(CLIPFORMAT format) const
{
    for (const Entry& entry : m_entries) {
        if (entry.m_format == format)
            return &entry;
    }
    return nullptr;
}

std::shared_ptr<const ClUiDataSet> UiCurrentDrag()
{
    return g_drag;
}

wxDataObjectComposite* UiNewFormatsObject()
{
    auto* formats = new wxDataObjectComposite;
    for (size_t i = 0; i < g_formatNames.size(); ++i)
        formats->Add(new wxCustomDataObject(ToolkitFormat(static_cast<CLIPFORMAT>(kFirstNamedFormat + i))));
    return formats;
}

std::shared_ptr<ClUiDataSet> UiDataOf(wxDataObjectComposite* object)
{
    auto data = std::make_shared<ClUiDataSet>();
    for (size_t i = 0; i < g_formatNames.size(); ++i) {
        const CLIPFORMAT format = static_cast<CLIPFORMAT>(kFirstNamedFormat + i);
        auto* custom = dynamic_cast<wxCustomDataObject*>(object->GetObject(ToolkitFormat(format)));
        // Exactly the bytes delivered, with their length; nothing in them is trusted here.
        if (custom != nullptr && custom->GetSize() > 0)
            data->Set(format, custom->GetData(), custom->GetSize());
    }
    return data;
}

COleDataSource::COleDataSource() : m_data(std::make_shared<ClUiDataSet>())
{
}

COleDataSource::~COleDataSource() = default;

void COleDataSource::CacheData(CLIPFORMAT format, const void* bytes, size_t size)
{
    if (format == 0)
        return;
    // A data set handed out already stays as it was handed out.
    if (m_data.use_count() > 1)
        m_data = std::make_shared<ClUiDataSet>(*m_data);
    m_data->Set(format, bytes, size);
}

void COleDataSource::Empty()
{
    m_data = std::make_shared<ClUiDataSet>();
}

BOOL COleDataSource::SetClipboard()
{
    if (!wxTheClipboard->Open())
        return FALSE;
    auto* outgoing = new ClUiOutgoing(m_data, true);
    g_clipboard = m_data;
    const bool done = wxTheClipboard->SetData(outgoing);
    wxTheClipboard->Close();
    if (!done)
        g_clipboard.reset();
    return done ? TRUE : FALSE;
}

DROPEFFECT COleDataSource::DoDragDrop(DROPEFFECT allowed)
{
    wxWindow* from = wxWindow::FindFocus();
    if (from == nullptr && wxTheApp != nullptr)
        from = wxTheApp->GetTopWindow();
    if (from == nullptr || (allowed & (DROPEFFECT_COPY | DROPEFFECT_MOVE)) == 0)
        return DROPEFFECT_NONE;
    ClUiOutgoing outgoing(m_data, false);
    wxDropSource source(outgoing, from);
    g_drag = m_data;
    const wxDragResult result = source.DoDragDrop((allowed & DROPEFFECT_MOVE) ? wxDrag_AllowMove : wxDrag_CopyOnly);
    g_drag.reset();
    if (result == wxDragMove)
        return allowed & DROPEFFECT_MOVE;
    return result == wxDragCopy ? (allowed & DROPEFFECT_COPY) : DROPEFFECT_NONE;
}

void COleDataObject::Attach(std::shared_ptr<const ClUiDataSet> data)
{
    m_data = std::move(data);
}

BOOL COleDataObject::AttachClipboard()
{
    if (g_clipboard) {
        m_data = g_clipboard;
        return TRUE;
    }
    if (!wxTheClipboard->Open())
        return FALSE;
    auto data = std::make_shared<ClUiDataSet>();
    for (size_t i = 0; i < g_formatNames.size(); ++i) {
        const CLIPFORMAT format = static_cast<CLIPFORMAT>(kFirstNamedFormat + i);
        if (!wxTheClipboard->IsSupported(ToolkitFormat(format)))
            continue;
        wxCustomDataObject custom(ToolkitFormat(format));
        if (wxTheClipboard->GetData(custom))
            data->Set(format, custom.GetData(), custom.GetSize());
    }
    wxTheClipboard->Close();
    m_data = data;
    return data->Entries().empty() ? FALSE : TRUE;
}

void COleDataObject::Release()
{
    m_data.reset();
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format) const
{
    return m_data != nullptr && m_data->Find(format) != nullptr ? TRUE : FALSE;
}

BOOL COleDataObject::GetData(CLIPFORMAT format, std::vector<BYTE>* bytes) const
{
    const ClUiDataSet::Entry* entry = m_data != nullptr ? m_data->Find(format) : nullptr;
    if (entry == nullptr)
        return FALSE;
    *bytes = entry->m_bytes;
    return TRUE;
}
