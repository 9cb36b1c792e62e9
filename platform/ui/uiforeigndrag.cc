/*
 * Presents a drag from another program as a data object whose bytes are fetched on demand.
 * UiForeignDragData matches the formats the source offers against the registered ones, and the
 * object promises each match through DelayRenderData. When data is asked for, OnRenderData goes
 * through Bytes, which fetches a format once and keeps the result. The fetch waits on the other
 * program, and g_fetching tells the rest of the program that such a wait is under way.
 */
#include "platform/ui/uiforeigndrag.h"

#include <utility>

#include <gtk/gtk.h>
#include <wx/dataobj.h>

#include "platform/com/clipformat.h"
#include "platform/com/hglobal.h"
#include "platform/ui/uidropbridge.h"

namespace {

// A count rather than a flag, because waiting runs the GTK main loop and a second fetch could
// start inside the first.
int g_fetching = 0;

// The bytes of target from the drag selection the dragging program owns.
bool FetchFromDrag(const std::string& name, std::vector<BYTE>* bytes)
{
    GtkClipboard* selection = gtk_clipboard_get(gdk_atom_intern_static_string("XdndSelection"));
    ++g_fetching;
    GtkSelectionData* answer = gtk_clipboard_wait_for_contents(selection, gdk_atom_intern(name.c_str(), FALSE));
    --g_fetching;
    if (answer == nullptr)
        return false;
    const int length = gtk_selection_data_get_length(answer);
    const guchar* data = gtk_selection_data_get_data(answer);
    // GTK reports a failed transfer with a negative length; a length of 0 is a valid, empty
    // answer.
    const bool got = length >= 0 && (length == 0 || data != nullptr);
    if (got)
        bytes->assign(data, data + length);
    gtk_selection_data_free(answer);
    return got;
}

}  // namespace

ClUiForeignDrag::ClUiForeignDrag(const std::map<CLIPFORMAT, std::string>& offered, Fetch fetch)
    : m_fetch(std::move(fetch)), m_names(offered)
{
    for (const auto& [format, name] : m_names)
        DelayRenderData(format);
}

// Failures are remembered as well as results, so a format the source would not deliver is not
// waited for again. *bytes points into the object's own store and is set only on true.
bool ClUiForeignDrag::Bytes(CLIPFORMAT format, std::vector<BYTE>** bytes)
{
    auto fetched = m_fetched.find(format);
    if (fetched == m_fetched.end()) {
        auto name = m_names.find(format);
        if (name == m_names.end() || m_failed[format])
            return false;
        std::vector<BYTE> got;
        if (!m_fetch(name->second, &got)) {
            m_failed[format] = true;
            return false;
        }
        fetched = m_fetched.emplace(format, std::move(got)).first;
    }
    *bytes = &fetched->second;
    return true;
}

void ClUiForeignDrag::FetchAll()
{
    std::vector<BYTE>* bytes = nullptr;
    // Results are ignored on purpose: one failing format does not stop the others, and what
    // arrives is served later without asking the source again.
    for (const auto& [format, name] : m_names)
        Bytes(format, &bytes);
}

BOOL ClUiForeignDrag::OnRenderData(const FORMATETC* format, STGMEDIUM* medium)
{
    std::vector<BYTE>* bytes = nullptr;
    if (format == nullptr || medium == nullptr || !Bytes(format->cfFormat, &bytes))
        return FALSE;
    // Each request gets its own copy, and the stored bytes stay for the next one.
    medium->hGlobal = GlobalCopyBytes(bytes->data(), bytes->size());
    if (medium->hGlobal == nullptr)
        return FALSE;
    medium->tymed = TYMED_HGLOBAL;
    // Null means the receiver frees the memory itself, as ReleaseStgMedium does.
    medium->pUnkForRelease = nullptr;
    return TRUE;
}

ClUiForeignDrag* UiForeignDragData(GdkDragContext* context)
{
    if (context == nullptr)
        return nullptr;
    std::map<CLIPFORMAT, std::string> offered;
    for (CLIPFORMAT format : RegisteredClipboardFormats()) {
        const GdkAtom atom = UiToolkitFormat(format).GetFormatId();
        for (GList* target = gdk_drag_context_list_targets(context); target != nullptr; target = target->next) {
            if (GDK_POINTER_TO_ATOM(target->data) != atom)
                continue;
            gchar* name = gdk_atom_name(atom);
            if (name != nullptr)
                offered[format] = name;
            g_free(name);
            break;
        }
    }
    // Nothing here keeps the new object, so it passes to the caller. With no matching format it is
    // still created, offering nothing.
    return new ClUiForeignDrag(offered, &FetchFromDrag);
}

bool UiForeignDragFetching()
{
    return g_fetching > 0;
}
