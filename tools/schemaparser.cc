/*
 * Turns schema text into a ClSchema, one statement per line, with words split at whitespace.
 * ClParseSchema cuts each line into words and hands them to one ClSchemaReader, whose Line method
 * picks a handler by the first word. Each handler checks its words and appends to the schema, and
 * the first bad line ends the parse with a numbered message. Order matters only for fields and
 * links, which join the record declared last. Names of sets, keys and fields are stored as
 * written, without checking that they are declared.
 */
#include <sstream>

#include "recdb/dictionaryfield.h"
#include "tools/schema.h"

namespace {

// A size of 0 marks the types whose length the schema line must give; the same test in Field also
// decides whether "var" is allowed.
struct TypeName {
    const char* m_name;
    uint8_t m_type;
    uint16_t m_size;  // 0: the length is given
};

const TypeName kTypes[] = {
    {"u16", kDbTypeU16, 2},    {"u32", kDbTypeU32, 4},     {"s16", kDbTypeS16, 2},
    {"s32", kDbTypeS32, 4},    {"float", kDbTypeFloat, 4}, {"double", kDbTypeDouble, 8},
    {"string", kDbTypeString, 0}, {"bytes", kDbTypeBytes, 0},
};

struct LinkKindName {
    const char* m_name;
    uint8_t m_kind;
};

const LinkKindName kLinkKinds[] = {
    {"member", kDbLinkMember},     {"owner", kDbLinkOwner},     {"numbered", kDbLinkNumbered},
    {"numberedback", kDbLinkNumberedBack}, {"root", kDbLinkIndexRoot}, {"keymember", kDbLinkKeyMember},
};

// Accepts plain decimal digits only, so a sign, a space or a hex prefix fails. The value is
// written before the range check, so callers may use it only when the result is true.
bool ParseNumber(const std::string& word, uint32_t max, uint32_t* value)
{
    // Six digits are enough for the largest limit used here, 65535, and keep std::stoul from
    // throwing: the largest input, 999999, fits 32 bits. Leading zeros count, so "0000001" is
    // refused.
    if (word.empty() || word.size() > 6 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *value = static_cast<uint32_t>(std::stoul(word));
    return *value <= max;
}

// Holds the state that lasts between lines: the schema being filled and the current line number.
// Both pointers are borrowed and must outlive the reader.
class ClSchemaReader {
public:
    ClSchemaReader(ClSchema* schema, std::string* error) : m_schema(schema), m_error(error) {}

    // Needs at least one word, since words[0] is read unchecked; ClParseSchema skips blank lines
    // for this reason.
    bool Line(int number, const std::vector<std::string>& words)
    {
        m_line = number;
        const std::string& head = words[0];
        if (head == "files")
            return Files(words);
        if (head == "record")
            return Record(words);
        if (head == "field")
            return Field(words);
        if (head == "link")
            return Link(words);
        if (head == "set")
            return Set(words);
        if (head == "key")
            return Key(words);
        if (head == "keylink")
            return KeyLink(words);
        return Fail("unknown statement \"" + head + "\"");
    }

private:
    bool Fail(const std::string& message)
    {
        *m_error = "line " + std::to_string(m_line) + ": " + message;
        return false;
    }

    // "file N" at words[at]: the data file number.
    bool FileOption(const std::vector<std::string>& words, size_t* at, uint16_t* file)
    {
        uint32_t n = 0;
        // The length test comes first so that a "file" at the end of the line never reads past the
        // words.
        if (*at + 1 >= words.size() || !ParseNumber(words[*at + 1], 0xFFFF, &n))
            return Fail("\"file\" needs a number");
        *file = static_cast<uint16_t>(n);
        *at += 2;
        return true;
    }

    bool Files(const std::vector<std::string>& words)
    {
        uint32_t n = 0;
        // Accepts 1 to 65535. A repeated "files" line replaces the earlier count.
        if (words.size() != 2 || !ParseNumber(words[1], 0xFFFF, &n) || n == 0)
            return Fail("\"files\" needs a count of 1 or more");
        m_schema->m_fileCount = static_cast<uint16_t>(n);
        return true;
    }

    bool Record(const std::vector<std::string>& words)
    {
        if (words.size() < 2)
            return Fail("\"record\" needs a name");
        ClSchemaRecord record;
        record.m_name = words[1];
        // The loop has no step of its own: FileOption moves the position past both words, and any
        // other outcome returns.
        for (size_t at = 2; at < words.size();) {
            if (words[at] != "file" || !FileOption(words, &at, &record.m_file))
                return Fail("bad record option \"" + words[at] + "\"");
        }
        m_schema->m_records.push_back(record);
        return true;
    }

    bool Field(const std::vector<std::string>& words)
    {
        // Without this check, back() below would be called on an empty vector.
        if (m_schema->m_records.empty())
            return Fail("\"field\" outside a record");
        if (words.size() < 3)
            return Fail("\"field\" needs a name and a type");
        ClSchemaField field;
        field.m_name = words[1];
        const TypeName* type = nullptr;
        for (const TypeName& t : kTypes)
            if (words[2] == t.m_name)
                type = &t;
        if (type == nullptr)
            return Fail("unknown field type \"" + words[2] + "\"");
        field.m_type = type->m_type;
        field.m_maxLength = type->m_size;
        size_t at = 3;
        // For "field Title string 40 var", the length comes from words[3], and the option loop
        // then starts at words[4]. For "field Count u32", options would start at words[3], and
        // "var" is refused there because the size is fixed.
        if (type->m_size == 0) {
            uint32_t length = 0;
            if (at >= words.size() || !ParseNumber(words[at], 4090, &length) || length == 0)
                return Fail("a string or bytes field needs a length of 1 to 4090");
            field.m_maxLength = static_cast<uint16_t>(length);
            ++at;
        }
        for (; at < words.size(); ++at) {
            if (words[at] == "var" && type->m_size == 0)
                field.m_variable = true;
            else
                return Fail("bad field option \"" + words[at] + "\"");
        }
        // The current record is simply the last in the list, so a set or key line in between does
        // not end it.
        m_schema->m_records.back().m_fields.push_back(field);
        return true;
    }

    bool Link(const std::vector<std::string>& words)
    {
        if (m_schema->m_records.empty())
            return Fail("\"link\" outside a record");
        if (words.size() < 4)
            return Fail("\"link\" needs a name, a kind and a set or key");
        ClSchemaLink link;
        link.m_name = words[1];
        for (const LinkKindName& k : kLinkKinds)
            if (words[2] == k.m_name)
                link.m_kind = k.m_kind;
        // Kind 0 stands for "no match", so no entry of kLinkKinds may have the value 0.
        if (link.m_kind == 0)
            return Fail("unknown link kind \"" + words[2] + "\"");
        link.m_target = words[3];
        for (size_t at = 4; at < words.size(); ++at) {
            // A keymember link cannot be uncounted; the word is then reported as a bad option.
            if (words[at] == "uncounted" && link.m_kind != kDbLinkKeyMember)
                link.m_uncounted = true;
            else
                return Fail("bad link option \"" + words[at] + "\"");
        }
        m_schema->m_records.back().m_links.push_back(link);
        return true;
    }

    bool Set(const std::vector<std::string>& words)
    {
        if (words.size() < 2)
            return Fail("\"set\" needs a name");
        ClSchemaSet set;
        set.m_name = words[1];
        for (size_t at = 2; at < words.size();) {
            if (words[at] != "file" || !FileOption(words, &at, &set.m_file))
                return Fail("bad set option \"" + words[at] + "\"");
        }
        m_schema->m_sets.push_back(set);
        return true;
    }

    // key NAME [file N] [unique] parts FIELD [desc] [FIELD [desc]]...
    bool Key(const std::vector<std::string>& words)
    {
        if (words.size() < 2)
            return Fail("\"key\" needs a name");
        ClSchemaKey key;
        key.m_name = words[1];
        size_t at = 2;
        // Options must come before "parts", because every word after it is read as a field or
        // "desc".
        while (at < words.size() && words[at] != "parts") {
            if (words[at] == "unique") {
                key.m_unique = true;
                ++at;
            } else if (words[at] != "file" || !FileOption(words, &at, &key.m_file)) {
                return Fail("bad key option \"" + words[at] + "\"");
            }
        }
        // The first step skips "parts" itself. If that word is missing, the loop does not run and
        // the empty list is reported below.
        for (++at; at < words.size(); ++at) {
            // "desc" applies to the field before it: "parts Name desc Year" gives Name descending
            // and Year ascending. Directly after "parts" there is no such field, so "desc" is
            // taken as a field name.
            if (words[at] == "desc" && !key.m_parts.empty())
                key.m_parts.back().m_descending = true;
            else
                key.m_parts.push_back(ClSchemaKeyPart{words[at], false});
        }
        if (key.m_parts.empty())
            return Fail("a key needs \"parts\" and at least one field");
        m_schema->m_keys.push_back(key);
        return true;
    }

    // keylink NAME KEY
    bool KeyLink(const std::vector<std::string>& words)
    {
        if (words.size() != 3)
            return Fail("\"keylink\" needs a name and a key");
        m_schema->m_keyLinks.push_back(ClSchemaKeyLink{words[1], words[2]});
        return true;
    }

    ClSchema* m_schema;
    std::string* m_error;
    int m_line = 0;
};

}  // namespace

// Clears the schema first, so nothing from an earlier parse remains. On failure it still holds the
// statements before the bad line, and callers should not use it. The error string is written only
// on failure.
bool ClParseSchema(const std::string& text, ClSchema* schema, std::string* error)
{
    *schema = ClSchema();
    ClSchemaReader reader(schema, error);
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines are counted too, so the number in a message matches the text.
        ++number;
        // A "#" starts a comment anywhere, even inside a word, so no name can contain one.
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        std::istringstream wordStream(line);
        std::vector<std::string> words;
        for (std::string word; wordStream >> word;)
            words.push_back(word);
        if (!words.empty() && !reader.Line(number, words))
            return false;
    }
    // Text without any statement also succeeds and leaves a default schema.
    return true;
}
