// Run-time classes: creation by class name through the process-wide class
// list, failure for unknown and non-creatable names, IsKindOf along the
// base chain, and removal of a class when its registration ends (as when
// its library is unloaded).
#include <gtest/gtest.h>

#include <memory>

#include "platform/framework/collections.h"

namespace {

// Has run-time type information but cannot be created by name, which makes it the known yet
// non-creatable case in the tests below.
class ClTestShape : public CObject {
    DECLARE_DYNAMIC(ClTestShape)
};
IMPLEMENT_DYNAMIC(ClTestShape, CObject)

class ClTestCircle : public ClTestShape {
    DECLARE_DYNCREATE(ClTestCircle)
public:
    int m_radius = 5;
};
IMPLEMENT_DYNCREATE(ClTestCircle, ClTestShape)

class ClTestSquare : public ClTestShape {
    DECLARE_SERIAL(ClTestSquare)
};
// The last argument is the schema number that the schema test reads back as 3.
IMPLEMENT_SERIAL(ClTestSquare, ClTestShape, 3)

}  // namespace

TEST(RuntimeClass, CreatesByNameAcrossTheProcess)
{
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("ClTestCircle"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(ClTestCircle)));
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(ClTestShape)));
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(made->IsKindOf(RUNTIME_CLASS(ClTestSquare)));
    // The 5 comes from the member's initializer, so it shows that the derived constructor ran.
    EXPECT_EQ(static_cast<ClTestCircle*>(made.get())->m_radius, 5);
    EXPECT_EQ(DYNAMIC_DOWNCAST(ClTestSquare, made.get()), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(ClTestShape, made.get()), made.get());

    // Classes of the library itself are found the same way.
    EXPECT_EQ(CRuntimeClass::FromName("CStringArray"), RUNTIME_CLASS(CStringArray));
}

TEST(RuntimeClass, UnknownOrNotCreatableNamesGiveNull)
{
    // The names fail for different reasons: ClTestShape is a known class without a create
    // function, clTestCircle differs from a listed name in case, and NoSuchClass is not listed.
    const char* names[] = {"ClTestShape", "clTestCircle", "NoSuchClass", "", "CObject"};
    for (const char* name : names)
        EXPECT_EQ(CRuntimeClass::CreateObject(name), nullptr) << name;
    EXPECT_EQ(CRuntimeClass::CreateObject(nullptr), nullptr);
    // Calls the class record directly, without the name lookup, so null here comes from the
    // missing create function and not from a failed search.
    EXPECT_EQ(RUNTIME_CLASS(ClTestShape)->CreateObject(), nullptr);
}

TEST(RuntimeClass, SchemaMarksSerialisableClasses)
{
    ClTestSquare square;
    ClTestCircle circle;
    EXPECT_TRUE(square.IsSerializable());
    EXPECT_EQ(square.GetRuntimeClass()->m_wSchema, 3u);
    EXPECT_FALSE(circle.IsSerializable());
    EXPECT_STREQ(circle.GetRuntimeClass()->m_lpszClassName, "ClTestCircle");
    EXPECT_EQ(circle.GetRuntimeClass()->m_nObjectSize, static_cast<int>(sizeof(ClTestCircle)));
}

TEST(RuntimeClass, EndedRegistrationIsNoLongerFound)
{
    // Static, so that the record outlives its registration: the list hands out this very address,
    // not a copy.
    static const CRuntimeClass transient = {"ClTestTransient", 1, 0xFFFF, ClTestCircle::CreateObject,
                                            RUNTIME_CLASS(CObject)};
    {
        // The constructor adds the record to the class list, and the destructor at the closing
        // brace takes it out again.
        AFX_CLASSINIT registration(&transient);
        EXPECT_EQ(CRuntimeClass::FromName("ClTestTransient"), &transient);
    }
    EXPECT_EQ(CRuntimeClass::FromName("ClTestTransient"), nullptr);
}
