// The small views on a display (run under xvfb-run; skipped without one):
// an inquiry tree made through its GUI object interface draws the parts of
// an inquiry in italics and what lies below them in navy, the selected
// part plainly (screenshot inqtree.png); the in-place editor opened over
// one of its rows is a bordered "ListNavigator" popup whose edit tells its
// owner every change, undoes a change the owner rejects and ends with the
// new text on Enter (screenshot listeditor.png) or with none on Escape or
// a right click, a left click sending the text; a
// one-character text is edited in one line of at most 30 characters; an
// owner that goes first leaves the editor closing itself; the text view
// shows its attribute's text inside its own host view and goes with it;
// the directory tree opens its hierarchy down to the document's folder
// (screenshot dirtree.png).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "classlib/ui/sfccomview.h"
#include "guiobjects/orvguidirtree.h"
#include "guiobjects/orvguitext.h"
#include "guiobjects/orvinqtree.h"
#include "guiobjects/orvlisteditorwnd.h"
#include "guiobjects/tests/views/viewskit.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"

namespace {

// Set once for the suite; every SetUp reads it to decide whether to skip.
bool g_viewsReady = false;
constexpr UINT kTreeId = 0xE901;

using ClInqKitTree = ClTreeKitRecorder<ClOrvInqTree>;

// A window that records what the editor tells it; 111 back for a text
// with a "/".
class ClEditorOwner : public CWnd {
public:
    struct Heard {
        UINT m_message;
        std::optional<std::string> m_text;
    };
    std::vector<Heard> m_heard;

protected:
    // The text is copied, so the record does not depend on the sender's buffer. A null pointer is
    // kept apart from an empty text, and the "/" check answers kReject for all three messages
    // alike.
    LRESULT Record(UINT message, WPARAM wParam)
    {
        const auto* text = reinterpret_cast<LPCSTR>(wParam);
        m_heard.push_back({message, text ? std::optional<std::string>(text) : std::nullopt});
        return text && std::string(text).find('/') != std::string::npos ? ClOrvListEditor::kReject : 0;
    }
    LRESULT OnChanged(WPARAM wParam, LPARAM) { return Record(ClOrvListEditor::kTextChanged, wParam); }
    LRESULT OnSent(WPARAM wParam, LPARAM) { return Record(ClOrvListEditor::kTextSent, wParam); }
    LRESULT OnEnded(WPARAM wParam, LPARAM) { return Record(ClOrvListEditor::kEditEnded, wParam); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClEditorOwner, CWnd)
ON_MESSAGE(ClOrvListEditor::kTextChanged, OnChanged)
ON_MESSAGE(ClOrvListEditor::kTextSent, OnSent)
ON_MESSAGE(ClOrvListEditor::kEditEnded, OnEnded)
END_MESSAGE_MAP()

class ClViewsWindowTest : public ClViewsFixture {
protected:
    static void SetUpTestSuite() { g_viewsReady = UiTestStart(); }
    void SetUp() override
    {
        if (!g_viewsReady)
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "Запросы", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 420, 420,
                                     nullptr, 0));
        ASSERT_TRUE(m_owner.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 400}, &m_frame, 1));
    }
    // The pointers are filled by ShowInquiries alone, so tests that do without it leave them null.
    // The tree's window goes first, while the interface still holds the object; then both
    // references to the tree are given up, and only then the host and the view it was showing. The
    // last run lets messages still queued be handled.
    void TearDown() override
    {
        if (m_gui) {
            m_gui->DestroyGui(nullptr);
            m_gui->Release();
        }
        if (m_tree)
            m_tree->InternalRelease();
        if (m_host)
            m_host->Release();
        if (m_view)
            m_view->Release();
        UiTestRunFor(50);
    }
    // The inquiry tree in the owner window, every level open.
    void ShowInquiries()
    {
        m_view = new ClTreeKitView;
        ViewsKitInquiries(m_view);
        m_host = new ClTreeKitHost(m_view);
        m_tree = new ClInqKitTree;
        m_tree->m_bPostForReal = true;
        ASSERT_EQ(m_tree->ExternalQueryInterface(&IID_ISrvGuiObj, reinterpret_cast<void**>(&m_gui)), S_OK);
        // [Inq] names [Names] as its attribute section, and that section gives the type and the
        // class to create.
        Configure("Inq", "[Base]\nDBName = База\n[Inq]\n_Attrib = [Names]\n[Names]\nTypeId = 1\nCLSID = " +
                             GuiKitAttrClsid() + "\n");
        // This tree takes the configuration itself, while the text view and the directory tree
        // below are given a parameter object.
        ASSERT_EQ(m_tree->Init(reinterpret_cast<BYTE*>(Ini()), 0), S_OK);
        CREATESTRUCT cs{};
        cs.hwndParent = m_owner.GetSafeHwnd();
        cs.hMenu = kTreeId;
        cs.cx = 380;
        cs.cy = 380;
        cs.style = WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_LINESATROOT;
        ASSERT_NE(m_gui->CreateGui(&cs), nullptr);
        // The inner cast picks the ISrvGetInterface part of the host; reinterpret_cast alone would
        // not adjust the address.
        ASSERT_EQ(m_gui->InitialUpdate(reinterpret_cast<BYTE*>(static_cast<ISrvGetInterface*>(m_host)), 0), 0);
        const HTREEITEM root = m_tree->GetRootItem();
        // Folders 2 and 3 must both be under the root before everything is expanded, so messages
        // are run until they are, for 3 seconds at most.
        ASSERT_TRUE(UiTestRunUntil([&] { return m_tree->ChildTexts(root).size() == 2; }, 3000));
        m_tree->ExpandAllSubitem(TVI_ROOT);
        // The qualified call goes straight to the base control's selection. Folder 8 becomes the
        // selected part that the look test relies on.
        m_tree->CTreeCtrl::SelectItem(Node(8));
        UiTestRunFor(100);
    }
    HTREEITEM Node(DWORD folder) { return m_tree->FindItem(folder, TVI_ROOT, TRUE); }
    wxTreeItemId Shown(DWORD folder) { return wxTreeItemId(m_tree->Items().GetViewId(Node(folder))); }
    // Whether folder's row is drawn in italics (a row without a font of
    // its own has the tree's upright one).
    bool Italic(DWORD folder)
    {
        const wxFont font = m_tree->GetTreeWindow()->GetItemFont(Shown(folder));
        return font.IsOk() && font.GetStyle() == wxFONTSTYLE_ITALIC;
    }
    // The row of folder in screen coordinates.
    RECT ScreenRow(DWORD folder)
    {
        // The rectangle is the row's text grown to give the editor room: 2 px to the left and
        // above, 220 px to the right of the corner, 30 px below. A row 20 px high at screen point
        // (100, 100) gives {98, 98, 320, 150}.
        RECT row{};
        EXPECT_TRUE(m_tree->GetItemRect(Node(folder), &row, TRUE));
        const wxPoint corner = m_tree->GetWxWindow()->ClientToScreen(wxPoint(row.left, row.top));
        return RECT{corner.x - 2, corner.y - 2, corner.x + 220, corner.y + (row.bottom - row.top) + 30};
    }
    static wxTextCtrl* EditOf(ClOrvListEditorWnd* editor) { return editor->GetEdit()->GetTextWindow(); }
    // SetValue raises the toolkit's text event as typing does, which is how the editor learns of
    // the change.
    static void Type(ClOrvListEditorWnd* editor, LPCSTR text) { EditOf(editor)->SetValue(UiText(text)); }
    // Each entry reads "message:text", with "null" where no text came. In the expectations below
    // 1224 is kTextChanged, 1225 is kTextSent and 1226 is kEditEnded.
    std::vector<std::string> Heard() const
    {
        std::vector<std::string> heard;
        for (const auto& h : m_owner.m_heard)
            heard.push_back(std::to_string(h.m_message) + ":" + h.m_text.value_or("null"));
        return heard;
    }

    // Members are destroyed in reverse order, so the owner goes before the frame that is its
    // parent.
    CWnd m_frame;
    ClEditorOwner m_owner;
    ClTreeKitView* m_view = nullptr;
    ClTreeKitHost* m_host = nullptr;
    ClInqKitTree* m_tree = nullptr;
    ISrvGuiObj* m_gui = nullptr;
};

TEST_F(ClViewsWindowTest, AnInquirysPartsAreItalicAndWhatLiesBelowThemNavy)
{
    // A failed ASSERT inside the helper leaves only the helper; this wrapper ends the test too.
    ASSERT_NO_FATAL_FAILURE(ShowInquiries());
    wxGenericTreeCtrl* shown = m_tree->GetTreeWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(Italic(5));
    // Folder 7 lies below part 5 and folder 9 below part 8. Row 9 is navy although its parent is
    // the selected part, so the selection changes the look of the part alone.
    EXPECT_EQ(shown->GetItemTextColour(Shown(7)), wxColour(0, 0, 128));
    EXPECT_EQ(shown->GetItemTextColour(Shown(9)), wxColour(0, 0, 128));
    EXPECT_FALSE(Italic(8)) << "the selected part is plain";
    EXPECT_FALSE(Italic(2));
    m_gui->SetFocus(m_tree->GetSafeHwnd());
    UiTestRunFor(200);
    UiTestScreenshot("inqtree.png");

    // The part left takes its look again.
    m_tree->CTreeCtrl::SelectItem(Node(2));
    UiTestRunFor(50);
    EXPECT_TRUE(Italic(8));
}

TEST_F(ClViewsWindowTest, TheEditorOverARowEndsWithTheNewTextOnEnter)
{
    ASSERT_NO_FATAL_FAILURE(ShowInquiries());
    ClOrvListEditorWnd* editor = ClOrvListEditorWnd::Open("Налоги", ScreenRow(2), m_owner.GetSafeHwnd());
    ASSERT_NE(editor, nullptr);
    // The handle is kept because the closing is checked by looking it up, without touching the
    // editor object again.
    const HWND popup = editor->GetSafeHwnd();
    EXPECT_EQ(std::string(editor->GetWindowText()), "ListNavigator");
    EXPECT_EQ(editor->GetEdit()->GetDlgCtrlID(), 101);
    EXPECT_TRUE(EditOf(editor)->IsMultiLine());
    // Opening already reports the initial text once, before anything is typed.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"1224:Налоги"}));

    Type(editor, "Налоги и сборы");
    // The owner hears this text before it can refuse it: the "/" makes Record answer kReject, and
    // the edit goes back to the text accepted last.
    Type(editor, "Налоги/сборы");
    EXPECT_EQ(std::string(editor->GetEdit()->GetWindowText()), "Налоги и сборы") << "the owner's veto holds";
    UiTestRunFor(200);
    UiTestScreenshot("listeditor.png");

    UiTestKey(EditOf(editor), WXK_RETURN, 0);
    EXPECT_TRUE(UiTestRunUntil([&] { return UiFindWindow(popup) == nullptr; }, 2000)) << "the popup closes";
    // Three changes are heard, not four, so putting the old text back is not reported as a change.
    // The end carries the accepted text, not the refused one.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"1224:Налоги", "1224:Налоги и сборы", "1224:Налоги/сборы",
                                                 "1226:Налоги и сборы"}));
}

TEST_F(ClViewsWindowTest, EscapeEndsWithoutTextAndAOneCharacterTextIsEditedInOneShortLine)
{
    ClOrvListEditorWnd* editor = ClOrvListEditorWnd::Open("A", RECT{100, 100, 300, 130}, m_owner.GetSafeHwnd());
    ASSERT_NE(editor, nullptr);
    const HWND popup = editor->GetSafeHwnd();
    // "A" is one character long and gets a single line; the six letters in the test above got a
    // multi-line edit.
    EXPECT_FALSE(EditOf(editor)->IsMultiLine());
    Type(editor, "AB");
    UiTestKey(EditOf(editor), WXK_ESCAPE, 0);
    EXPECT_TRUE(UiTestRunUntil([&] { return UiFindWindow(popup) == nullptr; }, 2000));
    // "AB" was reported and accepted, yet the end carries null: the owner must not take the last
    // change it heard for the result.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"1224:A", "1224:AB", "1226:null"}));
}

TEST_F(ClViewsWindowTest, ARightClickEndsTheEditing)
{
    ClOrvListEditorWnd* editor = ClOrvListEditorWnd::Open("Папка", RECT{100, 100, 300, 160}, m_owner.GetSafeHwnd());
    ASSERT_NE(editor, nullptr);
    const HWND popup = editor->GetSafeHwnd();
    Type(editor, "Папка 2");
    // The left click only sends the current text and leaves the popup open, so the right click
    // still finds an edit to land on.
    UiTestMouse(EditOf(editor), wxEVT_LEFT_DOWN, wxPoint(5, 5));
    UiTestMouse(EditOf(editor), wxEVT_RIGHT_DOWN, wxPoint(5, 5));
    EXPECT_TRUE(UiTestRunUntil([&] { return UiFindWindow(popup) == nullptr; }, 2000));
    // The order matters: two changes, the text sent by the left click, then an end without text
    // from the right click.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"1224:Папка", "1224:Папка 2", "1225:Папка 2", "1226:null"}));
}

TEST_F(ClViewsWindowTest, AnEditorWhoseOwnerWentClosesItself)
{
    // A separate owner is used so that it can go while m_owner, its parent, and the frame stay
    // alive.
    auto* owner = new ClEditorOwner;
    ASSERT_TRUE(owner->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, &m_owner, 2));
    ClOrvListEditorWnd* editor = ClOrvListEditorWnd::Open("Папка", RECT{100, 100, 300, 160}, owner->GetSafeHwnd());
    ASSERT_NE(editor, nullptr);
    const HWND popup = editor->GetSafeHwnd();
    owner->DestroyWindow();
    delete owner;
    // The change is made only after the owner's window and object are gone, so there is no one
    // left to report it to; the popup must then close without an answer.
    Type(editor, "Папка 2");
    EXPECT_TRUE(UiTestRunUntil([&] { return UiFindWindow(popup) == nullptr; }, 2000));
}

TEST_F(ClViewsWindowTest, TheTextViewShowsItsTextInItsOwnHostView)
{
    // ObjID and _DocAttr both lead to [Keywords], whose TypeId 4 is the key under which the
    // document's values are stored below. DocParam has to follow this call, since it takes the
    // base made here.
    Configure("Text", "[Base]\nDBName = База\n[Text]\nObjID = Keywords\n_DocAttr = [Keywords]\n"
                      "[Keywords]\nTypeId = 4\nCLSID = " + GuiKitAttrClsid() + "\n");
    GuiKitItem document = GuiKitItem::Document(9, "Указ");
    document.m_values[4] = {"налог", "сбор"};
    const std::unique_ptr<ClOrvDocParam> param = DocParam(&document);
    auto* text = new ClOrvGuiText;
    ASSERT_TRUE(text->OnCreateAggregates());
    ISrvGuiObj* gui = nullptr;
    ASSERT_EQ(text->ExternalQueryInterface(&IID_ISrvGuiObj, reinterpret_cast<void**>(&gui)), S_OK);
    // The reference taken through the interface keeps the object alive once the creation reference
    // is given up, so the bare pointer text stays usable until gui is released.
    text->InternalRelease();
    auto* init = static_cast<ISrvInitInstance*>(text->GetInterface(&IID_ISrvInitInstance));
    // Init receives an untyped pointer, so the parameter is first cast to ClOrvParam, the part
    // whose address is passed.
    ASSERT_EQ(init->Init(reinterpret_cast<LPBYTE>(static_cast<ClOrvParam*>(param.get())), 0), S_OK);

    CREATESTRUCT cs{};
    cs.hwndParent = m_owner.GetSafeHwnd();
    cs.hMenu = 0xE902;
    cs.x = 10;
    cs.y = 10;
    cs.cx = 300;
    cs.cy = 100;
    // WS_VISIBLE is left out, yet the host view is expected to be visible: CreateGui must show it
    // by itself.
    cs.style = WS_CHILD;
    const HWND hosted = gui->CreateGui(&cs);
    ASSERT_NE(hosted, nullptr);
    ClSfcComView* view = text->GetHostView();
    ASSERT_NE(view, nullptr);
    // CreateGui returns the handle of the host view, not of the edit; the edit is reached through
    // GetGuiObjHandle.
    EXPECT_EQ(hosted, view->GetSafeHwnd());
    EXPECT_EQ(view->GetGuiObjHandle(), text->GetSafeHwnd());
    EXPECT_TRUE(view->IsWindowVisible());
    // The two values of type 4 are joined with a semicolon.
    EXPECT_EQ(std::string(text->GetWindowText()), "налог;сбор");
    EXPECT_NE(text->GetStyle() & ES_READONLY, 0u);

    EXPECT_TRUE(gui->DestroyGui(nullptr));
    UiTestRunFor(50);
    EXPECT_EQ(UiFindWindow(hosted), nullptr) << "the host view went";
    // The object outlives its window here because gui still holds it, so this check must come
    // before the Release.
    EXPECT_EQ(text->GetSafeHwnd(), nullptr) << "with the edit";
    gui->Release();
}

TEST_F(ClViewsWindowTest, TheDirectoryTreeOpensItsHierarchyDownToTheDocumentsFolder)
{
    // Folder 42 sits two levels below the root, with 43 under it and 3 on a side branch, so
    // selecting too deep or in the wrong branch would be noticed.
    auto* view = new ClTreeKitView;
    view->AddFolder(0, 1, "Рубрикатор");
    view->AddFolder(1, 2, "Право");
    view->AddFolder(1, 3, "Погода");
    view->AddFolder(2, 42, "Налоги");
    view->AddFolder(42, 43, "Сборы");
    auto* attr = new ClDirKitAttr(view);
    // The attribute is served under number 0, and GuiKitServedClsid(0) in [Folder] leads the tree
    // to it. The test keeps its own reference and releases it at the end.
    GuiKitServe(0, static_cast<TavAttr*>(attr));
    Configure("Dir", "[Base]\nDBName = База\n[Dir]\n_Attrib = [Folder]\n_AttribName = [Names]\n"
                     "[Folder]\nCLSID = " + GuiKitServedClsid(0) + "\n"
                     "[Names]\nTypeId = 1\nCLSID = " + GuiKitAttrClsid() + "\n");
    auto* tree = new ClTreeKitRecorder<ClOrvGuiDirTree>;
    tree->m_bPostForReal = true;
    ISrvGuiObj* gui = nullptr;
    ASSERT_EQ(tree->ExternalQueryInterface(&IID_ISrvGuiObj, reinterpret_cast<void**>(&gui)), S_OK);
    tree->InternalRelease();
    // The tree is initialised with a parameter that has no document; the document comes only with
    // InitialUpdate.
    const std::unique_ptr<ClOrvDocParam> navigation = DocParam(nullptr);
    auto* init = static_cast<ISrvInitInstance*>(tree->GetInterface(&IID_ISrvInitInstance));
    ASSERT_EQ(init->Init(reinterpret_cast<LPBYTE>(static_cast<ClOrvParam*>(navigation.get())), 0), S_OK);
    CREATESTRUCT cs{};
    cs.hwndParent = m_owner.GetSafeHwnd();
    cs.hMenu = kTreeId;
    cs.cx = 380;
    cs.cy = 380;
    cs.style = WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_LINESATROOT;
    ASSERT_NE(gui->CreateGui(&cs), nullptr);
    // The document holds the address id 142, and the tree is expected to select folder 42: the
    // value is not the tree's folder number as it stands.
    const GuiKitItem document = ViewsKitDocument(7, "Указ", {"142"});
    const std::unique_ptr<ClOrvDocParam> param = DocParam(&document);
    EXPECT_EQ(gui->InitialUpdate(reinterpret_cast<BYTE*>(static_cast<ClOrvParam*>(param.get())), 0), S_OK);
    const HTREEITEM target = tree->GetSelectedItem();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(tree->GetFolder(target), 42u);
    // The walk starts at the parent, so the target itself need not be open. It checks folder 2,
    // then folder 1, and stops when there is no parent left.
    for (HTREEITEM up = tree->GetParentItem(target); up; up = tree->GetParentItem(up))
        EXPECT_NE(tree->GetItemState(up, TVIS_EXPANDED), 0u) << "opened down to the folder";
    // Label editing was not among the styles passed to CreateGui; the tree adds it.
    EXPECT_NE(tree->GetStyle() & TVS_EDITLABELS, 0u);
    gui->SetFocus(tree->GetSafeHwnd());
    UiTestRunFor(200);
    UiTestScreenshot("dirtree.png");

    // The tree goes first, then the served entry is cleared, and only then are the attribute and
    // the view released, so nothing is left serving an object the test has given up.
    gui->DestroyGui(nullptr);
    gui->Release();
    GuiKitServe(0, nullptr);
    attr->Release();
    view->Release();
}

}  // namespace
