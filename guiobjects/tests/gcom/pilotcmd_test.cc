// The pilot navigator's reference-book commands: their rules without
// windows as tables, then each command run through the pilot's command
// routing against the kit's storage objects, with the boxes, dialogs, menu
// and program start scripted or recorded, and the send-to command starting
// a real program found through a private registry.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "base/comhelp.h"
#include "classlib/services/msgboxhook.h"
#include "common/gui/orvsavefolderiface.h"
#include "common/model/orvguibookmark.h"
#include "common/model/storagemaster.h"
#include "guiobjects/orvpilotcmdids.h"
#include "guiobjects/orvpilotcmdrules.h"
#include "guiobjects/tests/gcom/pilotfixture.h"
#include "platform/framework/afxids.h"
#include "platform/framework/cmdui.h"
#include "platform/ui/uikeys.h"
#include "platform/win/registry.h"

namespace {

namespace fs = std::filesystem;

// --- The rules ------------------------------------------------------------------

TEST(PilotCmdRulesTest, EachCommandIsEnabledByItsOwnConditions)
{
    // Each condition is on and the focus is on a document of the base, the one item kind that the
    // remove, attributes and send commands all accept. ID_ADD_FILE_TO_DB needs a focused file
    // instead, so it is left out here and checked in the focused-item test below.
    SPilotCmdState all;
    all.m_bListData = all.m_bWriteAccess = all.m_bHasSorts = all.m_bBinder = all.m_bFavorites = true;
    all.m_bSelection = all.m_bSaver = all.m_bListActive = all.m_bBaseWritable = all.m_bDocList = true;
    all.m_bFileRoot = all.m_bProgram = all.m_bStatus = true;
    all.m_focused = EPilotItem::kBaseDocument;
    using Field = bool SPilotCmdState::*;
    // Pointers to members let a row name the conditions its command depends on. A command that
    // gains a condition needs that field added to its row, or the new dependency goes untested.
    const struct {
        UINT id;
        std::vector<Field> needs;  // each one alone turns the command off
    } cases[] = {
        {ID_CREATE_GROUP, {&SPilotCmdState::m_bListData, &SPilotCmdState::m_bWriteAccess}},
        {ID_SORT, {&SPilotCmdState::m_bHasSorts}},
        {ID_UP_LEVEL, {}},
        {ID_FIND_TEXT, {}},
        {ID_REF_TO_VIEW, {}},
        {ID_ADD_TO_BINDER, {&SPilotCmdState::m_bBinder, &SPilotCmdState::m_bSelection}},
        {ID_ADD_TO_FAVORITES, {&SPilotCmdState::m_bFavorites, &SPilotCmdState::m_bSelection}},
        {ID_FILE_SAVE_AS, {&SPilotCmdState::m_bSaver}},
        {ID_REMOVE_FROM_DB, {}},
        {ID_ATTRIBUTES, {&SPilotCmdState::m_bListActive}},
        {ID_SEND_TO_WORD,
         {&SPilotCmdState::m_bBaseWritable, &SPilotCmdState::m_bDocList, &SPilotCmdState::m_bListData,
          &SPilotCmdState::m_bFileRoot, &SPilotCmdState::m_bListActive, &SPilotCmdState::m_bProgram}},
        {ID_SEND_TO_FRONTPAGE, {&SPilotCmdState::m_bProgram}},
        {ID_INDICATOR_DOCSTATUS, {&SPilotCmdState::m_bStatus}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(PilotCommandEnabled(c.id, all)) << c.id;
        for (Field field : c.needs) {
            // A fresh copy per field keeps exactly one condition off at a time, so a failure
            // points to that condition and not to a combination.
            SPilotCmdState state = all;
            state.*field = false;
            EXPECT_FALSE(PilotCommandEnabled(c.id, state)) << c.id;
        }
        // Nothing at all: only the commands that need nothing.
        EXPECT_EQ(PilotCommandEnabled(c.id, SPilotCmdState{}), c.id == ID_UP_LEVEL || c.id == ID_FIND_TEXT ||
                                                                    c.id == ID_REF_TO_VIEW)
            << c.id;
    }
    // An id the rules do not know is refused even when every condition holds.
    EXPECT_FALSE(PilotCommandEnabled(ID_EDIT_COPY, all));
}

TEST(PilotCmdRulesTest, TheFocusedItemDecidesTheItemCommands)
{
    SPilotCmdState state;
    // All the other conditions of these four commands are on, so the differences between rows come
    // from m_focused alone.
    state.m_bListActive = state.m_bBaseWritable = state.m_bDocList = state.m_bListData = true;
    state.m_bFileRoot = state.m_bProgram = true;
    // Putting and removing exclude each other: a file can only be put into the base, a base
    // document only removed from it. No focus and a focused folder switch all four commands off.
    const struct {
        EPilotItem item;
        bool put, remove, attributes, send;
    } cases[] = {
        {EPilotItem::kNone, false, false, false, false},
        {EPilotItem::kFolder, false, false, false, false},
        {EPilotItem::kBaseDocument, false, true, true, true},
        {EPilotItem::kFile, true, false, true, true},
    };
    for (const auto& c : cases) {
        state.m_focused = c.item;
        // A scoped enum does not print as a number by itself, so it is cast for the failure
        // message.
        const int kind = static_cast<int>(c.item);
        EXPECT_EQ(PilotCommandEnabled(ID_ADD_FILE_TO_DB, state), c.put) << kind;
        EXPECT_EQ(PilotCommandEnabled(ID_REMOVE_FROM_DB, state), c.remove) << kind;
        EXPECT_EQ(PilotCommandEnabled(ID_ATTRIBUTES, state), c.attributes) << kind;
        EXPECT_EQ(PilotCommandEnabled(ID_SEND_TO_WORD, state), c.send) << kind;
    }
}

TEST(PilotCmdRulesTest, TextsOfTheStatusTheQuestionAndTheSaveTitle)
{
    // The index counts from zero and the text from one: index 0 of 10 reads "1 / 10". With no
    // focused row the index is -1, which gives 0.
    EXPECT_STREQ(PilotStatusText(0, 10), "\t\t1 / 10");
    EXPECT_STREQ(PilotStatusText(-1, 0), "\t\t0 / 0");
    EXPECT_STREQ(PilotRemoveQuestion(1), "ВНИМАНИЕ !\nДокумент будет полностью удален из БД.\n\nПродолжить ?");
    // Two counts above one must give the same text: the wording only tells one document from
    // several and never contains the number.
    for (int count : {2, 3})
        EXPECT_STREQ(PilotRemoveQuestion(count),
                     "ВНИМАНИЕ !\nДокументы будет полностью удалены из БД.\n\nПродолжить ?");
    // The second button, No, is the default, so pressing Enter at once deletes nothing.
    EXPECT_EQ(kPilotRemoveBoxFlags, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
    EXPECT_STREQ(PilotSaveTitle("Справка"), "База данных: Справка");
    // Without a base name the title is empty and does not become a bare "База данных: " prefix.
    EXPECT_STREQ(PilotSaveTitle(""), "");
    EXPECT_STREQ(PilotSaveTitle(nullptr), "");
}

TEST(PilotCmdRulesTest, TheReferenceLeavesTheLastObjectOfThePath)
{
    // The path is cut at its last slash: "a/b/c" gives "a/b" and "a/" gives "a". With no slash
    // nothing is left, while "/abc" stays whole because its only slash is the first character.
    const struct {
        const char* path;
        const char* cut;
    } cases[] = {
        {"a/b/c", "a/b"}, {"abc", ""}, {"/abc", "/abc"}, {"{base}/Pilot", "{base}"}, {"a/", "a"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(PilotViewObjectPath(c.path), c.cut) << c.path;
    EXPECT_STREQ(PilotViewObjectPath(nullptr), "");
}

TEST(PilotCmdRulesTest, ADocumentsFileStaysUnderTheFileRoot)
{
    // Dot segments are resolved before the path is compared with the root: "d/../x.doc" becomes
    // /r/x.doc and passes, while "d/../../r2/x" becomes /r2/x. That one begins with the text "/r"
    // but lies outside the root, so the comparison must respect whole folder names. Absolute,
    // drive and share paths are refused, and so are paths that end in a dot segment or are empty.
    const struct {
        const char* root;
        const char* relative;
        const char* file;  // null: refused
    } cases[] = {
        {"/r", "d/x.doc", "/r/d/x.doc"},
        {"/r/", "d/x.doc", "/r/d/x.doc"},
        {"C:\\Base\\Files\\", "d\\x.doc", "C:\\Base\\Files\\d\\x.doc"},
        {"/r", "d/../x.doc", "/r/x.doc"},
        {"/r", "../etc/passwd", nullptr},
        {"/r", "/etc/passwd", nullptr},
        {"/r", "d/../../r2/x", nullptr},
        {"/r", "C:\\x.doc", nullptr},
        {"/r", "\\\\server\\share\\x.doc", nullptr},
        {"/r", "..", nullptr},
        {"/r", "d/..", nullptr},
        {"/r", "d/.", nullptr},
        {"/r", "", nullptr},
        {"", "d/x.doc", nullptr},
    };
    for (const auto& c : cases) {
        // The marker text shows that a refused path leaves the caller's string as it was; callers
        // must go by the return value.
        CString file = "untouched";
        EXPECT_EQ(PilotDocumentFile(c.root, c.relative, &file), c.file != nullptr) << c.root << " " << c.relative;
        EXPECT_STREQ(file, c.file ? c.file : "untouched") << c.relative;
    }
}

TEST(PilotCmdRulesTest, OnlyAPlainPathIsHandedToAProgram)
{
    // Spaces and Cyrillic letters pass. A quotation mark would end a quoted argument, so that the
    // rest of the name, such as -macro, would be read as a separate switch; control characters,
    // 0x7F among them, are refused as well.
    const struct {
        const char* text;
        bool safe;
    } cases[] = {
        {"/r/d/x.doc", true},       {"/r/a b/Отчёт.doc", true}, {"/r/d/\"x.doc", false},
        {"/r/d/x.doc\" -macro", false}, {"/r/d/x\n.doc", false}, {"/r/\tx.doc", false},
        {"/r/x\x7F.doc", false},    {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PilotArgumentSafe(c.text), c.safe) << c.text;
    EXPECT_FALSE(PilotArgumentSafe(nullptr));
    // Registered commands may be quoted because of spaces in the path. The quotes are taken off,
    // and an unquoted path comes back unchanged.
    EXPECT_STREQ(PilotProgramPath("\"C:\\Program Files\\word.exe\""), "C:\\Program Files\\word.exe");
    EXPECT_STREQ(PilotProgramPath("/usr/bin/touch"), "/usr/bin/touch");
    EXPECT_STREQ(PilotSendToProgId(ID_SEND_TO_WORD), "Word.Application");
    EXPECT_STREQ(PilotSendToProgId(ID_SEND_TO_FRONTPAGE), "FrontPage.Application");
    // Null marks a command that starts no program, so a caller must check for it before looking up
    // a registration.
    EXPECT_EQ(PilotSendToProgId(ID_SORT), nullptr);
}

TEST(PilotCmdRulesTest, TheMenuOpensAtThePointOrInsideThePane)
{
    EXPECT_STREQ(PilotMenuName(true), "OrvPilotEd");
    EXPECT_STREQ(PilotMenuName(false), "OrvPilot");
    // The pane's corner is at 100, 200, so the fallback point 104, 204 lies 4 pixels inside it.
    const RECT pane{100, 200, 400, 500};
    const struct {
        POINT notified;
        POINT at;
    } cases[] = {
        {{10, 20}, {10, 20}}, {{0, 0}, {0, 0}}, {{-1, 20}, {104, 204}}, {{10, -1}, {104, 204}},
    };
    // The point 0, 0 is a real one and is kept. One negative coordinate is enough to discard both,
    // as {10, -1} shows: the 10 is not reused.
    for (const auto& c : cases) {
        const POINT at = PilotMenuPoint(&c.notified, pane);
        EXPECT_EQ(at.x, c.at.x) << c.notified.x << "," << c.notified.y;
        EXPECT_EQ(at.y, c.at.y);
    }
    // A notification without a point gets the same place as one with negative coordinates.
    const POINT none = PilotMenuPoint(nullptr, pane);
    EXPECT_EQ(none.x, 104);
    EXPECT_EQ(none.y, 204);
}

// --- The commands -------------------------------------------------------------------

// A command's state as the update handler left it.
class ClRecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        // The base class still gets the call, so its own record of the update stays right; the
        // copy below is what the tests read.
        CCmdUI::Enable(on);
        m_bEnabled = on;
    }
    void SetText(LPCSTR text) override { m_text = text ? text : ""; }
    // It starts as FALSE, so a handler that never calls Enable reads as a disabled command.
    BOOL m_bEnabled = FALSE;
    std::string m_text;
};

// The message boxes asked, answered as scripted.
struct SBoxes {
    // The text and the flags of each box in the order asked; the caption and the owner window are
    // not kept.
    std::vector<std::pair<std::string, UINT>> asked;
    int answer = IDYES;
};
// The hook is a plain function with no context argument, so its script and record have to be
// global. SetUp resets them for each test.
SBoxes g_boxes;

int RecordBox(HWND, LPCSTR text, LPCSTR, UINT type)
{
    g_boxes.asked.emplace_back(text ? text : "", type);
    return g_boxes.answer;
}

// The binder dialog of the base, recording what it is given.
class ClRecordingBookMark : public ClOrvGuiBookMark {
public:
    ClRecordingBookMark() : ClOrvGuiBookMark(nullptr) {}
    // No window is opened. The object is reached through QueryInterface, and the reference this
    // gives is released after reading. An object without a document id is recorded as 0, and data
    // that does not offer the interface leaves no entry, so the number of entries equals the
    // number of usable objects given.
    INT_PTR SendToBookMarkDialog(IUnknown* data) override
    {
        TavCurObj* object = nullptr;
        if (data && SUCCEEDED(data->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&object))) && object) {
            s_given.push_back(object->GetDocId() ? object->GetDocId()->GetArtId() : 0);
            m_given.push_back(s_given.back());
            object->Release();
        }
        return IDOK;
    }
    // Shared because the pilot gets its binder from the factory and the tests do not hold that
    // instance. It outlives a test, so SetUp clears it.
    static std::vector<DWORD> s_given;  // every dialog's
    std::vector<DWORD> m_given;          // this one's
};
std::vector<DWORD> ClRecordingBookMark::s_given;

ClOrvGuiBookMark* MakeRecordingBookMark(HWND)
{
    return new ClRecordingBookMark;
}

// The fixture of the command tests: it puts the recording box hook and binder factory in place,
// brings the pilot to a known row with OnItem, and then drives it through Run and Update.
class ClPilotCmdTest : public ClPilotTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first; the settings below, such as the file root, are laid over
        // what it prepares.
        ClPilotTest::SetUp();
        g_boxes = SBoxes{};
        m_oldBox = SfcSetMessageBoxHook(RecordBox);
        m_oldBookMark = OrvSetBookMarkFactory(MakeRecordingBookMark);
        ClRecordingBookMark::s_given.clear();
        m_config.m_fileRoot = "/r";
    }
    void TearDown() override
    {
        // The hook and the factory are shared by the whole process, so the earlier ones are put
        // back for the tests that follow.
        SfcSetMessageBoxHook(m_oldBox);
        OrvSetBookMarkFactory(m_oldBookMark);
        ClPilotTest::TearDown();
    }
    // The pilot on a chosen folder (5) with the list active on item.
    void OnItem(int item, const std::string& keys = "PilotListStyle = StdList\n")
    {
        // The keys of the caller come first because [SaveAs] opens a section, and a key written
        // after it would belong to that section. Text passed in keys must therefore end with a
        // line break and open no section of its own.
        Ready(keys + "OID_DocAttrib = attrib\n_SaveAs = [SaveAs]\n[SaveAs]\nFolderItemName = Папка:\n");
        Choose(reinterpret_cast<HTREEITEM>(0x10), 5);
        // The tree here is a test object, so its selected folder is set by hand to match the
        // folder just chosen. The commands that create a folder or go up read it.
        m_tree->m_dwSelected = 5;
        m_pilot->SetActivePane(ClOrvGuiPilot::kListPane);
        m_std->m_nItem = item;
        // Getting here sends notifications of its own. They are dropped so that a test sees only
        // what its command sends.
        m_pilot->m_told.clear();
    }
    // This goes straight to the command handler without asking Update first. Running a command
    // that Update shows as off therefore tests the handler's own refusal.
    BOOL Run(UINT id) { return m_pilot->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    ClRecordingCmdUI Update(UINT id)
    {
        ClRecordingCmdUI ui;
        ui.m_nID = id;
        // A true result means that the pilot has an update handler for the id. FALSE asks for no
        // automatic disabling, so the recorded state comes from the handler itself.
        EXPECT_TRUE(ui.DoUpdate(m_pilot, FALSE)) << id;
        return ui;
    }
    std::vector<WPARAM> ToldCodes() const
    {
        // The codes keep the order of sending, so comparing the whole vector checks order and
        // number together.
        std::vector<WPARAM> codes;
        for (const Told& told : m_pilot->m_told)
            codes.push_back(told.code);
        return codes;
    }

    SFC_MESSAGEBOX_HOOK m_oldBox = nullptr;
    ORV_BOOKMARK_FACTORY m_oldBookMark = nullptr;
};

TEST_F(ClPilotCmdTest, TheUpdateRulesSeeThePanesAndTheFocusedItem)
{
    OnItem(2);  // a document of the base
    EXPECT_TRUE(Update(ID_CREATE_GROUP).m_bEnabled);
    EXPECT_TRUE(Update(ID_SORT).m_bEnabled);
    EXPECT_TRUE(Update(ID_REMOVE_FROM_DB).m_bEnabled);
    EXPECT_FALSE(Update(ID_ADD_FILE_TO_DB).m_bEnabled);
    EXPECT_TRUE(Update(ID_ATTRIBUTES).m_bEnabled);
    EXPECT_TRUE(Update(ID_FILE_SAVE_AS).m_bEnabled);
    // Nothing registered for the word processor.
    EXPECT_FALSE(Update(ID_SEND_TO_WORD).m_bEnabled);

    m_std->m_nItem = 3;  // a file outside the base
    EXPECT_TRUE(Update(ID_ADD_FILE_TO_DB).m_bEnabled);
    EXPECT_FALSE(Update(ID_REMOVE_FROM_DB).m_bEnabled);
    m_std->m_nItem = 0;  // a folder
    EXPECT_FALSE(Update(ID_ATTRIBUTES).m_bEnabled);
    EXPECT_FALSE(Update(ID_REMOVE_FROM_DB).m_bEnabled);

    // The binder needs a selection in the active pane.
    EXPECT_FALSE(Update(ID_ADD_TO_BINDER).m_bEnabled);
    // The focused row and the selection are separate: the row has been in focus since OnItem, yet
    // the binder stays off until the list reports a selection.
    m_std->m_bSelection = TRUE;
    EXPECT_TRUE(Update(ID_ADD_TO_BINDER).m_bEnabled);
    // The selection and the focused row of the list are unchanged; only the active pane moves, and
    // both commands go off.
    m_pilot->SetActivePane(ClOrvGuiPilot::kTreePane);
    EXPECT_FALSE(Update(ID_ADD_TO_BINDER).m_bEnabled);
    EXPECT_FALSE(Update(ID_ATTRIBUTES).m_bEnabled);

    // A list that cannot be changed takes no new folder.
    m_list->m_bWritable = false;
    EXPECT_FALSE(Update(ID_CREATE_GROUP).m_bEnabled);
}

TEST_F(ClPilotCmdTest, TheStatusPaneShowsTheItemAndTheCount)
{
    OnItem(0);
    ClRecordingCmdUI ui = Update(ID_INDICATOR_DOCSTATUS);
    EXPECT_TRUE(ui.m_bEnabled);
    // Row 0 of the five rows in the test list is shown as 1.
    EXPECT_EQ(ui.m_text, "\t\t1 / 5");
    m_std->m_nItem = 4;
    EXPECT_EQ(Update(ID_INDICATOR_DOCSTATUS).m_text, "\t\t5 / 5");
}

TEST_F(ClPilotCmdTest, CreatingAFolderNamesItAndStartsRenamingIt)
{
    OnItem(-1);
    // The tree is made active so that the check at the end proves that the command itself moves
    // the user to the list.
    m_pilot->SetActivePane(ClOrvGuiPilot::kTreePane);
    m_tree->m_calls.clear();
    m_std->m_calls.clear();
    EXPECT_TRUE(Run(ID_CREATE_GROUP));
    // The new folder goes under folder 5, the one selected in the tree, and the tree is refreshed
    // for that same parent.
    EXPECT_EQ(m_folder->m_nNewParent, 5u);
    EXPECT_EQ(m_tree->m_calls, (std::vector<std::string>{"OnUpdate 5"}));
    ASSERT_EQ(m_list->GetCount(), 6);
    // The new row is appended as index 5, and that is the index whose label is opened for renaming
    // below.
    EXPECT_EQ(m_list->Row(5).m_values[1], (std::vector<std::string>{"Новая папка"}));
    EXPECT_EQ(ToldCodes(), (std::vector<WPARAM>{ORV_NOTIFY_CHANGED}));
    EXPECT_EQ(m_std->m_calls, (std::vector<std::string>{"EditLabel 5"}));
    EXPECT_EQ(m_pilot->GetActivePane(), ClOrvGuiPilot::kListPane);

    // A storage that cannot make the folder: nothing more happens.
    m_folder->m_bFailNew = true;
    m_pilot->m_told.clear();
    m_tree->m_calls.clear();
    Run(ID_CREATE_GROUP);
    EXPECT_TRUE(m_pilot->m_told.empty());
    // With no folder made, the tree is not refreshed either. The count stays at 6, the five first
    // rows and the one folder created above.
    EXPECT_TRUE(m_tree->m_calls.empty());
    EXPECT_EQ(m_list->GetCount(), 6);
}

TEST_F(ClPilotCmdTest, UpOneLevelSelectsTheParentAndStandsOnTheFolderLeft)
{
    OnItem(-1);
    const auto root = reinterpret_cast<HTREEITEM>(0x10);
    const auto child = reinterpret_cast<HTREEITEM>(0x20);
    // At the root: nothing changes.
    m_tree->m_hCurrent = root;
    // The root has no entry in m_parents, so there is no parent to go to, and the list keeps its
    // -1.
    m_tree->m_dwSelected = 1;
    m_tree->m_calls.clear();
    m_std->m_calls.clear();
    Run(ID_UP_LEVEL);
    EXPECT_TRUE(m_tree->m_calls.empty());
    EXPECT_TRUE(m_std->m_calls.empty());
    EXPECT_EQ(m_std->m_nItem, -1);

    // In folder 11 (the list's first row): its parent, and the list on it.
    m_tree->m_hCurrent = child;
    m_tree->m_parents[child] = root;
    m_tree->m_dwSelected = 11;
    Run(ID_UP_LEVEL);
    // The recorder writes the node handle in decimal: 16 is 0x10, the handle of root.
    EXPECT_EQ(m_tree->m_calls, (std::vector<std::string>{"SelectNode 16"}));
    EXPECT_EQ(m_std->m_calls, (std::vector<std::string>{"Navigate"}));
    // After the move the list shows the parent's contents, and row 0 is folder 11, the one just
    // left.
    EXPECT_EQ(m_std->m_nItem, 0);

    // Back space in a pane is the same command.
    m_tree->m_hCurrent = child;
    m_tree->m_calls.clear();
    NMKEY key{{nullptr, ClOrvGuiPilot::kListId, NM_KEYDOWN}, VK_BACK, 0};
    // A result of 1 tells the pane that the key has been dealt with.
    EXPECT_EQ(m_pilot->OnPaneKeyDown(&key), 1);
    EXPECT_EQ(m_tree->m_calls, (std::vector<std::string>{"SelectNode 16"}));
}

TEST_F(ClPilotCmdTest, SortingGivesTheChosenSortToTheListOnOkOnly)
{
    OnItem(0);
    m_std->m_calls.clear();
    // A sort is already chosen in the scripted dialog while its answer is not yet IDOK, so the
    // first run proves that a cancelled choice is dropped.
    m_pilot->m_sortChosen = {7, 0};
    Run(ID_SORT);
    ASSERT_EQ(m_pilot->m_sortAsked.size(), 1u);
    EXPECT_EQ(m_pilot->m_sortAsked[0], (std::pair<LONG_PTR, int>{-1, 1}));
    EXPECT_NE(m_pilot->m_pSortsSeen, nullptr);
    EXPECT_TRUE(m_std->m_calls.empty());  // cancelled
    m_pilot->m_sortAnswer = IDOK;
    Run(ID_SORT);
    // The chosen pair reaches the list unchanged, and only one call is recorded for the two runs.
    EXPECT_EQ(m_std->m_calls, (std::vector<std::string>{"SetSortIndex 7 0"}));
}

TEST_F(ClPilotCmdTest, FindSearchesTheActivePane)
{
    OnItem(0, "PilotListStyle = WideList\n");
    // The targets are recorded as ISfcLocalSearch pointers, so the expected values are converted
    // to that interface before they are compared.
    auto* treeSearch = static_cast<ISfcLocalSearch*>(m_tree);
    auto* listSearch = static_cast<ISfcLocalSearch*>(m_wide);
    m_pilot->SetActivePane(ClOrvGuiPilot::kTreePane);
    Run(ID_FIND_TEXT);
    m_pilot->SetActivePane(ClOrvGuiPilot::kListPane);
    Run(ID_FIND_TEXT);
    m_pilot->SetActivePane(ClOrvGuiPilot::kCommentPane);
    Run(ID_FIND_TEXT);  // the comment has nothing to search
    NMKEY key{{nullptr, ClOrvGuiPilot::kTreeId, NM_KEYDOWN}, VK_F3, 0};
    m_pilot->SetActivePane(ClOrvGuiPilot::kListPane);
    // The key notification carries the id of the tree, but the list is active, and the list is
    // searched: the active pane decides and not the sender.
    EXPECT_EQ(m_pilot->OnPaneKeyDown(&key), 1);
    // Four requests give three targets, because the comment pane adds none.
    EXPECT_EQ(m_pilot->m_findTargets, (std::vector<ISfcLocalSearch*>{treeSearch, listSearch, listSearch}));
}

TEST_F(ClPilotCmdTest, AttributesOpenTheItemsAttributePageWithItsObject)
{
    OnItem(2);
    Run(ID_ATTRIBUTES);
    ASSERT_EQ(m_pilot->m_told.size(), 1u);
    EXPECT_EQ(m_pilot->m_told[0].code, ORV_NOTIFY_NAVIGATE);
    // The middle part, attrib, comes from the OID_DocAttrib key that OnItem writes, and the end is
    // the address of row 2.
    EXPECT_EQ(m_pilot->m_told[0].address, "viewer/attrib::docs/a.htm");
    EXPECT_TRUE(m_pilot->m_told[0].object);
    // Not with the tree active, nor on a folder.
    m_pilot->m_told.clear();
    m_std->m_nItem = 0;
    Run(ID_ATTRIBUTES);
    m_pilot->SetActivePane(ClOrvGuiPilot::kTreePane);
    m_std->m_nItem = 2;
    Run(ID_ATTRIBUTES);
    // One check covers both refusals: a folder with the list active, and a document with the tree
    // active.
    EXPECT_TRUE(m_pilot->m_told.empty());
}

TEST_F(ClPilotCmdTest, TheReferenceIsTheViewsAddressOneObjectUp)
{
    OnItem(2);
    // The path of the tree is set by hand; its parts appear after the double colon in the
    // reference, joined by a slash.
    m_tree->m_path = {"1", "5"};
    Run(ID_REF_TO_VIEW);
    ASSERT_EQ(m_pilot->m_told.size(), 1u);
    EXPECT_EQ(m_pilot->m_told[0].code, ORV_NOTIFY_REFERENCE);
    // The base's object, with the pilot's state: the tree's path, the
    // list's item and the active pane.
    const std::string& text = m_pilot->m_told[0].text;
    EXPECT_NE(text.find("/{base}::1/5?"), std::string::npos) << text;
    // The pilot's own object has been cut off, as in the rule that turns "{base}/Pilot" into
    // "{base}".
    EXPECT_EQ(text.find("Pilot"), std::string::npos) << text;
    EXPECT_NE(text.find("LstItem=0x2"), std::string::npos) << text;
    EXPECT_NE(text.find("PltCurView=0x1"), std::string::npos) << text;
    // The active pane is also stored in the pilot's parameter and does not appear in the text
    // alone.
    EXPECT_EQ(m_pilot->GetParam()->m_dwCurView, static_cast<DWORD>(ClOrvGuiPilot::kListPane));
}

TEST_F(ClPilotCmdTest, RemovingAsksOnceAndDeletesOnlyDocumentsOfTheBase)
{
    OnItem(2);
    // Of the three base documents only row 1 has a path that stays under /r. Row 2 climbs out of
    // it and row 4 is absolute, so neither may lead to a file being offered for deletion.
    m_list->Row(1).m_values[kContentsType] = {"d/x.doc"};
    m_list->Row(2).m_values[kContentsType] = {"../etc/passwd"};
    m_list->Row(4).m_values[kContentsType] = {"/etc/passwd"};
    // The configuration keeps boxes silent; this test answers them.
    const BOOL silent = SfcSetSilentMode(FALSE);
    // One item: the singular question; No: nothing removed.
    m_std->m_selected = {2};
    g_boxes.answer = IDNO;
    Run(ID_REMOVE_FROM_DB);
    ASSERT_EQ(g_boxes.asked.size(), 1u);
    EXPECT_EQ(g_boxes.asked[0].first, PilotRemoveQuestion(1));
    // The sum of the flags: 0x4 for Yes and No, 0x30 for the exclamation icon and 0x100 for the
    // second button as default.
    EXPECT_EQ(g_boxes.asked[0].second, 0x134u);
    EXPECT_TRUE(m_list->m_removed.empty());
    EXPECT_TRUE(m_pilot->m_told.empty());

    // The folder, three documents of the base and a foreign file: the
    // plural question; the documents go, and only the file under the root
    // is offered for deletion.
    m_std->m_selected = {0, 1, 2, 3, 4};
    g_boxes.answer = IDYES;
    Run(ID_REMOVE_FROM_DB);
    ASSERT_EQ(g_boxes.asked.size(), 2u);
    // Five rows are selected but three qualify. The text is the same for any count above one, so
    // this checks the plural wording and not the number.
    EXPECT_EQ(g_boxes.asked[1].first, PilotRemoveQuestion(3));
    // Rows 1, 2 and 4 carry the ids 21, 22 and 24. A refused file path does not keep a document in
    // the base; it only keeps its file from being offered.
    EXPECT_EQ(m_list->m_removed, (std::vector<ULONG>{21, 22, 24}));
    EXPECT_EQ(m_pilot->m_offered, (std::vector<std::string>{"/r/d/x.doc"}));
    // The whole batch is written out once and told once, not once for each document.
    EXPECT_EQ(m_folder->m_nFlushes, 1);
    EXPECT_EQ(ToldCodes(), (std::vector<WPARAM>{ORV_NOTIFY_CHANGED}));

    // Nothing selected: no question.
    m_std->m_selected.clear();
    Run(ID_REMOVE_FROM_DB);
    EXPECT_EQ(g_boxes.asked.size(), 2u);
    SfcSetSilentMode(silent);
}

TEST_F(ClPilotCmdTest, PuttingAFileIntoTheBaseOpensItAndTellsTheChange)
{
    OnItem(3);
    Run(ID_ADD_FILE_TO_DB);
    EXPECT_EQ(m_list->m_added, (std::vector<ULONG>{23}));
    EXPECT_EQ(m_folder->m_nFlushes, 1);
    // The order matters to the check: the document is opened first and the change is told after
    // it.
    EXPECT_EQ(ToldCodes(), (std::vector<WPARAM>{ORV_NOTIFY_NAVIGATE, ORV_NOTIFY_CHANGED}));
    // Now of the base, it opens in the viewer.
    EXPECT_EQ(m_pilot->m_told[0].address, "viewer::docs/b.htm");

    // A storage that refuses it: nothing sent.
    m_list->Row(3).m_bForeign = true;
    // The first run made the row a document of the base, so it was turned back into a foreign
    // file; otherwise the command would be refused before it reached the storage.
    m_list->m_hrStore = E_FAIL;
    m_pilot->m_told.clear();
    Run(ID_ADD_FILE_TO_DB);
    EXPECT_TRUE(m_pilot->m_told.empty());
    // The single flush is the one from the successful run.
    EXPECT_EQ(m_folder->m_nFlushes, 1);
}

TEST_F(ClPilotCmdTest, SavingNeedsTheBaseEntryAndTitlesTheFileWithItsName)
{
    OnItem(0);
    auto* saver = new ClRecordingSaver;
    // The test keeps its own reference to the saver, so it can read the calls until the Release at
    // the end.
    m_pilot->TestSetSaver(saver);
    // No storage master knows the pilot's base: nothing.
    Run(ID_FILE_SAVE_AS);
    EXPECT_TRUE(saver->m_calls.empty());

    // The master is a local object while the pilot reaches it through a global pointer, so that
    // pointer has to be cleared before the test returns.
    ClNfStorageMaster master;
    auto* storage = new ClNfStorageInfo(&master);
    master.m_arrStorages.Add(storage);
    auto* base = new ClNfDataBase;
    ClSrvIniSection section;
    {
        // The guard covers only the lookup of the section. Init below works from the section
        // object fetched here, which is closed only after Init has read it.
        IniSectionGuard keep(Ini());
        ASSERT_EQ(Ini()->SetSection("Base"), S_OK);
        ASSERT_EQ(Ini()->GetCurrentSection(&section), S_OK);
    }
    ASSERT_EQ(base->Init(&section, Ini()), 1);
    Ini()->CloseSection(&section);
    storage->m_arrDataBases.Add(base);
    ClOrvParam::SetSMaster(&master);
    Run(ID_FILE_SAVE_AS);
    // The title is the prefix of PilotSaveTitle followed by the name of the base. The three calls
    // must come in this order: open, write, close.
    EXPECT_EQ(saver->m_calls, (std::vector<std::string>{"OpenFile 0 База данных: Тестовая база -1",
                                                        "WriteItem list - 1", "Close"}));
    // The user cancels the file dialog: nothing written.
    saver->m_calls.clear();
    saver->m_hrOpen = E_FAIL;
    Run(ID_FILE_SAVE_AS);
    // When opening fails, Close is not called either.
    EXPECT_EQ(saver->m_calls, (std::vector<std::string>{"OpenFile 0 База данных: Тестовая база -1"}));
    ClOrvParam::SetSMaster(nullptr);
    // The pilot lets go of the saver before the test gives up its own reference.
    m_pilot->TestSetSaver(nullptr);
    saver->Release();
}

TEST_F(ClPilotCmdTest, TheSelectionGoesToTheBinder)
{
    OnItem(2);
    ASSERT_NE(m_pilot->GetBinderDialog(), nullptr);
    m_std->m_bSelection = TRUE;
    Run(ID_ADD_TO_BINDER);
    m_pilot->SetActivePane(ClOrvGuiPilot::kTreePane);
    Run(ID_ADD_TO_BINDER);
    // One entry comes from the list and one from the tree; both test panes give an object with the
    // article id 99.
    EXPECT_EQ(ClRecordingBookMark::s_given, (std::vector<DWORD>{99, 99}));
    // No favourites without the common base: the command does nothing.
    EXPECT_EQ(m_pilot->GetFavoritesDialog(), nullptr);
    Run(ID_ADD_TO_FAVORITES);
    EXPECT_EQ(ClRecordingBookMark::s_given.size(), 2u);
}

TEST_F(ClPilotCmdTest, TheSelectionGoesToTheFavouritesOfTheCommonBase)
{
    // The storage master's favourites dialog, as the common base makes it.
    ClRecordingBookMark favourites;
    ClNfStorageMaster master;
    // The dialog lives on the stack of this test, so the master must not keep the pointer when it
    // is destroyed.
    master.m_pDlgFavorite = &favourites;
    ClOrvParam::SetSMaster(&master);
    // A failed ASSERT returns from the test at once, and a destructor still runs then. Being
    // declared after the master and the dialog, this object is destroyed before them, so both
    // pointers are cleared while their targets still exist.
    struct SMasterGone {
        ClNfStorageMaster* master;
        ~SMasterGone()
        {
            master->m_pDlgFavorite = nullptr;
            ClOrvParam::SetSMaster(nullptr);
        }
    } gone{&master};
    OnItem(2);
    ASSERT_EQ(m_pilot->GetFavoritesDialog(), &favourites);
    m_std->m_bSelection = TRUE;
    EXPECT_TRUE(Update(ID_ADD_TO_FAVORITES).m_bEnabled);
    Run(ID_ADD_TO_FAVORITES);
    m_pilot->SetActivePane(ClOrvGuiPilot::kTreePane);
    Run(ID_ADD_TO_FAVORITES);
    EXPECT_EQ(favourites.m_given, (std::vector<DWORD>{99, 99})) << "the list's selection, then the tree's";
    // s_given counts every recording dialog, the favourites one included. A total of 2 equals the
    // two entries above, so the binder received none.
    EXPECT_EQ(ClRecordingBookMark::s_given.size(), 2u) << "nothing to the binder";

    // Nothing selected in the list: the command is off and sends nothing.
    m_pilot->SetActivePane(ClOrvGuiPilot::kListPane);
    m_std->m_bSelection = FALSE;
    EXPECT_FALSE(Update(ID_ADD_TO_FAVORITES).m_bEnabled);
}

TEST_F(ClPilotCmdTest, TheContextMenuDependsOnTheBaseAndOpensAtThePoint)
{
    OnItem(0);
    POINT at{30, 40};
    // The notification carries the address of the point in its last field, so the point must stay
    // alive during the call.
    ORVTREENOTIFY tree{{nullptr, ClOrvGuiPilot::kTreeId, ORVTN_CONTEXTMENU}, nullptr, 5,
                       reinterpret_cast<LPARAM>(&at)};
    EXPECT_EQ(m_pilot->OnTreeNotify(ORVTN_CONTEXTMENU, &tree), 1);
    // Coordinates of -1 stand for a menu opened from the keyboard, with no mouse position to use.
    POINT keyboard{-1, -1};
    ORV_NMCOMLIST list{{nullptr, ClOrvGuiPilot::kListId, ORV_LN_CONTEXTMENU}, 0, reinterpret_cast<LPARAM>(&keyboard)};
    EXPECT_EQ(m_pilot->OnListNotify(ORV_LN_CONTEXTMENU, &list), 1);
    ASSERT_EQ(m_pilot->m_menus.size(), 2u);
    EXPECT_EQ(m_pilot->m_menus[0].popup, "OrvPilot");
    EXPECT_EQ(m_pilot->m_menus[0].point.x, 30);
    EXPECT_EQ(m_pilot->m_menus[0].point.y, 40);
    // No pane window here: 4 pixels into an empty rectangle.
    EXPECT_EQ(m_pilot->m_menus[1].point.x, 4);
    EXPECT_EQ(m_pilot->m_menus[1].point.y, 4);

    // A writable base offers the editing menu.
    m_dbMode = NF_DB_MODE_EDIT;
    // The pilot is set up again after the mode has changed. The record starts afresh with it,
    // which is why one menu is expected and not three.
    OnItem(0);
    EXPECT_EQ(m_pilot->OnTreeNotify(ORVTN_CONTEXTMENU, &tree), 1);
    ASSERT_EQ(m_pilot->m_menus.size(), 1u);
    EXPECT_EQ(m_pilot->m_menus[0].popup, "OrvPilotEd");
}

// A private registry in which a test program answers for a program id.
class ClPilotSendTest : public ClPilotCmdTest {
protected:
    void SetUp() override
    {
        ClPilotCmdTest::SetUp();
        // Sending to the word processor requires a writable base, and the mode has to be set
        // before OnItem makes the pilot ready.
        m_dbMode = NF_DB_MODE_EDIT;
        std::string pattern = (fs::temp_directory_path() / "orvpilotsendXXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer of the
        // string.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Links in the temporary path are resolved here, so the expected file names are built on
        // the real folder.
        m_temp = fs::canonical(pattern).string();
        RegSetStorageFolder(m_temp + "/registry");
        fs::create_directories(m_temp + "/root/d");
        // This root ends with a slash, unlike the "/r" of the other tests; the joined path must
        // still have a single separator.
        m_config.m_fileRoot = m_temp + "/root/";
    }
    void TearDown() override
    {
        // The registry is pointed elsewhere before its folder is deleted, so later access does not
        // lead into the removed folder.
        RegSetStorageFolder(m_temp + "/unused");
        fs::remove_all(m_temp);
        ClPilotCmdTest::TearDown();
    }
    void Register(const char* progId, const char* program)
    {
        const std::string clsid = "{5B1D9C20-0F4E-4A77-9C61-2E5A7D3B8F01}";
        // The program is found in two steps: the program id leads to a class id, and the
        // LocalServer32 key of that class holds the command line. Both entries must exist for a
        // lookup to succeed.
        ASSERT_EQ(SrvSetRegKeyAndValue(progId, "CLSID", clsid.c_str()), 1);
        ASSERT_EQ(SrvSetRegKeyAndValue(("CLSID\\" + clsid + "\\LocalServer32").c_str(), nullptr, program), 1);
    }
    // Waits for a file the started program makes.
    static bool Appears(const std::string& path)
    {
        // The program runs on its own after the command returns. The wait ends as soon as the file
        // exists and gives up after 200 steps of 25 ms, about 5 seconds.
        for (int i = 0; i < 200 && !fs::exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        return fs::exists(path);
    }

    std::string m_temp;
};

TEST_F(ClPilotSendTest, TheRegisteredProgramGetsTheDocumentsFileAsItsOneArgument)
{
    OnItem(2, "PilotListStyle = StdList\n");
    // Without a registration the command is off and starts nothing.
    EXPECT_FALSE(Update(ID_SEND_TO_WORD).m_bEnabled);
    Run(ID_SEND_TO_WORD);
    EXPECT_TRUE(m_pilot->m_started.empty());

    // The registered line has a quoted path and a switch. Only the path is started: the record
    // below shows /usr/bin/touch without /Automation.
    Register("Word.Application", "\"/usr/bin/touch\" /Automation");
    // The space in the name is what tests the argument: if the path were split, touch would make
    // two other files and the expected one would not appear.
    m_list->Row(2).m_values[kContentsType] = {"d/x y.doc"};
    EXPECT_TRUE(Update(ID_SEND_TO_WORD).m_bEnabled);
    EXPECT_FALSE(Update(ID_SEND_TO_FRONTPAGE).m_bEnabled);
    // The program is started for real only in this part; the refusals below rely on the record
    // alone.
    m_pilot->m_bRealStart = true;
    Run(ID_SEND_TO_WORD);
    const std::string file = m_temp + "/root/d/x y.doc";
    ASSERT_EQ(m_pilot->m_started.size(), 1u);
    EXPECT_EQ(m_pilot->m_started[0], (std::pair<std::string, std::string>{"/usr/bin/touch", file}));
    // The program made the file: the path arrived whole, as one argument.
    EXPECT_TRUE(Appears(file));
    EXPECT_TRUE(m_pilot->m_told.empty());  // nothing is posted

    // A quotation mark, or a path out of the root: refused.
    m_pilot->m_bRealStart = false;
    // The two names fail different rules: the first stays under the root but contains a quotation
    // mark, the second has plain characters but leaves the root.
    for (const char* contents : {"d/x\".doc", "../x.doc"}) {
        m_list->Row(2).m_values[kContentsType] = {contents};
        Run(ID_SEND_TO_WORD);
        // The record still holds only the earlier successful start.
        EXPECT_EQ(m_pilot->m_started.size(), 1u) << contents;
    }
    // A folder is never sent.
    m_std->m_nItem = 0;
    Run(ID_SEND_TO_WORD);
    EXPECT_EQ(m_pilot->m_started.size(), 1u);
}

}  // namespace
