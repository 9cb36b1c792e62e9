/*
 * Turns progress and log calls into lines of m_calls, in the order they arrive. GetRange, GetPos
 * and IsAborted add no line and answer from fields kept beside the list. SetRange and SetPos
 * therefore both record and update that state.
 */
#include "tools/compilestep/tests/recordingsink.h"

HRESULT ClRecordingSink::QueryInterface(REFIID iid, void** object)
{
    // No AddRef goes with the pointer, as the count is fixed at 1.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISrvProgressNotify) ||
        IsEqualIID(iid, IID_OrvICompileSink)) {
        *object = static_cast<OrvICompileSink*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT ClRecordingSink::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    m_calls.push_back("R " + std::to_string(lower) + " " + std::to_string(upper));
    return S_OK;
}

HRESULT ClRecordingSink::GetRange(int* lower, int* upper)
{
    *lower = m_lower;
    *upper = m_upper;
    return S_OK;
}

HRESULT ClRecordingSink::SetPos(int position)
{
    m_pos = position;
    m_posSeen = true;
    m_calls.push_back("P " + std::to_string(position));
    return S_OK;
}

HRESULT ClRecordingSink::OffsetPos(int increment)
{
    // m_pos stays as it was, so GetPos still gives the last SetPos value.
    m_calls.push_back("O " + std::to_string(increment));
    return S_OK;
}

HRESULT ClRecordingSink::SetStep(int step)
{
    m_calls.push_back("S " + std::to_string(step));
    return S_OK;
}

HRESULT ClRecordingSink::StepIt()
{
    m_calls.push_back("I");
    return S_OK;
}

HRESULT ClRecordingSink::SetText(LPCSTR text, int flag)
{
    m_calls.push_back("T " + std::to_string(flag) + " " + text);
    // Flag 1 gives S_FALSE, 0 or -1 S_OK; the line is recorded either way.
    return flag > 0 ? S_FALSE : S_OK;
}

HRESULT ClRecordingSink::Close(int status)
{
    m_calls.push_back("C " + std::to_string(status));
    return E_NOTIMPL;
}

BOOL ClRecordingSink::IsAborted()
{
    // Counted even when the answer is no; only SetPos, not OffsetPos or StepIt, can turn it to
    // yes.
    ++m_abortQuestions;
    return m_abortAfterFirstPos && m_posSeen;
}

HRESULT ClRecordingSink::Log(LPCSTR text, LPARAM, int level)
{
    // Every line the step logs ends in CR LF: recorded without it, and
    // marked where it is missing.
    std::string line = text;
    // The size test keeps size() - 2 from wrapping on short text.
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0)
        line.resize(line.size() - 2);
    else
        line += " <no CR LF>";
    m_calls.push_back("L " + std::to_string(level) + " " + line);
    return S_OK;
}
