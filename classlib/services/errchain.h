// The process-wide error chain: a failing operation below the user interface
// records a 16-bit code, a 16-bit module number, a level and an optional text
// with SetError; callers higher up ask _GetError for the newest code,
// tolerate or clear it, and turn a non-empty chain into a failure of their own.
//
// Each record (ERRORS) is created with new and owned by the chain: destroying
// a record destroys every older record. At most 100 records live at once:
// the record that would be the 101st first destroys every record older than
// the current head and puts an overflow record (code 1, module 1, level 2,
// "MAX_ERRORS_IN_CHAIN") between itself and that head.
//
// The chain, its count and the ignore counter are process-wide and unlocked:
// the GUI thread alone uses them. The functions and the static members are
// exported under these names (the spellings CleareError and CleareLastErrors
// included).
#pragma once

#include "platform/win/types.h"

enum ERROR_LEVEL : int32_t {
    ERROR_LEVEL_WARNING = 2,  // the overflow record and one warning of the record database
    ERROR_LEVEL_ERROR = 3,    // ordinary errors
};

// The first fields of a record; get_error_info returns the record itself as one.
struct ERROR_INFO {
    WORD m_code;
    WORD m_module;        // the reporting module, printed as "SUBSYSTEM"
    ERROR_LEVEL m_level;
    char* m_text;         // the record's own copy, or null
};

class ERRORS : public ERROR_INFO {
public:
    static constexpr int32_t kMaxErrors = 100;

    // Links the new record on top of the chain (see the header comment for
    // the overflow); text is copied when given.
    ERRORS(WORD code, WORD module, ERROR_LEVEL level, const char* text);
    // Lowers CountError, frees the text, destroys every older record.
    ~ERRORS();

    // A record owns its text and its older records, so copying one would
    // free them twice: there is no copy construction, and assignment copies
    // code, module and level and makes a private copy of the text, while the
    // record keeps its own place in its chain (its previous record).
    ERRORS(const ERRORS&) = delete;
    ERRORS& operator=(const ERRORS& other);

    ERROR_INFO& get_error_info() { return *this; }
    const char* get_mess() const { return m_text; }
    ERRORS* get_prev_error() const { return m_prev; }

    static ERRORS* GetLastErrors() { return Error_Head; }
    static void SetLastErrors(ERRORS* head) { Error_Head = head; }
    static bool GetIgnoreError() { return IgnoreError != 0; }
    // true raises the ignore counter; false lowers it while it is above 0; returns the new counter.
    static int SetIgnoreError(bool ignore);
    // Removes the newest record only; the one below becomes the head.
    static void CleareLastErrors();

    static ERRORS* Error_Head;    // the newest record, null for an empty chain
    static int32_t CountError;    // records alive
    static int32_t IgnoreError;   // while above 0, SetError records nothing

private:
    // Destroys every record older than record and cuts the chain there.
    static void DeleteChainError(ERRORS* record);
    static char* CopyText(const char* text);

    ERRORS* m_prev = nullptr;  // the next older record
};

// Records an error and returns code; 0 and nothing recorded for code 0 or
// while errors are ignored. A record that cannot be allocated leaves the
// chain unchanged, and the code is still returned.
WORD SetError(WORD code, WORD module, ERROR_LEVEL level, const char* text);
// The newest code, 0 for an empty chain.
WORD _GetError();
bool IsError();
// Destroys the whole chain.
void CleareError();
void SetIgnoreError(bool ignore);
// SetError with module 9000 and level 3; a null text is replaced by ComGetErrorMess(code).
WORD ComSetErrorCode(WORD code, const char* text);
// The message of a code: none is known, so always null.
const char* ComGetErrorMess(WORD code);
// Puts the error chain aside for the length of a scope: code that counts
// any error on the chain as its own failure can then run while an error
// is pending. What the scope records goes back on top of the chain put
// aside, in its order.
class ERRORS_ASIDE {
public:
    ERRORS_ASIDE();
    ~ERRORS_ASIDE();
    ERRORS_ASIDE(const ERRORS_ASIDE&) = delete;
    ERRORS_ASIDE& operator=(const ERRORS_ASIDE&) = delete;

private:
    ERRORS* m_saved;
};

// Writes the chain, newest first, into buffer (length bytes with the
// terminator): a line feed, then per record
// "NUM: n  SUBSYSTEM: module  ERROR_CODE: code  text\n"; when a line does not
// fit, printing stops and "\nEnd Buffer\n" is written if it fits. Texts too
// long for a 1000-byte line are cut. Nothing is written past length bytes.
void PrintErrorChain(char* buffer, unsigned length);
