/*
 * Implements runtime class information in two independent parts. A mutex-guarded list, filled and
 * emptied by AFX_CLASSINIT objects as they are built and destroyed, serves lookups by name. Type
 * tests such as IsKindOf do not use the list; they follow base-class pointers from the object's
 * own class.
 */
#include "platform/framework/object.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// The process-wide class list. It is never destroyed, so that libraries
// unloaded during process exit can still take their classes out of it.
struct ClassRegistry {
    std::mutex m_lock;
    std::vector<const CRuntimeClass*> m_classes;
};

ClassRegistry& Registry()
{
    // Built on first use, so AFX_CLASSINIT objects in different source files can register in
    // whatever order static initialisation runs them.
    static ClassRegistry* registry = new ClassRegistry;
    return *registry;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr,
                                             nullptr};
static const AFX_CLASSINIT _init_CObject(&CObject::classCObject);

AFX_CLASSINIT::AFX_CLASSINIT(const CRuntimeClass* runtimeClass) : m_class(runtimeClass)
{
    ClassRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.m_lock);
    r.m_classes.push_back(runtimeClass);
}

AFX_CLASSINIT::~AFX_CLASSINIT()
{
    ClassRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.m_lock);
    // Only one entry is removed, so a class registered twice stays listed until its second
    // AFX_CLASSINIT is destroyed.
    auto it = std::find(r.m_classes.begin(), r.m_classes.end(), m_class);
    if (it != r.m_classes.end())
        r.m_classes.erase(it);
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // The walk starts at this class, so a class counts as derived from itself. Descriptors are
    // compared by address, not by name, and a null base gives FALSE.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
        if (c == base)
            return TRUE;
    }
    return FALSE;
}

const CRuntimeClass* CRuntimeClass::FromName(LPCSTR className)
{
    if (!className)
        return nullptr;
    ClassRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.m_lock);
    // The latest registration wins, so a class reloaded with its library is found.
    for (auto it = r.m_classes.rbegin(); it != r.m_classes.rend(); ++it) {
        if (std::strcmp((*it)->m_lpszClassName, className) == 0)
            return *it;
    }
    return nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR className)
{
    // FromName releases the lock when it returns, so a constructor run by CreateObject may itself
    // look up classes without deadlocking.
    const CRuntimeClass* runtimeClass = FromName(className);
    return runtimeClass ? runtimeClass->CreateObject() : nullptr;
}

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

CObject* CObject::DynamicDowncast(const CRuntimeClass* runtimeClass, CObject* object)
{
    return object && object->IsKindOf(runtimeClass) ? object : nullptr;
}
