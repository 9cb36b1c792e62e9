// The scheme's served main documents: each engine's found, for that engine
// only, under its address (scheme and host without case) while the scheme
// serves, replaced by its next load and gone with the engine.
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

    static std::string Find(const void* owner, const std::string& address)
    {
        std::string bytes, type;
        return HtmlFindServedDocument(owner, address, bytes, type) ? bytes + "|" + type : "not found";
    }
};

TEST_F(HtmlServed, MainDocumentsAreFoundUnderTheirAddress)
{
    ClHtmlDomEngine first, second;
    ASSERT_EQ(first.Load("Orvp://Ns/Папка/a.htm", "A", "text/html"), S_OK);
    ASSERT_EQ(second.Load("Orvp://other/", "B", ""), S_OK);
    struct Case {
        const ClHtmlDomEngine* owner;
        const char* address;
        const char* found;
    };
    const Case cases[] = {
        {&first, "Orvp://Ns/Папка/a.htm", "A|text/html"},
        {&first, "orvp://ns/Папка/a.htm", "A|text/html"},
        {&first, "orvp://ns/папка/a.htm", "not found"},
        {&first, "orvp://ns/Папка/b.htm", "not found"},
        {&second, "orvp://other/", "B|"},
        {&second, "orvp://other", "not found"},
        {&second, "", "not found"},
        // Never another engine's document.
        {&second, "orvp://ns/Папка/a.htm", "not found"},
        {&first, "orvp://other/", "not found"},
        {nullptr, "orvp://other/", "not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Find(c.owner, c.address), c.found);
    }
    EXPECT_EQ(HtmlServedAddress(&first), "Orvp://Ns/Папка/a.htm");
    EXPECT_EQ(HtmlServedAddress(nullptr), "");
}

TEST_F(HtmlServed, NextLoadAndTheEngineEndReplaceAndWithdraw)
{
    auto engine = std::make_unique<ClHtmlDomEngine>();
    const void* owner = engine.get();
    ASSERT_EQ(engine->Load("orvp://ns/a.htm", "A", ""), S_OK);
    ASSERT_EQ(engine->Load("orvp://ns/b.htm", "B", ""), S_OK);
    EXPECT_EQ(Find(owner, "orvp://ns/a.htm"), "not found");
    EXPECT_EQ(Find(owner, "orvp://ns/b.htm"), "B|");
    engine.reset();
    EXPECT_EQ(Find(owner, "orvp://ns/b.htm"), "not found");
    EXPECT_EQ(HtmlServedAddress(owner), "");
}

TEST_F(HtmlServed, NothingIsFoundWhileTheSchemeDoesNotServe)
{
    ClHtmlDomEngine engine;
    ASSERT_EQ(engine.Load("orvp://ns/a.htm", "A", ""), S_OK);
    HtmlSetOrvpServing(false);
    EXPECT_EQ(Find(&engine, "orvp://ns/a.htm"), "not found");
    HtmlSetOrvpServing(true);
    EXPECT_EQ(Find(&engine, "orvp://ns/a.htm"), "A|");
}

}  // namespace
