/*
 * Opens a PDF with poppler, takes the paper from its first page and gives the toolkit's preview a
 * printout that paints the pages as bitmaps. A page goes from poppler to a cairo surface, from
 * there to a wxImage and then to the preview's DC, anew at each OnPrintPage. The printout owns
 * both the poppler document and the file on disk; until it is constructed, HtmlShowPdfPreview has
 * to release and remove them itself when it gives up.
 */
#include "platform/html/webkit/htmlpdfpreview.h"

#include <cairo.h>
#include <poppler.h>
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/paper.h>
#include <wx/print.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
// Pixels per point of a drawn page: its text stays sharp at the preview's
// larger zoom levels.
constexpr int kRenderScale = 2;

// The file's pages, for the preview only.
class ClPdfPrintout final : public wxPrintout {
public:
    // Takes over the caller's reference to the document and the duty to remove the file; the
    // caller must do neither afterwards.
    ClPdfPrintout(PopplerDocument* document, std::string path, const wxString& title)
        : wxPrintout(title), m_document(document), m_path(std::move(path))
    {
    }
    ~ClPdfPrintout() override
    {
        g_object_unref(m_document);
        std::remove(m_path.c_str());
    }
    // A copy would release the document and remove the file a second time.
    ClPdfPrintout(const ClPdfPrintout&) = delete;
    ClPdfPrintout& operator=(const ClPdfPrintout&) = delete;

    bool HasPage(int page) override { return page >= 1 && page <= Pages(); }
    void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override
    {
        *minPage = *fromPage = 1;
        *maxPage = *toPage = Pages();
    }
    bool OnPrintPage(int page) override
    {
        wxImage image;
        if (GetDC() == nullptr || !Draw(page, &image))
            return false;
        // Scales the DC so that an image of this many pixels fits the paper, which is why it comes
        // before the drawing at 0, 0. The zoom of the preview is covered by the same scale.
        FitThisSizeToPaper(image.GetSize());
        GetDC()->DrawBitmap(wxBitmap(image), 0, 0);
        return true;
    }

private:
    int Pages() const { return poppler_document_get_n_pages(m_document); }

    // The page (from 1) drawn on white.
    bool Draw(int page, wxImage* image) const
    {
        PopplerPage* pdfPage = poppler_document_get_page(m_document, page - 1);
        if (pdfPage == nullptr)
            return false;
        double width = 0;
        double height = 0;
        poppler_page_get_size(pdfPage, &width, &height);
        // An A4 page of 595.28 by 841.89 points becomes 1191 by 1684 pixels. The lower bound of 1
        // keeps a page of almost no size from asking for an empty image.
        const int columns = std::max(1, static_cast<int>(std::lround(width * kRenderScale)));
        const int rows = std::max(1, static_cast<int>(std::lround(height * kRenderScale)));
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns, rows);
        cairo_t* cairo = cairo_create(surface);
        // A new surface is black and a PDF page does not paint its own background, so the paper is
        // filled in first.
        cairo_set_source_rgb(cairo, 1, 1, 1);
        cairo_paint(cairo);
        cairo_scale(cairo, kRenderScale, kRenderScale);
        poppler_page_render_for_printing(pdfPage, cairo);
        cairo_destroy(cairo);
        g_object_unref(pdfPage);
        cairo_surface_flush(surface);
        // Cairo calls on a failed surface do nothing, so this one check after the drawing also
        // covers a surface that could not be created.
        const bool drawn = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
        if (drawn) {
            image->Create(columns, rows, false);
            const unsigned char* data = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            unsigned char* rgb = image->GetData();
            for (int y = 0; y < rows; ++y) {
                // A row may be longer than its pixels, so it is found by the stride. Pixels are
                // whole 32-bit numbers with red in bits 16 to 23, read by shifts so that byte
                // order does not matter.
                const auto* line = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
                for (int x = 0; x < columns; ++x, rgb += 3) {
                    rgb[0] = static_cast<unsigned char>(line[x] >> 16);
                    rgb[1] = static_cast<unsigned char>(line[x] >> 8);
                    rgb[2] = static_cast<unsigned char>(line[x]);
                }
            }
        }
        cairo_surface_destroy(surface);
        return drawn;
    }

    PopplerDocument* m_document;
    std::string m_path;
};

// The paper of width by height millimetres: a paper the toolkit knows,
// upright or across, as the toolkit's print settings keep only those.
void SetPaper(double width, double height, wxPrintData* print)
{
    // The paper database counts in tenths of a millimetre: A4 is 2100 by 2970. A page of 2970 by
    // 2100 misses at first, is found with its sides swapped and becomes A4 landscape.
    const wxSize tenths(static_cast<int>(std::lround(width * 10)), static_cast<int>(std::lround(height * 10)));
    wxPrintPaperType* paper = wxThePrintPaperDatabase->FindPaperType(tenths);
    print->SetOrientation(wxPORTRAIT);
    if (paper == nullptr) {
        paper = wxThePrintPaperDatabase->FindPaperType(wxSize(tenths.y, tenths.x));
        print->SetOrientation(paper != nullptr ? wxLANDSCAPE : wxPORTRAIT);
    }
    if (paper != nullptr) {
        print->SetPaperId(paper->GetId());
    } else {
        print->SetPaperId(wxPAPER_NONE);
        print->SetPaperSize(wxSize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))));
    }
}

}  // namespace

wxPreviewFrame* HtmlShowPdfPreview(wxWindow* parent, const std::string& path, const wxString& title)
{
    // Poppler wants a URI, and the conversion fails for a relative path; that ends like an
    // unreadable file, with null returned and the file removed.
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    PopplerDocument* document = uri != nullptr ? poppler_document_new_from_file(uri, nullptr, nullptr) : nullptr;
    g_free(uri);
    PopplerPage* first = document != nullptr ? poppler_document_get_page(document, 0) : nullptr;
    if (first == nullptr) {
        if (document != nullptr)
            g_object_unref(document);
        std::remove(path.c_str());
        return nullptr;
    }
    // The preview's paper is the pages' own (they share the page setup's).
    double width = 0;
    double height = 0;
    poppler_page_get_size(first, &width, &height);
    g_object_unref(first);
    wxPrintDialogData data;
    SetPaper(width / kPointsPerMm, height / kPointsPerMm, &data.GetPrintData());
    // Deleting the preview deletes its printout, which removes the file.
    auto* preview = new wxPrintPreview(new ClPdfPrintout(document, path, title), nullptr, &data);
    if (!preview->IsOk()) {
        delete preview;
        return nullptr;
    }
    auto* frame = new wxPreviewFrame(preview, parent, title, wxDefaultPosition, wxSize(800, 700));
    frame->InitializeWithModality(wxPreviewFrame_AppModal);
    frame->Show();
    return frame;
}
