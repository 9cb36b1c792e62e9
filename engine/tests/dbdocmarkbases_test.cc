// Bookmarks of documents of another base: two opened fixture bases (this
// one writable), the documents of the other base's binders pasted into a
// bookmarks store as bookmarks of link documents of this base, whose
// addresses name the other base and the document, named after the
// documents' titles; pasting again or copying the folder reuses them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "classlib/services/tests/boxdouble.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/folders/dbdocmark.h"
#include "engine/attrib/refbookinfo.h"
#include "engine/tests/basekit.h"
#include "engine/tests/storekit.h"
#include "recdb/tests/checkkit.h"

namespace {

using enginetest::ChainCodes;

using enginetest::kOtherBase;
constexpr int kBinderAttr = 14;
// The id given to the second fixture base. Link writes the same string into its addresses, so both
// must use this constant.
constexpr const char kOtherId[] = "{0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}";

// Sets up two bases in edit mode and a bookmarks store in a temporary folder of its own. The
// source base supplies a folder "Дела" holding documents 1 and 3; m_base is where the link
// documents for them are made.
class DocMarkBasesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CleareError();
        // Edit mode is set before either base is opened: the tests add link documents to the one
        // and SetUp adds folders to the other.
        m_here.Set("OrvDbEditMode", "1");
        m_other.Set("OrvDbEditMode", "1");
        ASSERT_EQ(m_base->Open(m_here.Ini(), ACC_MULTY_NO_MORPH), S_OK);
        ASSERT_EQ(m_sourceBase->Open(m_other.Ini(), ACC_MULTY_NO_MORPH), S_OK);
        ASSERT_EQ(m_sourceBase->hGetAccFldr(kBinderAttr, &m_source), S_OK);
        m_cases = m_source->CreateFolder("Дела", EMPTY_BOOK_ID);
        ASSERT_NE(m_cases, 0u) << testing::PrintToString(ChainCodes());
        ASSERT_TRUE(m_source->AttachSubFolder(m_source->GetRootFolder(), m_cases));
        for (uint32_t number : {1u, 3u}) {
            m_docs.push_back(m_source->CreateDoc(ClDocId(number, 0)));
            ASSERT_TRUE(m_source->AttachDoc(m_cases, m_docs.back())) << testing::PrintToString(ChainCodes());
        }

        ASSERT_EQ(enginetest::MakeStore("bookmrk", m_folder.Path(), "BookMrk"), "");
        m_marks->SetRefBookInfo(&m_info);
        ASSERT_TRUE(m_marks->OpenDb(m_folder.Path().c_str(), ACC_OPEN_DEFAULT, 0));
        m_root = m_marks->GetRootFolder();
    }
    void TearDown() override
    {
        // Null when an assertion ended SetUp before the binders were fetched. The stores are
        // released before the bases, and the checker runs last, once the bookmarks store has been
        // let go.
        if (m_source)
            m_source->Release();
        m_marks->Release();
        m_sourceBase->Release();
        m_base->Release();
        if (!HasFailure()) {
            EXPECT_TRUE(checktest::BaseIsSound(m_folder.Path() + "BOOKMRK.DBS"));
        }
        CleareError();
    }
    // The link document of this base for the other base's document.
    ClDocId Link(uint32_t number)
    {
        // For document 1 the address ends in "::|0x00000001"; any other number gives document 3.
        // CreateDoc answers the same id when asked for an address again, so Link can look up a
        // document that Paste has already made.
        const std::string address = std::string("Orvp://") + kOtherId + "::|0x" +
                                    (number == 1 ? "00000001" : "00000003");
        return m_base->CreateDoc(address.c_str());
    }
    // (document number, name) of a folder's bookmarks.
    std::set<std::pair<uint32_t, std::string>> Marked(uint32_t folder)
    {
        // Positions are left out here; the pairs compare just the document number in this base and
        // the bookmark's name.
        std::set<std::pair<uint32_t, std::string>> marks;
        DBA_ARRAY records;
        EXPECT_NE(m_marks->GetAllSubDoc(folder, &records, nullptr), nullptr);
        for (INT_PTR i = 0; i < records.GetSize(); ++i) {
            const char* name = m_marks->GetBookMarkName(records[i]);
            marks.insert({m_marks->GetDocId(records[i]).GetArtId(), name ? name : "(none)"});
        }
        return marks;
    }

    // Declared first, so it is built before the bases and destroyed after them, as members are
    // destroyed in reverse order.
    ClScriptedBoxes m_boxes{IDCANCEL};
    basetest::ClTestBase m_here;
    basetest::ClTestBase m_other{kOtherId};
    CAccMultyDB* m_base = CAccMultyDB::CreateInstance();
    CAccMultyDB* m_sourceBase = CAccMultyDB::CreateInstance();
    ACCESS_FOLDER* m_source = nullptr;
    uint32_t m_cases = 0;
    std::vector<uint32_t> m_docs;
    containertest::TempFolder m_folder;
    ClRefBookInfo m_info;
    DB_DOC_MARK* m_marks = new DB_DOC_MARK;
    uint32_t m_root = 0;
};

TEST_F(DocMarkBasesTest, DocumentsOfAnotherBaseAreBookmarkedThroughLinkDocuments)
{
    const uint32_t folder = m_marks->CreateFolder("Чужие", EMPTY_BOOK_ID);
    ASSERT_TRUE(m_marks->AttachSubFolder(m_root, folder));
    EXPECT_TRUE(m_marks->Paste(folder, m_source, 0, nullptr, 2, m_docs.data(), kOtherBase, m_base, m_sourceBase));
    EXPECT_TRUE(ChainCodes().empty()) << testing::PrintToString(ChainCodes());

    // Called after the paste, but CreateDoc could also make the document now. The proof that Paste
    // made the same ones is the comparison with Marked below.
    const ClDocId first = Link(1);
    const ClDocId third = Link(3);
    ASSERT_FALSE(first.IsEmpty());
    ASSERT_FALSE(third.IsEmpty());
    EXPECT_NE(first.GetArtId(), third.GetArtId());
    // The link documents are documents of this base beyond the fixture's.
    EXPECT_GT(first.GetArtId(), 4u);
    // The numbers are those of the link documents in this base, while the names are the titles of
    // documents 1 and 3 in the other base.
    const std::set<std::pair<uint32_t, std::string>> expected = {{first.GetArtId(), "Первый"},
                                                                 {third.GetArtId(), "Третий"}};
    EXPECT_EQ(Marked(folder), expected);

    // Pasted again, and copied as a folder, the same link documents and
    // bookmarks serve.
    EXPECT_TRUE(m_marks->Paste(folder, m_source, 0, nullptr, 2, m_docs.data(), kOtherBase, m_base, m_sourceBase));
    const uint32_t folders[] = {m_cases};
    // The same documents come in by another way, as the content of a folder. The copy "Дела" must
    // show the same pairs as the first folder, so no second link document was made for either of
    // them.
    EXPECT_TRUE(m_marks->Paste(m_root, m_source, 1, folders, 0, nullptr, kOtherBase, m_base, m_sourceBase));
    const uint32_t copy = m_marks->FindSubFolder(m_root, "Дела");
    ASSERT_NE(copy, 0u);
    EXPECT_EQ(Marked(copy), expected);
    EXPECT_EQ(Link(1), first);
    EXPECT_EQ(m_marks->GetNumberSubDocument(m_root), 2);
}

TEST_F(DocMarkBasesTest, WithoutEitherBaseNothingIsPasted)
{
    const uint32_t folders[] = {m_cases};
    // Each row withholds one of the two bases, since either one missing is enough for a refusal.
    const struct {
        CAccMultyDB* base;
        CAccMultyDB* sourceBase;
    } cases[] = {{nullptr, m_sourceBase}, {m_base, nullptr}};
    for (const auto& c : cases) {
        EXPECT_FALSE(m_marks->Paste(m_root, m_source, 1, folders, 2, m_docs.data(), kOtherBase, c.base, c.sourceBase));
        EXPECT_FALSE(m_marks->CopyFolderRecursive(m_root, m_source, m_cases, kOtherBase, c.base, c.sourceBase));
    }
    // Checked after both rows: an empty root shows that not even the folder "Дела" was created
    // before the refusal.
    EXPECT_TRUE(m_marks->IsFolderEmpty(m_root));
}

}  // namespace
