// A scripted message-box hook for tests: installed for the life of the
// object, it records every box and answers with a chosen result.
#pragma once

#include <string>
#include <vector>

#include "classlib/services/msgboxhook.h"

struct ClBoxCall {
    std::string m_text;
    std::string m_caption;  // "<null>" for a null caption
    UINT m_type;
};

class ClScriptedBoxes {
public:
    explicit ClScriptedBoxes(int answer = IDOK)
    {
        s_current = this;
        m_answer = answer;
        m_previous = SfcSetMessageBoxHook(&ClScriptedBoxes::Show);
    }
    ~ClScriptedBoxes()
    {
        SfcSetMessageBoxHook(m_previous);
        s_current = nullptr;
    }
    std::vector<ClBoxCall> m_calls;
    int m_answer;

private:
    static int Show(HWND, LPCSTR text, LPCSTR caption, UINT type)
    {
        s_current->m_calls.push_back({text, caption ? caption : "<null>", type});
        return s_current->m_answer;
    }
    static inline ClScriptedBoxes* s_current = nullptr;
    SFC_MESSAGEBOX_HOOK m_previous;
};
