// The scheme's served main documents: found under their address (scheme and
// host without case) only while the scheme serves, each engine's replaced
// by its next load and gone with the engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/html/htmldomengine.h"
#include "platform/html/htmlserved.h"

namespace {

class HtmlServed : public ::testing::Test {
protected:
    void SetUp() override { HtmlSetOrvpServing(true); }
    void TearDown() override { HtmlSetOrvpServing(false); }

    static std::string Find(const std::string& address)
    {
        std::string bytes, type;
        return HtmlFindServedDocument(address, bytes, type) ? bytes + "|" + type : "not found";
    }
};

TEST_F(HtmlServed, MainDocumentsAreFoundUnderTheirAddress)
{
    ClHtmlDomEngine first, second;
    ASSERT_EQ(first.Load("Orvp://Ns/Папка/a.htm", "A", "text/html"), S_OK);
    ASSERT_EQ(second.Load("Orvp://other/", "B", ""), S_OK);
    struct Case {
        const char* address;
        const char* found;
    };
    const Case cases[] = {
        {"Orvp://Ns/Папка/a.htm", "A|text/html"},
        {"orvp://ns/Папка/a.htm", "A|text/html"},
        {"orvp://ns/папка/a.htm", "not found"},
        {"orvp://ns/Папка/b.htm", "not found"},
        {"orvp://other/", "B|"},
        {"orvp://other", "not found"},
        {"", "not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Find(c.address), c.found);
    }
}

TEST_F(HtmlServed, NextLoadAndTheEngineEndReplaceAndWithdraw)
{
    auto engine = std::make_unique<ClHtmlDomEngine>();
    ASSERT_EQ(engine->Load("orvp://ns/a.htm", "A", ""), S_OK);
    ASSERT_EQ(engine->Load("orvp://ns/b.htm", "B", ""), S_OK);
    EXPECT_EQ(Find("orvp://ns/a.htm"), "not found");
    EXPECT_EQ(Find("orvp://ns/b.htm"), "B|");
    engine.reset();
    EXPECT_EQ(Find("orvp://ns/b.htm"), "not found");
}

TEST_F(HtmlServed, NothingIsFoundWhileTheSchemeDoesNotServe)
{
    ClHtmlDomEngine engine;
    ASSERT_EQ(engine.Load("orvp://ns/a.htm", "A", ""), S_OK);
    HtmlSetOrvpServing(false);
    EXPECT_EQ(Find("orvp://ns/a.htm"), "not found");
    HtmlSetOrvpServing(true);
    EXPECT_EQ(Find("orvp://ns/a.htm"), "A|");
}

}  // namespace
