// The configuration files of a compiled base: the base definition
// "Attrib.def" (its reference books, attributes and dictionary keys) and
// the base's ini file, written from the base template (basetexts.h) with
// its {{NAME}} fields filled.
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
    std::string m_srcPath;  // a Windows path
    // The compile step's keys naming the roots, thesaurus and check, each
    // line ending in CR LF.
    std::string m_compileKeys;
};

// "Attrib.def".
std::string ClBaseDefinitionText();

// The template with its fields replaced.
std::string ClBaseIniText(const ClBaseConfigValues& values);

// The base's section in that text ("St\NAME\NAME").
std::string ClBaseIniSection(const std::string& name);

// A new random class id in its text form.
std::string ClNewBaseId();
