// The Win32-to-HRESULT rule and the thread-local last error.
#include <cerrno>
#include <thread>

#include <gtest/gtest.h>

#include "platform/win/hresult.h"

TEST(HresultFromWin32, MapsPositiveErrorsAndPassesOthers)
{
    struct Case { DWORD err; HRESULT want; };
    // Only the low 16 bits of a positive error are kept, under 0x8007: 0x12345 gives 0x2345 and so
    // 0x80072345. E_FAIL is negative as an HRESULT and comes through unchanged.
    const Case cases[] = {
        {0, 0},
        {ERROR_FILE_NOT_FOUND, MakeHresult(0x80070002)},
        {ERROR_ACCESS_DENIED, E_ACCESSDENIED},
        {0x12345, MakeHresult(0x80072345)},
        {static_cast<DWORD>(E_FAIL), E_FAIL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HRESULT_FROM_WIN32(c.err), c.want) << c.err;
}

TEST(LastError, IsPerThreadAndMapsErrno)
{
    SetLastErrorFromErrno(ENOENT);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Starts at 99 so that the 0 has to come from the new thread.
    DWORD other = 99;
    std::thread([&] { other = GetLastError(); }).join();
    EXPECT_EQ(other, 0u);
    SetLastErrorFromErrno(EACCES);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}
