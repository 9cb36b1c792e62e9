// CFont and CBitmap: the framework's font and bitmap objects over the
// toolkit's. A font is empty until made; a bitmap is loaded from the
// current resource module (SfcGetResourceHandle: bitmap/ID.png) or made as
// a copy of another. GetBitmap reads a bitmap's description (FALSE for an
// empty one); the toolkit's bitmaps are all colour, with one plane.
#pragma once

#include <wx/bitmap.h>
#include <wx/font.h>

#include "platform/win/types.h"

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
};

class CFont {
public:
    // FALSE for a font that is not usable (the old one stays).
    BOOL CreateFrom(const wxFont& font);
    BOOL CopyFrom(const CFont& font) { return CreateFrom(font.m_font); }
    void DeleteObject() { m_font = wxFont(); }
    BOOL IsEmpty() const { return m_font.IsOk() ? FALSE : TRUE; }
    const wxFont& GetToolkitFont() const { return m_font; }

private:
    wxFont m_font;
};

class CBitmap {
public:
    // The picture bitmap/ID of the current resource module; FALSE when missing.
    BOOL LoadBitmap(UINT id);
    // A copy of another bitmap's pixels; FALSE for an empty one.
    BOOL CopyFrom(const CBitmap& other);
    BOOL CreateFrom(const wxBitmap& bitmap);
    void DeleteObject() { m_bitmap = wxBitmap(); }
    BOOL GetBitmap(BITMAP* out) const;
    const wxBitmap& GetToolkitBitmap() const { return m_bitmap; }

private:
    wxBitmap m_bitmap;
};
