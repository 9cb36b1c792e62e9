// Printing a shown page on a real window: a print into a file makes a PDF
// whose page holds the page's text; the paper and orientation chosen in
// the real page-setup dialog (answered as a user answers it) reach that
// file; the print preview shows the pages such a print makes, on that
// paper, with nothing to print of its own, and removes its file (in the
// temporary folder) as it closes. Screenshots of the preview go to $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <string>

#include <gtk/gtkunixprint.h>
#include <poppler.h>

#include "platform/html/webkit/tests/previewkit.h"
#include "platform/html/webkit/tests/webkitfixture.h"
#include "platform/ui/tests/uitestkit.h"

namespace {

namespace fs = std::filesystem;
using previewtest::ShownPreview;
using webkittest::HtmlWebKit;

const char kPage[] = "<html><head><title>Печать</title></head>"
                     "<body><h1>Печатная страница</h1><p>Море видно из окна.</p></body></html>";

// A PDF file's pages: their count, the first one's size in points and text.
struct SPdfPages {
    int m_count = 0;
    double m_width = 0;
    double m_height = 0;
    std::string m_text;  // UTF-8
};

SPdfPages ReadPdf(const fs::path& path)
{
    SPdfPages pages;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    PopplerDocument* document = poppler_document_new_from_file(uri, nullptr, nullptr);
    g_free(uri);
    if (document == nullptr)
        return pages;
    pages.m_count = poppler_document_get_n_pages(document);
    if (PopplerPage* first = poppler_document_get_page(document, 0)) {
        poppler_page_get_size(first, &pages.m_width, &pages.m_height);
        gchar* text = poppler_page_get_text(first);
        pages.m_text = text != nullptr ? text : "";
        g_free(text);
        g_object_unref(first);
    }
    g_object_unref(document);
    return pages;
}

// Answers the page-setup dialog, once it is shown, with A5 across.
gboolean ChooseA5Landscape(gpointer answered)
{
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* dialog = nullptr;
    for (GList* each = windows; each != nullptr; each = each->next) {
        if (GTK_IS_PAGE_SETUP_UNIX_DIALOG(each->data) && gtk_widget_get_visible(GTK_WIDGET(each->data)))
            dialog = GTK_WIDGET(each->data);
    }
    g_list_free(windows);
    if (dialog == nullptr)
        return G_SOURCE_CONTINUE;
    GtkPageSetup* setup = gtk_page_setup_new();
    GtkPaperSize* paper = gtk_paper_size_new(GTK_PAPER_NAME_A5);
    gtk_page_setup_set_paper_size(setup, paper);
    gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_LANDSCAPE);
    gtk_page_setup_unix_dialog_set_page_setup(GTK_PAGE_SETUP_UNIX_DIALOG(dialog), setup);
    gtk_paper_size_free(paper);
    g_object_unref(setup);
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    *static_cast<bool*>(answered) = true;
    return G_SOURCE_REMOVE;
}

class HtmlWebKitPrint : public HtmlWebKit {
protected:
    void SetUp() override
    {
        HtmlWebKit::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_dir = fs::temp_directory_path() / ("htmlprint_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        if (!m_dir.empty())
            fs::remove_all(m_dir);
        HtmlWebKit::TearDown();
    }
    fs::path m_dir;
};

TEST_F(HtmlWebKitPrint, APrintIntoAFileHoldsThePagesText)
{
    ASSERT_NO_FATAL_FAILURE(Show("Orvp://ns/Папка/печать.htm", kPage));
    const fs::path pdf = m_dir / "page.pdf";
    ASSERT_EQ(m_engine->PrintToFile(pdf.string()), S_OK);
    const SPdfPages pages = ReadPdf(pdf);
    EXPECT_EQ(pages.m_count, 1);
    EXPECT_NE(pages.m_text.find(reinterpret_cast<const char*>(u8"Печатная страница")), std::string::npos)
        << pages.m_text;
    EXPECT_NE(pages.m_text.find(reinterpret_cast<const char*>(u8"Море видно из окна.")), std::string::npos);
    EXPECT_LT(pages.m_width, pages.m_height) << "upright paper until page setup says otherwise";
}

TEST_F(HtmlWebKitPrint, ThePageSetupsChoiceReachesTheFileAndThePreview)
{
    ASSERT_NO_FATAL_FAILURE(Show("Orvp://ns/Папка/печать.htm", kPage));
    bool answered = false;
    const guint source = g_timeout_add(100, ChooseA5Landscape, &answered);
    ASSERT_EQ(m_engine->Exec(HtmlPageCommand::PageSetup), S_OK);
    if (!answered)
        g_source_remove(source);
    ASSERT_TRUE(answered) << "the page-setup dialog was not shown";

    // A5 across: 210 by 148 mm.
    const fs::path pdf = m_dir / "a5.pdf";
    ASSERT_EQ(m_engine->PrintToFile(pdf.string()), S_OK);
    const SPdfPages pages = ReadPdf(pdf);
    ASSERT_GE(pages.m_count, 1);
    EXPECT_NEAR(pages.m_width, 210 * 72 / 25.4, 2);
    EXPECT_NEAR(pages.m_height, 148 * 72 / 25.4, 2);
    EXPECT_NE(pages.m_text.find(reinterpret_cast<const char*>(u8"Море")), std::string::npos);

    EXPECT_TRUE(m_engine->Supports(HtmlPageCommand::PrintPreview));
    // The preview's file in a temporary folder of the test's own.
    const fs::path previews = m_dir / "tmp";
    fs::create_directories(previews);
    const char* savedTemp = std::getenv("TMPDIR");
    const std::string keptTemp = savedTemp != nullptr ? savedTemp : "";
    ::setenv("TMPDIR", previews.c_str(), 1);
    const HRESULT previewed = m_engine->Exec(HtmlPageCommand::PrintPreview);
    savedTemp != nullptr ? ::setenv("TMPDIR", keptTemp.c_str(), 1) : ::unsetenv("TMPDIR");
    ASSERT_EQ(previewed, S_OK);
    EXPECT_EQ(std::distance(fs::directory_iterator(previews), fs::directory_iterator()), 1);
    wxPreviewFrame* preview = ShownPreview();
    ASSERT_NE(preview, nullptr) << "no preview window";
    wxPrintPreviewBase* shown = preview->GetControlBar()->GetPrintPreview();
    EXPECT_EQ(shown->GetMaxPage(), pages.m_count);
    EXPECT_EQ(shown->GetPrintoutForPrinting(), nullptr) << "the preview prints nothing itself";
    EXPECT_EQ(preview->GetTitle(), UiText("Печать"));
    int width = 0;
    int height = 0;
    shown->GetPrintout()->GetPageSizeMM(&width, &height);
    EXPECT_NEAR(width, 210, 1);
    EXPECT_NEAR(height, 148, 1);
    EXPECT_TRUE(previewtest::ShowsText(preview, "htmlwebkit_print_preview.png")) << "the page's text is not shown";
    preview->Close(true);
    // The window, and with it the file, goes at the toolkit's next idle
    // pass, which a loaded machine can hold back.
    EXPECT_TRUE(UiTestRunUntil([&] { return ShownPreview() == nullptr && fs::is_empty(previews); }, 10000));
    EXPECT_EQ(ShownPreview(), nullptr);
    EXPECT_TRUE(fs::is_empty(previews)) << "the preview's file stays";
}

}  // namespace
