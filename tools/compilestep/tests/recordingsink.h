// A compile sink that writes down every call as a line of text, for the
// step's tests and the progress lines' fuzz target. It lives on the stack:
// reference counting does nothing.
//   "R low high"  SetRange        "P pos"  SetPos     "O delta"  OffsetPos
//   "S step"      SetStep         "I"      StepIt     "C status" Close
//   "T flag text" SetText         "L level text"      Log (its CR LF dropped;
//                                 " <no CR LF>" added where it is missing)
#pragma once

#include <string>
#include <vector>

#include "contracts/orvcompileiface.h"

class ClRecordingSink final : public OrvICompileSink {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP SetRange(int lower, int upper) override;
    STDMETHODIMP GetRange(int* lower, int* upper) override;
    STDMETHODIMP_(int) GetPos() override { return m_pos; }
    STDMETHODIMP SetPos(int position) override;
    STDMETHODIMP OffsetPos(int increment) override;
    STDMETHODIMP SetStep(int step) override;
    STDMETHODIMP StepIt() override;
    STDMETHODIMP SetText(LPCSTR text, int flag) override;
    STDMETHODIMP Close(int status) override;
    STDMETHODIMP_(BOOL) IsAborted() override;
    STDMETHODIMP Log(LPCSTR text, LPARAM unused, int level) override;

    std::vector<std::string> m_calls;
    // The user asks to stop once a position was reported (the first page done).
    bool m_abortAfterFirstPos = false;
    int m_abortQuestions = 0;  // IsAborted calls

private:
    int m_lower = 0;
    int m_upper = 0;
    int m_pos = 0;
    bool m_posSeen = false;
};
