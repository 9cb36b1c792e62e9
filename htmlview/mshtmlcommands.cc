// ClMsHtmlDoc's command map: what the document window's menus and toolbar
// ask of a shown page, and when they may.
#include <wx/app.h>
#include <wx/utils.h>

#include "base/streammem.h"
#include "classlib/ui/clframewnd.h"
#include "classlib/ui/sfclocalsearchdlg.h"
#include "common/model/htmlpagesave.h"
#include "htmlview/mshtmlcmdids.h"
#include "htmlview/mshtmldoc.h"
#include "htmlview/mshtmlexport.h"
#include "htmlview/mshtmlitem.h"
#include "htmlview/mshtmlpagerules.h"
#include "htmlview/mshtmlsavedlg.h"
#include "htmlview/mshtmlsourcewnd.h"
#include "platform/html/domfiles.h"

// Turns the document window's menu and toolbar commands into actions on the page being shown. The
// handlers that need a page mostly get the engine through PageEngine and do nothing when it
// answers null, because a command can arrive while no page is there. The update handlers set a
// command's enabled state from the same flags, selection and zoom range that the viewer keeps for
// the page. Save As and the word processor export both end in SavePageTo, the export handing in a
// stream of its own in place of the page.
BEGIN_MESSAGE_MAP(ClMsHtmlDoc, ClOleDoc)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PAGE_SETUP, OnFilePageSetup)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdateFilePrintPreview)
ON_COMMAND(ID_FIND_TEXT, OnFindText)
ON_COMMAND(ID_VIEW_HTML_SOURCE, OnViewHtmlSource)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
ON_COMMAND(ID_FONT_BIGGER, OnFontBigger)
ON_UPDATE_COMMAND_UI(ID_FONT_BIGGER, OnUpdateFontBigger)
ON_COMMAND(ID_FONT_SMALLER, OnFontSmaller)
ON_UPDATE_COMMAND_UI(ID_FONT_SMALLER, OnUpdateFontSmaller)
ON_COMMAND(ID_HOST_ANCHOR_CLICK, OnHostAnchorClick)
ON_COMMAND(ID_EXPORT_TO_WORD, OnExportToWord)
ON_UPDATE_COMMAND_UI(ID_EXPORT_TO_WORD, OnUpdateExportToWord)
END_MESSAGE_MAP()

namespace {

// The wait cursor while a command works, where the toolkit runs.
class ClMsHtmlWait {
public:
    ClMsHtmlWait()
    {
        if (wxTheApp)
            wxBeginBusyCursor();
    }
    // Tests wxTheApp again, as the constructor did, so a begin and its end stay paired while the
    // application object lives.
    ~ClMsHtmlWait()
    {
        if (wxTheApp)
            wxEndBusyCursor();
    }
    // A copy would end the busy cursor a second time for a single begin.
    ClMsHtmlWait(const ClMsHtmlWait&) = delete;
    ClMsHtmlWait& operator=(const ClMsHtmlWait&) = delete;
};

// Folds three cases into one null: no item, no engine, and an engine without a document. The
// pointer is borrowed from the item, so callers must not keep or delete it.
ClHtmlEngine* PageEngine(ClMsHtmlDocObjectItem* item)
{
    ClHtmlEngine* engine = item ? item->Engine() : nullptr;
    return engine && engine->HasDocument() ? engine : nullptr;
}

}  // namespace

void ClMsHtmlDoc::OnEditCopy()
{
    if (ClHtmlEngine* engine = PageEngine(m_pItem.get()))
        engine->Exec(HtmlPageCommand::Copy);
}

void ClMsHtmlDoc::OnUpdateEditCopy(CCmdUI* ui)
{
    ui->Enable(HasTextSelection());
}

void ClMsHtmlDoc::OnFileSaveAs()
{
    if (!PageEngine(m_pItem.get()))
        return;
    const std::string name = MsHtmlSaveAsName(m_strAddress);
    ClMsHtmlSaveChoice choice;
    if (!MsHtmlShowSaveDialog(m_pFrame, kMsHtmlSaveAsTitle, name.c_str(), kMsHtmlSaveAsFilter, kMsHtmlSaveAsExtension,
                              choice))
        return;
    // The chosen filter decides the flags; an index that gives none ends the command before
    // anything is written.
    DWORD flags = 0;
    if (!MsHtmlSaveAsFlags(choice.m_nFilterIndex, flags))
        return;
    // Begun only after the dialog has closed, so the user never picks a file under the wait
    // cursor.
    ClMsHtmlWait wait;
    SavePageTo(choice.m_strPath, flags);
}

void ClMsHtmlDoc::OnFileSave()
{
    if (m_bWritable)
        Save(nullptr);
}

void ClMsHtmlDoc::OnUpdateFileSave(CCmdUI* ui)
{
    // Compared with S_OK because S_FALSE is a success code too, and SUCCEEDED would accept both.
    ui->Enable(m_bWritable && m_pItem && m_pItem->IsDirty() == S_OK);
}

void ClMsHtmlDoc::OnFilePrint()
{
    // Comes before the print command, so that printing starts with the title already cut.
    CutTitle();
    if (ClHtmlEngine* engine = PageEngine(m_pItem.get()))
        engine->Exec(HtmlPageCommand::Print);
}

void ClMsHtmlDoc::OnFilePageSetup()
{
    if (ClHtmlEngine* engine = PageEngine(m_pItem.get()))
        engine->Exec(HtmlPageCommand::PageSetup);
}

void ClMsHtmlDoc::OnFilePrintPreview()
{
    if (ClHtmlEngine* engine = PageEngine(m_pItem.get()))
        engine->Exec(HtmlPageCommand::PrintPreview);
}

void ClMsHtmlDoc::OnUpdateFilePrintPreview(CCmdUI* ui)
{
    ui->Enable(m_bPreview != 0);
}

void ClMsHtmlDoc::OnFindText()
{
    if (!PageEngine(m_pItem.get()))
        return;
    // The section is passed on only when it has an owner, that is, once Init has obtained it.
    ClSfcLocalSearchDialog::Create(&m_xLocalSearch, m_pFrame, TRUE, m_pIni, m_section.m_pOwner ? &m_section : nullptr,
                                   nullptr);
}

void ClMsHtmlDoc::OnViewHtmlSource()
{
    if (!PageEngine(m_pItem.get()) || !m_pSourceStream)
        return;
    // Load has already read this stream to its end, so without going back to the start there would
    // be nothing left to read. What is shown is the stream's content, not the engine's present
    // state of the page.
    LARGE_INTEGER start{};
    std::string bytes;
    if (FAILED(m_pSourceStream->Seek(start, STREAM_SEEK_SET, nullptr)) || FAILED(DomReadStream(m_pSourceStream, &bytes)))
        return;
    MsHtmlShowSource(m_pFrame, m_strAddress, bytes);
}

void ClMsHtmlDoc::OnEditSelectAll()
{
    ClHtmlEngine* engine = PageEngine(m_pItem.get());
    // The complete flag is 0 from the start of Load until OnDocumentComplete, so a page still
    // loading is not selected.
    if (m_bComplete && engine)
        engine->Exec(HtmlPageCommand::SelectAll);
}

void ClMsHtmlDoc::OnUpdateEditSelectAll(CCmdUI* ui)
{
    ui->Enable(m_bComplete != 0);
}

void ClMsHtmlDoc::OnFontBigger()
{
    const long zoom = GetZoom();
    // The range holds the smallest level in its low word and the largest in its high word:
    // 0x00040000 means 0 to 4. Each command moves the level by one.
    if (MsHtmlCanZoom(zoom, m_dwZoomRange, true))
        m_pItem->Engine()->SetZoom(zoom + 1);
}

void ClMsHtmlDoc::OnUpdateFontBigger(CCmdUI* ui)
{
    ui->Enable(MsHtmlCanZoom(GetZoom(), m_dwZoomRange, true));
}

void ClMsHtmlDoc::OnFontSmaller()
{
    const long zoom = GetZoom();
    if (MsHtmlCanZoom(zoom, m_dwZoomRange, false))
        m_pItem->Engine()->SetZoom(zoom - 1);
}

void ClMsHtmlDoc::OnUpdateFontSmaller(CCmdUI* ui)
{
    ui->Enable(MsHtmlCanZoom(GetZoom(), m_dwZoomRange, false));
}

void ClMsHtmlDoc::OnHostAnchorClick()
{
    // The command carries no anchor, so the host gets a null name here, whereas a click on a mark
    // sends the anchor's text.
    if (m_pEvents)
        m_pEvents->OnAnchorClick(nullptr);
}

void ClMsHtmlDoc::OnExportToWord()
{
    ClMsHtmlWait wait;
    const std::string& program = MsHtmlWordProcessor();
    ClHtmlEngine* engine = PageEngine(m_pItem.get());
    if (program.empty() || !engine)
        return;
    // What the word processor gets is what the clipboard gets: the
    // selection, or the whole page when there is none (and then nothing
    // stays selected).
    const bool selected = HasTextSelection();
    if (!selected)
        engine->Exec(HtmlPageCommand::SelectAll);
    engine->Exec(HtmlPageCommand::Copy);
    std::string html;
    // Must be read before the selection is cleared below. The result is tested only afterwards, so
    // that a failure also leaves nothing selected that the user did not select.
    const HRESULT hr = engine->GetSelectionHtml(html);
    if (!selected)
        engine->Exec(HtmlPageCommand::ClearSelection);
    std::string winPath;
    std::string hostPath;
    if (FAILED(hr) || !MsHtmlCreateExportFile(winPath, hostPath))
        return;
    std::string document = MsHtmlExportDocument(html);
    ClStreamMem* stream = new ClStreamMem;
    // The text lives until the method returns, past the stream's last use, so its buffer stays
    // valid throughout.
    stream->Create(reinterpret_cast<unsigned char*>(document.data()), static_cast<ULONG>(document.size()));
    // With its pictures when the page's storage is known; the HTML alone
    // otherwise.
    HRESULT saved = SavePageTo(winPath.c_str(), 0, stream);
    if (FAILED(saved))
        saved = OvcWriteStreamToFile(stream, winPath.c_str());
    stream->Release();
    // Starts only when one of the two writes succeeded. The file was written under winPath, but
    // the program is given hostPath.
    if (SUCCEEDED(saved))
        MsHtmlStartWordProcessor(program, hostPath);
}

void ClMsHtmlDoc::OnUpdateExportToWord(CCmdUI* ui)
{
    // Looks only at the word processor, not at the page, which is why OnExportToWord checks for a
    // page itself.
    ui->Enable(!MsHtmlWordProcessor().empty());
}
