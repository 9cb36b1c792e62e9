// The process-wide settings: the server-mode flag answers its previous
// value, the temporary folder is a kept copy and reads as null while empty,
// and both flags start at 0.
#include <gtest/gtest.h>

#include <string>

#include "common/model/orvhelpers.h"

TEST(OrvHelpers, FlagsStartAtZeroAndIsapiModeAnswersThePreviousValue)
{
    EXPECT_EQ(_bOrvSystemKey, 0);
    EXPECT_EQ(g_bOvcIsapi, 0);
    EXPECT_EQ(OvcSetIsapiMode(1), 0);
    EXPECT_EQ(g_bOvcIsapi, 1);
    EXPECT_EQ(OvcSetIsapiMode(0), 1);
    EXPECT_EQ(g_bOvcIsapi, 0);
}

TEST(OrvHelpers, TemporaryDirectoryIsACopyAndNullWhileEmpty)
{
    EXPECT_EQ(OvcGetTemporaryDirectory(), nullptr);
    std::string path = "C:\\Temp\\run";
    OvcSetTemporaryDirectory(path.c_str());
    path[0] = 'D';  // the caller's text may change afterwards
    EXPECT_STREQ(OvcGetTemporaryDirectory(), "C:\\Temp\\run");
    OvcSetTemporaryDirectory("");
    EXPECT_EQ(OvcGetTemporaryDirectory(), nullptr);
    OvcSetTemporaryDirectory(nullptr);
    EXPECT_EQ(OvcGetTemporaryDirectory(), nullptr);
}
