// The document viewer's print preview on the real HTML viewer (OrvMsHtm.so,
// loaded by name) under xvfb-run: with a page shown, the document object
// enables the print preview command, and the command shows the page's
// printed pages, with its text, in a preview window; a screenshot is kept.
#include <gtest/gtest.h>

#include <wx/window.h>

#include "classlib/ui/cldoc.h"
#include "classlib/ui/sfccomview.h"
#include "guiobjects/orvguidocbrowse.h"
#include "guiobjects/tests/doc/dockit.h"
#include "platform/html/webkit/tests/previewkit.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"

namespace {

// Shows a small page in the real viewer and sends the print preview command to the document
// object, as a menu would. The document must be initialised, hosted in a view and fully loaded
// before the command is tried. The test then looks up the preview frame that the command opened,
// checks its pages, title and text, and closes it before taking down the view, the object and the
// frame.
constexpr UINT kPrintPreview = 57609;
constexpr int kWidth = 640;
constexpr int kHeight = 400;

using previewtest::ShownPreview;

class DocPrintWindow : public ClDocKitFixture {
protected:
    void SetUp() override
    {
        // ORV_WEBKIT_REQUIRED is checked for presence alone, so even an empty value turns the
        // missing display into a failure.
        if (!UiTestStart()) {
            if (std::getenv("ORV_WEBKIT_REQUIRED"))
                FAIL() << "no display for the engine";
            GTEST_SKIP() << "no display";
        }
    }
    void TearDown() override { UiTestRunFor(50); }
};

TEST_F(DocPrintWindow, ThePrintPreviewShowsTheShownPagesPrintedPages)
{
    // No highlighter and no name attribute are configured: the preview needs just the viewer and
    // the contents attribute.
    ASSERT_TRUE(Configure("Doc", std::string("[Base]\nDBName = База\nDBID = ") + kBaseGuid +
                                     "\n[Doc]\nObjID = DocBrowse\nUpdated = 0\n"
                                     "BrowseDoc = [Viewer]\n_DocContentsAttr = [Contents]\n"
                                     "[Contents]\nTypeId = 2\nCLSID = " + GuiKitAttrClsid() + "\n"
                                     "[Viewer]\nCLSID = {0A15AF70-19A5-11D3-9244-00605203251D},OrvMsHtm.dll\n"));
    GuiKitItem document = GuiKitItem::Document(5, "Озеро");
    document.m_values[kContentsType] = {"озеро.htm"};
    std::unique_ptr<ClOrvDocParam> param = DocParam(&document);
    auto* stream = new ClDocKitStream(
        "<html><head><title>Озеро</title></head><body><h1>Озеро у дома</h1><p>Вода холодная.</p></body></html>",
        STGM_READ);
    param->SetStream(stream);
    stream->Release();

    ClDocKitRecording<ClOrvGuiDocBrowse>* doc = nullptr;
    ISrvGuiObj* object = DocKitMake(&doc);
    auto* init = static_cast<ISrvInitInstance*>(doc->GetInterface(&IID_ISrvInitInstance));
    ASSERT_EQ(init->Init(reinterpret_cast<LPBYTE>(param.get()), 0), S_OK);
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Документ", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, kWidth, kHeight}));
    ClDoc host;
    host.Create();
    CCreateContext context;
    context.m_pCurrentDoc = &host;
    auto* view = new ClSfcComView;
    const HWND gui = view->CreateGui("Документ", "doc", WS_VISIBLE, RECT{0, 0, kWidth, kHeight}, frame, 0xE901,
                                     object, &context, nullptr);
    ASSERT_NE(gui, nullptr);
    // The view is not moved after its creation here, so the rectangle given to CreateGui has to
    // bring it to at least 320 by 240.
    ASSERT_TRUE(UiTestWaitForSize(UiFindWindow(gui), wxSize(kWidth / 2, kHeight / 2), 10000));
    ASSERT_EQ(object->InitialUpdate(nullptr, 0), S_OK);
    ASSERT_TRUE(UiTestRunUntil([&] { return !doc->IsLoading(); }, 30000));

    // Loading has ended, but the page gets extra time to be drawn before the screenshot.
    UiTestRunFor(500);
    UiTestScreenshot("guiobjects_doc_print_page.png");
    EXPECT_EQ(DocKitUpdate(object, kPrintPreview).m_enabled, 1);
    object->OnCmdMsg(kPrintPreview, CN_COMMAND, nullptr, nullptr, nullptr);
    // Looked up with no run of the loop in between, so the command has to open the window before
    // it returns.
    wxPreviewFrame* preview = ShownPreview();
    ASSERT_NE(preview, nullptr) << "no preview window";
    // One page is the least that shows the content was laid out; the exact number is left open.
    EXPECT_GE(preview->GetControlBar()->GetPrintPreview()->GetMaxPage(), 1);
    // The title is "Озеро", as in the page's title element and the document's name, not the
    // heading "Озеро у дома" or the frame's "Документ".
    EXPECT_EQ(preview->GetTitle(), UiText("Озеро"));
    EXPECT_TRUE(previewtest::ShowsText(preview, "guiobjects_doc_print_preview.png")) << "the page's text is not shown";
    // With true the window cannot veto the close. wxWidgets deletes a closed frame later, from the
    // event loop, so the loop must run before the preview can be found gone.
    preview->Close(true);
    UiTestRunFor(100);
    EXPECT_EQ(ShownPreview(), nullptr);

    // The object outlives the view that hosts it, and the frame, as the view's parent, goes last.
    view->DestroyWindow();
    UiTestRunFor(20);
    object->Release();
    frame->DestroyWindow();
}

}  // namespace
