/*
 * Translates toolkit input into the numbers that window messages carry, and keeps the modifier
 * state that GetKeyState reports. The conversions are pure functions of their arguments. The three
 * modifier flags are shared state: UiSetModifiers overwrites them together, and GetKeyState gives
 * the values of the last call, not the keyboard's present state.
 */
#include "platform/ui/uikeys.h"

#include <wx/defs.h>

namespace {

struct KeyPair {
    int m_toolkit;
    UINT m_virtual;
};

// Several toolkit codes may share one virtual key, such as both Enter keys giving VK_RETURN, so
// the table cannot be read backwards without losing the numeric pad. The search takes the first
// match.
constexpr KeyPair kKeys[] = {
    {WXK_BACK, VK_BACK},         {WXK_TAB, VK_TAB},           {WXK_RETURN, VK_RETURN},
    {WXK_NUMPAD_ENTER, VK_RETURN}, {WXK_ESCAPE, VK_ESCAPE},   {WXK_SPACE, VK_SPACE},
    {WXK_DELETE, VK_DELETE},     {WXK_NUMPAD_DELETE, VK_DELETE}, {WXK_SHIFT, VK_SHIFT},
    {WXK_CONTROL, VK_CONTROL},   {WXK_ALT, VK_MENU},          {WXK_PAGEUP, VK_PRIOR},
    {WXK_NUMPAD_PAGEUP, VK_PRIOR}, {WXK_PAGEDOWN, VK_NEXT},   {WXK_NUMPAD_PAGEDOWN, VK_NEXT},
    {WXK_END, VK_END},           {WXK_NUMPAD_END, VK_END},    {WXK_HOME, VK_HOME},
    {WXK_NUMPAD_HOME, VK_HOME},  {WXK_LEFT, VK_LEFT},         {WXK_NUMPAD_LEFT, VK_LEFT},
    {WXK_UP, VK_UP},             {WXK_NUMPAD_UP, VK_UP},      {WXK_RIGHT, VK_RIGHT},
    {WXK_NUMPAD_RIGHT, VK_RIGHT}, {WXK_DOWN, VK_DOWN},        {WXK_NUMPAD_DOWN, VK_DOWN},
    {WXK_INSERT, VK_INSERT},     {WXK_NUMPAD_INSERT, VK_INSERT}, {WXK_WINDOWS_MENU, VK_APPS},
    {WXK_MULTIPLY, VK_MULTIPLY}, {WXK_NUMPAD_MULTIPLY, VK_MULTIPLY}, {WXK_ADD, VK_ADD},
    {WXK_NUMPAD_ADD, VK_ADD},    {WXK_SUBTRACT, VK_SUBTRACT}, {WXK_NUMPAD_SUBTRACT, VK_SUBTRACT},
    {WXK_DECIMAL, VK_DECIMAL},   {WXK_NUMPAD_DECIMAL, VK_DECIMAL}, {WXK_DIVIDE, VK_DIVIDE},
    {WXK_NUMPAD_DIVIDE, VK_DIVIDE},
};

bool g_control = false;
bool g_shift = false;
bool g_alt = false;

}  // namespace

UINT UiVirtualKey(int toolkitKey)
{
    if ((toolkitKey >= '0' && toolkitKey <= '9') || (toolkitKey >= 'A' && toolkitKey <= 'Z'))
        return static_cast<UINT>(toolkitKey);
    // Lower-case letters fold to upper case: 'a' (97) gives 97 - 97 + 65 = 65, the code of 'A'.
    if (toolkitKey >= 'a' && toolkitKey <= 'z')
        return static_cast<UINT>(toolkitKey - 'a' + 'A');
    // Both ranges run without gaps in the same order, so the distance carries over: WXK_F1 + 9
    // gives VK_F1 + 9, which is VK_F10.
    if (toolkitKey >= WXK_F1 && toolkitKey <= WXK_F24)
        return VK_F1 + static_cast<UINT>(toolkitKey - WXK_F1);
    if (toolkitKey >= WXK_NUMPAD0 && toolkitKey <= WXK_NUMPAD9)
        return VK_NUMPAD0 + static_cast<UINT>(toolkitKey - WXK_NUMPAD0);
    for (const KeyPair& key : kKeys) {
        if (key.m_toolkit == toolkitKey)
            return key.m_virtual;
    }
    return 0;
}

UINT UiKeyMessage(UINT virtualKey, bool alt, bool down)
{
    const bool system = alt || virtualKey == VK_F10;
    if (down)
        return system ? WM_SYSKEYDOWN : WM_KEYDOWN;
    return system ? WM_SYSKEYUP : WM_KEYUP;
}

LPARAM UiKeyFlags(bool alt, bool down)
{
    uint32_t flags = 1;  // repeat count
    if (alt)
        flags |= 1u << 29;
    // A release without Alt gives 0xC0000001, one with Alt 0xE0000001.
    if (!down)
        flags |= (1u << 30) | (1u << 31);
    return static_cast<LPARAM>(flags);
}

bool UiIsContextMenuKey(UINT virtualKey, bool shift)
{
    return virtualKey == VK_APPS || (shift && virtualKey == VK_F10);
}

WPARAM UiMouseFlags(bool left, bool right, bool middle, bool shift, bool control)
{
    return (left ? MK_LBUTTON : 0) | (right ? MK_RBUTTON : 0) | (middle ? MK_MBUTTON : 0) | (shift ? MK_SHIFT : 0) |
           (control ? MK_CONTROL : 0);
}

void UiSetModifiers(bool control, bool shift, bool alt)
{
    g_control = control;
    g_shift = shift;
    g_alt = alt;
}

SHORT GetKeyState(int virtualKey)
{
    bool down = false;
    if (virtualKey == static_cast<int>(VK_CONTROL))
        down = g_control;
    else if (virtualKey == static_cast<int>(VK_SHIFT))
        down = g_shift;
    else if (virtualKey == static_cast<int>(VK_MENU))
        down = g_alt;
    // 0x8000 is the sign bit of a SHORT, which is what UiKeyHeld's test for a negative value
    // relies on.
    return down ? static_cast<SHORT>(0x8000) : 0;
}
