// ClHtmlWebKitEngine's printing into a file and its print preview.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <gtk/gtkunixprint.h>
#include <webkit2/webkit2.h>
#include <wx/toplevel.h>
#include <wx/webview.h>

#include "platform/html/webkit/htmlpdfpreview.h"
#include "platform/html/webkit/htmlwebkit.h"
#include "platform/ui/uiapp.h"

namespace {

// How one print into a file ended, shared with WebKit's signals.
struct ClPrintRun {
    bool m_done = false;
    bool m_failed = false;
};

void PrintFailed(WebKitPrintOperation*, GError*, gpointer run)
{
    static_cast<ClPrintRun*>(run)->m_failed = true;
}

void PrintFinished(WebKitPrintOperation*, gpointer run)
{
    static_cast<ClPrintRun*>(run)->m_done = true;
}

// Called for each printer in turn; TRUE ends the enumeration, so the first match is kept, and a
// name left empty means that none matched.
gboolean TakeFilePrinter(GtkPrinter* printer, gpointer name)
{
    // The printer that writes files: its name is the toolkit's own and
    // may be translated.
    if (!gtk_printer_is_virtual(printer) || !gtk_printer_accepts_pdf(printer))
        return FALSE;
    *static_cast<std::string*>(name) = gtk_printer_get_name(printer);
    return TRUE;
}

}  // namespace

// Prints without a dialog and returns only when the operation has ended or the window is gone.
// Events are handled during the wait, so callers must expect state to change across this call.
HRESULT ClHtmlWebKitEngine::PrintToFile(const std::string& path)
{
    if (!HasDocument())
        return E_FAIL;
    std::string printer;
    // The last TRUE makes the call wait for the enumeration to end, so the name is settled when it
    // is tested below.
    gtk_enumerate_printers(TakeFilePrinter, &printer, nullptr, TRUE);
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (printer.empty() || uri == nullptr) {
        g_free(uri);
        return E_FAIL;
    }
    GtkPrintSettings* settings = gtk_print_settings_new();
    gtk_print_settings_set_printer(settings, printer.c_str());
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    WebKitPrintOperation* operation = webkit_print_operation_new(static_cast<WebKitWebView*>(m_view->GetNativeBackend()));
    webkit_print_operation_set_print_settings(operation, settings);
    g_object_unref(settings);
    if (m_pageSetup)
        webkit_print_operation_set_page_setup(operation, m_pageSetup);
    // WebKit's signals write into this local, so they must be disconnected before it goes out of
    // scope.
    ClPrintRun run;
    g_signal_connect(operation, "failed", G_CALLBACK(PrintFailed), &run);
    g_signal_connect(operation, "finished", G_CALLBACK(PrintFinished), &run);
    webkit_print_operation_print(operation);
    // The pages are made by the web process; every window keeps answering
    // meanwhile. "finished" also follows a failure.
    wxWeakRef<wxWebView> view = m_view;
    // Each turn blocks until there is an event, and that event may destroy the window; the weak
    // reference then becomes null and ends a wait that "finished" might never end.
    while (!run.m_done && view)
        g_main_context_iteration(nullptr, TRUE);
    // Matching by data removes both handlers at once; after a destroyed window the operation could
    // otherwise still signal into the dead local.
    g_signal_handlers_disconnect_by_data(operation, &run);
    g_object_unref(operation);
    return run.m_done && !run.m_failed && std::filesystem::exists(path) ? S_OK : E_FAIL;
}

HRESULT ClHtmlWebKitEngine::ShowPrintPreview()
{
    std::string path = (std::filesystem::temp_directory_path() / "ovpXXXXXX.pdf").string();
    // The 4 is the length of ".pdf", which stays in place while the X's before it are replaced.
    // The file is created here, which reserves the name; printing then goes by path, so the
    // descriptor is not needed.
    const int file = ::mkstemps(path.data(), 4);
    if (file < 0)
        return E_FAIL;
    ::close(file);
    std::string title;
    if (FAILED(PrintToFile(path)) || FAILED(GetTitle(title))) {
        std::filesystem::remove(path);
        return E_FAIL;
    }
    // The window may have gone while the printing was waited for.
    wxWindow* top = m_view ? wxGetTopLevelParent(m_view.get()) : nullptr;
    return HtmlShowPdfPreview(top, path, UiText(title.c_str())) != nullptr ? S_OK : E_FAIL;
}
