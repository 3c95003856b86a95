// The pointer holders and holder lists: counting, identity, ownership and
// the order rules of the list operations.
#include <gtest/gtest.h>

#include <vector>

#include "CFile.h"
#include "CString.h"
#include "MFCArchive.h"
#include "ProxyPtr.h"
#include "ZelCollection.h"

namespace {

// Adds its name to the given vector as it is destroyed, so tests can see which objects ended and
// in what order. The vector must outlive the object.
class TThing : public ZelObject {
    DECLARE_DYNAMIC(TThing)
public:
    TThing(const char* name, std::vector<CString>* deleted) : m_name(name), m_deleted(deleted) {}
    ~TThing() override { m_deleted->push_back(m_name); }
    CString m_name;

private:
    std::vector<CString>* m_deleted;
};
IMPLEMENT_DYNAMIC(TThing, ZelObject)

class THolder : public CountingProxyPtr<TThing> {
    DECLARE_DYNAMIC(THolder)
public:
    THolder() = default;
    explicit THolder(TThing* p) : CountingProxyPtr<TThing>(p) {}
    THolder(const THolder& other) = default;
    using CountingProxyPtr<TThing>::operator=;
};
IMPLEMENT_DYNAMIC(THolder, ZelObject)

using TList = OwnerList<THolder>;

// Joins the names of the held objects in list order, with "-" for a holder that holds nothing, so
// one comparison checks both content and order.
CString Names(const ZelCollection<THolder>& list) {
    CString text;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        THolder* h = list.GetNext(pos);
        text += h->Get() ? h->Get()->m_name : CString("-");
    }
    return text;
}

class ProxyPtrTest : public ::testing::Test {
protected:
    TThing* Make(const char* name) { return new TThing(name, &m_deleted); }
    // Belongs to the fixture, so it is still there when the holders and lists local to a test body
    // end and delete their objects.
    std::vector<CString> m_deleted;
};

TEST_F(ProxyPtrTest, CountingHolderKeepsObjectWhileHeld) {
    TThing* a = Make("a");
    {
        THolder h1(a);
        EXPECT_EQ(a->GetRefCount(), 1u);
        h1.Set(a);  // the object it holds already: nothing changes
        EXPECT_EQ(a->GetRefCount(), 1u);
        {
            THolder h2(h1);
            EXPECT_EQ(a->GetRefCount(), 2u);
            EXPECT_TRUE(h2 == h1);
        }
        EXPECT_TRUE(m_deleted.empty());
    }
    // The end of h1 took the count from 1 to 0; the single entry shows that the object was deleted
    // once.
    EXPECT_EQ(m_deleted, std::vector<CString>{"a"});
}

TEST_F(ProxyPtrTest, SettingAnotherObjectReleasesTheOldOneAfterCountingTheNew) {
    TThing* a = Make("a");
    TThing* b = Make("b");
    THolder h(a);
    // The assignment releases a, whose count falls to 0, so it is deleted here and not at the end
    // of h.
    h = b;
    EXPECT_EQ(m_deleted, std::vector<CString>{"a"});
    EXPECT_EQ(b->GetRefCount(), 1u);
    h.Reset();
    EXPECT_TRUE(h.IsNull());
    EXPECT_EQ(m_deleted.size(), 2u);
}

TEST_F(ProxyPtrTest, PlainHolderNeitherCountsNorDeletes) {
    TThing* a = Make("a");
    {
        ProxyPtr<TThing> p(a);
        EXPECT_EQ(a->GetRefCount(), 0u);
        EXPECT_TRUE(p == a);
    }
    EXPECT_TRUE(m_deleted.empty());
    // The plain holder left the count at 0 and deleted nothing, so the object is still the test's
    // to free.
    delete a;
}

TEST_F(ProxyPtrTest, OwnerListHoldsItsOwnReferences) {
    TList list;
    {
        THolder h(Make("a"));
        // The list stores a holder of its own with its own reference, which is why the object
        // survives the end of h.
        list.AddTail(h);
    }
    EXPECT_TRUE(m_deleted.empty());
    EXPECT_EQ(Names(list), "a");
    list.RemoveHead();
    EXPECT_EQ(m_deleted, std::vector<CString>{"a"});
    list.RemoveHead();  // empty: ignored
    list.RemoveAt(nullptr);
}

TEST_F(ProxyPtrTest, ListOperationsKeepTheirOrder) {
    THolder a(Make("a")), b(Make("b")), c(Make("c")), d(Make("d"));
    TList list;
    list += d;
    ZelCollection<THolder> abc;
    abc += a;
    abc += b;
    abc += &c;
    // A null holder pointer adds no element; otherwise a "-" would show up in the names below.
    abc += static_cast<THolder*>(nullptr);
    // The added list goes in front of d as a block and keeps its own order.
    list.AddHeadList(abc);
    EXPECT_EQ(Names(list), "abcd");

    list -= b;  // the member holding b's object, not b's own holder
    EXPECT_EQ(Names(list), "acd");
    // A null position stands for the whole list: InsertBefore then puts the element at the head,
    // InsertAfter at the tail, which turns "acd" into "bacdb".
    list.InsertBefore(nullptr, b);
    list.InsertAfter(nullptr, b);
    EXPECT_EQ(Names(list), "bacdb");
    // The list's members are not d itself, so Find must compare the held objects; d's object is
    // the fourth element, at index 3.
    EXPECT_EQ(list.Find(d), list.FindIndex(3));
    EXPECT_EQ(list.Find(static_cast<THolder*>(nullptr)), nullptr);

    ZelCollection<THolder> sum = list + a;  // a copy: list is unchanged
    EXPECT_EQ(Names(sum), "bacdba");
    EXPECT_EQ(Names(list), "bacdb");
    // Assigning a single holder replaces the whole content.
    list = c;
    EXPECT_EQ(Names(list), "c");
}

TEST_F(ProxyPtrTest, PlainObjectListContributesOnlyHolders) {
    THolder a(Make("a"));
    TThing* other = Make("x");
    CObList mixed;
    mixed.AddTail(&a);
    // A thing is not a holder, so it must be passed over, like the null added next.
    mixed.AddTail(other);
    mixed.AddTail(nullptr);
    TList list;
    list += mixed;
    EXPECT_EQ(Names(list), "a");
    list.AddTailList(list);  // a list added to itself doubles once
    EXPECT_EQ(Names(list), "aa");
    // No holder ever took this object, so the test frees it.
    delete other;
}

}  // namespace

namespace {

class TStored : public ZelObject {
    DECLARE_SERIAL(TStored)
public:
    TStored() = default;
};
IMPLEMENT_SERIAL(TStored, ZelObject, 0)

class TStoredHolder : public CountingProxyPtr<TStored> {
public:
    TStoredHolder() = default;
    explicit TStoredHolder(TStored* p) : CountingProxyPtr<TStored>(p) {}
    using CountingProxyPtr<TStored>::operator=;
};

// Two holders of one object, written into one archive, read back as two
// holders of one new object that they alone own.
TEST(ProxyPtrArchiveTest, ReadHoldersOwnTheObjectTheyRead) {
    TStoredHolder a(new TStored), b(a);
    CMemFile file;
    {
        MFCArchive ar(&file, CArchive::store);
        a.Serialize(ar);
        b.Serialize(ar);
        // Closing flushes what the archive has buffered, so the file is complete before it is
        // rewound.
        ar.Close();
    }
    file.SeekToBegin();
    TStoredHolder ra, rb;
    {
        MFCArchive ar(&file, CArchive::load);
        ra.Serialize(ar);
        rb.Serialize(ar);
    }
    ASSERT_NE(ra.Get(), nullptr);
    EXPECT_EQ(ra.Get(), rb.Get());
    EXPECT_NE(ra.Get(), a.Get());
    // One reference for each of ra and rb: the archive has ended and kept no count of its own.
    EXPECT_EQ(ra.Get()->GetRefCount(), 2u);
}

// An object a reader read and deleted can not be named again.
TEST(ProxyPtrArchiveTest, ForgottenObjectIsRefusedWhenNamedAgain) {
    TStored* one = new TStored;
    CMemFile file;
    {
        MFCArchive ar(&file, CArchive::store);
        ar.WriteObject(one);
        // The second write of the same object stores a reference to the first record, not another
        // copy.
        ar.WriteObject(one);
        ar.Close();
    }
    delete one;
    file.SeekToBegin();
    MFCArchive ar(&file, CArchive::load);
    BOOL created = FALSE;
    CObject* read = ar.ReadSharedObject(RUNTIME_CLASS(TStored), created);
    EXPECT_TRUE(created);
    // The archive must drop the object before it is deleted, or the reference stored second would
    // lead to freed memory. Once forgotten, that reference is refused with an exception.
    ar.ForgetObject(read);
    delete read;
    EXPECT_THROW(ar.ReadObject(RUNTIME_CLASS(TStored)), CArchiveException);
}

}  // namespace
