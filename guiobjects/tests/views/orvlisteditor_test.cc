// The in-place editor without its window, as a table of what the user
// does and what the owner answers: the edit's kind by the text's length,
// the three messages with the texts they carry, the owner's veto of a
// change, the end told once, and an owner that has gone followed no more.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "guiobjects/orvlisteditor.h"

namespace {

// A null text and an empty one mean different things to the owner, so they are kept apart here: a
// null at the end means that there is nothing to take over.
struct Heard {
    UINT m_message;
    std::optional<std::string> m_text;  // none for a null text
    bool operator==(const Heard& other) const = default;
};

// Lets the test framework print a readable list when two sequences differ. It stands in the
// namespace of Heard, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Heard& heard)
{
    return out << std::hex << heard.m_message << "(" << heard.m_text.value_or("null") << ")";
}

// Stands in for the window that owns the editor. Each message is recorded before it is answered,
// so a rejected change appears in m_heard too. Without an answer function everything gets 0, which
// lets a change pass.
class ClRecordingOwner : public ClOrvListEditor::Owner {
public:
    bool IsAlive() override { return m_bAlive; }
    LRESULT Send(UINT message, LPCSTR text) override
    {
        m_heard.push_back({message, text ? std::optional<std::string>(text) : std::nullopt});
        return m_answer ? m_answer(message, text) : 0;
    }
    bool m_bAlive = true;
    std::function<LRESULT(UINT, LPCSTR)> m_answer;
    std::vector<Heard> m_heard;
};

constexpr UINT kChanged = ClOrvListEditor::kTextChanged;
constexpr UINT kSent = ClOrvListEditor::kTextSent;
constexpr UINT kEnded = ClOrvListEditor::kEditEnded;

TEST(ClOrvListEditorTest, TheEditsKindFollowsTheTextsLength)
{
    ClRecordingOwner owner;
    // The border lies between one character and two: up to one gives a single line limited to 30,
    // two or more give several lines with a limit of 0. A null text counts as an empty one.
    const struct {
        const char* m_text;
        bool m_multiLine;
        DWORD m_style;
        int m_limit;
    } cases[] = {
        {"A", false, 0x50000000, 30},
        {"", false, 0x50000000, 30},
        {nullptr, false, 0x50000000, 30},
        {"Ab", true, 0x50200044, 0},
        {"Длинное имя папки", true, 0x50200044, 0},
    };
    for (const auto& c : cases) {
        const ClOrvListEditor editor(c.m_text, &owner);
        EXPECT_EQ(editor.IsMultiLine(), c.m_multiLine) << (c.m_text ? c.m_text : "null");
        EXPECT_EQ(editor.GetEditStyle(), c.m_style);
        EXPECT_EQ(editor.GetTextLimit(), c.m_limit);
    }
}

// One step of the user's.
enum class Act { shown, type, enter, ctrlEnter, escape, click, focusLost };
// The text is read only for Act::type; the other steps leave it null.
struct Step {
    Act m_act;
    const char* m_text = nullptr;  // what the edit shows after typing
};

// Runs the steps as the popup does: a step that asks to close ends the
// editing (the focus goes back to the owner).
void Play(ClOrvListEditor& editor, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        switch (step.m_act) {
        case Act::shown:
            // The edit reports its first filling as a change, which is why the sequences with this
            // step begin with the start text.
            editor.Change(editor.GetStartText());
            break;
        case Act::type:
            editor.Change(step.m_text);
            break;
        case Act::enter:
            editor.Enter(false);
            break;
        case Act::ctrlEnter:
            editor.Enter(true);
            break;
        case Act::escape:
            editor.Escape();
            break;
        case Act::click:
            editor.LeftClick();
            break;
        case Act::focusLost:
            editor.End();
            break;
        }
        // Asked after every step, but the loop goes on after the end, so later steps reach an
        // editor that has already ended.
        if (editor.WantsClose())
            editor.End();
    }
}

TEST(ClOrvListEditorTest, WhatTheOwnerHearsForEachWayOfEditing)
{
    // The last message carries a text only if Enter was pressed and the text differs from the
    // start text "Папка", case included. Typing "Пап" and then "Папка" again therefore ends with
    // null. A left click sends the current text without confirming it, so losing the focus
    // afterwards still ends with null.
    const struct {
        const char* m_why;
        std::vector<Step> m_steps;
        std::vector<Heard> m_heard;
    } cases[] = {
        {"escape", {{Act::shown}, {Act::type, "Папка 2"}, {Act::escape}},
         {{kChanged, "Папка"}, {kChanged, "Папка 2"}, {kEnded, std::nullopt}}},
        {"a change and Enter", {{Act::shown}, {Act::type, "Папка 2"}, {Act::enter}},
         {{kChanged, "Папка"}, {kChanged, "Папка 2"}, {kEnded, "Папка 2"}}},
        {"Enter without a change", {{Act::shown}, {Act::enter}}, {{kChanged, "Папка"}, {kEnded, std::nullopt}}},
        {"changed back before Enter", {{Act::type, "Пап"}, {Act::type, "Папка"}, {Act::enter}},
         {{kChanged, "Пап"}, {kChanged, "Папка"}, {kEnded, std::nullopt}}},
        {"a change of case only", {{Act::type, "папка"}, {Act::enter}}, {{kChanged, "папка"}, {kEnded, "папка"}}},
        {"the focus lost without Enter", {{Act::type, "Папка 2"}, {Act::focusLost}},
         {{kChanged, "Папка 2"}, {kEnded, std::nullopt}}},
        {"Ctrl+Enter sends the text first", {{Act::type, "Папка 2"}, {Act::ctrlEnter}},
         {{kChanged, "Папка 2"}, {kSent, "Папка 2"}, {kEnded, "Папка 2"}}},
        {"a left click sends the text", {{Act::click}, {Act::type, "Новая"}, {Act::click}, {Act::focusLost}},
         {{kSent, "Папка"}, {kChanged, "Новая"}, {kSent, "Новая"}, {kEnded, std::nullopt}}},
        {"the end is told once", {{Act::enter}, {Act::focusLost}, {Act::escape}}, {{kEnded, std::nullopt}}},
    };
    for (const auto& c : cases) {
        ClRecordingOwner owner;
        ClOrvListEditor editor("Папка", &owner);
        Play(editor, c.m_steps);
        EXPECT_EQ(owner.m_heard, c.m_heard) << c.m_why;
        EXPECT_TRUE(editor.IsEnded()) << c.m_why;
    }
}

TEST(ClOrvListEditorTest, AChangeTheOwnerRejectsBringsThePreviousTextBack)
{
    ClRecordingOwner owner;
    owner.m_answer = [](UINT message, LPCSTR text) {
        // The message is tested first because an end may carry a null text, from which no
        // std::string may be made.
        return message == kChanged && std::string(text).find('/') != std::string::npos ? ClOrvListEditor::kReject : 0;
    };
    ClOrvListEditor editor("Папка", &owner);
    EXPECT_TRUE(editor.Change("Папка 2"));
    // The slash makes the owner answer kReject; the editor then falls back to the last accepted
    // text, not to the start text.
    EXPECT_FALSE(editor.Change("Папка 2/"));
    EXPECT_EQ(std::string(editor.GetText()), "Папка 2") << "the edit shows this again";
    editor.Enter(false);
    editor.End();
    // Enter confirms "Папка 2", so the rejected text never reaches the end message.
    EXPECT_EQ(owner.m_heard.back(), (Heard{kEnded, "Папка 2"}));
}

TEST(ClOrvListEditorTest, AnOwnerThatHasGoneIsNotFollowedAndTheEditorCloses)
{
    ClRecordingOwner owner;
    ClOrvListEditor editor("Папка", &owner);
    EXPECT_TRUE(editor.Change("Папка 2"));
    // Only the answer of IsAlive changes. The recorder itself still exists, so what it heard can
    // be checked at the end.
    owner.m_bAlive = false;
    EXPECT_TRUE(editor.Change("Папка 3")) << "nobody rejects it";
    // Nobody pressed Enter or Escape: finding the owner gone is enough for the editor to ask to be
    // closed.
    EXPECT_TRUE(editor.WantsClose());
    editor.Enter(true);
    editor.End();
    // Neither the second change, nor the text of Ctrl+Enter, nor the end was sent after the owner
    // had gone.
    EXPECT_EQ(owner.m_heard, (std::vector<Heard>{{kChanged, "Папка 2"}}));
}

}  // namespace
