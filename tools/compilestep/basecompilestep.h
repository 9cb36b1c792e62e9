// The compile step that compiles a base from folders of HTML pages: the
// object a base's "CompileDB" configuration names by kClsidBaseCompileStep.
//
// Init reads the step's section (keys documented in tools/README.md):
//   Name    the name the dialog lists (default "Компиляция базы")
//   Target  the base's folder, compiled anew and exchanged into place
//   Root…   every key beginning with "Root": TITLE=FOLDER[,PAGES]
//   Verify  how many sampled pages to look up after the compile (0: none)
//   Thesaurus  the synonyms: a synonym list or a thesaurus (orvbasemake --help; optional)
// Macros in Target, Thesaurus and each root's FOLDER are expanded by the
// configuration; both are Windows-style paths. A section the step cannot
// use is not refused at Init (the dialog would silently leave the step
// out): Run says what is wrong in the log and fails.
//
// Run starts `orvbasemake` from the step's own folder, never a program the
// configuration names: a base's configuration may come from a disc or a
// network folder and must not choose what runs.
#pragma once

#include <string>
#include <vector>

#include "classlib/services/srvinidata.h"
#include "contracts/orvcompileiface.h"

// {A7B2FCDA-15E1-409B-8931-24BCDBC98EDD}
inline constexpr CLSID kClsidBaseCompileStep = {
    0xA7B2FCDA, 0x15E1, 0x409B, {0x89, 0x31, 0x24, 0xBC, 0xDB, 0xC9, 0x8E, 0xDD}};

// What Init made of a step's section.
struct ClBaseCompileSettings {
    std::string m_name;
    // The compiler's arguments after "--progress" (Windows-1251), when the
    // section is usable.
    std::vector<std::string> m_args;
    // Why the section cannot be used; empty when it can.
    std::string m_error;
};

// Reads the step's keys from the section ini stands on.
ClBaseCompileSettings BaseCompileSettingsFrom(ISrvIniData* ini);

// The host path of the compiler beside the shared object or program that
// holds this code; "" when that cannot be found.
std::string BaseCompilerHostPath();
