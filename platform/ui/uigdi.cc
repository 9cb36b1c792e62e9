/*
 * Wraps toolkit fonts and bitmaps so that callers get success or failure from each way of filling
 * them; CopyFrom goes through CreateFrom, which refuses an empty source before touching the
 * present contents.
 */
#include "platform/ui/uigdi.h"

#include <string>

#include <wx/image.h>

#include "platform/framework/resmodule.h"
#include "platform/ui/uiresource.h"

BOOL CFont::CreateFrom(const wxFont& font)
{
    if (!font.IsOk())
        return FALSE;
    m_font = font;
    return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT id)
{
    ClUiResourceModule resources;
    wxImage image;
    if (!resources.Attach(AfxGetResourceHandle()) || !resources.LoadPicture("bitmap", std::to_string(id), &image))
        return FALSE;
    m_bitmap = wxBitmap(image);
    return m_bitmap.IsOk() ? TRUE : FALSE;
}

BOOL CBitmap::CopyFrom(const CBitmap& other)
{
    return CreateFrom(other.m_bitmap);
}

BOOL CBitmap::CreateFrom(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return FALSE;
    // A private copy of the pixels, not a shared reference.
    m_bitmap = bitmap.GetSubBitmap(wxRect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
    return m_bitmap.IsOk() ? TRUE : FALSE;
}

BOOL CBitmap::GetBitmap(BITMAP* out) const
{
    if (!m_bitmap.IsOk() || out == nullptr)
        return FALSE;
    // A depth the toolkit does not report counts as 24. Rows are rounded up to whole 16-bit words:
    // 5 pixels at 24 bits are 120 bits, and (120 + 15) / 16 * 2 gives 16 bytes.
    const int depth = m_bitmap.GetDepth() > 0 ? m_bitmap.GetDepth() : 24;
    *out = BITMAP{0, m_bitmap.GetWidth(), m_bitmap.GetHeight(), (m_bitmap.GetWidth() * depth + 15) / 16 * 2, 1,
                  static_cast<WORD>(depth), nullptr};
    return TRUE;
}
