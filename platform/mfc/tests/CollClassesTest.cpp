// The collections' runtime classes: files name the serializable ones, so
// they must be found by name and created; the others refuse archiving.
#include "CollTemplates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Loading an object from an archive starts from a class name in the data, so a collection that can
// not be found or created by name could not be read back. Schema 0 still counts as serializable.
TEST(CollClassesTest, SerializableCollectionsAreFoundByNameAndCreated) {
    for (const char* name : {"CObList", "CStringList", "CObArray", "CStringArray", "CDWordArray", "CWordArray",
                             "CByteArray", "CMapStringToOb", "CMapStringToString", "CMapWordToOb"}) {
        CRuntimeClass* pClass = CRuntimeClass::FromName(name);
        ASSERT_NE(pClass, nullptr) << name;
        EXPECT_EQ(pClass->m_wSchema, 0u) << name;
        std::unique_ptr<CObject> pOb(pClass->CreateObject());
        ASSERT_NE(pOb, nullptr) << name;
        EXPECT_STREQ(pOb->GetRuntimeClass()->m_lpszClassName, name);
        EXPECT_TRUE(pOb->IsSerializable()) << name;
    }
}

// CUIntArray belongs here although its Serialize works when called directly: without a creation
// function it can not be restored as an object by name.
TEST(CollClassesTest, PointerCollectionsAreNotSerializable) {
    CPtrList list;
    CPtrArray ptrs;
    CUIntArray uints;
    CMapStringToPtr m1;
    CMapPtrToPtr m2;
    CMapPtrToWord m3;
    CMapWordToPtr m4;
    // The list type is spelled out because the addresses have seven different types, from which no
    // common one can be deduced.
    for (const CObject* pOb : std::initializer_list<const CObject*>{&list, &ptrs, &uints, &m1, &m2, &m3, &m4}) {
        EXPECT_FALSE(pOb->IsSerializable()) << pOb->GetRuntimeClass()->m_lpszClassName;
        EXPECT_EQ(pOb->GetRuntimeClass()->m_pfnCreateObject, nullptr);
        EXPECT_TRUE(pOb->IsKindOf(RUNTIME_CLASS(CObject)));
    }
    EXPECT_STREQ(RUNTIME_CLASS(CMapPtrToWord)->m_lpszClassName, "CMapPtrToWord");
}

}  // namespace
