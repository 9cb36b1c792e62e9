/*
 * Finds the Russian message for an error code by a linear search of a small table, or builds a
 * generic one around the number.
 */
#include "platform/win/errortext.h"

#include <cstdio>

std::string WinSystemErrorText(DWORD code)
{
    static const struct {
        DWORD m_code;
        const char* m_text;
    } kTexts[] = {
        {2, "Не удается найти указанный файл."},
        {3, "Системе не удается найти указанный путь."},
        {5, "Отказано в доступе."},
        {21, "Устройство не готово."},
        {23, "Ошибка в данных (CRC)."},
        {30, "Системе не удается произвести чтение с указанного устройства."},
        {112, "Недостаточно места на диске."},
    };
    for (const auto& entry : kTexts) {
        if (entry.m_code == code)
            return entry.m_text;
    }
    // Ten digits at most for 32 bits: 19 bytes in Windows-1251, NUL included.
    char text[32];
    std::snprintf(text, sizeof text, "Ошибка %lu.", static_cast<unsigned long>(code));
    return text;
}
