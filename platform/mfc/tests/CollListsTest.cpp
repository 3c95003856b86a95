// Lists: positions, insertion and removal, searching, and the archive forms
// of CObList and CStringList.
#include "CollLists.h"
#include "CollTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using colltest::Hex;
using colltest::Load;
using colltest::Store;

namespace {

// The loop header has no step because GetNext returns the element at pos and moves pos on, leaving
// it null after the tail.
std::string Joined(const CStringList& list) {
    std::string out;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) out += list.GetNext(pos).GetString();
    return out;
}

// Follows the links the other way round. A list with a broken backward link would still look right
// to Joined.
std::string JoinedBackwards(const CStringList& list) {
    std::string out;
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;) out += list.GetPrev(pos).GetString();
    return out;
}

// The elements are single characters, so the length of the expected text is also the expected
// count.
struct ListCase {
    const char* name;
    std::function<void(CStringList&)> edit;  // applied to the list "abcde"
    const char* expected;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class ListEditTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListEditTest, GivesOrderForwardAndBackward) {
    CStringList list;
    for (const char* s : {"a", "b", "c", "d", "e"}) list.AddTail(s);
    GetParam().edit(list);
    std::string expected = GetParam().expected;
    EXPECT_EQ(Joined(list), expected);
    // The backward walk must give the exact reverse, which catches an edit that repaired only one
    // of a node's two links.
    EXPECT_EQ(JoinedBackwards(list), std::string(expected.rbegin(), expected.rend()));
    EXPECT_EQ(list.GetCount(), static_cast<INT_PTR>(expected.size()));
    // GetHead and GetTail throw on an empty list, and the RemoveAll row ends with one.
    if (!expected.empty()) {
        EXPECT_EQ(std::string(list.GetHead().GetString()), expected.substr(0, 1));
        EXPECT_EQ(std::string(list.GetTail().GetString()), expected.substr(expected.size() - 1));
    }
}

// A null position is accepted by both insert calls and means the near end: the head for
// InsertBefore, the tail for InsertAfter. The rows cover head, middle and tail because the end
// nodes also need the list's own head or tail updated.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListEditTest,
    ::testing::Values(
        ListCase{"AddHeadAddTail", [](CStringList& l) { l.AddHead("x"); l.AddTail("y"); }, "xabcdey"},
        ListCase{"InsertBeforeHead", [](CStringList& l) { l.InsertBefore(l.GetHeadPosition(), "x"); }, "xabcde"},
        ListCase{"InsertBeforeMiddle", [](CStringList& l) { l.InsertBefore(l.FindIndex(2), "x"); }, "abxcde"},
        ListCase{"InsertBeforeNullIsHead", [](CStringList& l) { l.InsertBefore(nullptr, "x"); }, "xabcde"},
        ListCase{"InsertAfterTail", [](CStringList& l) { l.InsertAfter(l.GetTailPosition(), "x"); }, "abcdex"},
        ListCase{"InsertAfterMiddle", [](CStringList& l) { l.InsertAfter(l.FindIndex(2), "x"); }, "abcxde"},
        ListCase{"InsertAfterNullIsTail", [](CStringList& l) { l.InsertAfter(nullptr, "x"); }, "abcdex"},
        ListCase{"InsertedPositionsChain",
                 [](CStringList& l) {
                     // InsertAfter returns the position of the new node, and that position must
                     // stay usable: a gives ax, then axy, and z goes in before y, which makes
                     // axzy.
                     POSITION p = l.InsertAfter(l.FindIndex(0), "x");
                     p = l.InsertAfter(p, "y");
                     l.InsertBefore(p, "z");
                 },
                 "axzybcde"},
        ListCase{"RemoveAtHead", [](CStringList& l) { l.RemoveAt(l.GetHeadPosition()); }, "bcde"},
        ListCase{"RemoveAtMiddle", [](CStringList& l) { l.RemoveAt(l.FindIndex(2)); }, "abde"},
        ListCase{"RemoveAtTail", [](CStringList& l) { l.RemoveAt(l.GetTailPosition()); }, "abcd"},
        ListCase{"RemoveHeadAndTail",
                 [](CStringList& l) {
                     EXPECT_EQ(l.RemoveHead(), CString("a"));
                     EXPECT_EQ(l.RemoveTail(), CString("e"));
                 },
                 "bcd"},
        ListCase{"RemoveEverythingThenAdd",
                 [](CStringList& l) {
                     while (!l.IsEmpty()) l.RemoveTail();
                     // The first node after the list was emptied has to become head and tail at
                     // once, so this fails if removing the last one left a stale end behind.
                     l.AddHead("q");
                 },
                 "q"},
        ListCase{"SetAt", [](CStringList& l) { l.SetAt(l.FindIndex(4), "x"); }, "abcdx"},
        ListCase{"AddTailList",
                 [](CStringList& l) {
                     CStringList other;
                     other.AddTail("x");
                     other.AddTail("y");
                     // Copies the elements, so the list must not depend on the other one, which is
                     // destroyed when the lambda returns.
                     l.AddTail(&other);
                 },
                 "abcdexy"},
        ListCase{"AddHeadList",
                 [](CStringList& l) {
                     CStringList other;
                     other.AddTail("x");
                     other.AddTail("y");
                     // The other list goes in front as a block in its own order. Adding its
                     // elements to the head one by one from the front would give yx instead. When
                     // the list is added to itself, the walk must stop after the five original
                     // elements or it would never end.
                     l.AddHead(&other);
                 },
                 "xyabcde"},
        ListCase{"AddTailItself", [](CStringList& l) { l.AddTail(&l); }, "abcdeabcde"},
        ListCase{"AddHeadItself", [](CStringList& l) { l.AddHead(&l); }, "abcdeabcde"},
        ListCase{"RemoveAll", [](CStringList& l) { l.RemoveAll(); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The search begins behind the given position, so passing the last match finds the next one and
// the loop can not stick. Here a is at 0, 2 and 4, and a search after 4 gives null.
TEST(CollListTest, FindStartsAfterTheGivenPositionAndComparesValues) {
    CStringList list;
    for (const char* s : {"a", "b", "a", "c", "a"}) list.AddTail(s);
    POSITION first = list.Find("a");
    EXPECT_EQ(first, list.FindIndex(0));
    POSITION second = list.Find("a", first);
    EXPECT_EQ(second, list.FindIndex(2));
    EXPECT_EQ(list.Find("a", second), list.FindIndex(4));
    EXPECT_EQ(list.Find("a", list.FindIndex(4)), nullptr);
    EXPECT_EQ(list.Find(CString("c")), list.FindIndex(3));  // equal text, other object
    EXPECT_EQ(list.Find("z"), nullptr);

    // An index outside 0 to 4 gives a null position and no exception, unlike the arrays, which
    // throw for a bad index.
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    EXPECT_EQ(list.FindIndex(5), nullptr);
}

TEST(CollListTest, PointerListsCompareAddressesAndOwnNothing) {
    ZelCollTestItem a(1), b(1);
    CObList list;
    list.AddTail(&a);
    list.AddTail(&b);
    // Both items hold 1, so a comparison by content would already have stopped at index 0.
    EXPECT_EQ(list.Find(&b), list.FindIndex(1));  // equal contents do not match
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(a.m_n, 1u);  // still alive: the list deleted nothing

    // The constructor argument does not create elements: after one AddHead the size is 1, not 2.
    CPtrList ptrs(1);
    int x = 0;
    POSITION p = ptrs.AddHead(&x);
    EXPECT_EQ(ptrs.GetAt(p), &x);
    EXPECT_EQ(ptrs.GetSize(), 1);
}

TEST(CollListTest, WalkingEndsWithANullPosition) {
    CObList list;
    ZelCollTestItem a, b;
    list.AddTail(&a);
    list.AddTail(&b);
    // GetNext hands back the element and changes pos in the same call. After the last element pos
    // is null, which is the end condition of the walking loops.
    POSITION pos = list.GetHeadPosition();
    EXPECT_EQ(list.GetNext(pos), &a);
    EXPECT_EQ(list.GetNext(pos), &b);
    EXPECT_EQ(pos, nullptr);
    pos = list.GetTailPosition();
    EXPECT_EQ(list.GetPrev(pos), &b);
    EXPECT_EQ(list.GetPrev(pos), &a);
    EXPECT_EQ(pos, nullptr);
}

// Asking an empty list for its head position is allowed and gives null, which lets a walk over it
// end at once. Asking for the element itself is refused.
TEST(CollListTest, EmptyListsAndNullPositionsAreRefused) {
    CObList list;
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_THROW(list.GetHead(), CInvalidArgException);
    EXPECT_THROW(list.GetTail(), CInvalidArgException);
    EXPECT_THROW(list.RemoveHead(), CInvalidArgException);
    EXPECT_THROW(list.RemoveTail(), CInvalidArgException);
    // GetNext takes the position by reference and updates it, so it needs a variable and not a
    // bare nullptr.
    POSITION none = nullptr;
    EXPECT_THROW(list.GetNext(none), CInvalidArgException);
    EXPECT_THROW(list.RemoveAt(nullptr), CInvalidArgException);
    // The cast picks the overload that takes a whole list. A null list is refused, while a null
    // element is a legal value that the archive test below stores.
    EXPECT_THROW(list.AddTail(static_cast<CObList*>(nullptr)), CInvalidArgException);
}

TEST(CollListSerializeTest, StringListBytesAndRoundTrip) {
    CStringList list;
    list.AddTail("ab");
    list.AddTail("");
    list.AddTail("c");
    colltest::Bytes bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
    EXPECT_EQ(bytes, Hex("03 00 02 'ab' 00 01 'c'"));

    CStringList back;
    back.AddTail("kept");  // loading appends
    // In contrast to the arrays, which replace their contents on loading, the list keeps what it
    // had. The count of 4 includes the empty string, which leaves no trace in the joined text.
    EXPECT_EQ(Load(bytes, [&](CArchive& ar) { back.Serialize(ar); }), 0u);
    EXPECT_EQ(Joined(back), "keptabc");
    EXPECT_EQ(back.GetCount(), 4);
}

// The two-byte count ends at 0xFFFE, and 0xFFFF switches to the marker and four more bytes. The
// totals are 2 + 65534 = 65536 and 6 + 65535 = 65541 bytes.
TEST(CollListSerializeTest, StringListCountFormAtFFFEAndFFFF) {
    struct {
        INT_PTR n;
        const char* head;
    } cases[] = {{0xFFFE, "fe ff"}, {0xFFFF, "ff ff ff ff 00 00"}};
    for (const auto& c : cases) {
        CStringList list;
        for (INT_PTR i = 0; i < c.n; ++i) list.AddTail(CString());
        colltest::Bytes bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
        colltest::Bytes head = Hex(c.head);
        // Must stop the test on failure, since the next line reads as many bytes as the head has.
        ASSERT_EQ(bytes.size(), head.size() + static_cast<size_t>(c.n));  // one length byte per empty string
        EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
        CStringList back;
        EXPECT_EQ(Load(bytes, [&](CArchive& ar) { back.Serialize(ar); }), 0u);
        EXPECT_EQ(back.GetCount(), c.n);
    }
}

TEST(CollListSerializeTest, ObListStoresTheSameObjectOnceAndReadsOnePointerTwice) {
    ZelCollTestItem item(0x01020304);
    CObList list;
    list.AddTail(&item);
    list.AddTail(nullptr);
    list.AddTail(&item);
    colltest::Bytes bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
    // count 3; class record (index 1) + object (index 2) + member; null; reference to 2
    EXPECT_EQ(bytes, Hex("03 00 ff ff 00 00 0f 00 'ZelCollTestItem' 04 03 02 01 00 00 02 00"));

    CObList back;
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    // Needed before GetHead and GetTail, which throw on an empty list.
    ASSERT_EQ(back.GetCount(), 3);
    CObject* first = back.GetHead();
    CObject* last = back.GetTail();
    EXPECT_EQ(first, last);
    EXPECT_EQ(back.GetAt(back.FindIndex(1)), nullptr);
    // The class is confirmed before the static_cast, which checks nothing itself.
    ASSERT_TRUE(first->IsKindOf(RUNTIME_CLASS(ZelCollTestItem)));
    EXPECT_EQ(static_cast<ZelCollTestItem*>(first)->m_n, 0x01020304u);
    // Head and tail are the same object, and the list does not free it, so there is one delete for
    // two elements.
    delete first;
}

TEST(CollListSerializeTest, ListWrittenAsAnObjectComesBackAsCObList) {
    CStringList strings;
    strings.AddTail("x");
    // Writing through the stream operator puts the class record in front of the contents, where a
    // direct call of Serialize writes the contents only. The record is ff ff, schema 0, name
    // length 11 and the name.
    colltest::Bytes bytes = Store([&](CArchive& ar) { ar << &strings; });
    EXPECT_EQ(bytes, Hex("ff ff 00 00 0b 00 'CStringList' 01 00 01 'x'"));
    CObject* pOb = nullptr;
    // The reader knows only CObject; the name in the data decides which class is created, here
    // CStringList. The new object belongs to the caller, who deletes it below.
    Load(bytes, [&](CArchive& ar) { ar >> pOb; });
    ASSERT_NE(pOb, nullptr);
    ASSERT_TRUE(pOb->IsKindOf(RUNTIME_CLASS(CStringList)));
    EXPECT_EQ(Joined(*static_cast<CStringList*>(pOb)), "x");
    delete pOb;
}

struct BadListInput {
    const char* name;
    const char* hex;
};

void PrintTo(const BadListInput& c, std::ostream* os) { *os << c.name; }

class ListBadInputTest : public ::testing::TestWithParam<BadListInput> {};

TEST_P(ListBadInputTest, FailsWithEndOfFileBeforeAddingAnything) {
    colltest::Bytes bytes = Hex(GetParam().hex);
    CStringList strings;
    CObList objects;
    // The same bytes go to both list classes, so the inputs must be bad for either kind of
    // element.
    for (int kind = 0; kind < 2; ++kind) {
        try {
            Load(bytes, [&](CArchive& ar) {
                if (kind == 0)
                    strings.Serialize(ar);
                else
                    objects.Serialize(ar);
            });
            ADD_FAILURE() << "no exception for kind " << kind;
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
    }
    // Failing is not enough: with CountBeyondData the two zero bytes after the count could be read
    // as two empty strings, so an empty list shows that the count was rejected before reading any
    // element.
    EXPECT_TRUE(strings.IsEmpty());
    EXPECT_TRUE(objects.IsEmpty());
}

// HugeCount uses the long form for 4294967295 elements, CountBeyondData claims 5 with two bytes
// left, and MissingCount has only half of the two-byte count.
INSTANTIATE_TEST_SUITE_P(Cases, ListBadInputTest,
                         ::testing::Values(BadListInput{"HugeCount", "ff ff ff ff ff ff"},
                                           BadListInput{"CountBeyondData", "05 00 00 00"},
                                           BadListInput{"MissingCount", "01"},
                                           BadListInput{"EmptyInput", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
