// The page pass: the file header page, every space map page it says exists
// and every data page its space map says is allocated. Each entry's free
// value must be the page's real free bytes, each header summary an upper
// bound of its map page's values, and each slot directory must keep its
// records in slot order, without gaps or overlaps, below the directory.
// The live slots found are recorded for the later passes.
#include <string>

#include "recdb/dbopen.h"
#include "recdb/pagecache.h"
#include "recdb/pagelayout.h"
#include "recdb/slotdirectory.h"
#include "tools/checkstate.h"

namespace {

// A fixed page, released when it goes.
class FixedPage {
public:
    // Get returns null when the page could not be fixed, so callers test it before they read.
    FixedPage(DB_DATA_FILE* file, uint32_t physical) : m_page(MmGetPage(file, physical, 1, MM_FIX)) {}
    // A copy would release the same page a second time when it is destroyed.
    FixedPage(const FixedPage&) = delete;
    ~FixedPage()
    {
        if (m_page != nullptr)
            MmHeldPage(m_page, 1, MM_RELEASE_KEEP);
    }
    uint8_t* Get() const { return m_page; }

private:
    uint8_t* m_page;
};

// Checks the directory rule by rule; true when none is broken.
bool CheckDirectory(ClCheckState& state, uint16_t file, uint32_t page, const ClSlotDirectory& directory)
{
    // Reports are counted instead of keeping a flag, so each rule below can report on its own and
    // the result still covers them all.
    const size_t before = state.ProblemCount();
    const uint32_t count = directory.Count();
    if (directory.Header() & 0x7000)
        state.ReportPage(file, page, "page header has bits 12-14 set");
    // The check stops here because the tests below read directory entries up to count + 1, which
    // makes sense only for a possible count.
    if (count > kSlotLimit) {
        state.ReportPage(file, page, "holds " + std::to_string(count) + " slots, more than an address can name");
        return false;
    }
    // The entry after the last slot closes the directory, and its offset is where the last slot
    // ends. With 3 slots this is entry 4.
    const uint16_t terminator = directory.Entry(count + 1);
    if ((terminator & kSlotTerminatorBits) != kSlotTerminatorBits)
        state.ReportPage(file, page, "the slot directory has no terminator after slot " + std::to_string(count));
    if (count > 0 && directory.Offset(1) != 0)
        state.ReportPage(file, page, "slot 1 does not start at byte 0");
    bool anyDeleted = false;
    // A slot runs from its own offset to the next one's. Offsets 0, 40, 40, 100 give slot 1 40
    // bytes, slot 2 none, as a deleted slot must have, and slot 3 60 bytes.
    for (uint32_t s = 1; s <= count; ++s) {
        const uint16_t entry = directory.Entry(s);
        if (entry & 0x6000)
            state.ReportPage(file, page, "slot " + std::to_string(s) + " has bits 13-14 set");
        if (directory.Offset(s + 1) < directory.Offset(s))
            state.ReportPage(file, page, "slot " + std::to_string(s + 1) + " starts before slot " +
                                             std::to_string(s) + " (overlapping or out of order)");
        else if (directory.IsDeleted(s) && directory.Offset(s + 1) != directory.Offset(s))
            state.ReportPage(file, page, "deleted slot " + std::to_string(s) + " still has bytes");
        anyDeleted = anyDeleted || directory.IsDeleted(s);
    }
    if (count > 0 && directory.IsDeleted(count))
        state.ReportPage(file, page, "the last slot is deleted but still counted");
    if (anyDeleted != directory.HasDeleted())
        state.ReportPage(file, page, anyDeleted ? "deleted slots without the header's deleted flag"
                                                : "the header's deleted flag without a deleted slot");
    // Each slot lowers the limit by 2 bytes: with 10 slots the records may reach byte 4072 at
    // most.
    if (directory.End() > 4092 - 2 * count)
        state.ReportPage(file, page, "records run into the slot directory");
    // IsSound is asked only when no rule above was broken, so a page that has been reported does
    // not get this general message as well.
    if (state.ProblemCount() == before && !directory.IsSound())
        state.ReportPage(file, page, "the slot directory breaks its rules");
    return state.ProblemCount() == before;
}

// Checks data page `page` against its space map entry and records its slots.
void CheckDataPage(ClCheckState& state, uint16_t file, uint32_t page, uint8_t* bytes, uint16_t entry)
{
    // A page that is one whole record has no slot directory, so it must be handled before
    // ClSlotDirectory interprets its bytes. It is recorded under slot 0, which cannot clash with
    // directory slots, as they count from 1.
    if (entry & kDbMapWholePage) {
        state.m_slots[file][DbaMake(page, 0)].m_length = 0;  // one record of the whole page
        return;
    }
    ClSlotDirectory directory(bytes);
    // When the directory breaks a rule its offsets cannot be relied on, so none of the page's
    // slots are recorded for the later passes.
    if (!CheckDirectory(state, file, page, directory))
        return;
    if (directory.FreeBytes() != DbMapFree(entry))
        state.ReportPage(file, page, "has " + std::to_string(directory.FreeBytes()) +
                                         " free bytes, its space map entry says " + std::to_string(DbMapFree(entry)));
    bool rooted = false;
    for (uint32_t s = 1; s <= directory.Count(); ++s) {
        if (directory.IsDeleted(s))
            continue;
        ClCheckSlot& slot = state.m_slots[file][DbaMake(page, s)];
        // For the last slot, s + 1 is the terminator entry, so no special case is needed. A slot
        // that starts at 40 with the next offset at 100 is 60 bytes long.
        slot.m_length = static_cast<uint16_t>(directory.Offset(s + 1) - directory.Offset(s));
        slot.m_rootMark = (directory.Entry(s) & kSlotRootMark) != 0;
        rooted = rooted || slot.m_rootMark;
    }
    // Tested in one direction only: a root needs the mark in the map entry, but a mark without a
    // root is not reported.
    if (rooted && !(entry & kDbMapRootMark))
        state.ReportPage(file, page, "holds a root but its space map entry has no root mark");
}

// Checks one map page against its summary word from the file header, then each data page it lists
// as allocated. The map page stays fixed throughout, while each data page is released before the
// next is fetched.
void CheckMapPage(ClCheckState& state, uint16_t file, uint32_t map, uint16_t summary, uint64_t fileSize)
{
    DB_DATA_FILE* dataFile = _db_current->File(file);
    const std::string where = "space map page " + std::to_string(map);
    FixedPage mapPage(dataFile, DbMapPagePhysical(map));
    if (mapPage.Get() == nullptr) {
        state.Report(file, where, "cannot be read (error " + std::to_string(_db_error) + ")");
        return;
    }
    bool rooted = false;
    for (uint32_t e = 0; e < kDbMapEntries; ++e) {
        const uint16_t entry = DbMapWord(mapPage.Get(), e);
        const uint32_t page = DbDataPageOf(map, e);
        // This comes before the test for unallocated pages, so their entries are also held to the
        // summary. A summary above all its entries is accepted, since it is only an upper bound.
        if (DbMapFree(entry) > DbMapFree(summary))
            state.Report(file, where,
                         "entry " + std::to_string(e) + " has " + std::to_string(DbMapFree(entry)) +
                             " free bytes, above its header summary " + std::to_string(DbMapFree(summary)));
        rooted = rooted || (entry & kDbMapRootMark);
        if (DbMapFree(entry) == kDbFreeUnallocated)
            continue;
        // The added 1 asks for the end of the page, not its start: physical page 9 needs a file of
        // at least 10 pages. The 64-bit arithmetic keeps the product from wrapping in a large
        // file.
        if ((uint64_t{DbDataPagePhysical(page)} + 1) * kDbPageBytes > fileSize) {
            state.ReportPage(file, page, "allocated in its space map but beyond the end of the file");
            continue;
        }
        FixedPage data(dataFile, DbDataPagePhysical(page));
        if (data.Get() == nullptr)
            state.ReportPage(file, page, "cannot be read (error " + std::to_string(_db_error) + ")");
        else
            CheckDataPage(state, file, page, data.Get(), entry);
    }
    if (rooted && !(summary & kDbMapRootMark))
        state.Report(file, where, "has root marks but its header entry has none");
}

}  // namespace

// Checks one file from its header page downwards and fills m_slots for the later passes. A size
// that is not a whole number of pages is reported but does not end the check, as long as there is
// one full page to hold the header.
void ClCheckPages(ClCheckState& state, uint16_t file)
{
    DB_DATA_FILE* dataFile = _db_current->File(file);
    const uint64_t fileSize = dataFile->GetSize();
    if (fileSize < kDbPageBytes || fileSize % kDbPageBytes != 0)
        state.Report(file, "file", "size " + std::to_string(fileSize) + " is not a whole number of pages");
    if (fileSize < kDbPageBytes)
        return;
    FixedPage header(dataFile, 0);
    if (header.Get() == nullptr) {
        state.Report(file, "header page", "cannot be read (error " + std::to_string(_db_error) + ")");
        return;
    }
    for (uint32_t m = 0; m < kDbMapPages; ++m) {
        const uint16_t summary = DbMapWord(header.Get(), m);
        // A map page marked missing is skipped with all the data pages it would describe, so it
        // may lie beyond the end of the file without a report.
        if (summary & kDbMapMissing)
            continue;
        if ((uint64_t{DbMapPagePhysical(m)} + 1) * kDbPageBytes > fileSize) {
            state.Report(file, "header page", "space map page " + std::to_string(m) +
                                                  " lies beyond the end of the file but is not marked missing");
            continue;
        }
        CheckMapPage(state, file, m, summary, fileSize);
    }
}
