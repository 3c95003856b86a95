// The persistent-object root: reference counts, interface query, memory
// size and the forwarding of the framework's Serialize.
#include <gtest/gtest.h>

#include "ArchiveTestSupport.h"

namespace {

// Counts its destructions, so that deletion by Release can be observed.
class TCounted : public ZelObject {
public:
    explicit TCounted(int* pDeleted) : m_pDeleted(pDeleted) {}
    ~TCounted() override { ++*m_pDeleted; }

private:
    int* m_pDeleted;
};

TEST(ZelObjectTest, ReleaseOfFreshObjectDeletesIt) {
    int deleted = 0;
    auto* p = new TCounted(&deleted);
    EXPECT_EQ(p->GetRefCount(), 0u);
    EXPECT_EQ(p->Release(), 0u);
    EXPECT_EQ(deleted, 1);
}

TEST(ZelObjectTest, AddRefThenReleaseDeletes) {
    int deleted = 0;
    auto* p = new TCounted(&deleted);
    EXPECT_EQ(p->AddRef(), 1u);
    EXPECT_EQ(p->Release(), 0u);
    EXPECT_EQ(deleted, 1);
}

TEST(ZelObjectTest, ReleaseAtThreeKeepsObject) {
    int deleted = 0;
    auto* p = new TCounted(&deleted);
    p->AddRef();
    p->AddRef();
    EXPECT_EQ(p->AddRef(), 3u);
    EXPECT_EQ(p->Release(), 2u);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(p->Release(), 1u);
    EXPECT_EQ(p->Release(), 0u);
    EXPECT_EQ(deleted, 1);
}

TEST(ZelObjectTest, CopyStartsWithCountZero) {
    TLeaf a(7);
    a.AddRef();
    a.AddRef();
    TLeaf b(a);
    EXPECT_EQ(b.GetRefCount(), 0u);
    EXPECT_EQ(b.m_n, 7);
    b.AddRef();
    b = a;
    EXPECT_EQ(b.GetRefCount(), 1u);  // assignment keeps the target's count
}

TEST(ZelObjectTest, QueryInterfaceAnswersNoInterface) {
    TLeaf leaf;
    void* pv = &leaf;
    IID iid{};
    EXPECT_EQ(leaf.QueryInterface(iid, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
}

TEST(ZelObjectTest, MemorySizeIsRuntimeClassSize) {
    TLeaf leaf;
    EXPECT_EQ(leaf.GetMemorySize(), sizeof(TLeaf));
    EXPECT_EQ(leaf.GetMemorySize(), static_cast<size_t>(RUNTIME_CLASS(TLeaf)->m_nObjectSize));
}

TEST(ZelObjectTest, RuntimeClassIsDynamicAndNotSerializable) {
    const CRuntimeClass* pClass = RUNTIME_CLASS(ZelObject);
    EXPECT_STREQ(pClass->m_lpszClassName, "ZelObject");
    EXPECT_EQ(pClass->m_pBaseClass, RUNTIME_CLASS(CObject));
    EXPECT_EQ(pClass->m_pfnCreateObject, nullptr);
    EXPECT_EQ(pClass->m_wSchema, ZEL_NOT_SERIALIZABLE_SCHEMA);
    EXPECT_TRUE(TLeaf().IsKindOf(RUNTIME_CLASS(ZelObject)));
}

TEST(ZelObjectTest, PlainFrameworkArchiveGetsNoMembers) {
    // Through a plain CArchive only the class record is written: the
    // object's members are persisted through MFCArchive alone.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        TLeaf leaf(0x11223344);
        ar.WriteObject(&leaf);
        ar.Close();
    }
    Bytes bytes(file.GetData(), file.GetData() + file.GetLength());
    EXPECT_EQ(bytes, ClassRecord("TLeaf", 1));
}

TEST(ZelObjectTest, FrameworkCollectionReachesSystemSerializer) {
    // A framework list stored with its own Serialize reaches the elements'
    // Serialize(MFCArchive&) through the forwarding entry.
    TLeaf leaf(0x0A0B0C0D);
    CObList list;
    list.AddTail(&leaf);
    Bytes bytes = StoreBytes([&](MFCArchive& ar) { CallSerialize(ar, list); });
    EXPECT_EQ(bytes, Cat({Word(1), ClassRecord("TLeaf", 1), DWord(0x0A0B0C0D)}));
}

TEST(ZelObjectTest, LoadingAddsOneReference) {
    TLeaf source(5);
    Bytes bytes = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&source); });
    LoadBytes(bytes, [](MFCArchive& ar) {
        CObject* p = ar.ReadObject(RUNTIME_CLASS(TLeaf));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(static_cast<TLeaf*>(p)->GetRefCount(), 1u);
        EXPECT_EQ(static_cast<TLeaf*>(p)->Release(), 0u);
    });
}

}  // namespace
