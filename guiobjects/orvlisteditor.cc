/*
 * Keeps the state of an in-place edit and reports it to the owner, whose answer can reject a
 * change. Enter and Escape only ask for closing; End sends the result.
 */
#include "guiobjects/orvlisteditor.h"

ClOrvListEditor::ClOrvListEditor(LPCSTR text, Owner* owner)
    : m_pOwner(owner), m_strStart(text ? text : ""), m_strText(m_strStart)
{
}

LRESULT ClOrvListEditor::Tell(UINT message, LPCSTR text)
{
    if (!m_pOwner || !m_pOwner->IsAlive()) {
        m_bClose = true;
        return 0;
    }
    return m_pOwner->Send(message, text);
}

bool ClOrvListEditor::Change(LPCSTR text)
{
    // The owner reads the new text from the editor's own copy.
    const CString now(text ? text : "");
    if (Tell(kTextChanged, now) == kReject)
        return false;
    m_strText = now;
    return true;
}

void ClOrvListEditor::Enter(bool ctrl)
{
    m_bEnter = true;
    if (ctrl)
        Tell(kTextSent, m_strText);
    m_bClose = true;
}

void ClOrvListEditor::Escape()
{
    m_bClose = true;
}

void ClOrvListEditor::LeftClick()
{
    Tell(kTextSent, m_strText);
}

void ClOrvListEditor::End()
{
    if (m_bEnded)
        return;
    // Set before the send, so that an End arriving during it does nothing.
    m_bEnded = true;
    m_bClose = true;
    // Starting from "5", Enter on "6" sends "6"; Enter on "5" sends null.
    const bool changed = m_bEnter && m_strText != m_strStart;
    Tell(kEditEnded, changed ? static_cast<LPCSTR>(m_strText) : nullptr);
}
