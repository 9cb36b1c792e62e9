// The texts a base's synonyms are compiled from, in one of two UTF-8
// formats (a byte-order mark allowed):
//
// A synonym list, made for a base's subject, one entry a line:
//     word: synonym, synonym, ...
// The word before ":" is one word; a synonym is one word or several (then
// its words side by side); text in parentheses is a remark and is dropped;
// lines starting with "#" and blank lines are skipped. An entry works one
// way: its synonyms find the word only through an entry of their own.
//
// A thesaurus in the mythes format: a first line "UTF-8", then for each
// head word a line "word|count" followed by count meaning lines
// "(part of speech)|synonym|synonym|...". Every meaning line of a head word
// is taken, whatever its sense and part of speech; remarks in parentheses
// are dropped; a head of several words and what does not fit the format
// are skipped.
//
// In both, words without a Windows-1251 form are left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One head word with its synonyms (each a list of words), all in
// Windows-1251.
struct ClThesaurusEntry {
    std::string m_word;
    std::vector<std::vector<std::string>> m_synonyms;
};

// Reads a text in either format: a first line "UTF-8" names the mythes
// format. False with why (naming the line) when a line of a synonym list
// is not an entry.
bool ClReadThesaurus(std::string_view text, std::vector<ClThesaurusEntry>* entries, std::string* why);
