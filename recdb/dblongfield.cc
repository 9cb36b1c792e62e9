// DB_LONG_FIELD: binding by the naming conventions, storing a value as
// numbered chunks, reading it back bounded by the stored length.
#include "recdb/dblongfield.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "classlib/services/errchain.h"
#include "platform/win/lebytes.h"
#include "recdb/dbr.h"

namespace {

// Stores a long value by cutting it into pieces no larger than the chunk field's maximum, each in
// a record of its own entered in the owner's index, and rebuilds it by walking that index.
// InitLongField has to succeed first, since it binds the fields and sizes the buffer that
// AssignField tests. A store ends by setting the owner's length field, and a read takes that
// length as the limit for what it copies. Errors are reported through the database when there is
// one, otherwise through SetError.
constexpr int16_t kStepNext = 1;
constexpr int16_t kStepLast = 4;

}  // namespace

DB_LONG_FIELD::DB_LONG_FIELD(const char* name)
{
    // A longer name is cut to kDbvNameBytes - 1 characters, which leaves room for the terminator;
    // a null name becomes an empty one.
    const size_t length = name ? strnlen(name, kDbvNameBytes - 1) : 0;
    std::memcpy(m_name, name ? name : "", length);
    m_name[length] = 0;
}

bool DB_LONG_FIELD::Bind()
{
    if (!m_database || !m_owner)
        return false;
    const std::string chunkType = Part("_Rec");
    m_chunkField.SetFieldName(Part("_Fld").c_str());
    m_orderField.SetFieldName(Part("_Ord").c_str());
    m_orderKeyField.SetFieldName(Part("_Ord").c_str());
    m_lengthField.SetFieldName(Part("_Len").c_str());
    // The chain stops at the first step that fails, so later steps can rely on earlier ones: the
    // chunk record type is set up before the index that names it.
    return m_chunkRecord.InitObject(m_database, chunkType.c_str()) == 0 &&
           m_chunkRecord.AddFields({&m_chunkField}) == 0 &&
           m_index.InitObject(m_database, Part("_Set").c_str(), m_owner->pGetObgectName(), chunkType.c_str()) == 0 &&
           m_index.AddKeyField(&m_orderKeyField) == 0 && m_chunkRecord.AddFields({&m_orderField}) == 0 &&
           m_owner->AddFields({&m_lengthField}) == 0 &&
           // A chunk field that holds nothing could never carry a value.
           m_chunkField.GetMaxLength() > 0;
}

int DB_LONG_FIELD::InitLongField(DB_DATA_BASE* database, DB_RECORD* owner)
{
    m_database = database;
    m_owner = owner;
    if (!Bind()) {
        const std::string text = "DB_INIT_LONG_FIELD_ERROR - " + std::string(m_name);
        if (m_database)
            m_database->DbSetError(kDblfInit, text.c_str());
        else
            SetError(kDblfInit, 2000, ERROR_LEVEL_ERROR, text.c_str());
        return 0;
    }
    // The size of this buffer is also the chunk size StoreChunks cuts by. It stays empty until a
    // first bind succeeds.
    m_chunkBuffer.assign(m_chunkField.GetMaxLength(), 0);
    return 1;
}

int DB_LONG_FIELD::GetLength()
{
    const uint8_t* value = static_cast<const uint8_t*>(m_lengthField.GetField());
    // The field is unsigned and the result is an int with -1 for failure, so a length above
    // INT_MAX is reported as an error instead of coming out negative.
    const uint32_t length = value ? LeLoad32(value) : 0;
    if (!value || length > INT_MAX) {
        if (m_database)
            m_database->DbSetError(kDblfLength, nullptr);
        else
            SetError(kDblfLength, 2000, ERROR_LEVEL_ERROR, nullptr);
        return -1;
    }
    return static_cast<int>(length);
}

bool DB_LONG_FIELD::StoreChunks(const uint8_t* value, uint32_t length, std::vector<uint32_t>* created)
{
    const uint32_t most = static_cast<uint32_t>(m_chunkBuffer.size());
    uint32_t position = 0;
    // With a chunk maximum of 100, a value of 250 bytes becomes chunks 1, 2 and 3 of 100, 100 and
    // 50 bytes. A length of 0 makes no chunk and succeeds.
    for (uint32_t order = 1; position < length; ++order) {
        const uint32_t piece = std::min(length - position, most);
        if (m_chunkRecord.CreateRecord() != 0)
            return false;
        // Noted before the chunk is filled and written, so that a failure in any later step still
        // leaves it on the list for DeleteChunks.
        created->push_back(m_chunkRecord.GetDba());
        m_orderField.SetValue(order);
        // After a short last piece the rest of the buffer still holds bytes of the chunk before,
        // so the piece's size has to go along to the field.
        std::memcpy(m_chunkBuffer.data(), value + position, piece);
        m_chunkField.AssignField(m_chunkBuffer.data(), piece);
        // The results of the two field assignments are not tested above; IsError() stops the write
        // if an error is pending.
        if (IsError() || m_chunkRecord.WriteRecord(0) != 0 || m_index.InsertRecord(m_chunkRecord.GetDba(), 0) != 0)
            return false;
        position += piece;
    }
    return true;
}

void DB_LONG_FIELD::DeleteChunks(const std::vector<uint32_t>& created)
{
    // With an error on the chain the database refuses every write: the
    // chain is put aside while the failed change is undone.
    ERRORS_ASIDE aside;
    for (const uint32_t address : created) {
        // Deleting a chunk disconnects it, which takes it out of the owner's index.
        m_chunkRecord.ResetRecord();
        // A chunk that cannot be reached is passed over, and the remaining ones are still tried.
        if (m_chunkRecord.SetDba(address) == 0)
            m_chunkRecord.DeleteRecord(kDbrDisconnect);
    }
}

int DB_LONG_FIELD::AssignField(const void* value, int length)
{
    std::vector<uint32_t> created;
    bool stored = false;
    if (!m_chunkBuffer.empty() && length >= 0 && (value || length == 0) && m_index.OpenIndex(m_owner) == 0) {
        // Any chunk at all means the owner has a value already.
        const int last = m_index.GetRec(kStepLast, DB_STEP_RECORD);
        // GetRec answers 0 for a record found, a positive number when there is none and a negative
        // one on error, so only an empty index lets the store begin. A stored value of length 0
        // has no chunks, so its owner passes this test too.
        stored = last > 0 && StoreChunks(static_cast<const uint8_t*>(value), static_cast<uint32_t>(length), &created);
    }
    if (!stored) {
        m_chunkRecord.ResetRecord();
        if (!created.empty())
            DeleteChunks(created);
        m_index.CloseIndex();
        if (m_database)
            m_database->DbSetError(kDblfAssign, "DB_ASSIGN_LONG_FIELD_ERROR");
        else
            SetError(kDblfAssign, 2000, ERROR_LEVEL_ERROR, "DB_ASSIGN_LONG_FIELD_ERROR");
        return 0;
    }
    // Set only once every chunk is in the index, so a failed store leaves the owner's length as it
    // was.
    m_lengthField.SetValue(static_cast<uint32_t>(length));
    m_index.CloseIndex();
    return 1;
}

bool DB_LONG_FIELD::CollectChunks(std::vector<uint32_t>* chunks)
{
    if (m_index.OpenIndex(m_owner) != 0)
        return false;
    for (;;) {
        const int step = m_index.GetRec(kStepNext, DB_STEP_RECORD);
        if (step < 0)
            return false;
        if (step > 0)
            return true;
        // Only addresses are gathered here; GetField positions the chunk record on them
        // afterwards, in this order.
        chunks->push_back(m_index.GetCurrentDba());
    }
}

unsigned char* DB_LONG_FIELD::GetField(unsigned char* buffer)
{
    const int length = GetLength();
    if (length < 0)
        return nullptr;
    unsigned char* allocated = nullptr;
    if (!buffer) {
        // The extra zero byte follows the value only in a buffer allocated here; a caller's own
        // buffer gets no terminator.
        allocated = new (std::nothrow) unsigned char[static_cast<size_t>(length) + 1]();
        buffer = allocated;
    }
    std::vector<uint32_t> chunks;
    bool read = buffer && CollectChunks(&chunks);
    uint32_t position = 0;
    for (size_t i = 0; read && i < chunks.size(); ++i) {
        const uint8_t* piece = m_chunkRecord.SetDba(chunks[i]) == 0
                                   ? static_cast<const uint8_t*>(m_chunkField.GetField())
                                   : nullptr;
        const uint32_t size = piece ? m_chunkField.GetLength() : 0;
        if (!piece) {
            // The position never passes the length, so the subtraction cannot wrap. With a length
            // of 250 and 200 bytes copied, a piece of 60 exceeds the remaining 50 and is refused
            // before anything of it is copied.
            read = false;
        } else if (size > static_cast<uint32_t>(length) - position) {
            // More bytes than the owner's length: the caller's buffer holds no more.
            m_database->DbSetError(kDblfLength, nullptr);
            read = false;
        } else {
            std::memcpy(buffer + position, piece, size);
            position += size;
        }
    }
    m_index.CloseIndex();
    if (!read) {
        // Still null when the caller supplied the buffer, so that one is left alone, though it may
        // already hold the first pieces.
        delete[] allocated;
        return nullptr;
    }
    return buffer;
}
