// Opening a whole document base from its configuration section: the
// fixture base opens with every flag; each broken configuration of a
// table fails at its stage with its path on the debug line (caught with a
// trace hook) and leaves nothing open; working copies of empty templates
// for a base opened for editing go to private folders of their own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/comhelp.h"
#include "base/tests/zezotestkit.h"
#include "base/tracehook.h"
#include "classlib/services/errchain.h"
#include "classlib/services/srvinidata.h"
#include "classlib/services/tests/boxdouble.h"
#include "common/model/nfiomedium.h"
#include "common/model/orvhelpers.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/tests/basekit.h"
#include "engine/tests/storekit.h"

namespace {

using basetest::ClTestBase;

// CatchLine gets nothing but the line, so the caught lines go to a vector outside the fixture.
// SetUp empties it for each test and the loop over the broken configurations for each row; without
// that a comparison would also see lines of earlier runs.
std::vector<std::string> g_lines;

void CatchLine(const char* line)
{
    g_lines.push_back(line);
}

std::string StageLine(int stage, const std::string& path)
{
    return "Open DB failed, stage " + std::to_string(stage) + ", path: \"" + path + "\"";
}

// The number the next registered medium gets.
int NextMedium()
{
    // A probe is registered only to learn its number and is given back at once. The answer holds
    // as long as numbers rise by one and a freed one is not handed out again: a probe of 5
    // promises 6. Call it directly before the Open under test, since another registration in
    // between would shift the number.
    const int probe = NfRegisterIoMedium("", "");
    NfUnregisterIoMedium(probe);
    return probe + 1;
}

class AccMultyDbOpenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_lines.clear();
        m_previousHook = SrvSetTraceHook(CatchLine);
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the base is released while m_base
        // still exists, and while the hook is still set.
        if (m_db)
            m_db->Release();
        SrvSetTraceHook(m_previousHook);
        CleareError();
    }
    // The base's path of a key as the configuration expands it.
    std::string Path(const std::string& rest) const { return m_base.WinDir() + "\\" + rest; }
    // The open stores of the current base, by attribute: the classifier
    // (13), the word index (20), the binders (14), the bookmarks (15) and
    // the query history (16).
    std::vector<int> OpenBooks()
    {
        // The result follows the order of this list, not the numbers, so an expected vector has to
        // name 20 before 14. Each book that is handed out comes with a reference, which is
        // released here; any answer but S_OK counts as not open.
        std::vector<int> open;
        for (int typeId : {13, 20, 14, 15, 16}) {
            ACCESS_FOLDER* book = nullptr;
            if (m_db->hGetAccFldr(typeId, &book) == S_OK) {
                open.push_back(typeId);
                book->Release();
            }
        }
        return open;
    }

    ClTestBase m_base;
    CAccMultyDB* m_db = CAccMultyDB::CreateInstance();
    SRV_TRACE_HOOK m_previousHook = nullptr;
    ClScriptedBoxes m_boxes{IDCANCEL};
};

TEST_F(AccMultyDbOpenTest, FlagsChooseTheReferenceBooks)
{
    // The fake kit stands in for the word-form kit of the kind the
    // fixture's versions name.
    zezotest::FakeKit kit("fakekit", "Zezo_wf.so");
    // Each flag takes books away: one leaves just the word index (20), the other leaves out just
    // that. Set together they leave no book, and Open is still expected to answer S_OK.
    const struct {
        uint32_t m_flags;
        std::vector<int> m_books;
    } cases[] = {
        {0, {13, 20, 14, 15, 16}},
        {ACC_MULTY_MORPH_ONLY, {20}},
        {ACC_MULTY_NO_MORPH, {13, 14, 15, 16}},
        {ACC_MULTY_NO_MORPH | ACC_MULTY_MORPH_ONLY, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_flags);
        CAccMultyDB* db = CAccMultyDB::CreateInstance();
        EXPECT_EQ(db->Open(m_base.Ini(), c.m_flags), S_OK) << ::testing::PrintToString(enginetest::ChainCodes());
        // OpenBooks reads m_db, so the base under test takes its place for the call. The second
        // swap has to come before the Release, or the fixture's own object would be released here
        // and the other one again in TearDown.
        std::swap(db, m_db);
        EXPECT_EQ(OpenBooks(), c.m_books);
        std::swap(db, m_db);
        db->Release();
    }
    EXPECT_TRUE(g_lines.empty()) << ::testing::PrintToString(g_lines);
}

TEST_F(AccMultyDbOpenTest, OpenReadsTheKeysAndTheBaseParameters)
{
    ASSERT_EQ(m_db->Open(m_base.Ini(), ACC_MULTY_NO_MORPH), S_OK) << ::testing::PrintToString(enginetest::ChainCodes());
    EXPECT_TRUE(g_lines.empty());
    ASSERT_NE(m_db->pGetAccAttr(), nullptr);
    EXPECT_TRUE(m_db->pGetAccAttr()->IsDbOpen(nullptr, ACC_OPEN_READ));
    EXPECT_EQ(m_db->GetAnchorAttrId(), 10);
    // A class id in braces has 38 characters (32 digits, 4 hyphens, 2 braces); the terminating
    // null makes 39.
    char id[39];
    ASSERT_EQ(SrvCLSIDtoChar(m_db->GetDBID(), id, sizeof id), S_OK);
    EXPECT_STREQ(id, "{5E1D0C3A-2B47-4F6E-9A10-3C2B1D0E4F01}");
    // Read from the store: no longer the name an object starts with.
    EXPECT_STRNE(m_db->GetBaseParam().m_projectName, "Undefined");
    EXPECT_TRUE(m_boxes.m_calls.empty());
}

TEST_F(AccMultyDbOpenTest, BrokenConfigurationsFailAtTheirStage)
{
    // In the rows about books the stage is 120000 plus 100 for each book before the one that
    // fails, plus the step: 120203 is step 3 of the third book. The word index keeps its place as
    // the second book even where the flags leave it out.
    const struct {
        const char* m_name;
        std::function<void(ClTestBase&)> m_break;
        // The rows that break the word index need 0 or ACC_MULTY_MORPH_ONLY; with
        // ACC_MULTY_NO_MORPH it would not be opened and the fault would go unnoticed.
        uint32_t m_flags;
        int m_stage;
        std::string m_path;
    } cases[] = {
        {"no DBID", [](ClTestBase& b) { b.Drop("DBID"); }, ACC_MULTY_NO_MORPH, 0, ""},
        {"DBID not a class id", [](ClTestBase& b) { b.Set("DBID", "{5E1D0C3A}"); }, ACC_MULTY_NO_MORPH, 0, ""},
        // A base on a hard disk still needs the key.
        {"no CDRomLabel", [](ClTestBase& b) { b.Drop("CDRomLabel"); }, ACC_MULTY_NO_MORPH, 20000, ""},
        {"no CDRomTitle", [](ClTestBase& b) { b.Drop("CDRomTitle"); }, ACC_MULTY_NO_MORPH, 30000, ""},
        {"no DBPATH", [](ClTestBase& b) { b.Drop("DBPATH"); }, ACC_MULTY_NO_MORPH, 40000, ""},
        {"no DEFPATH", [](ClTestBase& b) { b.Drop("DEFPATH"); }, ACC_MULTY_NO_MORPH, 60000, ""},
        {"definition missing", [](ClTestBase& b) { b.Set("DEFPATH", "<BaseDir>\\None.def"); }, ACC_MULTY_NO_MORPH,
         70000, ""},
        {"definition unreadable", [](ClTestBase& b) { b.Set("DEFPATH", "<BaseDir>\\Dict\\ru"); },
         ACC_MULTY_NO_MORPH, 80000, ""},
        {"DBPATH missing outside edit mode", [](ClTestBase& b) { b.Remove("Attrib"); }, ACC_MULTY_NO_MORPH, 80000,
         ""},
        {"DBPATH not a store", [](ClTestBase& b) { b.Set("DBPATH", "<BaseDir>\\Dict"); }, ACC_MULTY_NO_MORPH, 80000,
         ""},
        {"no template key",
         [](ClTestBase& b) {
             // The template is looked for only when the store is missing and the base is in edit
             // mode, so the rows for 80001 to 80004 set up both first. Without edit mode the same
             // missing store already ends at 80000.
             b.Remove("Attrib");
             b.Set("OrvDbEditMode", "1");
             b.Drop("DBPATHEmpty");
         },
         ACC_MULTY_NO_MORPH, 80001, ""},
        {"template missing",
         [](ClTestBase& b) {
             b.Remove("Attrib");
             b.Set("OrvDbEditMode", "1");
             b.Remove("Empty/Attrib");
         },
         ACC_MULTY_NO_MORPH, 80002, ""},
        {"<TmpDir> not expandable",
         [](ClTestBase& b) {
             b.Remove("Attrib");
             b.Set("OrvDbEditMode", "1");
             // Null leaves the macro without a value, so expanding the path fails (80003). A few
             // lines below it names a folder that does not exist: the path expands, and the next
             // step fails instead (80004).
             b.SetTmpDirMacro(nullptr);
         },
         ACC_MULTY_NO_MORPH, 80003, ""},
        {"no temporary folder",
         [](ClTestBase& b) {
             b.Remove("Attrib");
             b.Set("OrvDbEditMode", "1");
             b.SetTmpDirMacro((b.WinDir() + "\\None").c_str());
         },
         ACC_MULTY_NO_MORPH, 80004, ""},
        {"template not a store",
         [](ClTestBase& b) {
             b.Remove("Attrib");
             b.Set("OrvDbEditMode", "1");
             b.Set("DBPATHEmpty", "<BaseDir>\\Dict");
         },
         ACC_MULTY_NO_MORPH, 80005, ""},
        {"first book's key", [](ClTestBase& b) { b.Drop("RubPath"); }, ACC_MULTY_NO_MORPH, 120001, "???"},
        {"third book's key", [](ClTestBase& b) { b.Drop("PortfPath"); }, ACC_MULTY_NO_MORPH, 120201, "???"},
        {"third book not a store", [](ClTestBase& b) { b.Set("PortfPath", "<BaseDir>\\Dict"); }, ACC_MULTY_NO_MORPH,
         120202, "\\Dict"},
        {"third book's template key",
         [](ClTestBase& b) {
             // No OrvDbEditMode is needed here: the binders name their own mode for editing, so a
             // missing store sends them to their template. The first book names none, and its
             // missing store fails at once with 120002.
             b.Remove("Portf");
             b.Drop("PortfPathEmpty");
         },
         ACC_MULTY_NO_MORPH, 120203, "\\Portf"},
        {"third book's <TmpDir> not expandable",
         [](ClTestBase& b) {
             b.Remove("Portf");
             b.SetTmpDirMacro(nullptr);
         },
         ACC_MULTY_NO_MORPH, 120204, "\\Portf"},
        {"third book's temporary folder missing",
         [](ClTestBase& b) {
             b.Remove("Portf");
             b.SetTmpDirMacro((b.WinDir() + "\\None").c_str());
         },
         ACC_MULTY_NO_MORPH, 120205, "\\Portf"},
        {"third book's template missing",
         [](ClTestBase& b) {
             // The steps of a book are numbered differently from those of the base: a missing
             // template comes after the temporary folder (120206 after 120205), for the base
             // before it (80002 before 80003).
             b.Remove("Portf");
             b.Remove("Empty/Portf");
         },
         ACC_MULTY_NO_MORPH, 120206, "\\Portf"},
        {"first book missing", [](ClTestBase& b) { b.Remove("Rub"); }, ACC_MULTY_NO_MORPH, 120002, "\\Rub"},
        {"word index's dictionary key missing", [](ClTestBase& b) { b.Edit("MainDictKey =", "OtherKey ="); }, 0, 120101, "???"},
        {"word index's version missing", [](ClTestBase& b) { b.Edit("MorphVersions\\Hun]", "MorphVersions\\Other]"); }, 0, 120101,
         "???"},
        {"word index missing", [](ClTestBase& b) { b.Remove("Morph"); }, ACC_MULTY_MORPH_ONLY, 120102, "\\Morph"},
        {"word index's dictionary path missing", [](ClTestBase& b) { b.Edit("\\Dict\\ru", "\\Dict\\none"); },
         ACC_MULTY_MORPH_ONLY, 120101, "???"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        // Each row breaks a fresh base, so the faults do not add up and an earlier one cannot hide
        // the stage of a later one.
        ClTestBase base;
        c.m_break(base);
        g_lines.clear();
        CAccMultyDB* db = CAccMultyDB::CreateInstance();
        const int medium = NextMedium();
        EXPECT_EQ(db->Open(base.Ini(), c.m_flags), E_FAIL);
        const std::string path = !c.m_path.empty() && c.m_path[0] == '\\' ? base.WinDir() + c.m_path : c.m_path;
        // Comparing the whole vector also proves that the failure is reported once, with no
        // further line from an outer stage.
        EXPECT_EQ(g_lines, std::vector<std::string>{StageLine(c.m_stage, path)});
        EXPECT_EQ(db->pGetAccAttr(), nullptr);
        // A medium registered before the failure must be gone again. The check holds as well for
        // rows that fail before any is registered.
        EXPECT_FALSE(NfFindIoMedium(medium, nullptr, nullptr));
        db->Release();
    }
}

TEST_F(AccMultyDbOpenTest, MissingNameAndUnknownAnchorAreAccepted)
{
    const struct {
        const char* m_anchor;  // null: no key
        // The number is read with its prefix: "0xB" is hexadecimal 11, and "012" is octal, 1 * 8 +
        // 2 = 10. Text that is no number gives 0, and so does 99, although it is one.
        int32_t m_expected;
    } cases[] = {{nullptr, 0}, {"ten", 0}, {"99", 0}, {"0xB", 11}, {"012", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_anchor ? c.m_anchor : "none");
        ClTestBase base;
        base.Drop("DBName");
        if (c.m_anchor)
            base.Set("_AnchorAttrId", c.m_anchor);
        else
            base.Drop("_AnchorAttrId");
        CAccMultyDB* db = CAccMultyDB::CreateInstance();
        EXPECT_EQ(db->Open(base.Ini(), ACC_MULTY_NO_MORPH), S_OK);
        EXPECT_EQ(db->GetAnchorAttrId(), c.m_expected);
        db->Release();
    }
}

TEST_F(AccMultyDbOpenTest, SecondOpenOfABaseOnlyReadsTheAnchorAgain)
{
    ASSERT_EQ(m_db->Open(m_base.Ini(), ACC_MULTY_NO_MORPH), S_OK);
    ACCESS_DOC_ATTRIBUTES* first = m_db->pGetAccAttr();
    m_base.Set("_AnchorAttrId", "11");
    // Everything else of the section is broken now, and not read.
    m_base.Drop("DBPATH");
    // A fresh opening would stop at the missing DBPATH (stage 40000). S_OK, the same attributes
    // pointer and no traced line show that the base was recognised as already open.
    ASSERT_EQ(m_db->Open(m_base.Ini(), 0), S_OK);
    EXPECT_EQ(m_db->pGetAccAttr(), first);
    EXPECT_EQ(m_db->GetAnchorAttrId(), 11);
    EXPECT_TRUE(g_lines.empty());
}

TEST_F(AccMultyDbOpenTest, CloseForgetsOnlyTheNamedBase)
{
    // The ids of the three bases differ in their last digit only, which is enough to keep them
    // apart.
    ClTestBase other("{5E1D0C3A-2B47-4F6E-9A10-3C2B1D0E4F02}");
    // Taken once before both openings: the first base is expected to get this number and the
    // second the one after it.
    const int medium = NextMedium();
    ASSERT_EQ(m_db->Open(m_base.Ini(), ACC_MULTY_NO_MORPH), S_OK);
    ASSERT_EQ(m_db->Open(other.Ini(), ACC_MULTY_NO_MORPH), S_OK);
    EXPECT_TRUE(NfFindIoMedium(medium, nullptr, nullptr));
    EXPECT_TRUE(NfFindIoMedium(medium + 1, nullptr, nullptr));
    ACCESS_DOC_ATTRIBUTES* current = m_db->pGetAccAttr();

    ClTestBase unknown("{5E1D0C3A-2B47-4F6E-9A10-3C2B1D0E4F03}");
    // Closing a base that was never opened is no error and leaves the current one alone.
    EXPECT_EQ(m_db->Close(unknown.Ini()), S_OK);
    EXPECT_EQ(m_db->pGetAccAttr(), current);
    // Close finds the base by the DBID of the section, so an unreadable one makes it fail and the
    // base stays open. The id is put back further down to close it after all.
    other.Set("DBID", "none");
    EXPECT_EQ(m_db->Close(other.Ini()), E_FAIL);

    // The first base closes; the current one stays current.
    EXPECT_EQ(m_db->Close(m_base.Ini()), S_OK);
    EXPECT_FALSE(NfFindIoMedium(medium, nullptr, nullptr));
    EXPECT_EQ(m_db->pGetAccAttr(), current);
    other.Set("DBID", "{5E1D0C3A-2B47-4F6E-9A10-3C2B1D0E4F02}");
    EXPECT_EQ(m_db->Close(other.Ini()), S_OK);
    EXPECT_FALSE(NfFindIoMedium(medium + 1, nullptr, nullptr));
    EXPECT_EQ(m_db->pGetAccAttr(), nullptr);
}

TEST_F(AccMultyDbOpenTest, BooksWithoutAModeOpenInTheirStoresDefault)
{
    // Only the binders name a mode (2); the base's own is 1, which the
    // books do not take over.
    ASSERT_EQ(m_db->Open(m_base.Ini(), ACC_MULTY_NO_MORPH), S_OK);
    const struct {
        int m_typeId;
        bool m_writable;
    } cases[] = {{13, false}, {14, true}, {15, true}, {16, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_typeId);
        ACCESS_FOLDER* book = nullptr;
        ASSERT_EQ(m_db->hGetAccFldr(c.m_typeId, &book), S_OK);
        // Both answers are checked because they have to agree: a book that can be written must
        // also count as open for editing.
        EXPECT_EQ(book->IsAvailable(DB_PROPERTY_WRITE) != 0, c.m_writable);
        EXPECT_EQ(book->IsDbOpen(nullptr, ACC_OPEN_EDIT) != 0, c.m_writable);
        book->Release();
    }
}

TEST_F(AccMultyDbOpenTest, ServerModeSkipsTheBooksOpenedForEditing)
{
    const int32_t before = OvcSetIsapiMode(1);
    // This must not become an ASSERT: returning here would skip the line that restores the mode,
    // and later tests would run in server mode.
    EXPECT_EQ(m_db->Open(m_base.Ini(), ACC_MULTY_NO_MORPH), S_OK);
    OvcSetIsapiMode(before);
    // The binders open for editing by their definition; bookmarks and
    // history by their stores' default, which is not looked at.
    EXPECT_EQ(OpenBooks(), (std::vector<int>{13, 15, 16}));
}

}  // namespace
