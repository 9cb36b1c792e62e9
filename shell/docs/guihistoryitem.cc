/*
 * Holds the ownership and copying side of a history entry. The entry owns its parameter, so the
 * destructor and SetParam delete it and Duplicate makes a second one, leaving two entries that can
 * be deleted independently.
 */
#include "shell/docs/guihistoryitem.h"

#include <algorithm>
#include <new>

#include "common/model/orvparam.h"

IMPLEMENT_DYNCREATE(ClOrvGuiHistoryItem, CObject)

namespace {

constexpr size_t kMinGrowth = 4;
constexpr size_t kMaxGrowth = 1024;

}  // namespace

ClOrvGuiHistoryItem::ClOrvGuiHistoryItem() = default;

ClOrvGuiHistoryItem::~ClOrvGuiHistoryItem()
{
    delete m_pParam;
}

ClOrvHistoryItem* ClOrvGuiHistoryItem::Duplicate() const
{
    auto* copy = new (std::nothrow) ClOrvGuiHistoryItem;
    if (copy == nullptr)
        return nullptr;
    copy->m_pParam = m_pParam != nullptr ? m_pParam->Duplicate() : nullptr;
    copy->m_nTab = m_nTab;
    copy->m_bCloseOnBack = m_bCloseOnBack;
    copy->m_states = m_states;
    return copy;
}

void ClOrvGuiHistoryItem::SetParam(ClOrvParam* param)
{
    // Setting the parameter already kept must do nothing, or it would be deleted and then stored.
    if (param == m_pParam)
        return;
    delete m_pParam;
    m_pParam = param;
}

void ClOrvGuiHistoryItem::ClearStates()
{
    m_states.clear();
}

void ClOrvGuiHistoryItem::AddState(LPCSTR keyA, LPCSTR keyB, LPCSTR state)
{
    // Starting empty this asks for room for 4, and at 100 states for 125.
    if (m_states.size() == m_states.capacity())
        m_states.reserve(m_states.size() + std::clamp(m_states.size() / 4, kMinGrowth, kMaxGrowth));
    m_states.push_back({keyA != nullptr ? keyA : "", keyB != nullptr ? keyB : "", state != nullptr ? state : ""});
}
