/*
 * Keeps error records as a singly linked stack whose head, record count and ignore counter are
 * static members shared by the free functions. SetError pushes by constructing a record, which
 * links itself. Deleting a record takes down everything still linked below it, so code that drops
 * a single record must cut its link first. ERRORS_ASIDE swaps the head for the length of a scope
 * and then replays the new records through SetError.
 */
#include "classlib/services/errchain.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

ERRORS* ERRORS::Error_Head = nullptr;
int32_t ERRORS::CountError = 0;
int32_t ERRORS::IgnoreError = 0;

ERRORS::ERRORS(WORD code, WORD module, ERROR_LEVEL level, const char* text)
    : ERROR_INFO{code, module, level, nullptr}, m_prev(Error_Head) {
    // With 100 records on the chain, the count reaches 101 and the 99 below the head are
    // destroyed, leaving 2. The overflow record makes it 3, and the chain reads new record,
    // overflow, old head.
    if (++CountError > kMaxErrors) {
        DeleteChainError(m_prev);
        // The overflow record links itself on top of the old head; this
        // record then goes on top of it.
        ERRORS* overflow = new (std::nothrow) ERRORS(1, 1, ERROR_LEVEL_WARNING, "MAX_ERRORS_IN_CHAIN");
        if (overflow) m_prev = overflow;
    }
    m_text = CopyText(text);
    // Set last, because the overflow record's constructor takes its own link from Error_Head and
    // must still find the old head there.
    Error_Head = this;
}

// Error_Head is not touched here, so whoever deletes the head must move Error_Head first.
ERRORS::~ERRORS() {
    --CountError;
    delete[] m_text;
    // Older records go one by one rather than by recursion.
    for (ERRORS* older = m_prev; older;) {
        // The link is saved and then cut before the delete, so the nested destructor finds nothing
        // older and returns at once.
        ERRORS* next = older->m_prev;
        older->m_prev = nullptr;
        delete older;
        older = next;
    }
}

ERRORS& ERRORS::operator=(const ERRORS& other) {
    if (this == &other) return *this;
    char* text = CopyText(other.m_text);
    delete[] m_text;
    m_text = text;
    m_code = other.m_code;
    m_module = other.m_module;
    m_level = other.m_level;
    return *this;
}

// Returns null for a null text and also when allocation fails, so readers of m_text must accept
// null.
char* ERRORS::CopyText(const char* text) {
    if (!text) return nullptr;
    const size_t size = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[size];
    if (copy) std::memcpy(copy, text, size);
    return copy;
}

void ERRORS::DeleteChainError(ERRORS* record) {
    if (!record) return;
    delete record->m_prev;
    record->m_prev = nullptr;
}

// Calls nest: true, true, false leaves the counter at 1, and errors are still ignored.
int ERRORS::SetIgnoreError(bool ignore) {
    if (ignore) {
        ++IgnoreError;
    } else if (IgnoreError > 0) {
        --IgnoreError;
    }
    return IgnoreError;
}

void ERRORS::CleareLastErrors() {
    ERRORS* head = Error_Head;
    if (!head) return;
    Error_Head = head->m_prev;
    // Without this cut the destructor would destroy the rest of the chain, which Error_Head now
    // points to.
    head->m_prev = nullptr;
    delete head;
}

WORD SetError(WORD code, WORD module, ERROR_LEVEL level, const char* text) {
    // Code 0 cannot be recorded, since _GetError uses it to report an empty chain.
    if (code == 0 || ERRORS::IgnoreError > 0) return 0;
    // The constructor links the record; a failed allocation leaves the chain as it was.
    (void)new (std::nothrow) ERRORS(code, module, level, text);
    return code;
}

WORD _GetError() { return ERRORS::Error_Head ? ERRORS::Error_Head->m_code : 0; }

bool IsError() { return ERRORS::Error_Head != nullptr; }

void CleareError() {
    ERRORS* head = ERRORS::Error_Head;
    ERRORS::Error_Head = nullptr;
    delete head;
}

void SetIgnoreError(bool ignore) { ERRORS::SetIgnoreError(ignore); }

const char* ComGetErrorMess(WORD) { return nullptr; }

WORD ComSetErrorCode(WORD code, const char* text) {
    if (!text) text = ComGetErrorMess(code);
    return SetError(code, 9000, ERROR_LEVEL_ERROR, text);
}

void PrintErrorChain(char* buffer, unsigned length) {
    if (!buffer || length == 0) return;
    buffer[0] = '\0';
    if (length < 2) return;  // no room for the leading line feed and its terminator
    std::strcpy(buffer, "\n");
    char* position = buffer + 1;
    // Counts the bytes from position to the end of the buffer, terminator included. With length 20
    // it starts at 19, so a line of 18 characters fits and one of 19 does not.
    size_t remaining = length - 1;

    static const char kEndBuffer[] = "\nEnd Buffer\n";
    int number = 1;
    for (ERRORS* record = ERRORS::Error_Head; record; record = record->get_prev_error(), ++number) {
        char line[1000];
        int used = std::snprintf(line, sizeof line, "NUM: %d  SUBSYSTEM: %u  ERROR_CODE: %u  ", number,
                                 static_cast<unsigned>(record->m_module), static_cast<unsigned>(record->m_code));
        // A text too long for the line is cut, keeping room for the line feed.
        std::snprintf(line + used, sizeof line - 1 - used, "%s", record->m_text ? record->m_text : "");
        // The text was limited so that line holds at most 998 characters. The line feed makes 999,
        // and the terminator takes the last byte.
        std::strcat(line, "\n");
        const size_t lineLength = std::strlen(line);
        if (lineLength >= remaining) {
            // The marker has 12 characters and needs 13 bytes with its terminator, hence the
            // strict comparison.
            if (sizeof kEndBuffer - 1 < remaining) std::memcpy(position, kEndBuffer, sizeof kEndBuffer);
            return;
        }
        std::memcpy(position, line, lineLength + 1);
        position += lineLength;
        remaining -= lineLength;
    }
}

ERRORS_ASIDE::ERRORS_ASIDE() : m_saved(ERRORS::GetLastErrors())
{
    // Only the head pointer changes. The records put aside stay alive and remain in CountError.
    ERRORS::SetLastErrors(nullptr);
}

ERRORS_ASIDE::~ERRORS_ASIDE()
{
    struct Entry {
        WORD code;
        WORD module;
        ERROR_LEVEL level;
        std::string text;
        bool hasText;
    };
    // Texts are copied out because CleareError frees the records. It must also run before the
    // saved head returns, or it would destroy the saved chain.
    std::vector<Entry> entries;
    for (ERRORS* e = ERRORS::GetLastErrors(); e; e = e->get_prev_error())
        entries.push_back({e->m_code, e->m_module, e->m_level, e->get_mess() ? e->get_mess() : "", e->get_mess() != nullptr});
    CleareError();
    ERRORS::SetLastErrors(m_saved);
    // Entries were collected newest first, so they are replayed backwards: if A was recorded
    // before B, A is pushed first and B ends on top again.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        SetError(it->code, it->module, it->level, it->hasText ? it->text.c_str() : nullptr);
}
