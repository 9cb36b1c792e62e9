/*
 * Parses a synonym text into head words with their synonyms, converted to Windows-1251.
 * ClReadThesaurus strips a byte-order mark and looks at the first line: "UTF-8" sends what follows
 * to ReadMythes, otherwise the whole text goes to ReadList. Both step through the text with
 * NextLine, which shortens a view instead of copying, and give the tail of a line to AddSynonyms,
 * which cuts it into pieces for SynonymWords. ReadMythes passes over lines it cannot use, while
 * ReadList gives up at the first one.
 */
#include "tools/htmlbase/thesaurusread.h"

#include <sstream>

#include "platform/win/codepage.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // The carriage return is stripped at the end only, which makes lines ending in CR LF read like
    // those ending in LF.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The words of one synonym: its parenthesised remarks dropped, split at
// blanks; empty when a word has no Windows-1251 form.
std::vector<std::string> SynonymWords(std::string_view text)
{
    std::string plain;
    int depth = 0;
    // Depth counts nested remarks: "big (very (so)) house" leaves "big" and "house". A ")" without
    // its "(" is dropped and depth stays 0; a "(" never closed swallows the rest of the piece.
    for (char c : text) {
        if (c == '(')
            ++depth;
        else if (c == ')')
            depth = depth > 0 ? depth - 1 : 0;
        else if (depth == 0)
            plain += c;
    }
    std::vector<std::string> words;
    std::istringstream in(plain);
    std::string word;
    while (in >> word) {
        bool lossless = true;
        std::string ansi = Utf8ToAnsi(word, &lossless);
        // One word that cannot be converted drops the whole synonym, since the words left would
        // make another phrase.
        if (!lossless)
            return {};
        words.push_back(std::move(ansi));
    }
    return words;
}

// Appends the synonyms of a list separated by separator, leaving out those
// without a word.
void AddSynonyms(std::string_view list, char separator, ClThesaurusEntry* entry)
{
    while (!list.empty()) {
        const size_t cut = list.find(separator);
        std::vector<std::string> synonym = SynonymWords(list.substr(0, cut));
        if (!synonym.empty())
            entry->m_synonyms.push_back(std::move(synonym));
        // Steps over the separator too; for "a,,b" the middle piece is empty, has no words and is
        // left out by the test above.
        list.remove_prefix(cut == std::string_view::npos ? list.size() : cut + 1);
    }
}

// A line of the text, without its end; false at the end.
bool NextLine(std::string_view* text, std::string_view* line)
{
    if (text->empty())
        return false;
    const size_t end = text->find('\n');
    *line = text->substr(0, end);
    // Text ending in a newline gives no extra empty line, and a last line without one is still
    // returned.
    text->remove_prefix(end == std::string_view::npos ? text->size() : end + 1);
    return true;
}

void ReadMythes(std::string_view text, std::vector<ClThesaurusEntry>* entries)
{
    std::string_view line;
    while (NextLine(&text, &line)) {
        line = Trim(line);
        const size_t bar = line.find('|');
        if (line.empty() || bar == std::string_view::npos)
            continue;
        long count = 0;
        const std::string_view number = line.substr(bar + 1);
        for (char c : number) {
            // The limit is tested before the multiplication, so count never passes 100000 * 10 + 9
            // and cannot overflow a long.
            if (c < '0' || c > '9' || count > 100000) {
                count = -1;
                break;
            }
            count = count * 10 + (c - '0');
        }
        if (count < 0 || number.empty())
            continue;
        ClThesaurusEntry entry;
        const std::vector<std::string> head = SynonymWords(line.substr(0, bar));
        const bool usable = head.size() == 1;
        if (usable)
            entry.m_word = head[0];
        // The meaning lines are consumed even when the head is unusable, so that they are not
        // taken for heads; a text that ends early ends the loop.
        for (long i = 0; i < count && NextLine(&text, &line); ++i) {
            // "(part of speech)|synonym|synonym|..."
            const std::string_view rest = Trim(line);
            const size_t cut = rest.find('|');
            if (cut != std::string_view::npos)
                AddSynonyms(rest.substr(cut + 1), '|', &entry);
        }
        if (usable && !entry.m_synonyms.empty())
            entries->push_back(std::move(entry));
    }
}

bool ReadList(std::string_view text, std::vector<ClThesaurusEntry>* entries, std::string* why)
{
    std::string_view line;
    for (int number = 1; NextLine(&text, &line); ++number) {
        line = Trim(line);
        if (line.empty() || line.front() == '#')
            continue;
        const size_t colon = line.find(':');
        // A line without a colon gets an empty head and fails the size test, so colon is a real
        // position when the synonyms are cut off below.
        const std::vector<std::string> head =
            SynonymWords(line.substr(0, colon == std::string_view::npos ? 0 : colon));
        if (head.size() != 1) {
            // Entries read so far are dropped, so the caller gets the full list or nothing.
            entries->clear();
            *why = "строка " + std::to_string(number) + " списка синонимов не \"слово: синоним, синоним\"" +
                   (number == 1 ? " и не \"UTF-8\" тезауруса" : "");
            return false;
        }
        ClThesaurusEntry entry{head[0], {}};
        AddSynonyms(line.substr(colon + 1), ',', &entry);
        if (!entry.m_synonyms.empty())
            entries->push_back(std::move(entry));
    }
    return true;
}

}  // namespace

bool ClReadThesaurus(std::string_view text, std::vector<ClThesaurusEntry>* entries, std::string* why)
{
    entries->clear();
    if (text.substr(0, kBom.size()) == kBom)
        text.remove_prefix(kBom.size());
    // NextLine shortens rest and leaves text whole, so that ReadList sees the first line again and
    // its line numbers start at 1.
    std::string_view rest = text;
    std::string_view first;
    if (NextLine(&rest, &first) && Trim(first) == "UTF-8") {
        ReadMythes(rest, entries);
        return true;
    }
    return ReadList(text, entries, why);
}
