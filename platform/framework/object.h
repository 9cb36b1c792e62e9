// CObject and run-time classes.
//
// Every class declared with DECLARE_DYNAMIC, DECLARE_DYNCREATE or
// DECLARE_SERIAL has one CRuntimeClass: its name, size, schema, base class
// and (for the creatable forms) a function that makes a new object with
// `new`. The IMPLEMENT_ macro of a class registers its run-time class with
// the process-wide class list when its library is loaded and removes it when
// the library is unloaded, so that CRuntimeClass::FromName and
// CRuntimeClass::CreateObject(name) find every class of every loaded library
// by its exact (case-sensitive) name.
//
// Creation never throws: a class without a creation function, an unknown
// name or a failed allocation gives null.
#pragma once

#include "platform/win/types.h"

class CObject;
class CArchive;

// An opaque position inside a list or map; null means "none".
struct __POSITION {};
typedef __POSITION* POSITION;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;  // 0xFFFF for classes that are not serialisable
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // A new object of this class, or null when the class is not creatable.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;

    // The registered class of that name, or null.
    static const CRuntimeClass* FromName(LPCSTR className);
    // A new object of the named class, or null for an unknown or not creatable class.
    static CObject* CreateObject(LPCSTR className);
};

// Registers a run-time class for the lifetime of this object.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(const CRuntimeClass* runtimeClass);
    ~AFX_CLASSINIT();
    AFX_CLASSINIT(const AFX_CLASSINIT&) = delete;
    AFX_CLASSINIT& operator=(const AFX_CLASSINIT&) = delete;

private:
    const CRuntimeClass* m_class;
};

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

#define DECLARE_DYNAMIC(class_name)                    \
public:                                                \
    static const CRuntimeClass class##class_name;      \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define ORV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                        \
    const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                         schema, create, RUNTIME_CLASS(base_class_name)};   \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));                             \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    ORV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                    \
    CObject* class_name::CreateObject() { return new (std::nothrow) class_name; }           \
    ORV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                               \
    CObject* class_name::CreateObject() { return new (std::nothrow) class_name; }           \
    ORV_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject)

// The object as class_name*, or null when it is not of that class.
#define DYNAMIC_DOWNCAST(class_name, object) \
    (static_cast<class_name*>(CObject::DynamicDowncast(RUNTIME_CLASS(class_name), object)))

class CObject {
public:
    static const CRuntimeClass classCObject;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    // Stores or loads the object's data; the base class has none.
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}

    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;
    BOOL IsSerializable() const;

    static CObject* DynamicDowncast(const CRuntimeClass* runtimeClass, CObject* object);

    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

protected:
    CObject() = default;
};

#include <new>  // std::nothrow, used by the creation macros
