// The attribute page on the real HTML viewer (OrvMsHtm.so, loaded by name)
// under xvfb-run: a document's attributes, one with a multi-valued value,
// one holding markup and one with character references outside the code
// page, shown as the generated table with edit links; a screenshot is kept.
#include <gtest/gtest.h>

#include <wx/window.h>

#include "classlib/ui/cldoc.h"
#include "classlib/ui/sfccomview.h"
#include "common/model/nfdatabase.h"
#include "guiobjects/orvguidocattr.h"
#include "guiobjects/tests/doc/dockit.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"

namespace {

// Builds a document with three attributes, lets the attribute page generate its HTML, and hosts
// that page in a view inside a frame window. The order matters: Init on the parameter comes first,
// then the windows, then InitialUpdate, which starts the load the test waits for. The checks cover
// the row count and the two titles; the look of the table is left to the screenshot.
constexpr int kAttrWidth = 640;
constexpr int kAttrHeight = 400;

class DocAttrWindow : public ClDocKitFixture {
protected:
    void SetUp() override
    {
        // Without a display the test is skipped, unless ORV_WEBKIT_REQUIRED is set to whatever
        // value, which turns the skip into a failure. Either way the body does not run, but
        // TearDown does.
        if (!UiTestStart()) {
            if (std::getenv("ORV_WEBKIT_REQUIRED"))
                FAIL() << "no display for the engine";
            GTEST_SKIP() << "no display";
        }
    }
    void TearDown() override { UiTestRunFor(50); }
};

// The type number ties a section to a value of the document: Attr("Author", "Авторы", 10) writes
// "[Author]" with "TypeId = 10", and the value comes from m_values[10].
std::string Attr(const std::string& section, const std::string& name, int type)
{
    return "[" + section + "]\nName = " + name + "\nTypeId = " + std::to_string(type) + "\nCLSID = " +
           GuiKitAttrClsid() + "\n";
}

TEST_F(DocAttrWindow, TheAttributesOfADocumentShowAsATableWithEditLinks)
{
    ASSERT_TRUE(Configure("Doc", std::string("[Base]\nDBName = База\nDBID = ") + kBaseGuid +
                                     "\n[Doc]\nObjID = DocAttr\nUpdated = 0\nBrowseDoc = [Viewer]\n"
                                     "_DocNameAttr = [Title]\n_DocAttr_1 = [Author]\n_DocAttr_2 = [Note]\n"
                                     "_DocAttr_3 = [Greek]\n"
                                     "[Viewer]\nCLSID = {0A15AF70-19A5-11D3-9244-00605203251D},OrvMsHtm.dll\n" +
                                     Attr("Title", "Название", 1) + Attr("Author", "Авторы", 10) +
                                     Attr("Note", "Примечание", 11) + Attr("Greek", "Обозначение", 12)));
    // Done before Init, so the document is set up over a base whose mode already has the edit bit.
    m_base->DbMode(~NF_DB_MODE_EDIT, NF_DB_MODE_EDIT);
    GuiKitItem document = GuiKitItem::Document(5, "Указ о налогах");
    document.m_values[10] = {"Иванов И. И.", "Петров П. П."};
    // If this script ever ran, the page's title would become "x", which the title check below
    // would catch.
    document.m_values[11] = {"<script>document.title='x'</script>R&D\r\n\r\nвторая строка"};
    // Three spellings of one letter: by name, in decimal and in hexadecimal (945 is 0x3B1).
    document.m_values[12] = {"&alpha; &#945; &#x3B1;"};
    std::unique_ptr<ClOrvDocParam> param = DocParam(&document);

    ClDocKitRecording<ClOrvGuiDocAttr>* doc = nullptr;
    ISrvGuiObj* object = DocKitMake(&doc);
    auto* init = static_cast<ISrvInitInstance*>(doc->GetInterface(&IID_ISrvInitInstance));
    ASSERT_EQ(init->Init(reinterpret_cast<LPBYTE>(param.get()), 0), S_OK);
    // The three _DocAttr_ entries make the rows. _DocNameAttr adds none, and the two authors share
    // one row.
    ASSERT_EQ(doc->GetRows().size(), 3u);

    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Атрибуты", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, kAttrWidth, kAttrHeight}));
    ClDoc host;
    host.Create();
    CCreateContext context;
    context.m_pCurrentDoc = &host;
    auto* view = new ClSfcComView;
    const HWND gui = view->CreateGui("Атрибуты", "attr", WS_VISIBLE, RECT{0, 0, kAttrWidth, kAttrHeight}, frame, 0xE901,
                                     object, &context, nullptr);
    ASSERT_NE(gui, nullptr);
    view->MoveWindow(0, 0, kAttrWidth, kAttrHeight);
    // Half of the requested size, 320 by 200, is enough, so room taken by the frame does not
    // matter.
    ASSERT_TRUE(UiTestWaitForSize(UiFindWindow(gui), wxSize(kAttrWidth / 2, kAttrHeight / 2), 10000));
    ASSERT_EQ(object->InitialUpdate(nullptr, 0), S_OK);
    ASSERT_TRUE(UiTestRunUntil([&] { return !doc->IsLoading(); }, 30000));
    // A script that must not run gives nothing to wait for, so the page gets a fixed time in which
    // it could have run.
    UiTestRunFor(300);
    // The value's markup stayed text: its script never ran.
    CString title;
    ASSERT_EQ(doc->GetBrowser()->GetTitle(&title), S_OK);
    EXPECT_EQ(title, "");
    // This is the document's own name, not the title of the generated page, which is empty.
    EXPECT_EQ(doc->GetTitle(), "Указ о налогах");
    UiTestShot("guiobjects_doc_attributes.png");

    // The view goes while the test still holds the object, and before host, a local that the view
    // was created with, leaves scope.
    view->DestroyWindow();
    UiTestRunFor(20);
    object->Release();
    frame->DestroyWindow();
}

}  // namespace
