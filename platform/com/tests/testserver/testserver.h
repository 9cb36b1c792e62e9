// What the test server file serves, shared by the server and the tests that
// load it: one class with a one-method interface, a class whose factory
// refuses to make objects, and the ids of both.
#pragma once

#include "platform/com/unknwn.h"

// {6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C01}
constexpr CLSID kClsidTestObject = {0x6A1C1E10, 0x3B7F, 0x4C55, {0x9E, 0x6B, 0x0F, 0x3D, 0x2A, 0x8B, 0x7C, 0x01}};
// {6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C02}: the factory's CreateInstance gives E_OUTOFMEMORY.
constexpr CLSID kClsidTestFailing = {0x6A1C1E10, 0x3B7F, 0x4C55, {0x9E, 0x6B, 0x0F, 0x3D, 0x2A, 0x8B, 0x7C, 0x02}};
// {6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C03}: not served at all.
constexpr CLSID kClsidTestUnknown = {0x6A1C1E10, 0x3B7F, 0x4C55, {0x9E, 0x6B, 0x0F, 0x3D, 0x2A, 0x8B, 0x7C, 0x03}};
// {6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C10}
constexpr IID kIidTestValue = {0x6A1C1E10, 0x3B7F, 0x4C55, {0x9E, 0x6B, 0x0F, 0x3D, 0x2A, 0x8B, 0x7C, 0x10}};

// The value every test object answers.
constexpr LONG kTestValue = 4242;

struct ITestValue : public IUnknown {
    STDMETHOD(GetValue)(LONG* value) = 0;
};
