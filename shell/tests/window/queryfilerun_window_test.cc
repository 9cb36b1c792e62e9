// The program itself run on a query file, as an outside caller runs it:
// the base the compiled-base kit compiles at test time from the small test
// pages (without the kit's storage master: the program opens the base
// itself), the program's configuration on it (scripts/sample-config.sh),
// and `orv` started with the address "OrvP://{base}/<FindID>::<query
// file>" (the kit in programrunkit.h). A query file whose SEARCH and HIDDEN
// are "Y" has the search run at once and its result-set file written with
// the documents found, and the program shows no search window; the same
// address without a query file shows the search window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <wx/image.h>

#include "classlib/services/sfcxml.h"
#include "platform/ui/uiapp.h"
#include "shell/tests/window/programrunkit.h"
#include "shell/tests/window/shownwindows.h"

namespace {

namespace fs = std::filesystem;

// Each RESULT of a result-set file as (its "path", its first COLUMN's
// text), sorted; with the "url" of each in urls.
std::vector<std::pair<std::string, std::string>> ReadResults(const fs::path& file, std::vector<std::string>* urls)
{
    std::vector<std::pair<std::string, std::string>> results;
    IXMLDOMDocument* document = nullptr;
    if (FAILED(SfcXmlLoadFromFile(&document, file.string().c_str())) || document == nullptr)
        return results;
    IXMLDOMElement* root = nullptr;
    document->get_documentElement(&root);
    IXMLDOMNode* result = nullptr;
    if (root != nullptr)
        root->get_firstChild(&result);
    while (result != nullptr) {
        CString path, url, title;
        SfcXmlGetNodeAttr(result, "path", &path);
        SfcXmlGetNodeAttr(result, "url", &url);
        IXMLDOMNode* column = nullptr;
        if (SUCCEEDED(SfcXmlFindNode(result, "COLUMN", &column)) && column != nullptr) {
            SfcXmlGetNodeText(column, &title);
            column->Release();
        }
        results.emplace_back(path.GetString(), title.GetString());
        urls->push_back(url.GetString());
        IXMLDOMNode* next = nullptr;
        result->get_nextSibling(&next);
        result->Release();
        result = next;
    }
    if (root != nullptr)
        root->Release();
    document->Release();
    std::sort(results.begin(), results.end());
    return results;
}

// The "url" of a result-set file's root; "(none)" without one.
std::string ResultSetUrl(const fs::path& file)
{
    std::string url = "(none)";
    IXMLDOMDocument* document = nullptr;
    if (FAILED(SfcXmlLoadFromFile(&document, file.string().c_str())) || document == nullptr)
        return url;
    IXMLDOMElement* root = nullptr;
    CString value;
    if (document->get_documentElement(&root) == S_OK && root != nullptr) {
        if (SfcXmlGetNodeAttr(root, "url", &value) == S_OK)
            url = value.GetString();
        root->Release();
    }
    document->Release();
    return url;
}

class QueryFileRunTest : public programrun::Fixture {};

TEST_F(QueryFileRunTest, AHiddenAutomaticSearchWritesTheResultSetAndShowsNoWindow)
{
    WriteQueryFile("руководство", "Y");
    Start(QueryFileAddress());
    ASSERT_TRUE(WaitFor([&] { return fs::exists(m_dir / "result.xml"); }, 60))
        << "no result-set file; the program " << (Running() ? "runs" : "ended") << ":\n"
        << Log();
    UiTestRunFor(1000);
    EXPECT_TRUE(Running()) << Log();
    EXPECT_FALSE(ClientAreaShowsAWindow("queryfile_run_hidden.png")) << "a window is shown";

    // The word stands in the book's first page and in the guide's manual,
    // which both top folders hold.
    std::vector<std::string> urls;
    const std::vector<std::pair<std::string, std::string>> expected{
        {"guide/manual.html", "Руководство пользователя"},
        {"htmlbase/guide/manual.html", "Руководство пользователя"},
        {"htmlbase/index.html", "Книга о море"}};
    EXPECT_EQ(ReadResults(m_dir / "result.xml", &urls), expected);
    std::string upperId = m_baseId;
    std::transform(upperId.begin(), upperId.end(), upperId.begin(), ::toupper);
    for (const std::string& url : urls)
        EXPECT_EQ(url.rfind("orvp://" + upperId + "::|0x", 0), 0u) << url;
    // The stored search's folder as an outside caller can open it, with no
    // macro left: the configuration's pilot and the query history's tab
    // (the base id as the caller's address gave it).
    const std::string url = ResultSetUrl(m_dir / "result.xml");
    std::string upperUrl = url;
    std::transform(upperUrl.begin(), upperUrl.end(), upperUrl.begin(), ::toupper);
    EXPECT_EQ(upperUrl.rfind("ORVP://" + upperId + "/{E6D699A0-0A2B-11D4-9346-00605203251D}/2::0X", 0), 0u) << url;
    EXPECT_EQ(Stop(), 0) << Log();
}

TEST_F(QueryFileRunTest, NothingFoundWritesAnEmptyResultSet)
{
    WriteQueryFile("zzzнетслова", "Y");
    Start(QueryFileAddress());
    ASSERT_TRUE(WaitFor([&] { return fs::exists(m_dir / "result.xml"); }, 60)) << Log();
    EXPECT_EQ(fs::file_size(m_dir / "result.xml"), 0u);
    // No message, no window reopened.
    UiTestRunFor(1000);
    EXPECT_TRUE(Running()) << Log();
    EXPECT_FALSE(ClientAreaShowsAWindow("queryfile_run_nothing.png")) << "a window is shown";
    EXPECT_EQ(Stop(), 0) << Log();
}

// An automatic search that finds nothing, with no result-set file and no
// "not found" message asked for, reopens its window on the same query file
// for the user to change the query: the file an outside caller named,
// wherever it lies, with no message about a file that cannot be opened.
TEST_F(QueryFileRunTest, NothingFoundReopensTheSearchWindowOnTheCallersFile)
{
    std::ofstream(m_dir / "q.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<OrvFind VER=\"1.1\">"
           "<QUERY SEARCH=\"Y\" NOTFOUND=\"N\"><TEXT><INCLUDE>zzzнетслова</INCLUDE></TEXT></QUERY></OrvFind>\n";
    Start(QueryFileAddress());
    EXPECT_TRUE(WaitFor([] { return ClientAreaShowsAWindow("queryfile_run_reopened.png"); }, 30)) << Log();
    UiTestRunFor(2000);
    UiTestShot("queryfile_run_reopened.png");
    const std::string box = UiText("Результаты поиска").utf8_string();
    for (const std::string& title : shownwindows::Titles())
        EXPECT_NE(title, box) << "a message box is shown";
    EXPECT_EQ(Stop(), 0) << Log();
}

// Without a query file the same window kind is the search window, shown:
// what the hidden search above does not show.
TEST_F(QueryFileRunTest, WithoutAQueryFileTheSearchWindowIsShown)
{
    Start("OrvP://" + m_baseId + "/<FindID>");
    EXPECT_TRUE(WaitFor([] { return ClientAreaShowsAWindow("queryfile_run_window.png"); }, 30)) << Log();
    EXPECT_EQ(Stop(), 0) << Log();
}

}  // namespace
