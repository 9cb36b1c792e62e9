#include "base/debwinbox.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "base/debwinres.h"
#include "base/srvbox.h"
#include "platform/win/codepage.h"

namespace {

constexpr int kTimeoutSeconds = 20;
constexpr int kTimeoutAnswer = 2;  // IDCANCEL
constexpr size_t kFormattedCapacity = 252;
constexpr int kCaptionCapacity = 101;  // 100 characters
constexpr int kFormatCapacity = 301;   // 300 characters

// Places of the template.
constexpr SrvBoxPlace kPlaceFirst = {42, 60, 50, 14};
constexpr SrvBoxPlace kPlaceMiddle = {78, 60, 50, 14};
constexpr SrvBoxPlace kPlaceLast = {115, 60, 50, 14};
constexpr SrvBoxPlace kPlaceLeft = {20, 60, 50, 14};    // place holder 53252
constexpr SrvBoxPlace kPlaceRight = {136, 60, 50, 14};  // place holder 53254

struct ButtonRow {
    int m_layout;
    struct {
        int m_result;
        bool m_shown;
        const char* m_text;
    } m_buttons[3];
};

// One row per button set, MB_OK (0) to MB_RETRYCANCEL (5). Hidden buttons
// keep the template's texts.
const ButtonRow kRows[] = {
    {1, {{1, true, "Ok"}, {2, false, "Нет"}, {2, false, "Отмена"}}},
    {2, {{1, true, "Ok"}, {2, false, "Нет"}, {2, true, "Отмена"}}},
    {3, {{3, true, "Прервать"}, {4, true, "Повторить"}, {5, true, "Пропустить"}}},
    {3, {{6, true, "Да"}, {7, true, "Нет"}, {2, true, "Отмена"}}},
    {2, {{6, true, "Да"}, {2, false, "Нет"}, {7, true, "Нет"}}},
    {2, {{4, true, "Повторить"}, {2, false, "Нет"}, {2, true, "Отмена"}}},
};

std::atomic<SRV_DIALOGBOX_HOOK> g_hook{nullptr};

int ShowFormatted(UINT style, const char* caption, const char* format, va_list args)
{
    char text[kFormattedCapacity] = "";
    if (format != nullptr)
        std::vsnprintf(text, sizeof text, format, args);
    return MessageBoxX(nullptr, text, caption != nullptr ? caption : "", style | kSrvBoxTaskModal,
                       kTimeoutSeconds, kTimeoutAnswer);
}

}  // namespace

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
    const UINT icon = style & 0xF0;
    box.m_icon = icon >= 0x10 && icon <= 0x40 ? icon : 0;

    const UINT set = style & 0xF;
    const ButtonRow& row = kRows[set < 6 ? set : 5];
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
    return g_hook.exchange(hook);
}

int MessageBoxX(HWND owner, const char* text, const char* caption, UINT style, int timeoutSeconds,
                int timeoutResult)
{
    const SrvBoxLayout box = SrvMakeBoxLayout(text, caption, style, timeoutSeconds, timeoutResult);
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
