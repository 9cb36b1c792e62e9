/*
 * Runs one text query over a list of bases and gathers the hits into a single id list. Restart
 * starts the finds at once but leaves the old hits and the bar alone; the first OnIdle after it
 * resets those, and each call then takes one step through the current base. Ranges, counts and
 * bases are parallel lists by base index, and the progress sinks report back through SetBaseRange
 * and ShowBasePos.
 */
#include "shell/find/multifindsearch.h"

#include "common/model/query.h"
#include "shell/find/orvfindprogresssink.h"
#include "contracts/tavinterfaces.h"

namespace {

constexpr INT_PTR kFoundGrowBy = 500;

void ReleaseEntry(SMultiFindBase& entry)
{
    ComRelease(entry.m_pFind);
    ComRelease(entry.m_pName);
    ComRelease(entry.m_pSource);
}

// A text search object of the source; null when it cannot be made (an
// object handed back with a failure is let go).
IUnknown* TextObject(TavSchSource* source, const CString& text, int proximity)
{
    TAV_TEXT_CONDITION condition{text.GetString(), 0, static_cast<uint32_t>(proximity)};
    IUnknown* object = nullptr;
    const HRESULT hr = source->CreateSearchObject(&condition, sizeof condition, &object);
    if (FAILED(hr))
        ComRelease(object);
    return object;
}

}  // namespace

ClOrvMultiFindSearch::ClOrvMultiFindSearch(IOrvMultiFindBar* bar) : m_pBar(bar)
{
    // The list grows 500 ids at a time, as Step adds them singly.
    m_found.SetSize(0, kFoundGrowBy);
}

ClOrvMultiFindSearch::~ClOrvMultiFindSearch()
{
    Release();
}

// The found ids stay here: they are emptied in the first idle step, so after Restart the old hits
// are still readable while the counts are already gone.
void ClOrvMultiFindSearch::Release()
{
    for (SMultiFindBase& entry : m_bases)
        ReleaseEntry(entry);
    m_bases.clear();
    m_ranges.clear();
    m_counts.clear();
}

void ClOrvMultiFindSearch::Restart(std::vector<SMultiFindBase> candidates, const CString& findText,
                                   const CString& excludeText, int proximity)
{
    m_bStartPending = true;
    m_bRunning = false;
    Release();
    m_nTotalRange = 0;
    m_nOffset = 0;
    m_strFind = findText;
    m_nProximity = proximity;
    for (SMultiFindBase& entry : candidates) {
        // With no text at all every candidate's references are given back and nothing runs, yet
        // the pending start still makes the next idle step clear the old hits.
        if (findText.IsEmpty() && excludeText.IsEmpty()) {
            ReleaseEntry(entry);
            continue;
        }
        if (Start(entry, findText, excludeText, proximity))
            m_bRunning = true;
    }
}

bool ClOrvMultiFindSearch::Start(SMultiFindBase& entry, const CString& findText, const CString& excludeText,
                                 int proximity)
{
    if (entry.m_pBase == nullptr || entry.m_pFind == nullptr || entry.m_pName == nullptr ||
        entry.m_pSource == nullptr) {
        ReleaseEntry(entry);
        return false;
    }
    ClQuery query;
    if (!findText.IsEmpty()) {
        IUnknown* found = TextObject(entry.m_pSource, findText, proximity);
        if (found == nullptr) {
            ReleaseEntry(entry);
            return false;
        }
        query = ClQuery(found);
        found->Release();
    }
    if (!excludeText.IsEmpty()) {
        IUnknown* excluded = TextObject(entry.m_pSource, excludeText, proximity);
        if (excluded == nullptr) {
            ReleaseEntry(entry);
            return false;
        }
        query -= excluded;
        excluded->Release();
    }
    // The base stays in the search whatever the start answers: a find that
    // did not start ends at its first step.
    entry.m_pFind->Search(&query);
    // The sink is told this index, and SetBaseRange ignores an index outside m_ranges, so the base
    // and its zero range must be in place before the sink is attached.
    const int index = static_cast<int>(m_bases.size());
    m_bases.push_back(entry);
    m_ranges.push_back(0);
    auto* sink = new ClOrvFindProgressSink(this, index);
    ISrvSetProgressNotify* set = nullptr;
    if (SUCCEEDED(entry.m_pFind->QueryInterface(IID_ISrvSetProgressNotify, reinterpret_cast<void**>(&set))) &&
        set != nullptr) {
        set->SetProgressNotify(sink->GetNotify());
        set->Release();
    }
    sink->GetNotify()->Release();
    return true;
}

bool ClOrvMultiFindSearch::WantsIdle() const
{
    // A pending start counts by itself, because m_bFinished may still be true from the previous
    // search until OnIdle resets it.
    return m_bStartPending || (m_bRunning && !m_bFinished);
}

bool ClOrvMultiFindSearch::OnIdle()
{
    if (!m_bStartPending && (!m_bRunning || m_bFinished))
        return WantsIdle();
    if (m_bStartPending) {
        m_bFinished = false;
        m_found.RemoveAll();
        m_nCurrent = 0;
        m_nBaseCount = 0;
        m_bStartPending = false;
        m_pBar->SetRange(0, m_nTotalRange);
    }
    if (m_bRunning)
        Step();
    return WantsIdle();
}

void ClOrvMultiFindSearch::Step()
{
    if (m_nCurrent >= m_bases.size()) {
        m_bFinished = true;
        return;
    }
    ClDocId id;
    // A failed Next is turned into document number 0, so a failing base merely ends and the next
    // one gets its turn.
    if (FAILED(m_bases[m_nCurrent].m_pFind->Next(&id)))
        id = ClDocId();
    if (id.GetArtId() != 0) {
        m_found.Add(id);
        ++m_nBaseCount;
        return;
    }
    // With ranges 100 and 50, the offset becomes 100 when the first base ends, and position 20 of
    // the second shows as 120. Hits of 3 and 2 leave counts {3, 2} over five ids in m_found.
    m_counts.push_back(m_nBaseCount);
    m_nBaseCount = 0;
    m_nOffset += m_ranges[m_nCurrent];
    if (++m_nCurrent >= m_bases.size()) {
        m_bFinished = true;
        m_pBar->SetPos(m_nTotalRange);
    }
}

void ClOrvMultiFindSearch::SetBaseRange(int index, int upper)
{
    if (index < 0 || static_cast<size_t>(index) >= m_ranges.size())
        return;
    m_ranges[static_cast<size_t>(index)] = upper;
    m_nTotalRange += upper;
}

void ClOrvMultiFindSearch::ShowBasePos(int position)
{
    m_pBar->SetPos(position + m_nOffset);
}
