// The engines' reader of a page's files while a viewer is registered: a
// file of the base's storage with its type (a page's by its bytes when its
// name gives none), a failure as one debug-window
// line with its code and text, nothing served once the last viewer is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tracehook.h"
#include "common/model/namespacetable.h"
#include "htmlview/mshtmlorvp.h"
#include "htmlview/tests/orvpfakestorage.h"
#include "platform/html/htmlservedfiles.h"

namespace {

std::vector<std::string> g_lines;

void Collect(const char* line)
{
    g_lines.emplace_back(line);
}

TEST(MsHtmlOrvpFile, ServedWhileAViewerIsRegistered)
{
    ClOrvpFakeStorage storage;
    storage.m_files = {{"img/p.png", std::string("\x89PNG\0\x01", 6)},
                       {"frame", "<html><body>frame</body></html>"},
                       {"data.bin", "bytes"}};
    ASSERT_EQ(OvcNameSpaceTable.Register("ns", &storage, 1), S_OK);
    const SRV_TRACE_HOOK previous = SrvSetTraceHook(Collect);
    g_lines.clear();

    std::string bytes, type;
    ASSERT_EQ(MsHtmlRegisterOrvp(), S_OK);
    ASSERT_TRUE(HtmlReadServedFile("orvp://ns/img/p.png", bytes, type));
    EXPECT_EQ(bytes, std::string("\x89PNG\0\x01", 6));
    EXPECT_EQ(type, "image/png");
    // A name of no known type: a page is still a page, other bytes are the engine's to judge.
    ASSERT_TRUE(HtmlReadServedFile("orvp://ns/frame", bytes, type));
    EXPECT_EQ(type, "text/html");
    ASSERT_TRUE(HtmlReadServedFile("orvp://ns/data.bin", bytes, type));
    EXPECT_EQ(type, "");
    EXPECT_TRUE(g_lines.empty());

    EXPECT_FALSE(HtmlReadServedFile("orvp://ns/img/missing.png", bytes, type));
    EXPECT_FALSE(HtmlReadServedFile("orvp://ns", bytes, type));  // malformed: nothing said
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0], "Orvp orvp://ns/img/missing.png: 0x80004005 4 Create IStream error");

    MsHtmlUnregisterOrvp();
    EXPECT_FALSE(HtmlReadServedFile("orvp://ns/img/p.png", bytes, type));
    EXPECT_EQ(g_lines.size(), 1u);

    SrvSetTraceHook(previous);
    OvcNameSpaceTable.UnRegister("ns");
}

}  // namespace
