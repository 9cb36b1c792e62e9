// What the inquiry test server file serves, shared by the server and the
// tests that load it: attribute forms (one with a default condition, one
// that refuses it) and the find attributes of a base (the find object, the
// saved-search folder view and its name attribute in one object).
#pragma once

#include "platform/com/unknwn.h"
#include "platform/win/types.h"

// {3C1F7A20-5B6E-4E0B-9D41-2A7C8E9F0B11}
constexpr CLSID kClsidTestDefaultForm = {0x3C1F7A20, 0x5B6E, 0x4E0B, {0x9D, 0x41, 0x2A, 0x7C, 0x8E, 0x9F, 0x0B, 0x11}};
// {3C1F7A20-5B6E-4E0B-9D41-2A7C8E9F0B12}
constexpr CLSID kClsidTestRefusingForm = {0x3C1F7A20, 0x5B6E, 0x4E0B, {0x9D, 0x41, 0x2A, 0x7C, 0x8E, 0x9F, 0x0B, 0x12}};
// {3C1F7A20-5B6E-4E0B-9D41-2A7C8E9F0B13}
constexpr CLSID kClsidTestFindAttrs = {0x3C1F7A20, 0x5B6E, 0x4E0B, {0x9D, 0x41, 0x2A, 0x7C, 0x8E, 0x9F, 0x0B, 0x13}};

// The default condition of kClsidTestDefaultForm: a full dump named
// "Дата" whose binary part is these bytes.
constexpr BYTE kTestDefaultBinary[] = {11, 0, 0, 0, 0x2A};

struct InquiryServerLog {
    LONG liveObjects;
};

extern "C" void InquiryServerGetLog(InquiryServerLog* log);
typedef void (*InquiryServerGetLogFn)(InquiryServerLog* log);
