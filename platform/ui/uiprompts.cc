/*
 * Finds the status text and tooltip of a command. UiLoadCommandPrompt asks the module's strings
 * first, then kStandardPrompts, and passes what it finds through UiSplitPrompt. When neither has
 * the id, the caller's prompt is left as it was.
 */
#include "platform/ui/uiprompts.h"

#include "platform/win/moduleres.h"

namespace {

// The framework's prompts of the standard commands a program may show
// without giving its own.
struct StandardPrompt {
    UINT m_id;
    const char* m_text;
};
constexpr StandardPrompt kStandardPrompts[] = {
    {57600, "Создать новый документ\nСоздать"},
    {57601, "Открыть документ\nОткрыть"},
    {57602, "Закрыть документ\nЗакрыть"},
    {57603, "Сохранить документ\nСохранить"},
    {57606, "Выбрать принтер и его параметры\nНастройка печати"},
    {57643, "Отменить последнее действие\nОтменить"},
    {57680, "Перейти в следующую область окна\nСледующая область"},
    {57681, "Вернуться в предыдущую область окна\nПредыдущая область"},
};

}  // namespace

UiCommandPrompt UiSplitPrompt(const std::string& text)
{
    UiCommandPrompt prompt;
    const size_t split = text.find('\n');
    prompt.m_status = text.substr(0, split);
    // A string that ends with its line break gives an empty tooltip with m_hasTip set, unlike one
    // without a break, whose whole text is the status.
    if (split != std::string::npos) {
        prompt.m_tip = text.substr(split + 1);
        prompt.m_hasTip = true;
    }
    return prompt;
}

bool UiLoadCommandPrompt(HMODULE module, UINT id, UiCommandPrompt* prompt)
{
    char buffer[512];
    if (id != 0 && LoadModuleString(module, id, buffer, sizeof buffer) > 0) {
        *prompt = UiSplitPrompt(buffer);
        return true;
    }
    for (const StandardPrompt& standard : kStandardPrompts) {
        if (standard.m_id == id) {
            *prompt = UiSplitPrompt(standard.m_text);
            return true;
        }
    }
    return false;
}

// A range test only: 57604 passes although kStandardPrompts has no text for it.
bool UiIsFrameworkCommand(UINT id)
{
    return id >= 0xE000 && id <= 0xE8FF;
}
