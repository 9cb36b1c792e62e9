// ClTavStatus ("Z9-Kq.Status_Search_Control.1"): the folder object of a
// status reference book, whose folders each stand for one status bit (the
// bit is the folder's id). Besides the folder object it decorates list
// rows by status, gives status images, makes new status folders with the
// next free bit and searches the documents filed under one status folder.
//
// Decorations come from the keys of its section whose names begin with
// "Decor" (any case), in the section's order: the rest of the name is the
// status in hexadecimal, the value "text colour, background, font letters"
// (colours in C notation, an empty part: none, 0xFFFFFFFF; letters B, I, U
// and S in any case for bold 1, italic 2, underline 4, strikeout 8). A
// key whose value cannot be read fails Init.
//
// Status images by the first value: 1 -> 0, 2 or 64 -> 1, 8 -> 2, 16 -> 3,
// 32 -> 4, none -> 5, 4 -> 6, other -> -1; -1 when there is no value list.
//
// The search condition is a pointer to a 32-bit status and its size must
// be 4; the search object is the folder search (ClSchTreeBase) of folder
// id (0, status). GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "storage/objects/tavfolder.h"

struct TAV_DECORATION {
    uint32_t m_nStatus = 0;
    uint32_t m_nText = 0xFFFFFFFF;
    uint32_t m_nBackground = 0xFFFFFFFF;
    uint8_t m_nFont = 0;
};

// The entry of one "Decor" key: name is the key's name, value its value.
TAV_DECORATION TavParseDecoration(const char* name, const char* value);

class ClTavStatus : public ClTavFolder {
    DECLARE_DYNCREATE(ClTavStatus)

public:
    HRESULT Init(LPBYTE data, int length) override;
    HRESULT GetDecoration(DWORD* text, DWORD* background, DWORD* font) override;
    int GetImageIndex() override;
    HRESULT NewFolder(uint32_t parent, uint32_t* out) override;
    HRESULT CreateSearchObject(const void* condition, int size, IUnknown** out) override;

    const std::vector<TAV_DECORATION>& GetDecorations() const { return m_decorations; }

private:
    std::vector<TAV_DECORATION> m_decorations;
};
