// Where the base compiler reports: the progress range and position, the
// status text and log lines, running figures, and whether it is asked to
// stop (checked between pages).
#pragma once

#include <cstdint>
#include <string>

// Log levels: information, warning, error.
enum : int { kCompileInfo = 0, kCompileWarning = 1, kCompileError = 2 };

class ClCompileSink {
public:
    virtual ~ClCompileSink() = default;
    virtual void SetRange(int low, int high) = 0;
    virtual void SetPos(int pos) = 0;
    // Windows-1251 texts.
    virtual void SetText(const std::string& text) = 0;
    virtual void Log(int level, const std::string& text) = 0;
    virtual bool IsStopped() = 0;
    // Now and then while pages are read: the pages read and the words they
    // held so far. Only a sink that shows them takes them.
    virtual void SetFigures(int /*pages*/, uint64_t /*words*/) {}
};
