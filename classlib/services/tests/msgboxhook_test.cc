// SfcMessageBox: the hooked box gets the call as made and its answer is
// returned; silent mode suppresses it and answers 0; with no hook the box
// answers as its default button would.
#include <gtest/gtest.h>

#include "classlib/services/tests/boxdouble.h"

TEST(SfcMessageBox, GoesThroughTheHook)
{
    ClScriptedBoxes boxes(IDNO);
    EXPECT_EQ(SfcMessageBox(nullptr, "Текст", nullptr, MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "Текст");
    EXPECT_EQ(boxes.m_calls[0].m_caption, "<null>");
    EXPECT_EQ(boxes.m_calls[0].m_type, MB_YESNO | MB_ICONQUESTION);
}

TEST(SfcMessageBox, SilentModeSuppressesTheHookedBox)
{
    ClScriptedBoxes boxes(IDYES);
    EXPECT_EQ(SfcSetSilentMode(TRUE), FALSE);
    EXPECT_EQ(SfcMessageBox(nullptr, "x", "y", MB_YESNO), 0);
    EXPECT_TRUE(boxes.m_calls.empty());
    EXPECT_EQ(SfcSetSilentMode(FALSE), TRUE);
    EXPECT_EQ(SfcMessageBox(nullptr, "x", "y", MB_YESNO), IDYES);
    EXPECT_EQ(boxes.m_calls.size(), 1u);
}

TEST(SfcMessageBox, WithoutAHookTheDefaultButtonAnswers)
{
    struct Case { UINT type; int want; };
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONWARNING, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNO | MB_DEFBUTTON3, IDYES},  // no third button: the first is the default
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SfcMessageBox(nullptr, "x", nullptr, c.type), c.want) << std::hex << c.type;
}
