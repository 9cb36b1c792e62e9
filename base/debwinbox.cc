/*
 * Turns a message box request into a plain layout and lets the installed hook show it. The
 * formatted variants expand their text into a fixed buffer and join MessageBoxX, which builds the
 * layout, calls the hook and returns its answer. The layout lives on the caller's stack and only
 * borrows the text and caption pointers, so a hook must not keep them after it returns. The hook
 * pointer is the only shared state that changes, and it is atomic.
 */
#include "base/debwinbox.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "base/srvbox.h"
#include "base/srvkitstring.h"
#include "platform/win/codepage.h"
#include "platform/win/msgboxids.h"

namespace {

constexpr int kTimeoutSeconds = 20;
constexpr int kTimeoutAnswer = IDCANCEL;
// Includes the terminating zero, which leaves 251 bytes of text.
constexpr size_t kFormattedCapacity = 252;
constexpr int kCaptionCapacity = 101;  // 100 characters
constexpr int kFormatCapacity = 301;   // 300 characters

// Places of the template.
constexpr SrvBoxPlace kPlaceFirst = {42, 60, 50, 14};
constexpr SrvBoxPlace kPlaceMiddle = {78, 60, 50, 14};
constexpr SrvBoxPlace kPlaceLast = {115, 60, 50, 14};
constexpr SrvBoxPlace kPlaceLeft = {20, 60, 50, 14};    // place holder 53252
constexpr SrvBoxPlace kPlaceRight = {136, 60, 50, 14};  // place holder 53254

// m_layout is the number of visible buttons and selects their places; m_buttons holds the first,
// middle and last button in that order. With two buttons the middle one is the hidden one.
struct ButtonRow {
    int m_layout;
    struct {
        int m_result;
        bool m_shown;
        const char* m_text;
    } m_buttons[3];
};

// One row per button set, MB_OK to MB_RETRYCANCEL. Hidden buttons keep
// the template's texts.
const ButtonRow kRows[] = {
    {1, {{IDOK, true, "Ok"}, {IDCANCEL, false, "Нет"}, {IDCANCEL, false, "Отмена"}}},
    {2, {{IDOK, true, "Ok"}, {IDCANCEL, false, "Нет"}, {IDCANCEL, true, "Отмена"}}},
    {3, {{IDABORT, true, "Прервать"}, {IDRETRY, true, "Повторить"}, {IDIGNORE, true, "Пропустить"}}},
    {3, {{IDYES, true, "Да"}, {IDNO, true, "Нет"}, {IDCANCEL, true, "Отмена"}}},
    {2, {{IDYES, true, "Да"}, {IDCANCEL, false, "Нет"}, {IDNO, true, "Нет"}}},
    {2, {{IDRETRY, true, "Повторить"}, {IDCANCEL, false, "Нет"}, {IDCANCEL, true, "Отмена"}}},
};

// Null until a window layer installs its hook.
std::atomic<SRV_DIALOGBOX_HOOK> g_hook{nullptr};

int ShowFormatted(UINT style, const char* caption, const char* format, va_list args)
{
    char text[kFormattedCapacity] = "";
    if (format != nullptr)
        std::vsnprintf(text, sizeof text, format, args);
    // There is no owner window to disable, so the box is made task-modal instead.
    return MessageBoxX(nullptr, text, caption != nullptr ? caption : "", style | MB_TASKMODAL,
                       kTimeoutSeconds, kTimeoutAnswer);
}

}  // namespace

// Hidden buttons answer too: on an MB_OK box the hidden last button gives IDCANCEL, so closing the
// box with Esc differs from pressing "Ok".
int SrvBoxLayout::ResultOf(int buttonId) const
{
    for (const SrvBoxButton& button : m_buttons) {
        if (button.m_id == buttonId)
            return button.m_result;
    }
    return 0;
}

SrvBoxLayout SrvMakeBoxLayout(const char* text, const char* caption, UINT style, int timeoutSeconds,
                              int timeoutResult)
{
    SrvBoxLayout box{};
    box.m_text = text != nullptr ? text : "";
    box.m_caption = caption != nullptr ? caption : "";
    box.m_style = style;
    box.m_timeoutSeconds = timeoutSeconds;
    box.m_timeoutResult = timeoutResult;
    // Icon values lie between MB_ICONHAND (0x10) and MB_ICONASTERISK (0x40); a larger value within
    // the mask, such as 0x50, shows no icon.
    const UINT icon = style & MB_ICONMASK;
    box.m_icon = icon >= MB_ICONHAND && icon <= MB_ICONASTERISK ? icon : 0;

    // A set past the last row shows the last row's buttons.
    const UINT set = style & MB_TYPEMASK;
    const ButtonRow& row = kRows[set < MB_RETRYCANCEL ? set : MB_RETRYCANCEL];
    // These places suit two buttons, at x 42 and 115. One button moves to the middle at 78, and
    // three spread out to 20, 78 and 136. For example, MB_YESNO (4) picks the fifth row with
    // layout 2, so "Да" stands at 42 and "Нет" at 115 as the last button, which makes Esc answer
    // IDNO.
    SrvBoxPlace places[3] = {kPlaceFirst, kPlaceMiddle, kPlaceLast};
    if (row.m_layout == 1) {
        places[0] = kPlaceMiddle;
    } else if (row.m_layout == 3) {
        places[0] = kPlaceLeft;
        places[2] = kPlaceRight;
    }
    const int ids[3] = {kBoxButtonFirst, kBoxButtonMiddle, kBoxButtonLast};
    for (int i = 0; i < 3; ++i) {
        box.m_buttons[i] = {ids[i], row.m_buttons[i].m_result, row.m_buttons[i].m_shown, row.m_buttons[i].m_text,
                            places[i]};
    }
    return box;
}

SRV_DIALOGBOX_HOOK SrvSetDialogBoxHook(SRV_DIALOGBOX_HOOK hook)
{
    // The previous hook is returned so that the caller can put it back later.
    return g_hook.exchange(hook);
}

int MessageBoxX(HWND owner, const char* text, const char* caption, UINT style, int timeoutSeconds,
                int timeoutResult)
{
    const SrvBoxLayout box = SrvMakeBoxLayout(text, caption, style, timeoutSeconds, timeoutResult);
    // Loaded once, so a hook replaced meanwhile by another thread cannot turn null between the
    // test and the call.
    if (SRV_DIALOGBOX_HOOK hook = g_hook.load())
        return hook(owner, &box);
    std::fprintf(stderr, "%s: %s\n", AnsiToUtf8(box.m_caption).c_str(), AnsiToUtf8(box.m_text).c_str());
    return timeoutSeconds > 0 ? timeoutResult : 0;
}

int MessageBoxF(UINT style, const char* caption, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = ShowFormatted(style, caption, format, args);
    va_end(args);
    return result;
}

// The format comes from a resource, so the compiler cannot check the arguments against it: the
// caller must pass what that string's conversions expect.
int MessageBoxFId(UINT style, int captionId, int formatId, ...)
{
    char caption[kCaptionCapacity];
    char format[kFormatCapacity];
    SrvLoadKitString(static_cast<UINT>(captionId), caption, sizeof caption);
    SrvLoadKitString(static_cast<UINT>(formatId), format, sizeof format);
    va_list args;
    va_start(args, formatId);
    const int result = ShowFormatted(style, caption, format, args);
    va_end(args);
    return result;
}
