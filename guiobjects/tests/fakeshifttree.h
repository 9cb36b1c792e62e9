// A shift tree model on a fake window for the model's tests: a fixed-width
// font (characters 10 px wide, spaces 5, lines 16 high), a client area whose
// width loses 16 px while the vertical bar shows, a key state the test sets,
// and a record of what the model asked of the window and of the views.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "guiobjects/shiftinput.h"
#include "guiobjects/shifttreemodel.h"

class CFakeMeasurer : public CNBTextMeasurer {
public:
    SIZE Measure(const char* text, size_t length) override
    {
        ++m_calls;
        if (length == 1 && text[0] == ' ')
            return {5, 16};
        return {static_cast<LONG>(10 * length), 16};
    }
    int m_calls = 0;
};

class CFakeShiftTree : public CNBShiftTreeModel {
public:
    static constexpr LONG kBarWidth = 16;

    CFakeShiftTree(LONG width = 200, LONG height = 300) : m_width(width), m_height(height) {}

    // Appends rows made now with these texts.
    void AddRows(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts) {
            auto* row = new CNBShiftRow;
            row->m_text = text;
            AddRow(row);
        }
    }

    void Hold(std::initializer_list<UINT> keys) { m_held = keys; }

    std::set<int> Selected() const
    {
        std::set<int> selected;
        for (int i = NextSelected(-1); i >= 0; i = NextSelected(i))
            selected.insert(i);
        return selected;
    }

    // --- Row operations
    CNBShiftRow* CreateRow(int index) override
    {
        if (index >= m_creatable)
            return nullptr;
        auto* row = new CNBShiftRow;
        row->m_text = "made " + std::to_string(index);
        return row;
    }
    void OpenItem(UINT flags, POINT pt) override { ++m_opened; }
    int BeginRename(CNBShiftRow* row) override
    {
        m_renamed.push_back(row->m_index);
        return 1;
    }
    void BeginDrag() override
    {
        CNBShiftTreeModel::BeginDrag();
        ++m_drags;
    }

    LONG m_width;
    LONG m_height;
    bool m_focus = true;
    std::set<UINT> m_held;
    CFakeMeasurer m_measurer;
    int m_creatable = 0;
    int m_opened = 0;
    int m_drags = 0;
    std::vector<int> m_renamed;
    std::vector<RECT> m_invalidated;   // {0,0,0,0} stands for the whole area
    int m_updates = 0;
    std::vector<std::pair<UINT, UINT>> m_timers;  // id, milliseconds
    std::vector<UINT> m_killedTimers;
    std::vector<UINT> m_keysToParent;
    std::vector<UINT> m_commands;

protected:
    SIZE HostClientSize() override
    {
        return {m_width - (GetScrollBar(SB_VERT).IsShown() ? kBarWidth : 0), m_height};
    }
    bool HostHasFocus() override { return m_focus; }
    bool HostKeyHeld(UINT vk) override { return m_held.count(vk) != 0; }
    CNBTextMeasurer& HostMeasurer() override { return m_measurer; }
    void HostInvalidate(const RECT* rect) override { m_invalidated.push_back(rect ? *rect : RECT{}); }
    void HostUpdateWindow() override { ++m_updates; }
    void HostSetScrollBar(int bar, const CNBScrollBar& state, bool redraw) override {}
    void HostSetTimer(UINT id, UINT milliseconds) override { m_timers.push_back({id, milliseconds}); }
    void HostKillTimer(UINT id) override { m_killedTimers.push_back(id); }
    void HostNotifyKeyDown(UINT vk, UINT flags) override { m_keysToParent.push_back(vk); }
    void HostCommand(UINT id) override { m_commands.push_back(id); }
};
