// The makers of the reference-book stores kept as folder trees, registered
// for their kinds when the library loads, so that a base's definition
// makes them (ClRefBookInfo::CreateRefBook).
#include "engine/dbrefbook.h"
#include "engine/dbrefdate.h"
#include "engine/dbreference.h"
#include "engine/refbookinfo.h"

namespace {

constexpr REF_BOOK_TYPE kClassifierKind = 1;
constexpr REF_BOOK_TYPE kNumbersKind = 2;
constexpr REF_BOOK_TYPE kReferencesKind = 7;
constexpr REF_BOOK_TYPE kDatesKind = 8;

template <class STORE>
ACCESS_FOLDER* MakeStore()
{
    return new STORE;
}

const bool g_registered = (ClRefBookInfo::SetRefBookMaker(kClassifierKind, &MakeStore<DB_REF_BOOK>),
                           ClRefBookInfo::SetRefBookMaker(kNumbersKind, &MakeStore<DB_NUMBER>),
                           ClRefBookInfo::SetRefBookMaker(kReferencesKind, &MakeStore<DB_REFERENCE>),
                           ClRefBookInfo::SetRefBookMaker(kDatesKind, &MakeStore<DB_REFDATE>), true);

}  // namespace
