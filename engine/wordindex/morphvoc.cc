/*
 * Looks up words by text in a mapped, front-coded word list and walks them in order. Attach checks
 * the block table and then each entry before a lookup can answer. Find picks blocks from the
 * text's first two bytes and steps with Next, which rebuilds each word in the cursor; FindWord
 * stops at the first match, while Enumerate carries on from it in batches. Reads of the view run
 * inside GuardedRead, whose lambdas set their results afresh in case they run again.
 */
#include "engine/wordindex/morphvoc.h"

#include <algorithm>
#include <cstring>

#include "engine/wordindex/guardedread.h"

bool ClMorphVoc::Attach(const uint8_t* view, size_t size)
{
    Detach();
    if (!view || size < kVocBlockTableSize)
        return false;
    // Set before the checks, which read through these members. The table is checked first because
    // CheckWords takes its ranges from it; on failure Detach undoes all of this.
    m_view = view;
    m_data = view + kVocBlockTableSize;
    m_dataSize = size - kVocBlockTableSize;
    m_tableSound = CheckTable();
    bool words = false;
    auto check = [&] { words = CheckWords(); };
    if (!m_tableSound || !GuardedRead(check) || !words) {
        Detach();
        return false;
    }
    return true;
}

void ClMorphVoc::Detach()
{
    m_view = m_data = nullptr;
    m_dataSize = 0;
    m_tableSound = false;
}

// Block ends never decrease and stay inside the word data, so every range
// taken from the table lies in the view.
bool ClMorphVoc::CheckTable()
{
    bool sound = false;
    auto check = [&] {
        sound = false;
        uint32_t previous = 0;
        for (uint32_t k = 0; k < kVocBlockCount; ++k) {
            const uint32_t end = VocBlockEnd(m_view, k);
            if (end < previous || end > m_dataSize)
                return;
            previous = end;
        }
        sound = true;
    };
    return GuardedRead(check) && sound;
}

bool ClMorphVoc::CheckWords()
{
    ClCursor cursor{};
    char previous[kVocWordBuffer];
    uint32_t start = 0;
    for (uint32_t k = 0; k < kVocBlockCount; ++k) {
        cursor.m_offset = start;
        cursor.m_end = VocBlockEnd(m_view, k);
        // With an empty previous word, Next refuses a first entry that shares characters. Later
        // walks can therefore run from one block into the next without resetting the length.
        cursor.m_length = 0;
        size_t previousLength = 0;
        bool first = true;
        while (cursor.m_offset < cursor.m_end) {
            uint32_t handle = 0;
            if (!Next(cursor, &handle))
                return false;
            const auto* word = reinterpret_cast<const uint8_t*>(cursor.m_word);
            const size_t length = cursor.m_length;
            // Absent bytes count as 0: the one-byte word a (97) belongs to block 97 * 256 = 24832,
            // the empty word to block 0.
            if (VocBlockOf(length > 0 ? word[0] : 0, length > 1 ? word[1] : 0) != k)
                return false;
            const size_t common = std::min(length, previousLength);
            const int order = std::memcmp(previous, word, common);
            // One text may stand for several ids: equal words follow each other.
            if (!first && (order > 0 || (order == 0 && previousLength > length)))
                return false;
            std::memcpy(previous, word, length);
            previousLength = length;
            first = false;
        }
        start = cursor.m_end;
    }
    // Nothing may follow the last block; this also keeps m_dataSize within 32 bits, the width of
    // handles and offsets.
    return start == m_dataSize;
}

// Runs inside a guarded read. Writes the word only from the shared count
// on, so a read run again from the same cursor finds its prefix unchanged.
bool ClMorphVoc::Next(ClCursor& cursor, uint32_t* handle)
{
    const uint32_t at = cursor.m_offset;
    if (at >= cursor.m_end || cursor.m_end - at <= kVocEntryHeader)
        return false;
    const uint8_t* entry = m_data + at;
    const size_t shared = VocEntryShared(entry);
    if (shared > cursor.m_length)
        return false;
    const uint8_t* rest = VocEntryText(entry);
    const size_t room = cursor.m_end - at - kVocEntryHeader;
    size_t n = 0;
    size_t length = shared;
    for (; n < room && rest[n] != 0; ++n) {
        if (length + 1 >= kVocWordBuffer)
            return false;
        cursor.m_word[length++] = static_cast<char>(rest[n]);
    }
    if (n == room)
        return false;
    cursor.m_word[length] = 0;
    *handle = at;
    // The cursor moves only after the checks: an entry at 100 with two remaining characters leads
    // to 100 + 6 + 2 + 1 = 109.
    cursor.m_offset = static_cast<uint32_t>(at + kVocEntryHeader + n + 1);
    cursor.m_length = length;
    return true;
}

namespace {

bool BeginsWith(const char* word, size_t length, const char* text, size_t textLength)
{
    return length >= textLength && std::memcmp(word, text, textLength) == 0;
}

// Template walks call back outside the guarded reads, a batch at a time.
constexpr size_t kWalkBatch = 64;

}  // namespace

bool ClMorphVoc::Find(const char* text, size_t textLength, bool exact, ClCursor& cursor, uint32_t* handle)
{
    if (!m_data || !m_tableSound)
        return false;
    const auto first = static_cast<uint8_t>(text[0]);
    const auto second = textLength > 1 ? static_cast<uint8_t>(text[1]) : uint8_t{0};
    const uint32_t block = VocBlockOf(first, second);
    // A single byte leaves the second one open, so the range spans 256 blocks: for a (97), blocks
    // 24832 to 25087.
    const uint32_t last = textLength > 1 ? block : VocBlockOf(first, 0xFF);
    bool found = false;
    auto walk = [&] {
        found = false;
        cursor.m_offset = block == 0 ? 0 : VocBlockEnd(m_view, block - 1);
        cursor.m_end = VocBlockEnd(m_view, last);
        cursor.m_length = 0;
        while (Next(cursor, handle)) {
            found = exact ? cursor.m_length == textLength && std::memcmp(cursor.m_word, text, textLength) == 0
                          : BeginsWith(cursor.m_word, cursor.m_length, text, textLength);
            if (found)
                return;
        }
    };
    return GuardedRead(walk) && found;
}

uint32_t ClMorphVoc::FindWord(char* text, size_t capacity, bool exact)
{
    // A null text, or one with no zero byte within capacity, gets a length equal to capacity and
    // so answers 0. The text is changed only on a match.
    const size_t length = text ? strnlen(text, capacity) : capacity;
    if (length >= capacity || length >= kVocWordBuffer)
        return 0;
    ClCursor cursor;
    uint32_t handle = 0;
    if (!Find(text, length, exact, cursor, &handle) || handle == 0)
        return 0;
    // Only a prefix search can need the cut: with capacity 8, a match of 10 characters comes back
    // as its first 7.
    const size_t copied = cursor.m_length < capacity ? cursor.m_length : capacity - 1;
    std::memcpy(text, cursor.m_word, copied);
    text[copied] = 0;
    return handle;
}

int ClMorphVoc::Enumerate(const char* prefix, const char* text, WordCallback callback, void* user)
{
    if (!prefix || !text)
        return 0;
    const size_t prefixLength = std::strlen(prefix);
    const size_t textLength = std::strlen(text);
    ClCursor cursor;
    uint32_t found = 0;
    if (prefixLength >= kVocWordBuffer || !Find(prefix, prefixLength, false, cursor, &found) || found == 0)
        return 0;
    // On to the end of the whole word data, the found word first.
    auto range = [&] { cursor.m_end = VocBlockEnd(m_view, kVocBlockCount - 1); };
    if (!GuardedRead(range))
        return 1;
    uint32_t batch[kWalkBatch];
    size_t count = 0;
    // Find has already read the first word into the cursor, so the walk takes that word without
    // calling Next.
    bool pending = true;
    bool ended = false;
    while (!ended) {
        // collect starts from these copies; run again without them, it would go on from a
        // half-moved cursor and lose words.
        const ClCursor saved = cursor;
        const bool savedPending = pending;
        auto collect = [&] {
            cursor = saved;
            pending = savedPending;
            count = 0;
            ended = false;
            while (count < kWalkBatch) {
                uint32_t handle = found;
                if (!pending && !Next(cursor, &handle)) {
                    ended = true;
                    return;
                }
                pending = false;
                // The found word is tested too: with prefix ab, text abc and the words abb and
                // abc, the walk ends at abb, makes no callback and answers 1.
                if (!BeginsWith(cursor.m_word, cursor.m_length, text, textLength)) {
                    ended = true;
                    return;
                }
                batch[count++] = handle;
            }
        };
        if (!GuardedRead(collect))
            return 1;
        for (size_t i = 0; i < count; ++i) {
            if (callback(batch[i], user) == 0)
                return 0;
        }
    }
    return 1;
}

REF_BOOK_ID ClMorphVoc::GetId(uint32_t handle)
{
    REF_BOOK_ID id;
    // Only the header is checked to lie in the data, so the handle must come from FindWord or
    // Enumerate; an offset inside an entry would read other bytes as an id.
    if (!m_data || size_t{handle} + kVocEntryHeader > m_dataSize)
        return id;
    auto read = [&] { id.SetId(sBOOK_ID{VocEntryHigh(m_data + handle), VocEntryLow(m_data + handle)}); };
    if (!GuardedRead(read))
        id.EmptyId();
    return id;
}
