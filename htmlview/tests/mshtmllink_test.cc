// Followed links as the host is told them: other schemes untouched, the
// program's own scheme (or none) with macros expanded, a plain host name
// dropped, a class-id host kept, one trailing '/' removed; script links
// recognised whatever their case.
#include <gtest/gtest.h>

#include <string>

#include "classlib/services/tests/boxdouble.h"
#include "classlib/services/tests/ini_testutil.h"
#include "htmlview/mshtmllink.h"

using initest::IniObject;
using initest::TempDir;

namespace {

// Gives each test an ini file of its own, whose [View] section supplies the macro values. DbID and
// Folder are defined there and Missing is not, so a table row can show both an expanded macro and
// one left as written.
class MsHtmlLinkTest : public ::testing::Test {
protected:
    MsHtmlLinkTest()
    {
        m_dir.Write("view.ini", "[View]\nDbID = {12AB}\nFolder = Папка\n");
        m_ini = std::make_unique<IniObject>("View," + m_dir.File("view.ini"));
    }

    // Members are destroyed in reverse order, so the ini object goes before the directory that
    // holds its file.
    TempDir m_dir;
    ClScriptedBoxes m_boxes;
    std::unique_ptr<IniObject> m_ini;
};

TEST_F(MsHtmlLinkTest, AddressesAsTheHostGetsThem)
{
    struct Case {
        const char* target;
        const char* address;
    };
    const Case cases[] = {
        {"orvp://Ns/folder/page.htm", "orvp:///folder/page.htm"},
        {"Orvp://Ns/folder/page.htm", "Orvp:///folder/page.htm"},
        {"orvp://{AB}/x/", "orvp://{AB}/x"},
        {"orvp://%7bAB}/x", "orvp://%7bAB}/x"},
        {"orvp://%7BAB}/x/", "orvp://%7BAB}/x"},
        {"orvp://Ns", "orvp://Ns"},
        {"http://h/a/", "http://h/a/"},
        {"mailto:a@b", "mailto:a@b"},
        {"", ""},
        {"orvp://<DbID>/<Folder>/a.htm", "orvp://{12AB}/Папка/a.htm"},
        {"orvp://Ns/<Missing>/", "orvp:///<Missing>"},
        {"page.htm/", "page.htm"},
        {"//host/page.htm", "///page.htm"},
    };
    ASSERT_EQ(m_ini->InitResult(), S_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(MsHtmlReadLink(c.target, m_ini->Get()->GetIniData()).m_address, c.address);
    }
}

TEST_F(MsHtmlLinkTest, WithoutIniDataMacrosStayAsWritten)
{
    // Null ini data turns off only the macros: the host and the trailing slash still go.
    EXPECT_EQ(MsHtmlReadLink("orvp://Ns/<DbID>/", nullptr).m_address, "orvp:///<DbID>");
}

TEST_F(MsHtmlLinkTest, SchemeAndRestOfTheTarget)
{
    struct Case {
        const char* target;
        const char* scheme;
        const char* rest;
        bool script;
    };
    // The scheme ends at the first colon, so "JavaScript:a:b" leaves "a:b". Unlike m_address,
    // m_rest keeps the host and the trailing slash.
    const Case cases[] = {
        {"javascript:f()", "javascript", "f()", true},
        {"JavaScript:a:b", "JavaScript", "a:b", true},
        {"page.htm", "", "page.htm", false},
        {"orvp://Ns/", "orvp", "//Ns/", false},
        {"", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const ClMsHtmlLink link = MsHtmlReadLink(c.target, nullptr);
        EXPECT_EQ(link.m_scheme, c.scheme);
        EXPECT_EQ(link.m_rest, c.rest);
        EXPECT_EQ(MsHtmlIsScriptLink(link), c.script);
    }
}

}  // namespace
