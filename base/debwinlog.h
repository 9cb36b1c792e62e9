// The debug window's log file: its path, logging on or off, and the
// "Протокол" and "Сохранить" commands.
//
// The path is a Windows path (the "DebLogFile" setting). Every write opens
// the file, writes and closes it again, so the file is complete whenever a
// line has been added. A file that cannot be opened is left alone: the
// write does nothing and reports false.
#pragma once

#include <string>

class ClDebLineList;

class ClDebLog {
public:
    void SetPath(const std::string& path) { m_path = path; }
    const std::string& Path() const { return m_path; }
    bool HasPath() const { return !m_path.empty(); }
    bool IsOn() const { return m_on; }
    void SetOn(bool on) { m_on = on; }

    // While logging is on and a path is set: appends line and a line feed.
    bool LogLine(const char* line);
    // Empties the file (creating it).
    bool Empty();
    // Replaces the file's contents with every line of lines, each followed
    // by a line feed ("Сохранить").
    bool Save(const ClDebLineList& lines);
    // "Протокол": switches logging on (off) and writes the start (stop)
    // marker to the file and, only when the file opened, its marker line to
    // lines, which therefore never reaches the file through logging.
    void Toggle(ClDebLineList* lines);

private:
    bool Append(const char* text, const char* mode);

    std::string m_path;
    bool m_on = false;
};
