#include "recdb/pagecachelists.h"

#include <functional>

#include "recdb/pagecache.h"

namespace {

bool FileBefore(const DB_DATA_FILE* a, const DB_DATA_FILE* b)
{
    return std::less<const DB_DATA_FILE*>()(a, b);
}

}  // namespace

void MmLruList::PushHead(MmDescriptor* d)
{
    d->m_newer = nullptr;
    d->m_older = m_head;
    if (m_head)
        m_head->m_newer = d;
    else
        m_tail = d;
    m_head = d;
    d->m_state |= MM_STATE_IN_LRU;
}

void MmLruList::PushTail(MmDescriptor* d)
{
    d->m_older = nullptr;
    d->m_newer = m_tail;
    if (m_tail)
        m_tail->m_older = d;
    else
        m_head = d;
    m_tail = d;
    d->m_state |= MM_STATE_IN_LRU;
}

void MmLruList::Remove(MmDescriptor* d)
{
    if (d->m_newer)
        d->m_newer->m_older = d->m_older;
    else
        m_head = d->m_older;
    if (d->m_older)
        d->m_older->m_newer = d->m_newer;
    else
        m_tail = d->m_newer;
    d->m_newer = d->m_older = nullptr;
    d->m_state &= static_cast<uint8_t>(~MM_STATE_IN_LRU);
}

MmDescriptor* MmPageIndex::FirstPage(const DB_DATA_FILE* file) const
{
    MmDescriptor* d = m_first;
    while (d && FileBefore(d->m_file, file))
        d = d->m_nextFile;
    return d && d->m_file == file ? d : nullptr;
}

MmDescriptor* MmPageIndex::Find(const DB_DATA_FILE* file, uint32_t page) const
{
    MmDescriptor* d = FirstPage(file);
    while (d && d->m_page < page)
        d = d->m_nextPage;
    return d && d->m_page == page ? d : nullptr;
}

void MmPageIndex::Insert(MmDescriptor* d)
{
    d->m_nextPage = d->m_prevPage = d->m_nextFile = d->m_prevFile = nullptr;
    // The file's place in the file list: before the first file that does not come before it.
    MmDescriptor* prevFile = nullptr;
    MmDescriptor* at = m_first;
    while (at && FileBefore(at->m_file, d->m_file)) {
        prevFile = at;
        at = at->m_nextFile;
    }
    if (!at || at->m_file != d->m_file || d->m_page < at->m_page) {
        // d becomes the file's first page; an old first page hands over its file links.
        const bool sameFile = at && at->m_file == d->m_file;
        MmDescriptor* nextFile = sameFile ? at->m_nextFile : at;
        d->m_prevFile = prevFile;
        d->m_nextFile = nextFile;
        if (prevFile)
            prevFile->m_nextFile = d;
        else
            m_first = d;
        if (nextFile)
            nextFile->m_prevFile = d;
        if (sameFile) {
            d->m_nextPage = at;
            at->m_prevPage = d;
            at->m_nextFile = at->m_prevFile = nullptr;
        }
        return;
    }
    MmDescriptor* before = at;
    while (before->m_nextPage && before->m_nextPage->m_page < d->m_page)
        before = before->m_nextPage;
    d->m_prevPage = before;
    d->m_nextPage = before->m_nextPage;
    if (before->m_nextPage)
        before->m_nextPage->m_prevPage = d;
    before->m_nextPage = d;
}

void MmPageIndex::Remove(MmDescriptor* d)
{
    if (d->m_prevPage) {
        d->m_prevPage->m_nextPage = d->m_nextPage;
        if (d->m_nextPage)
            d->m_nextPage->m_prevPage = d->m_prevPage;
    } else {
        // d is its file's first page: the next page, if any, takes its place in the file list.
        MmDescriptor* heir = d->m_nextPage;
        MmDescriptor* replacement = heir ? heir : d->m_nextFile;
        if (heir) {
            heir->m_prevPage = nullptr;
            heir->m_nextFile = d->m_nextFile;
            heir->m_prevFile = d->m_prevFile;
            if (d->m_nextFile)
                d->m_nextFile->m_prevFile = heir;
        } else if (d->m_nextFile) {
            d->m_nextFile->m_prevFile = d->m_prevFile;
        }
        if (d->m_prevFile)
            d->m_prevFile->m_nextFile = replacement;
        else
            m_first = replacement;
    }
    d->m_nextPage = d->m_prevPage = d->m_nextFile = d->m_prevFile = nullptr;
}
