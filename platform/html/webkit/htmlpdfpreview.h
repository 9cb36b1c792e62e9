// The print preview: the pages of a PDF file that printing made, shown in
// the toolkit's preview window (page by page, zoomed, with its own page
// buttons). The window shows what was printed and prints nothing itself:
// printing is the page's own command.
//
// The pages are drawn by poppler from the file, each on a paper of its own
// size. The preview owns the file from then on and removes it when it
// closes (or at once when it cannot open it).
#pragma once

#include <string>

class wxWindow;
class wxPreviewFrame;
class wxString;

// The preview of the PDF file at path (a host path) over parent, shown and
// left open; null (the file removed) when the file holds no page that
// can be read. The window closes itself; the caller keeps no pointer.
wxPreviewFrame* HtmlShowPdfPreview(wxWindow* parent, const std::string& path, const wxString& title);
