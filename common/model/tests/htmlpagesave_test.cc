// Saving a page of a base to disk: the page written through the HTML parser
// with its embedded links rewritten to copies in "<name>.files" (relative
// links, one copy per file, odd-numbered names for clashes, links whose
// file is missing or foreign left alone), companion folders kept in the
// storage copied next to the page with hostile entry names skipped, the
// page-only flag, the copy loop's ends, relative paths and page titles.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/streammem.h"
#include "common/model/htmlpagesave.h"
#include "common/model/tests/fakefilestorage.h"
#include "common/model/tests/mapfiletestutil.h"

namespace {

// The part after the double colon, without the query and the fragment, places the page at
// docs/doc.htm in the storage. Relative links are resolved from there, so pic.gif is looked up as
// docs/pic.gif.
constexpr char kPageUrl[] =
    "Orvp://{11111111-2222-3333-4444-555555555555}/{00000000-0000-0000-0000-000000000000}::docs/doc.htm?x=1#top";

bool HostExists(const std::string& path)
{
    return std::filesystem::exists(path);
}

// A memory stream over bytes that stay alive with the object.
struct ClPageStream {
    explicit ClPageStream(std::string text) : m_text(std::move(text))
    {
        m_stream.Create(reinterpret_cast<unsigned char*>(m_text.data()), static_cast<ULONG>(m_text.size()));
    }
    // Declared before the stream, which points into these bytes: members are destroyed in reverse
    // order, so the text outlives the stream.
    std::string m_text;
    ClStreamMem m_stream;
};

// A stream that hands out its bytes once, then answers S_OK with nothing.
class ClEndlessEmptyStream : public ClStreamMem {
public:
    // Turning the S_FALSE at the end into S_OK leaves the zero count as the only sign that the
    // data is over. A copy loop that waits for S_FALSE would never finish.
    STDMETHOD(Read)(void* buffer, ULONG wanted, ULONG* count) override
    {
        const HRESULT hr = ClStreamMem::Read(buffer, wanted, count);
        return hr == S_FALSE ? S_OK : hr;
    }
};

class HtmlPageSave : public ::testing::Test {
protected:
    // The same file has two names: the host path for checking the result, and the Windows path
    // that the code under test is given.
    std::string Target() const { return m_folder.Host() + "/out/doc.htm"; }
    std::string TargetWin() const { return ClMapTempFolder::WinName(m_folder.Host()) + "\\out\\doc.htm"; }
    std::string Out(const std::string& name) const { return m_folder.Host() + "/out/" + name; }

    HRESULT Save(const std::string& page, DWORD flags = 0)
    {
        // The init data holds bare pointers to the stream and the target name, so both stay as
        // locals until OvcSaveHtml has returned.
        ClPageStream source(page);
        OvcSaveHtmlInitData init;
        const std::string target = TargetWin();
        init.pszTargetPath = target.c_str();
        init.pszPageUrl = kPageUrl;
        init.pSource = &source.m_stream;
        init.dwFlags = flags;
        return OvcSaveHtml(init, &m_storage, 0);
    }

    ClMapTempFolder m_folder;
    ClFakeFileStorage m_storage;
};

TEST_F(HtmlPageSave, PicturesCopiedOnceAndLinksRewrittenRelative)
{
    // Three different files share the name pic.gif to force clashes. The one under site is there
    // to show that the http link is not looked up in the storage even when a matching path exists.
    m_storage.Add("docs/pic.gif", "GIF-1");
    m_storage.Add("docs/sub/pic.gif", "GIF-2");
    m_storage.Add("docs/a/pic.gif", "GIF-3");
    m_storage.Add("docs/readme", "plain");
    m_storage.Add("site/pic.gif", "LOCAL");
    const std::string page =
        "<html><body><img src=\"pic.gif\"><p>text</p><img src=\"pic.gif\">"
        "<img src=\"sub/pic.gif\"><img src=\"a/pic.gif\"><img src=\"readme\">"
        "<img src=\"missing.gif\"><img src=\"http://site/pic.gif\"></body></html>";
    ASSERT_EQ(Save(page), S_OK);

    // The first pic.gif keeps its name, sub/pic.gif becomes pic(1).gif, and a/pic.gif finds both
    // taken and becomes pic(3).gif. A rewritten tag comes out in upper case, while a link left
    // alone keeps its original text, which shows which tags were touched.
    EXPECT_EQ(ReadHost(Target()),
              "<html><body><IMG SRC=\"doc.files\\pic.gif\"><p>text</p><IMG SRC=\"doc.files\\pic.gif\">"
              "<IMG SRC=\"doc.files\\pic(1).gif\"><IMG SRC=\"doc.files\\pic(3).gif\">"
              "<IMG SRC=\"doc.files\\readme\"><img src=\"missing.gif\"><img src=\"http://site/pic.gif\">"
              "</body></html>");
    EXPECT_EQ(ReadHost(Out("doc.files/pic.gif")), "GIF-1");
    EXPECT_EQ(ReadHost(Out("doc.files/pic(1).gif")), "GIF-2");
    EXPECT_EQ(ReadHost(Out("doc.files/pic(3).gif")), "GIF-3");
    EXPECT_EQ(ReadHost(Out("doc.files/readme")), "plain");
    // Clash numbers go 1, 3, 5, so 2 is skipped.
    EXPECT_FALSE(HostExists(Out("doc.files/pic(2).gif")));
    EXPECT_FALSE(HostExists(Out("doc.files/pic(5).gif")));  // the repeated link made no copy
    for (unsigned long mode : m_storage.m_openModes)
        EXPECT_EQ(mode, STGM_SHARE_DENY_WRITE);
    // The save must give back every reference it took on the storage.
    EXPECT_EQ(m_storage.m_refs, 1u);
}

TEST_F(HtmlPageSave, CompanionFoldersCopiedAndHostileEntriesSkipped)
{
    m_storage.Add("docs/doc.files/style.css", "CSS");
    m_storage.Add("docs/doc.files/img/logo.gif", "LOGO");
    // Followed literally from out/doc.files, this name would climb two levels and land beside the
    // out folder; the next one names a drive of its own. Both must be dropped without stopping the
    // copy of the good entries.
    m_storage.Add("docs/doc.files/../../evil.txt", "EVIL-1");
    m_storage.Add("docs/doc.files/C:/evil.txt", "EVIL-2");
    m_storage.Add("docs/doc_files/x.js", "JS");
    ASSERT_EQ(Save("<html><img src=\"doc.files/img/logo.gif\"></html>"), S_OK);

    // Both companion spellings are searched, doc.files before doc_files, each built from the
    // page's storage path without its extension.
    ASSERT_EQ(m_storage.m_patterns.size(), 2u);
    EXPECT_EQ(m_storage.m_patterns[0], "docs/doc.files\\*");
    EXPECT_EQ(m_storage.m_patterns[1], "docs/doc_files\\*");
    EXPECT_EQ(ReadHost(Out("doc.files/style.css")), "CSS");
    EXPECT_EQ(ReadHost(Out("doc.files/img/logo.gif")), "LOGO");
    EXPECT_EQ(ReadHost(Out("doc_files/x.js")), "JS");
    // The link to a file already copied with the folder points at that copy.
    EXPECT_EQ(ReadHost(Target()), "<html><IMG SRC=\"doc.files\\img\\logo.gif\"></html>");
    EXPECT_FALSE(HostExists(m_folder.Host() + "/evil.txt"));
    EXPECT_FALSE(HostExists(Out("evil.txt")));
    EXPECT_FALSE(HostExists(Out("doc.files/C:")));
    EXPECT_FALSE(HostExists("/evil.txt"));
}

TEST_F(HtmlPageSave, PageOnlyFlagWritesTheBytesUnchanged)
{
    // Both a linked picture and a companion folder are available, so the missing doc.files folder
    // shows that the flag turns off both kinds of copying.
    m_storage.Add("docs/pic.gif", "GIF");
    m_storage.Add("docs/doc.files/style.css", "CSS");
    const std::string page = "<html><img src=\"pic.gif\"></html>";
    ASSERT_EQ(Save(page, OVC_SAVEHTML_PAGE_ONLY), S_OK);
    EXPECT_EQ(ReadHost(Target()), page);
    EXPECT_FALSE(HostExists(Out("doc.files")));
}

TEST_F(HtmlPageSave, FailuresOfTheSaveItself)
{
    ClPageStream source("<html></html>");
    OvcSaveHtmlInitData init;
    const std::string target = TargetWin();
    init.pszTargetPath = target.c_str();
    init.pszPageUrl = kPageUrl;
    init.pSource = &source.m_stream;
    EXPECT_EQ(OvcSaveHtml(init, nullptr, 0), E_FAIL);  // no file storage
    // The missing storage is noticed before the target is created, so no empty page is left
    // behind.
    EXPECT_FALSE(HostExists(Target()));

    // A page that cannot be parsed fails the save with the parser's failure.
    ClPageStream broken("<html><img src=\"pic.gif\"");
    init.pSource = &broken.m_stream;
    // The img tag is never closed. Only failure is checked, because the code comes from the
    // parser.
    EXPECT_TRUE(FAILED(OvcSaveHtml(init, &m_storage, 0)));
}

TEST_F(HtmlPageSave, CopyLoopEndsOnAnEmptyRead)
{
    ClEndlessEmptyStream stream;
    std::string bytes(20000, 'x');
    stream.Create(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<ULONG>(bytes.size()));
    // Nothing in this test creates the deep and er folders, so the writer has to make the missing
    // levels itself.
    const std::string target = ClMapTempFolder::WinName(m_folder.Host()) + "\\deep\\er\\copy.bin";
    ASSERT_EQ(OvcWriteStreamToFile(&stream, target.c_str()), S_OK);
    EXPECT_EQ(ReadHost(m_folder.Host() + "/deep/er/copy.bin"), bytes);
}

TEST(OvcRelativePath, Cases)
{
    struct Case {
        const char* base;
        const char* target;
        const char* expected;
    };
    // Folders are compared without regard to case or slash direction. In the second case c:\out is
    // common, one step up leaves folder a, and the rest of the target keeps its own slash, giving
    // ..\b/x.gif. In the third, leaving b and a takes two steps. Where no relative path is
    // possible the target comes back unchanged.
    const Case cases[] = {
        {"C:\\Out\\doc.htm", "C:\\Out\\doc.files\\pic.gif", "doc.files\\pic.gif"},
        {"c:\\out\\a\\doc.htm", "C:/OUT/b/x.gif", "..\\b/x.gif"},
        {"C:\\Out\\a\\b\\doc.htm", "C:\\Out\\x.gif", "..\\..\\x.gif"},
        {"docs/doc.htm", "docs\\doc.files\\p.gif", "doc.files\\p.gif"},
        {"\\\\srv\\s\\doc.htm", "\\\\srv\\s\\x.gif", "\\\\srv\\s\\x.gif"},  // network paths stay
        {"C:\\Out\\doc.htm", "D:\\x.gif", "D:\\x.gif"},                       // another drive
        {"a\\doc.htm", "<DbPath>\\x.gif", "<DbPath>\\x.gif"},                 // an ini macro
        {"", "x.gif", "x.gif"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(OvcRelativePath(c.base, c.target), c.expected) << c.base << " -> " << c.target;
}

TEST(OvcFindHtmlTitle, CasesInAFileAndInMemory)
{
    struct Case {
        const char* name;
        const char* bytes;
        const char* expected;
    };
    // Entities are decoded, and runs of spaces and line breaks shrink to one space and vanish at
    // the ends. A title without an end tag runs to the end of the text, stray angle brackets
    // before the tag do not hide it, and a cut-off tag gives no title. The .txt name alone makes a
    // file's title empty.
    const Case cases[] = {
        {"a.htm", "<html><head><title>  A &amp; B </title></head></html>", "A & B"},
        {"b.HTML", "<TITLE>\r\n Two\r\n  lines \r\n</TiTlE>", "Two lines"},
        {"c.htm", "<html><title>to the end  ", "to the end"},
        {"d.htm", "<html><body>no title</body></html>", ""},
        {"e.txt", "<title>not html</title>", ""},
        {"f.htm", "", ""},
        {"g.htm", "<p>a < b <<tITle>T <</title>", "T <"},
        {"h.htm", "<html><titl", ""},
    };
    ClMapTempFolder folder;
    for (const Case& c : cases) {
        const std::string win = ClMapTempFolder::WinName(folder.Write(c.name, c.bytes));
        // The old text must be replaced even when no title is found, so a stale title cannot pass
        // for an empty result.
        CString title = "old";
        EXPECT_STREQ(OvcFindHtmlTitle(win.c_str(), title), c.expected) << c.name;
        // The text's own title, whatever its file would be called.
        if (std::string(c.name).find(".txt") == std::string::npos) {
            title = "old";
            EXPECT_STREQ(OvcFindHtmlTitleText(c.bytes, std::strlen(c.bytes), title), c.expected) << c.name;
        }
    }
    // A file that cannot be opened answers like a page without a title.
    CString title = "old";
    EXPECT_STREQ(OvcFindHtmlTitle("C:\\no\\such\\page.htm", title), "");
}

}  // namespace
