// Small containers and list helpers, with their ownership rules: a stack
// owns nothing, an associative list owns its cells but never their keys, a
// priority list owns what is still queued.
#include "AssocList.h"
#include "CStack.h"
#include "IdsTestSupport.h"
#include "Int64Text.h"
#include "ListHelpers.h"
#include "PriorityList.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

// A named namespace, not an anonymous one: the class's archive operator is
// declared by the serial macros and would be an unused internal function.
namespace container_test {

int g_nAlive = 0;

// Counts live instances, so that a leak or a double delete shows.
class TKey : public ZelObject {
    DECLARE_SERIAL(TKey)
public:
    TKey() { ++g_nAlive; }
    explicit TKey(LONG n) : m_n(n) { ++g_nAlive; }
    ~TKey() override { --g_nAlive; }
    void Serialize(MFCArchive& ar) override {
        ZelObject::Serialize(ar);
        if (ar.IsStoring()) ar.WriteDWord(m_n);
        else ar.ReadDWord(m_n);
    }
    LONG m_n = 0;
};

class TJob : public CObject, public ZelPriorityItem {
public:
    TJob(WORD nPriority, int nTag) : m_nPriority(nPriority), m_nTag(nTag) { ++g_nAlive; }
    ~TJob() override { --g_nAlive; }
    WORD GetPriority() const override { return m_nPriority; }
    WORD m_nPriority;
    int m_nTag;
};

}  // namespace container_test

using container_test::g_nAlive;
using container_test::TJob;
using container_test::TKey;

namespace container_test {
IMPLEMENT_SERIAL(TKey, ZelObject, 0)
}  // namespace container_test

namespace {

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override { g_nAlive = 0; }
    void TearDown() override { EXPECT_EQ(g_nAlive, 0) << "objects leaked or deleted twice"; }
};

TEST_F(ContainerTest, StackMovesAndOwnsNothing) {
    TKey a(1), b(2), c(3);
    {
        CStack s, t;
        EXPECT_EQ(s.Pop(), nullptr);
        s.Push(&a);
        s.Push(&b);
        s.Push(&c);
        EXPECT_EQ(s.GetCount(), 3);
        EXPECT_EQ(s.Pop(), &c);
        EXPECT_EQ(t.PushAllFrom(s), 0);
        EXPECT_EQ(s.GetCount(), 0);
        EXPECT_EQ(t.Pop(), &a);  // moved in reverse order
        t.Push(&a);
        t.PopAllTo(s);
        EXPECT_EQ(s.Pop(), &b);
        s.Push(&c);
    }  // the stacks go away without touching the objects
    EXPECT_EQ(g_nAlive, 3);
}

TEST_F(ContainerTest, AssocListFindsFromTheHeadAndOwnsCellsOnly) {
    TKey k1(1), k2(2);
    {
        CAssocList list;
        ConsCell* pOld = list.AddPair(&k1, 10);
        ConsCell* pNew = list.AddPair(&k1, 11);
        list.AddPair(&k2, 20);
        EXPECT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.FindCell(&k1), pNew);  // newest first
        EXPECT_EQ(list.FindCell(&k2)->GetValue(), 20);
        EXPECT_EQ(list.FindCell(nullptr), nullptr);
        EXPECT_EQ(list.FindPosition(&k2), list.GetHeadPosition());
        EXPECT_TRUE(list.RemovePair(&k1));
        EXPECT_EQ(list.FindCell(&k1), pOld);
        EXPECT_FALSE(list.RemovePair(nullptr));
    }  // cells deleted, keys left alone
    EXPECT_EQ(g_nAlive, 2);
}

TEST_F(ContainerTest, AssocListRoundTripsThroughAnArchive) {
    TKey k1(1), k2(2);
    CAssocList list;
    list.AddPair(&k1, 100);
    list.AddPair(&k2, -5);
    list.AddPair(&k1, 7);  // the same key twice: one record, then a reference
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&list); });

    CObject* pRead = nullptr;
    LoadBytes(bytes, [&](MFCArchive& ar) { pRead = ar.ReadObject(nullptr); });
    std::unique_ptr<CAssocList> pList(dynamic_cast<CAssocList*>(pRead));
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->GetCount(), 3);
    POSITION pos = pList->GetHeadPosition();
    auto* c0 = static_cast<ConsCell*>(pList->GetNext(pos));
    auto* c1 = static_cast<ConsCell*>(pList->GetNext(pos));
    auto* c2 = static_cast<ConsCell*>(pList->GetNext(pos));
    EXPECT_EQ(c0->GetValue(), 7);
    EXPECT_EQ(c1->GetValue(), -5);
    EXPECT_EQ(c2->GetValue(), 100);
    EXPECT_EQ(c0->GetKey(), c2->GetKey());  // one key read back once
    EXPECT_EQ(c0->GetRefCount(), 0u);       // a cell's load adds no reference
    EXPECT_EQ(static_cast<TKey*>(c1->GetKey())->m_n, 2);
    // The keys this read created are the reader's.
    std::unique_ptr<CObject> pKey1(c0->GetKey()), pKey2(c1->GetKey());
}

// Loading a cell that already holds a key replaces the pointer and leaves
// the key to its owner (no delete of what the cell does not own).
TEST_F(ContainerTest, LoadingACellKeepsTheOldKeyAlive) {
    TKey source(9);
    ConsCell stored(&source, 3);
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { stored.Serialize(ar); });

    TKey owned(1);
    ConsCell cell(&owned, 1);
    LoadBytes(bytes, [&](MFCArchive& ar) { cell.Serialize(ar); });
    EXPECT_EQ(owned.m_n, 1);  // still alive, still its owner's
    ASSERT_NE(cell.GetKey(), &owned);
    EXPECT_EQ(static_cast<TKey*>(cell.GetKey())->m_n, 9);
    EXPECT_EQ(cell.GetValue(), 3);
    EXPECT_EQ(cell.GetRefCount(), 0u);
    delete cell.GetKey();
}

// A damaged stream that names one cell twice, or something that is not a
// cell, is refused before the list could delete anything twice.
TEST_F(ContainerTest, AssocListRefusesCellsItCanNotOwn) {
    TKey key(1);
    const Bytes cellTwice = StoreBytes([&](MFCArchive& ar) {
        ConsCell cell(&key, 1);
        ar.WriteClass(RUNTIME_CLASS(CAssocList));
        ar.WriteCount(2);
        ar.WriteObject(&cell);
        ar.WriteObject(&cell);
    });
    const Bytes notACell = StoreBytes([&](MFCArchive& ar) {
        ar.WriteClass(RUNTIME_CLASS(CAssocList));
        ar.WriteCount(1);
        ar.WriteObject(&key);
    });
    const Bytes hugeCount = StoreBytes([&](MFCArchive& ar) {
        ar.WriteClass(RUNTIME_CLASS(CAssocList));
        ar.WriteCount(0x7FFFFFFF);
    });
    const struct {
        const Bytes* pBytes;
        int nCause;
    } cases[] = {
        {&cellTwice, CArchiveException::badIndex},
        {&notACell, CArchiveException::badClass},
        {&hugeCount, CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        CAssocList list;
        int nCause = CArchiveException::none;
        try {
            LoadBytes(*c.pBytes, [&](MFCArchive& ar) { ar.ReadObjectInto(nullptr, &list); });
        } catch (CArchiveException& e) {
            nCause = e.m_cause;
        }
        EXPECT_EQ(nCause, c.nCause);
        // Whatever was read belongs to the list or was freed; the keys a
        // partial read created are freed here.
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            delete static_cast<ConsCell*>(list.GetNext(pos))->GetKey();
    }
}

TEST_F(ContainerTest, PriorityListKeepsAscendingOrderNewestFirstAmongEquals) {
    CPriorityList list;
    EXPECT_EQ(list.GetHeadPriority(), 0xFFFF);
    EXPECT_EQ(list.PopHead(), nullptr);
    auto* first5 = new TJob(5, 1);
    auto* three = new TJob(3, 2);
    auto* second5 = new TJob(5, 3);
    list.Add(first5);
    list.Add(three);
    list.Add(second5);
    list.Add(nullptr);
    list.Add(new TJob(0xFFFE, 4));
    list.Add(new TJob(0, 5));
    EXPECT_EQ(list.GetHeadPriority(), 0);
    std::vector<int> order;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        order.push_back(static_cast<TJob*>(list.GetNext(pos))->m_nTag);
    EXPECT_EQ(order, (std::vector<int>{5, 2, 3, 1, 4}));
    std::unique_ptr<CObject> pHead(list.PopHead());  // handed to the caller
    EXPECT_EQ(static_cast<TJob*>(pHead.get())->m_nTag, 5);
    EXPECT_EQ(list.GetHeadPriority(), 3);
}  // the rest is deleted with the list

TEST_F(ContainerTest, InsertAtIndexAndIndexOf) {
    TKey k[7];
    CObList list;
    for (int i = 0; i < 5; ++i) list.AddTail(&k[i]);
    InsertAtIndex(list, 2, &k[5]);
    EXPECT_EQ(IndexOf(list, &k[5]), 2);
    EXPECT_EQ(list.GetCount(), 6);
    InsertAtIndex(list, 7, &k[6]);
    EXPECT_EQ(list.GetTail(), &k[6]);
    InsertAtIndex(list, 0, &k[6]);
    EXPECT_EQ(list.GetHead(), &k[6]);
    InsertAtIndex(list, -1, &k[5]);
    EXPECT_EQ(list.GetTail(), &k[5]);
    EXPECT_EQ(IndexOf(list, &k[6]), 0);  // the first occurrence

    CObList four;
    for (int i = 0; i < 4; ++i) four.AddTail(&k[i]);
    TKey absent;
    EXPECT_EQ(IndexOf(four, &absent), 4);
    EXPECT_EQ(IndexOfPosition(four, four.FindIndex(3)), 3);
    EXPECT_EQ(IndexOfPosition(four, nullptr), -1);
    EXPECT_EQ(IndexOfPosition(four, list.GetHeadPosition()), -1);  // another list's
}

TEST_F(ContainerTest, FindFirstAndContainsString) {
    TKey a(1), b(2), c(2);
    CObList list;
    list.AddTail(&a);
    list.AddTail(&b);
    list.AddTail(&c);
    const LONG nWanted = 2;
    auto byNumber = [](const CObject* p, const void* probe) -> BOOL {
        return static_cast<const TKey*>(p)->m_n == *static_cast<const LONG*>(probe);
    };
    EXPECT_EQ(FindFirst(list, &nWanted, byNumber), &b);
    const LONG nMissing = 9;
    EXPECT_EQ(FindFirst(list, &nMissing, byNumber), nullptr);

    CStringList names;
    names.AddTail(CString("Region"));
    names.AddTail(CString("Größe"));
    EXPECT_TRUE(ContainsString(names, "Region", TRUE));
    EXPECT_FALSE(ContainsString(names, "REGION", TRUE));
    EXPECT_TRUE(ContainsString(names, "REGION", FALSE));
    EXPECT_TRUE(ContainsString(names, "GRÖSSE", FALSE) || ContainsString(names, "GRÖßE", FALSE));
    EXPECT_FALSE(ContainsString(names, "Reg", FALSE));
}

TEST(Int64TextTest, Cases) {
    struct Case {
        LONGLONG n;
        const char* text;
    } cases[] = {
        {1000000000LL, "1000000000"},
        {-5, "-5"},
        {0, "0"},
        {1000000000000000000LL, "1000000000000000000"},
        {1000000001000000007LL, "1000000001000000007"},
        {LLONG_MAX, "9223372036854775807"},
        {LLONG_MIN, "-9223372036854775808"},
        {-1000000000LL, "-1000000000"},
    };
    for (const Case& c : cases) {
        char buffer[ZEL_INT64_TEXT_SIZE];
        EXPECT_STREQ(Int64ToText(buffer, c.n), c.text);
        EXPECT_STREQ(Int64ToText(c.n), c.text);
    }
}

}  // namespace
