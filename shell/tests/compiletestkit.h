// The compile-base tests' configurations: steps of the test step server
// file (tests/compilesteps/teststeps.cc), each a section whose keys say
// what the step does, listed by a "CompileDB" section.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace compiletest {

namespace fs = std::filesystem;

// The component folder of the test step server file.
inline fs::path StepsDir()
{
    return fs::read_symlink("/proc/self/exe").parent_path() / "compilesteps";
}

// One step: its section's name and its keys (lines "KEY = VALUE\n").
struct StepSpec {
    std::string m_section;
    std::string m_keys;
};

// The "CompileDB" section at path (a full section path) listing steps as
// Util1, Util2, ..., followed by the steps' sections, which are placed
// below under (a section path prefix, "" for the top level).
inline std::string CompileSections(const std::string& path, const std::string& under,
                                   const std::vector<StepSpec>& steps)
{
    std::string text = "[" + path + "]\n";
    for (size_t i = 0; i < steps.size(); ++i)
        text += "Util" + std::to_string(i + 1) + " = [" + under + steps[i].m_section + "]\n";
    for (const StepSpec& step : steps)
        text += "[" + under + step.m_section + "]\nCLSID = {5C0D2E41-7A55-4E3B-9B0C-3A1F2E6D7C80}," +
                (StepsDir() / "OrvTestCompileSteps.dll").string() + "\n" + step.m_keys;
    return text;
}

}  // namespace compiletest
