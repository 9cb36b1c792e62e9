// The words of a page as the system's HTML parser numbers them (the word
// numbers are the word index's positions and what the highlighter marks),
// each marked as inside the title element or inside a heading (h1-h6).
//
// The parser keeps letters joined by "/", "_", "=", "@" and the like as one
// word, where a query text sees several words side by side; and a query
// compound ("ab-cd") stands for itself or its parts side by side. So that
// whatever a query can say of a page word finds it, each page word is read
// as a query text reads the same characters (ClPageWordParts): its parts
// share its number, and the highlighter marks the whole word.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ClPageWord {
    std::string m_text;  // Windows-1251, as the parser gives it
    uint32_t m_number = 0;
    bool m_inTitle = false;
    bool m_inHeading = false;
};

// The words a query text reads from one word of a page, each once: the
// word cut where a query cuts words, soft hyphens dropped, a compound of
// letter parts kept beside its parts ("Объекты/Изображения": Объекты and
// Изображения; "альфа-слоя": альфа-слоя, альфа and слоя). A part a query
// reads as an operator ("И", "AND") is kept as written.
std::vector<std::string> ClPageWordParts(const std::string& word);

// The words of a Windows-1251 page, one entry per part of each word; false
// with why when the parser fails (a malformed page).
bool ClReadPageWords(const std::string& page, std::vector<ClPageWord>* words, std::string* why);
