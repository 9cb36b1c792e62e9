// A desktop opener for tests: it records every target handed to it and
// answers as told, so that no test starts the desktop's own opener.
#pragma once

#include <string>
#include <vector>

#include "platform/win/desktopopen.h"

class ClRecordingOpener : public ClDesktopOpener {
public:
    ClRecordingOpener() { m_pPrevious = SetCurrent(this); }
    ~ClRecordingOpener() override { SetCurrent(m_pPrevious); }
    ClRecordingOpener(const ClRecordingOpener&) = delete;
    ClRecordingOpener& operator=(const ClRecordingOpener&) = delete;

    int Open(const std::string& target) override
    {
        m_targets.push_back(target);
        return m_answer;
    }

    std::vector<std::string> m_targets;
    int m_answer = kWinDesktopOpened;

private:
    ClDesktopOpener* m_pPrevious;
};
