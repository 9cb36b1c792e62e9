// ClSfcComTemplate: a record that names a kind of item (its key) and the
// windows that show it; ClSfcArrComTemplates: an array that owns such
// records and finds them by item.
//
// The windows are a null-terminated list of handles, empty after
// construction (m_pWndList points at the record's own terminator); a
// derived template points it at a list of its own, which it owns.
#pragma once

#include <vector>

#include "platform/win/types.h"

class ClSfcComTemplate {
public:
    ClSfcComTemplate() : m_pWndList(&m_hWndListEnd) {}
    virtual ~ClSfcComTemplate() = default;
    ClSfcComTemplate(const ClSfcComTemplate&) = delete;
    ClSfcComTemplate& operator=(const ClSfcComTemplate&) = delete;

    // The item key this template stands for.
    virtual void* GetItemKey() = 0;
    // Whether item is this template's key.
    virtual BOOL IsEqualItem(void* item) { return item == GetItemKey(); }

    // Whether window is in the list (never a null window).
    BOOL IsAppropriate(HWND window) const;
    // Destroys every listed window that still exists.
    void ListDelete();

    HWND* m_pWndList;

private:
    HWND m_hWndListEnd = nullptr;
};

class ClSfcArrComTemplates {
public:
    ClSfcArrComTemplates() = default;
    // Deletes every template.
    ~ClSfcArrComTemplates();
    ClSfcArrComTemplates(const ClSfcArrComTemplates&) = delete;
    ClSfcArrComTemplates& operator=(const ClSfcArrComTemplates&) = delete;

    // Takes ownership; answers the index.
    int Add(ClSfcComTemplate* item);
    int GetSize() const { return static_cast<int>(m_items.size()); }
    ClSfcComTemplate* GetAt(int index) const;
    // The index of the first template whose IsEqualItem(item) holds, or -1.
    int Find(void* item);
    // Deletes the first template that matches item and closes the gap;
    // nothing when none matches.
    void RemoveTemplate(void* item);

private:
    std::vector<ClSfcComTemplate*> m_items;
};
