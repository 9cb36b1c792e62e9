// The words of a page as the system's HTML parser numbers them (the word
// numbers are the word index's positions and what the highlighter marks),
// each marked as inside the title element or inside a heading (h1-h6).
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

// The words of a Windows-1251 page; false with why when the parser fails
// (a malformed page).
bool ClReadPageWords(const std::string& page, std::vector<ClPageWord>* words, std::string* why);
