/*
 * Makes a base from a schema text and writes and looks up its ITEM records. MakeKeyedBase hands
 * back the address of ROOT, which KeyedItems needs to open the index. KeyedItems keeps separate
 * record and index objects for inserting and finding, so a lookup does not overwrite the fields of
 * an insert.
 */
#include "recdb/tests/keyedkit.h"

#include "recdb/dbopen.h"
#include "tools/basemaker.h"

namespace keyedtest {

namespace {

const char* const kTypes =
    "record ROOT file 1\n"
    "  field number u16\n"
    "  link bykey root BY_KEY uncounted\n"
    "record ITEM file 1\n"
    "  field key u32\n"
    "  field text string 40 var\n"
    "  link keylink keymember BY_KEY\n"
    "key BY_KEY file 1 unique parts key\n";

// Types below 20 are the system's own: fillers stand in for them.
std::string Schema()
{
    // SYSTEM and FILL1 to FILL19 take the first twenty places, so ROOT and ITEM come after them.
    std::string schema = "files 2\nrecord SYSTEM\n  field version u32\n";
    for (int i = 1; i < 20; ++i)
        schema += "record FILL" + std::to_string(i) + "\n  field unused u16\n";
    return schema + kTypes;
}

}  // namespace

bool MakeKeyedBase(const std::string& folder, uint32_t* root, std::string* error)
{
    ClBaseRequest request;
    request.m_schemaText = Schema();
    request.m_folder = folder;
    request.m_name = "DB";
    if (!ClMakeBase(request, error))
        return false;
    DB_DATA_BASE* database = new DB_DATA_BASE((folder + "DB").c_str(), DB_OPEN_WRITE, 0);
    bool made = false;
    {
        // The inner scope ends the record object before the base is flushed and closed.
        DB_RECORD record(database, "ROOT");
        made = database->IsOpen() && record.CreateRecord() == 0;
        *root = record.GetDba();
    }
    // The flush is skipped after a failed creation, but the close below tests made last and so
    // still runs on an open base.
    made = made && database->DbFlush() == 1;
    // The close after the flush can fail too; a failed one says so.
    made = database->IsOpen() && database->Freez() == 0 && made;
    database->Release();
    if (!made)
        *error = "the ROOT record cannot be made";
    return made;
}

std::string TextOf(uint32_t key)
{
    // 10 to 40 bytes that differ from key to key.
    std::string text = "item " + std::to_string(key) + " ";
    // Key 35 starts as "item 35 " with 8 bytes and is filled to 10 + 35 % 31 = 14, giving "item 35
    // rstuvw".
    while (text.size() < 10 + key % 31)
        text += static_cast<char>('a' + (key + text.size()) % 26);
    return text;
}

KeyedItems::KeyedItems(DB_DATA_BASE* database, uint32_t root)
    : m_item(database, "ITEM"), m_index(database, "BY_KEY", "ROOT", "ITEM"), m_found(database, "ITEM"),
      m_finder(database, "BY_KEY", "ROOT", "ITEM")
{
    m_item.AddFields({&m_key, &m_text});
    m_index.OpenIndex(root);
    m_found.AddFields({&m_foundKey, &m_foundText});
    m_finder.AddKeyField(&m_findKey);
    m_finder.AttachTargetRecord(&m_found);
    m_finder.OpenIndex(root);
}

bool KeyedItems::Insert(uint32_t key)
{
    const std::string text = TextOf(key);
    if (m_item.CreateRecord() != 0)
        return false;
    m_key.SetValue(key);
    m_text.AssignField(text.c_str(), 0);
    return m_item.WriteRecord(0) == 0 && m_index.InsertRecord(&m_item, 0) == 0;
}

int KeyedItems::Find(uint32_t key, std::string* text)
{
    m_findKey.SetValue(key);
    if (m_finder.CreateKey() <= 0)
        return -1;
    const int found = m_finder.FindKey(7);
    // FindKey's 1 means absent and becomes 0 here; other nonzero results become -1.
    if (found != 0)
        return found == 1 ? 0 : -1;
    // A record with another key means the index led astray, which is a failure and not an absence.
    if (m_foundKey.GetValue() != key)
        return -1;
    char buffer[64] = {};
    m_foundText.CopyField(buffer, sizeof buffer);
    *text = buffer;
    return 1;
}

}  // namespace keyedtest
