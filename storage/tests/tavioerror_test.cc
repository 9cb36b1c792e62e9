// The server's page-cache error hook asks the storage's callback with the
// failing file and repeats the transfer only on the callback's 1; without a
// callback the transfer fails at once.
#include <gtest/gtest.h>

#include "storage/objects/tavioerror.h"

namespace {

int g_calls = 0;
int g_answer = 0;

int Callback(const char*, int)
{
    ++g_calls;
    return g_answer;
}

TEST(TavIoErrorHook, RepeatsOnlyOnTheCallbacksOne)
{
    TavSetIoErrorCallback(nullptr);
    EXPECT_EQ(TavIoErrorHook(0), 0);
    TavSetIoErrorCallback(Callback);
    const struct {
        int answer;
        int hook;
    } cases[] = {{1, 1}, {0, 0}, {2, 0}, {-1, 0}};
    for (const auto& c : cases) {
        g_calls = 0;
        g_answer = c.answer;
        EXPECT_EQ(TavIoErrorHook(0), c.hook) << c.answer;
        EXPECT_EQ(g_calls, 1);
    }
    TavSetIoErrorCallback(nullptr);
}

}  // namespace
