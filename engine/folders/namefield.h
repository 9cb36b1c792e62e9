// DB_NAME_FIELD: a string field whose texts are normalised: leading
// spaces dropped, each run of spaces reduced to one, at most the field's
// length less one characters kept, then one trailing space dropped. The
// folder stores and the query history keep their names in it.
#pragma once

#include <string>

#include "recdb/dbfieldtyped.h"

class DB_NAME_FIELD : public DB_STRING_FIELD {
public:
    using DB_STRING_FIELD::DB_STRING_FIELD;

    // Assigns the normalised text (the length is not used: the text is
    // zero-terminated).
    void* AssignField(const void* value, unsigned int length) override;
    // The stored name against the normalised text: below 0, 0 or above 0;
    // without regard to case (StrCmpIC) or byte by byte as unsigned
    // characters.
    int Compare(const char* text, bool ignoreCase);

    // The normalised form of text for a field of maxLength characters.
    static std::string Normalise(const char* text, unsigned int maxLength);
};
