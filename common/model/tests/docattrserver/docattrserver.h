// What the document-attribute test server file serves, shared by the server
// and the document parameter tests that load it: a contents attribute
// (TavAttr) whose value for a document of ArtId n is the text
// "Docs\My%20Doc<n>.HTM" and whose contents object is a stream over
// "contents of <n>". A document of ArtId kNoContentsArtId has no contents.
#pragma once

#include "platform/com/unknwn.h"
#include "platform/win/types.h"

// {9D3B61A2-4C7E-4F0B-8E21-6A5D0C3F9B17}
constexpr CLSID kClsidTestContentsAttr = {0x9D3B61A2, 0x4C7E, 0x4F0B, {0x8E, 0x21, 0x6A, 0x5D, 0x0C, 0x3F, 0x9B, 0x17}};

constexpr DWORD kNoContentsArtId = 0xDEAD;

// Attribute objects alive in the server.
extern "C" LONG DocAttrServerLiveObjects();
typedef LONG (*DocAttrServerLiveObjectsFn)();
