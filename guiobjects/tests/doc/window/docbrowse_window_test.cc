// The document viewer on the real HTML viewer (OrvMsHtm.so, loaded by
// name) under xvfb-run: a document opened from a search shows the words
// the base's highlighter wrapped (the page counts its highlight spans),
// goes to the first found word once complete, and the next-word command
// (Ctrl+F3) selects the next one; a screenshot is kept.
#include <gtest/gtest.h>

#include <wx/window.h>

#include "classlib/ui/cldoc.h"
#include "classlib/ui/sfccomview.h"
#include "guiobjects/orvguidocbrowse.h"
#include "guiobjects/tests/doc/dockit.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"

namespace {

// Opens a document as if from a search: the parameter carries the page stream, the highlight data
// and the flag for going to the first found word. Init hands the data to the kit highlighter, and
// the page, once loaded into the real viewer, reports its selection through its own title. The
// test reads that title and the enabled state of the next and previous commands to learn where the
// selection stands. Since selection and title change only while the UI loop runs, such results are
// polled.
constexpr int kBrowseWidth = 640;
constexpr int kBrowseHeight = 400;
// The same slot number has to be used to serve the highlighter and to build the CLSID in the
// [Light] section, or the document would not reach m_light.
constexpr int kLightSlot = 1;

// The page's title says what is selected and how many found words it has.
constexpr char kPage[] =
    "<html><head><title>Налоги</title><script>"
    "document.addEventListener('selectionchange', function () {"
    " document.title = 'выбрано ' + window.getSelection().toString() + ' из ' +"
    " document.querySelectorAll('span#Highlight').length; });"
    "</script></head><body><p>Сумма налог на доходы.</p><p>Другой налог.</p></body></html>";

class DocBrowseWindow : public ClDocKitFixture {
protected:
    void SetUp() override
    {
        if (!UiTestStart()) {
            if (std::getenv("ORV_WEBKIT_REQUIRED"))
                FAIL() << "no display for the engine";
            GTEST_SKIP() << "no display";
        }
        // The word occurs twice in the body of kPage, once in each paragraph, hence the "из 2"
        // expected later.
        m_light.m_word = "налог";
        GuiKitServe(kLightSlot, &m_light);
    }
    void TearDown() override
    {
        // Empties the slot before the fixture, and m_light with it, is destroyed. This also runs
        // after a skip, when nothing was served.
        GuiKitServe(kLightSlot, nullptr);
        UiTestRunFor(50);
    }
    // Gives an empty string when there is no viewer or the title cannot be read, so that it can be
    // polled without ending the test.
    std::string Title(ClOrvGuiDocBrowse* doc)
    {
        CString title;
        if (!doc->GetBrowser() || FAILED(doc->GetBrowser()->GetTitle(&title)))
            return "";
        return title.GetString();
    }

    ClDocKitLight m_light;
};

TEST_F(DocBrowseWindow, AFoundDocumentShowsItsWordsAndStepsThroughThem)
{
    // The 20 in "Hilight-1-20" matches the number the highlight data is stored under below; that
    // is how the data finds the [Light] highlighter.
    ASSERT_TRUE(Configure("Doc", std::string("[Base]\nDBName = База\nDBID = ") + kBaseGuid +
                                     "\n[Doc]\nObjID = DocBrowse\nUpdated = 0\nTextHighlight = 1\n"
                                     "BrowseDoc = [Viewer]\nHilight-1-20 = [Light]\n_DocContentsAttr = [Contents]\n"
                                     "[Contents]\nTypeId = 2\nCLSID = " + GuiKitAttrClsid() + "\n"
                                     "[Viewer]\nCLSID = {0A15AF70-19A5-11D3-9244-00605203251D},OrvMsHtm.dll\n"
                                     "[Light]\nCLSID = " +
                                     GuiKitServedClsid(kLightSlot) + "\n"));
    GuiKitItem document = GuiKitItem::Document(5, "Налоги");
    document.m_values[kContentsType] = {"налоги.htm"};
    std::unique_ptr<ClOrvDocParam> param = DocParam(&document);
    // Set before Init, like the stream and the highlight data, because Init is where the document
    // receives the parameter.
    param->m_dwParamFlags |= ClOrvGuiHDoc::kGoToFirstHighlight;
    auto* stream = new ClDocKitStream(kPage, STGM_READ);
    param->SetStream(stream);
    // The parameter keeps its own reference, so the test can drop the one it created the stream
    // with.
    stream->Release();
    ClHilightData data;
    const BYTE bytes[] = {1};
    data.SetData(20, bytes, sizeof bytes);
    param->SetHilightData(data);

    ClDocKitRecording<ClOrvGuiDocBrowse>* doc = nullptr;
    ISrvGuiObj* object = DocKitMake(&doc);
    auto* init = static_cast<ISrvInitInstance*>(doc->GetInterface(&IID_ISrvInitInstance));
    ASSERT_EQ(init->Init(reinterpret_cast<LPBYTE>(param.get()), 0), S_OK);
    ASSERT_TRUE(doc->HasViewerHighlights());
    // The highlighter was prepared once, for 20, during Init, before a page is loaded.
    EXPECT_EQ(m_light.m_prepared, std::vector<LONG>{20});

    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Документ", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, kBrowseWidth, kBrowseHeight}));
    ClDoc host;
    host.Create();
    CCreateContext context;
    context.m_pCurrentDoc = &host;
    auto* view = new ClSfcComView;
    const HWND gui = view->CreateGui("Документ", "doc", WS_VISIBLE, RECT{0, 0, kBrowseWidth, kBrowseHeight}, frame, 0xE901,
                                     object, &context, nullptr);
    ASSERT_NE(gui, nullptr);
    view->MoveWindow(0, 0, kBrowseWidth, kBrowseHeight);
    ASSERT_TRUE(UiTestWaitForSize(UiFindWindow(gui), wxSize(kBrowseWidth / 2, kBrowseHeight / 2), 10000));
    ASSERT_EQ(object->InitialUpdate(nullptr, 0), S_OK);
    ASSERT_TRUE(UiTestRunUntil([&] { return !doc->IsLoading(); }, 30000));

    // Complete: the first found word is selected.
    EXPECT_TRUE(UiTestRunUntil([&] { return Title(doc) == "выбрано налог из 2"; }, 10000)) << Title(doc);
    // The first of two words is selected, so there is a next one but no previous one.
    EXPECT_EQ(DocKitUpdate(object, ID_NEXT_HIGHLIGHT).m_enabled, 1);
    EXPECT_EQ(DocKitUpdate(object, ID_PREV_HIGHLIGHT).m_enabled, 0);
    UiTestShot("guiobjects_doc_found_words.png");

    // Ctrl+F3: the next one, the last.
    object->OnCmdMsg(ID_NEXT_HIGHLIGHT, CN_COMMAND, nullptr, nullptr, nullptr);
    // The command's effect arrives through the UI loop. Previous becoming enabled is the sign that
    // the selection has left the first word.
    EXPECT_TRUE(UiTestRunUntil([&] { return DocKitUpdate(object, ID_PREV_HIGHLIGHT).m_enabled == 1; }, 10000));
    EXPECT_EQ(DocKitUpdate(object, ID_NEXT_HIGHLIGHT).m_enabled, 0);
    // Both found words read the same, so the title is equal for the first and the second; the
    // command states above are what tell them apart.
    EXPECT_EQ(Title(doc), "выбрано налог из 2");

    // The view is destroyed before the object is released, and the loop runs in between so that
    // pending window work can finish.
    view->DestroyWindow();
    UiTestRunFor(20);
    object->Release();
    frame->DestroyWindow();
}

}  // namespace
