// The configuration files of a compiled base NAME: the base definition
// NAME.def (its reference books, attributes and dictionary keys), the
// base's ini file NAME.ini, written from the base template (basetexts.h)
// with its {{NAME}} fields filled, the first text of its editable part
// NAMEE.ini and its setup file NAME.stp.
#pragma once

#include <string>

// The type ids the definition gives its attributes.
enum : int {
    kBaseAttrDate = 17,     // the page's modification date, stored as values
    kBaseAttrRubric = 13,   // the classifier, stored by 32-bit ids
    kBaseAttrWord = 20,     // the word index
    kBaseAttrBinder = 14,
    kBaseAttrMark = 15,
    kBaseAttrHistory = 16,
};

struct ClBaseConfigValues {
    std::string m_name;     // Windows-1251: the last element of the root
    std::string m_dbid;     // "{...}"
    std::string m_root;     // the root as a Windows path, no trailing "\"
    // The installation holding the base (a Windows path, no trailing "\");
    // empty for a base compiled outside one.
    std::string m_installation;
    // The compile step's keys naming the roots, thesaurus and check, each
    // line ending in CR LF.
    std::string m_compileKeys;
};

// NAME.def.
std::string ClBaseDefinitionText();

// The template with its fields replaced.
std::string ClBaseIniText(const ClBaseConfigValues& values);

// NAMEE.ini as a compilation first writes it: the administrator's part of
// the configuration. A base of an installation is its administrator's:
// opened in edit mode, which gives its windows the administration
// commands (compile, copy, export, duplicate); a CD copy drops this part.
std::string ClBaseEditableIniText(const ClBaseConfigValues& values);

// NAME.stp: the paths an installation's setup places ("Setup" section).
std::string ClBaseSetupText(const ClBaseConfigValues& values);

// "SrcRootDir" of the base.
std::string ClBaseSourceRoot(const ClBaseConfigValues& values);

// The base's section in that text ("St\NAME\NAME").
std::string ClBaseIniSection(const std::string& name);

// A new random class id in its text form.
std::string ClNewBaseId();
