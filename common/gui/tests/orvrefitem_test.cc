// Reference file lines read and written, and reference addresses resolved
// through a base's reference file: the identifier in any letter case, the
// "DEFAULT" fallback, and sub-paths that could leave the reference folder
// refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <memory>
#include <string>

#include "common/gui/orvrefitem.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "common/model/tests/orvparamtestini.h"

namespace {

// Leading blanks are skipped, the first word becomes the identifier and the trimmed rest the
// address. An identifier alone still makes an item; a blank line makes none and leaves both fields
// empty.
TEST(ClRefItem, ReadsALine)
{
    const struct {
        const char* m_line;
        BOOL m_made;
        const char* m_id;
        const char* m_url;
    } cases[] = {
        {"   Ref1    orvp://x/y::z   ", TRUE, "Ref1", "orvp://x/y::z"},
        {"Solo", TRUE, "Solo", ""},
        {"   ", FALSE, "", ""},
        {"", FALSE, "", ""},
    };
    for (const auto& c : cases) {
        ClRefItem item;
        EXPECT_EQ(item.Create(c.m_line), c.m_made) << c.m_line;
        EXPECT_STREQ(item.m_strID, c.m_id) << c.m_line;
        EXPECT_STREQ(item.m_strUrl, c.m_url) << c.m_line;
    }
}

TEST(ClRefItem, WritesTrimmedFieldsAndComparesIdentifiersIgnoringCase)
{
    ClRefItem item("  Ref1 ", " orvp://x/y::z\t");
    CString line;
    EXPECT_STREQ(item.Save(&line), "Ref1 orvp://x/y::z");
    ClRefItem read;
    ASSERT_TRUE(read.Create(line));
    ClRefItem other("REF1", "elsewhere");
    // Only identifiers count: read and other are equal despite different addresses, while third
    // shares read's address and is not equal.
    EXPECT_TRUE(read.IsEqual(&other));
    ClRefItem third("Ref2", "orvp://x/y::z");
    EXPECT_FALSE(read.IsEqual(&third));
    ASSERT_TRUE(third.Copy(&other));
    EXPECT_STREQ(third.m_strID, "REF1");
    EXPECT_STREQ(third.m_strUrl, "elsewhere");
}

// Whatever identifier a line gives, the line its item writes gives the
// item back: an identifier of white space alone is not trimmed away (the
// address would become the identifier), and one beginning with ';' is not
// written as a comment.
TEST(ClRefItem, ItemsReadFromAFileReadBackFromTheirLines)
{
    // The leading white space in m_written is needed. "\t u v" without its tab would read back as
    // "u" with the address "v", and " ;c d" without its blank would begin with ';' like a comment
    // line.
    const struct {
        const char* m_line;
        const char* m_written;
    } cases[] = {
        {" ;c d", " ;c d"},
        {"\t ;c d", "\t ;c d"},
        {"\t u v", "\t u v"},
        {"Ref1 orvp://x", "Ref1 orvp://x"},
        {"a;b c", "a;b c"},
    };
    for (const auto& c : cases) {
        ClRefItem item;
        ASSERT_TRUE(item.Create(c.m_line)) << c.m_line;
        CString line;
        EXPECT_STREQ(item.Save(&line), c.m_written) << c.m_line;
        ClRefItem again;
        ASSERT_TRUE(again.Create(line)) << c.m_line;
        // Compared with the first item rather than with literals, so the round trip is checked
        // however the line was split.
        EXPECT_STREQ(again.m_strID, item.m_strID) << c.m_line;
        EXPECT_STREQ(again.m_strUrl, item.m_strUrl) << c.m_line;
    }
}

TEST(ClRefItem, StorableIdentifiers)
{
    // A ';' matters only in first place, so "a;b" passes.
    for (const char* id : {"Ref1", "a;b", "DEFAULT"})
        EXPECT_TRUE(ClRefItem::IsStorableID(id)) << id;
    // Vertical tab and form feed count as white space too, and at either end as well as inside.
    for (const char* id : {"", "a b", "a\tb", "a\rb", "a\nb", "\vx", "x\f", ";x"})
        EXPECT_FALSE(ClRefItem::IsStorableID(id)) << id;
}

constexpr char kDbid[] = "{11111111-2222-3333-4444-555555555555}";
// The object id that marks an address as a reference; with another one OrvGetRefUrl finds nothing.
constexpr char kRef[] = "{3A07E780-1958-11D4-866F-444553540000}";

// A storage master with one base whose "ReferFile" names refs.txt in a
// temporary folder (or a folder refs/ with files under it).
class OrvGetRefUrlTest : public ::testing::Test {
protected:
    // Makes only the folder. Each test then calls Init itself, because "ReferFile" differs between
    // them.
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() / ("orvref_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
    }
    // The base's "ReferFile" is name in the temporary folder; none for empty.
    void Init(const std::string& name)
    {
        const std::string referFile = name.empty() ? "" : Dir() + "/" + name;
        m_ini = std::make_unique<OrvParamTestIni>(
            "Base", std::string("[Base]\nDBName = Law\nDBID = ") + kDbid + "\n" +
                        (referFile.empty() ? "" : "ReferFile = " + referFile + "\n"));
        ASSERT_NE(m_ini->Get(), nullptr);
        auto* storage = new ClNfStorageInfo(&m_master);
        m_master.m_arrStorages.Add(storage);
        auto* base = new ClNfDataBase;
        // The section has to be filled before base->Init reads it, and it stays open until
        // TearDown.
        m_ini->Get()->GetCurrentSection(&m_section);
        ASSERT_EQ(base->Init(&m_section, m_ini->Get()), 1);
        storage->m_arrDataBases.Add(base);
        // OrvGetRefUrl takes no master as a parameter, so the test's one is set on the class. The
        // previous one is read first, to be put back later.
        m_previous = ClOrvParam::GetSMaster();
        ClOrvParam::SetSMaster(&m_master);
    }
    void TearDown() override
    {
        // m_ini is null when Init was not called, and then there is neither a master to restore
        // nor a section to close.
        if (m_ini) {
            // Put back before m_master is destroyed with the fixture, or the static pointer would
            // outlive its object.
            ClOrvParam::SetSMaster(m_previous);
            m_ini->Get()->CloseSection(&m_section);
        }
        std::filesystem::remove_all(m_dir);
    }
    std::string Dir() const { return m_dir.string(); }
    void Put(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path file = m_dir / name;
        // Lets a name such as "refs/a/x.txt" bring its own folders.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // The resolved text, or "(null)".
    std::string Resolve(const std::string& objPath, const std::string& id)
    {
        ClOrvParam address;
        EXPECT_EQ(address.Parse(("orvp://" + std::string(kDbid) + "/" + objPath + "::" + id).c_str(), 0), 1);
        // Starts non-empty to show that a failed lookup clears it.
        CString out = "stale";
        LPCSTR text = OrvGetRefUrl(&address, &out);
        if (!text) {
            EXPECT_STREQ(out, "");
            return "(null)";
        }
        // The result points into out's own buffer and is valid only as long as out, so it is
        // returned as a std::string copy.
        EXPECT_EQ(text, static_cast<LPCSTR>(out));
        return text;
    }

    std::filesystem::path m_dir;
    std::unique_ptr<OrvParamTestIni> m_ini;
    ClNfStorageMaster m_master;
    ClSrvIniSection m_section;
    ClNfStorageMaster* m_previous = nullptr;
};

TEST_F(OrvGetRefUrlTest, FindsTheIdentifierOrDefault)
{
    Init("refs.txt");
    // The comment and the empty line are passed over. "other   B b  " gives "B b": the blank
    // inside the address stays, those around it go.
    Put("refs.txt", "; references\r\nREF1 A\r\n\r\nother   B b  \r\n");
    EXPECT_EQ(Resolve(kRef, "ref1"), "A");
    EXPECT_EQ(Resolve(kRef, "OTHER"), "B b");
    EXPECT_EQ(Resolve(kRef, "unknown"), "(null)");
    // Replaced without another Init: the file is read again at each lookup, so the new DEFAULT
    // line is found at once.
    Put("refs.txt", "REF1 A\r\nDEFAULT B\r\n");
    EXPECT_EQ(Resolve(kRef, "unknown"), "B");
    // Another object id, an empty identifier: nothing.
    EXPECT_EQ(Resolve("{11111111-2222-3333-4444-555555555555}", "ref1"), "(null)");
    EXPECT_EQ(Resolve(kRef, ""), "(null)");
    ClOrvParam none;
    CString out;
    EXPECT_EQ(OrvGetRefUrl(nullptr, &out), nullptr);
    // An address that was never parsed gives null just as a null pointer does.
    EXPECT_EQ(OrvGetRefUrl(&none, &out), nullptr);
}

TEST_F(OrvGetRefUrlTest, SubPathsStayBelowTheReferenceFolder)
{
    // Here "ReferFile" names a folder, and the sub-path after the object id picks the file below
    // it.
    Init("refs");
    Put("refs/a/x.txt", "id inside\r\n");
    // Target of the "//etc/passwd" case: the doubled slash must not turn the sub-path into an
    // absolute one, so the answer is "below".
    Put("refs/etc/passwd", "id below\r\n");
    // This file exists and holds the identifier, so a sub-path that climbed out would give
    // "outside" instead of "(null)".
    Put("outside.txt", "id outside\r\n");
    // Both slashes separate folders. A "." part is refused even though "/./a/x.txt" would lead to
    // an existing file, and "/a/../../outside.txt" is refused although it first goes down. The
    // last case has a permitted form but no file.
    const struct {
        std::string m_objPath;
        const char* m_text;
    } cases[] = {
        {std::string(kRef) + "/a/x.txt", "inside"},
        {std::string(kRef) + "\\a\\x.txt", "inside"},
        {std::string(kRef) + "//etc/passwd", "below"},
        {std::string(kRef) + "/..", "(null)"},
        {std::string(kRef) + "/../outside.txt", "(null)"},
        {std::string(kRef) + "/a/../../outside.txt", "(null)"},
        {std::string(kRef) + "/./a/x.txt", "(null)"},
        {std::string(kRef) + "/C:x", "(null)"},
        {std::string(kRef) + "/missing.txt", "(null)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Resolve(c.m_objPath, "id"), c.m_text) << c.m_objPath;
}

TEST_F(OrvGetRefUrlTest, NothingWithoutTheBasesReferenceFile)
{
    Init("");
    // The file exists and holds the identifier, so "(null)" below can come only from the missing
    // key.
    Put("refs.txt", "id found\r\n");
    // Without "ReferFile" the sub-path is never opened on its own.
    EXPECT_EQ(Resolve(std::string(kRef) + "/" + Dir() + "/refs.txt", "id"), "(null)");
    EXPECT_EQ(Resolve(kRef, "id"), "(null)");
}

}  // namespace
