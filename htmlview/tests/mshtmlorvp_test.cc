// The scheme's registration count: served from the first registration to
// the last unregistration, and an unregistration too many changes nothing.
#include <gtest/gtest.h>

#include "htmlview/mshtmlorvp.h"
#include "platform/html/htmlserved.h"

namespace {

TEST(MsHtmlOrvp, ServedFromTheFirstRegistrationToTheLast)
{
    ASSERT_FALSE(HtmlIsOrvpServing());
    MsHtmlUnregisterOrvp();  // none counted: stays at zero
    ASSERT_EQ(MsHtmlRegisterOrvp(), S_OK);
    ASSERT_EQ(MsHtmlRegisterOrvp(), S_OK);
    EXPECT_TRUE(HtmlIsOrvpServing());
    MsHtmlUnregisterOrvp();
    EXPECT_TRUE(HtmlIsOrvpServing());
    MsHtmlUnregisterOrvp();
    EXPECT_FALSE(HtmlIsOrvpServing());
    MsHtmlUnregisterOrvp();
    ASSERT_EQ(MsHtmlRegisterOrvp(), S_OK);
    EXPECT_TRUE(HtmlIsOrvpServing());
    MsHtmlUnregisterOrvp();
    EXPECT_FALSE(HtmlIsOrvpServing());
}

}  // namespace
