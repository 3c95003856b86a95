// Arrays: growth, insertion and removal, index checks, and the archive forms
// of the serializable arrays.
#include "CollArrays.h"
#include "CollTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using colltest::Bytes;
using colltest::Hex;
using colltest::Load;
using colltest::Store;

namespace {

// Shows the capacity, which the framework keeps to itself.
class ProbedDWordArray : public CDWordArray {
public:
    // The growth tests need m_nMaxSize to tell storage that was kept from storage that was
    // allocated again, since GetSize alone can not show it. Deriving from the array gives them
    // that access without changing the class.
    INT_PTR Capacity() const { return m_nMaxSize; }
};

// Copies the elements out so that a whole array can be compared in one assertion. An empty array
// gives a null pointer plus 0, which is a valid empty range.
std::vector<DWORD> Values(const CDWordArray& a) { return std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize()); }

// The two vectors run in parallel: capacities[i] is what must hold after sizes[i], so they need
// the same length. The array is not reset between steps, so each capacity depends on the steps
// before it.
struct GrowthCase {
    const char* name;
    INT_PTR growBy;
    std::vector<INT_PTR> sizes;       // SetSize calls in turn
    std::vector<INT_PTR> capacities;  // capacity after each
};
void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.name; }

class ArrayGrowthTest : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(ArrayGrowthTest, CapacityFollowsTheGrowBy) {
    ProbedDWordArray a;
    // Sets the grow-by while the array is still empty, so that the first real allocation already
    // uses it. The calls in the loop pass only a size and must leave this setting alone; GrowByTen
    // would not reach 20 otherwise.
    a.SetSize(0, GetParam().growBy);
    for (size_t i = 0; i < GetParam().sizes.size(); ++i) {
        a.SetSize(GetParam().sizes[i]);
        EXPECT_EQ(a.GetSize(), GetParam().sizes[i]) << "step " << i;
        EXPECT_EQ(a.Capacity(), GetParam().capacities[i]) << "step " << i;
    }
}

// In DefaultSmall, size 2 no longer fits 1, so the capacity becomes 1 + 4 = 5; size 6 makes it 9
// and size 10 makes it 13. A request beyond one growth step wins over the step: with GrowByTen, 35
// exceeds 20 + 10 and is allocated exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrayGrowthTest,
    ::testing::Values(
        // Grow-by 0: first allocation is exact, then an eighth of the size, at least 4.
        GrowthCase{"DefaultSmall", 0, {1, 2, 5, 6, 10}, {1, 5, 5, 9, 13}},
        // An eighth of 3000 is 375; of 10000 it is capped at 1024.
        GrowthCase{"DefaultLarge", 0, {3000, 3001, 10000, 10001}, {3000, 3375, 10000, 11024}},
        GrowthCase{"GrowByTen", 10, {1, 10, 11, 35}, {10, 10, 20, 35}},
        // Shrinking keeps the storage; 0 frees it.
        GrowthCase{"ShrinkKeepsStorage", 0, {8, 3, 0, 2}, {8, 8, 0, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CollArrayTest, NewElementsAreZeroAndOldOnesSurviveGrowth) {
    CDWordArray a;
    a.Add(7);
    // The capacity goes from 1 to 5 here, so the 7 has to be carried over into new storage and the
    // four cells behind it cleared.
    a.SetSize(5);
    EXPECT_EQ(Values(a), (std::vector<DWORD>{7, 0, 0, 0, 0}));
    // Going down to 2 and up to 4 stays within the storage of 5, so this takes the path without a
    // new allocation. The cells that come back must read as zero there too.
    a.SetSize(2);
    a.SetSize(4);
    EXPECT_EQ(Values(a), (std::vector<DWORD>{7, 0, 0, 0}));
    // Writing at index 6 of a 4-element array makes the size 7 and leaves zeros at 4 and 5.
    a.SetAtGrow(6, 9);
    EXPECT_EQ(Values(a), (std::vector<DWORD>{7, 0, 0, 0, 0, 0, 9}));
    EXPECT_EQ(a.GetUpperBound(), 6);
    // Add returns the index of the new element, which is the old size, not the new one.
    EXPECT_EQ(a.Add(1), 7);
    // Giving back spare capacity must not touch the elements or the count. RemoveAll goes further
    // and leaves no storage at all, hence the null data pointer.
    a.FreeExtra();
    EXPECT_EQ(a.GetCount(), 8);
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetData(), nullptr);
}

// One edit and the whole array expected after it. The edit is a std::function so that a row can
// hold a single call or several statements.
struct EditCase {
    const char* name;
    std::function<void(CDWordArray&)> edit;  // applied to {0, 1, 2, 3, 4}
    std::vector<DWORD> expected;
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class ArrayEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(ArrayEditTest, GivesElements) {
    CDWordArray a;
    // The values equal their indices, so a misplaced element in a failure message shows where it
    // came from.
    for (DWORD i = 0; i < 5; ++i) a.Add(i);
    GetParam().edit(a);
    EXPECT_EQ(Values(a), GetParam().expected);
}

// Inserting at or past the end is allowed and grows the array: index 7 in five elements gives 5 +
// 2 gap + 2 new = 9. RemoveNothing passes index 5, equal to the size, which is accepted because
// the count is 0. InsertItself must insert the five values as they were before the gap was opened,
// and AppendItself must stop after the original five.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrayEditTest,
    ::testing::Values(
        EditCase{"InsertAtFront", [](CDWordArray& a) { a.InsertAt(0, 9); }, {9, 0, 1, 2, 3, 4}},
        EditCase{"InsertSeveralInMiddle", [](CDWordArray& a) { a.InsertAt(2, 9, 3); }, {0, 1, 9, 9, 9, 2, 3, 4}},
        EditCase{"InsertAtEnd", [](CDWordArray& a) { a.InsertAt(5, 9); }, {0, 1, 2, 3, 4, 9}},
        EditCase{"InsertPastEndLeavesZeroGap", [](CDWordArray& a) { a.InsertAt(7, 9, 2); },
                 {0, 1, 2, 3, 4, 0, 0, 9, 9}},
        EditCase{"InsertArray",
                 [](CDWordArray& a) {
                     CDWordArray b;
                     b.Add(7);
                     b.Add(8);
                     // The source is a local of the lambda and is gone when the test compares, so
                     // the elements must have been copied by value.
                     a.InsertAt(1, &b);
                 },
                 {0, 7, 8, 1, 2, 3, 4}},
        EditCase{"InsertItself", [](CDWordArray& a) { a.InsertAt(1, &a); }, {0, 0, 1, 2, 3, 4, 1, 2, 3, 4}},
        EditCase{"RemoveFirst", [](CDWordArray& a) { a.RemoveAt(0); }, {1, 2, 3, 4}},
        EditCase{"RemoveMiddleRun", [](CDWordArray& a) { a.RemoveAt(1, 3); }, {0, 4}},
        EditCase{"RemoveLast", [](CDWordArray& a) { a.RemoveAt(4); }, {0, 1, 2, 3}},
        EditCase{"RemoveNothing", [](CDWordArray& a) { a.RemoveAt(5, 0); }, {0, 1, 2, 3, 4}},
        EditCase{"AppendOther",
                 [](CDWordArray& a) {
                     CDWordArray b;
                     b.Add(8);
                     // Append returns the index of the first appended element, which is the old
                     // size of 5. The check sits in the lambda because the table compares only the
                     // final elements.
                     EXPECT_EQ(a.Append(b), 5);
                 },
                 {0, 1, 2, 3, 4, 8}},
        EditCase{"AppendItself", [](CDWordArray& a) { a.Append(a); }, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}},
        EditCase{"CopyOther",
                 [](CDWordArray& a) {
                     CDWordArray b;
                     b.Add(8);
                     // Copy replaces the contents instead of adding to them, so the five old
                     // elements vanish and the size drops to 1.
                     a.Copy(b);
                 },
                 {8}},
        EditCase{"SetAtAndElementAt",
                 [](CDWordArray& a) {
                     a.SetAt(0, 5);
                     // ElementAt and the non-const operator[] return references into the array, so
                     // assigning through them must change the stored element.
                     a.ElementAt(1) = 6;
                     a[2] = 7;
                 },
                 {5, 6, 7, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// With one element, only index 0 is valid, and an index equal to the size is already refused.
// RemoveAt(0, 2) starts inside but runs past the end, and RemoveAt(2) starts beyond it. The final
// size check shows that none of the refused calls changed the length on the way out.
TEST(CollArrayTest, IndicesOutsideTheArrayAreRefused) {
    CDWordArray a;
    a.Add(1);
    EXPECT_THROW(a.GetAt(1), CInvalidArgException);
    EXPECT_THROW(a.GetAt(-1), CInvalidArgException);
    EXPECT_THROW(a.SetAt(1, 0), CInvalidArgException);
    EXPECT_THROW(a[5], CInvalidArgException);
    EXPECT_THROW(a.SetAtGrow(-1, 0), CInvalidArgException);
    EXPECT_THROW(a.InsertAt(-1, 1), CInvalidArgException);
    EXPECT_THROW(a.RemoveAt(0, 2), CInvalidArgException);
    EXPECT_THROW(a.RemoveAt(2), CInvalidArgException);
    EXPECT_THROW(a.SetSize(-1), CInvalidArgException);
    EXPECT_EQ(a.GetSize(), 1);
}

TEST(CollArrayTest, StringArrayKeepsValuesAcrossReallocation) {
    CStringArray a;
    a.Add("a string long enough to live outside any small-string buffer");
    // Each Add of the array's own element happens while the array must grow.
    for (int i = 0; i < 40; ++i) a.Add(a[0]);
    // The argument again refers to an element of the array itself, which the insertion moves.
    // Sizes: 1 + 40 = 41, then 42 after this insert, then 22 once 20 are removed.
    a.InsertAt(0, a[40]);
    a.RemoveAt(1, 20);
    EXPECT_EQ(a.GetSize(), 22);
    for (INT_PTR i = 0; i < a.GetSize(); ++i) EXPECT_EQ(a[i], a[0]);
    // Growing to 31 elements must construct real empty strings at 22 to 29, not just zeroed memory
    // that happens to be there; index 29 is the last of that gap.
    a.SetAtGrow(30, "x");
    EXPECT_TRUE(a[29].IsEmpty());
}

// The item lives on the stack, so an array that deleted its elements would be freeing memory that
// never came from new. A null element is an ordinary value, and the gap left by SetAtGrow is
// filled with nulls.
TEST(CollArrayTest, PointerArraysOwnNothing) {
    ZelCollTestItem item(5);
    CObArray obs;
    obs.Add(&item);
    obs.Add(nullptr);
    obs.RemoveAll();
    EXPECT_EQ(item.m_n, 5u);
    CPtrArray ptrs;
    ptrs.SetAtGrow(2, &item);
    EXPECT_EQ(ptrs[0], nullptr);
    EXPECT_EQ(ptrs[2], &item);
}

// ---- archive forms ----

struct FormCase {
    const char* name;
    std::function<Bytes()> store;                  // fills an array and stores it
    const char* hex;                               // what it must write
    std::function<std::string(const Bytes&)> load;  // loads and describes the result
    const char* loaded;
};
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

// The rows name T explicitly: an empty list gives nothing to deduce it from, and plain literals
// such as {1, 2} would deduce int.
template <class ARRAY, class T>
Bytes StoreArray(std::initializer_list<T> values) {
    ARRAY a;
    for (const T& v : values) a.Add(v);
    return Store([&](CArchive& ar) { a.Serialize(ar); });
}

// Turns the loaded array into comma-separated text so that one expected string can check both the
// count and the values. If loading appended, the three elements set beforehand would show up in
// front.
template <class ARRAY>
std::string LoadArray(const Bytes& bytes) {
    ARRAY a;
    a.SetSize(3);  // loading replaces what is there
    EXPECT_EQ(Load(bytes, [&](CArchive& ar) { a.Serialize(ar); }), 0u);
    std::string out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) {
        if (i) out += ",";
        // Must be if constexpr, since to_string does not accept a CString and numbers have no
        // GetString. A BYTE is promoted to int on the way, so 0xAB prints as 171 and not as a
        // character.
        if constexpr (std::is_same_v<ARRAY, CStringArray>)
            out += a[i].GetString();
        else
            out += std::to_string(a[i]);
    }
    return out;
}

class ArrayFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(ArrayFormTest, WritesTheFormAndReadsItBack) {
    // The bytes just written are also what gets loaded, so the exact form and the round trip are
    // checked on the same data.
    Bytes bytes = GetParam().store();
    EXPECT_EQ(bytes, Hex(GetParam().hex));
    EXPECT_EQ(GetParam().load(bytes), GetParam().loaded);
}

// Numbers are written low byte first: a two-byte count, then the elements at their own width, so
// 0x01020304 gives 04 03 02 01. A short string is one length byte and its characters. An empty
// array is just its count.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrayFormTest,
    ::testing::Values(
        FormCase{"DWord", [] { return StoreArray<CDWordArray, DWORD>({1, 0x01020304}); },
                 "02 00 01 00 00 00 04 03 02 01", LoadArray<CDWordArray>, "1,16909060"},
        FormCase{"UInt", [] { return StoreArray<CUIntArray, UINT>({0xFFFFFFFF}); }, "01 00 ff ff ff ff",
                 LoadArray<CUIntArray>, "4294967295"},
        FormCase{"Word", [] { return StoreArray<CWordArray, WORD>({0x0102, 3}); }, "02 00 02 01 03 00",
                 LoadArray<CWordArray>, "258,3"},
        FormCase{"Byte", [] { return StoreArray<CByteArray, BYTE>({0xAB, 0}); }, "02 00 ab 00",
                 LoadArray<CByteArray>, "171,0"},
        FormCase{"String", [] { return StoreArray<CStringArray, CString>({"ab", "", "c"}); },
                 "03 00 02 'ab' 00 01 'c'", LoadArray<CStringArray>, "ab,,c"},
        FormCase{"Empty", [] { return StoreArray<CDWordArray, DWORD>({}); }, "00 00", LoadArray<CDWordArray>, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// 0xFFFE is the largest count that fits the two-byte form. The value ff ff is taken as the sign
// that a four-byte count follows, so 0xFFFF itself already needs six bytes: ff ff and then ff ff
// 00 00.
TEST(CollArraySerializeTest, CountFormChangesAtFFFF) {
    struct {
        INT_PTR n;
        const char* head;
    } cases[] = {{0xFFFE, "fe ff"}, {0xFFFF, "ff ff ff ff 00 00"}, {0x10000, "ff ff 00 00 01 00"}};
    for (const auto& c : cases) {
        const INT_PTR n = c.n;
        CByteArray a;
        a.SetSize(n);
        // Only the last byte is nonzero, so data that is cut short or shifted by a wrong count
        // length is noticed after loading.
        a[n - 1] = 0x5A;
        Bytes bytes = Store([&](CArchive& ar) { a.Serialize(ar); });
        Bytes head(bytes.begin(), bytes.begin() + (n < 0xFFFF ? 2 : 6));
        EXPECT_EQ(head, Hex(c.head));
        EXPECT_EQ(bytes.size(), head.size() + static_cast<size_t>(n));

        CByteArray back;
        Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
        // Has to stop the test on failure, because the next line indexes by n.
        ASSERT_EQ(back.GetSize(), n);
        EXPECT_EQ(back[n - 1], 0x5A);
    }
}

TEST(CollArraySerializeTest, ObjectArrayKeepsSharedAndNullElements) {
    ZelCollTestItem item(7);
    CObArray a;
    a.Add(&item);
    a.Add(nullptr);
    a.Add(&item);
    Bytes bytes = Store([&](CArchive& ar) { a.Serialize(ar); });
    // Count 3, then ff ff for a new class, its schema 0, name length 15 and name, then the member
    // 7. The null is 00 00. The last element is 02 00, a reference back to the object: the class
    // took index 1 and the object 2.
    EXPECT_EQ(bytes, Hex("03 00 ff ff 00 00 0f 00 'ZelCollTestItem' 07 00 00 00 00 00 02 00"));

    CObArray back;
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetSize(), 3);
    EXPECT_EQ(back[0], back[2]);
    EXPECT_EQ(back[1], nullptr);
    EXPECT_EQ(static_cast<ZelCollTestItem*>(back[0])->m_n, 7u);
    // Loading created one object, held at both 0 and 2, and the array does not free it. It must be
    // deleted exactly once.
    delete back[0];
}

struct BadCase {
    const char* name;
    const char* hex;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class ArrayBadInputTest : public ::testing::TestWithParam<BadCase> {};

// Every array refuses the input with endOfFile and keeps what it held
// (the count is checked before anything is allocated).
TEST_P(ArrayBadInputTest, FailsWithEndOfFile) {
    Bytes bytes = Hex(GetParam().hex);
    // The array comes in as a CObject, whose virtual Serialize suits every array class, but
    // CObject has no size, so that arrives as a separate function.
    auto expectEndOfFile = [&](CObject& array, std::function<INT_PTR()> size) {
        INT_PTR before = size();
        try {
            Load(bytes, [&](CArchive& ar) { array.Serialize(ar); });
            // Reached only when Load did not throw. It records the failure and goes on, so the
            // remaining arrays are still tried.
            ADD_FAILURE() << array.GetRuntimeClass()->m_lpszClassName << " accepted the input";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << array.GetRuntimeClass()->m_lpszClassName;
        }
        EXPECT_EQ(size(), before) << array.GetRuntimeClass()->m_lpszClassName;
    };
    CDWordArray dw;
    CUIntArray ui;
    CWordArray w;
    CByteArray b;
    // Two elements beforehand make the unchanged size meaningful; with empty arrays, one that
    // cleared itself before failing would pass as well.
    dw.SetSize(2);
    ui.SetSize(2);
    w.SetSize(2);
    b.SetSize(2);
    expectEndOfFile(dw, [&] { return dw.GetSize(); });
    expectEndOfFile(ui, [&] { return ui.GetSize(); });
    expectEndOfFile(w, [&] { return w.GetSize(); });
    expectEndOfFile(b, [&] { return b.GetSize(); });
}

// HugeCount claims 4294967295 elements and BigCountNoData 65535, both with no data behind them.
// CountOneMoreThanData has three bytes for a count of 4, one short even for the byte array. The
// last two end inside the count, or before it.
INSTANTIATE_TEST_SUITE_P(Cases, ArrayBadInputTest,
                         ::testing::Values(BadCase{"HugeCount", "ff ff ff ff ff ff"},
                                           BadCase{"BigCountNoData", "ff ff ff ff 00 00"},
                                           BadCase{"CountOneMoreThanData", "04 00 00 00 00"},
                                           BadCase{"TruncatedBigCount", "ff ff 01"},
                                           BadCase{"Nothing", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CollArraySerializeTest, HostileCountsOfStringAndObjectArraysFailCleanly) {
    // After a count of 3, the two bytes left can hold two empty strings or one null object, but
    // not three of either. The middle input claims 65536 elements with the same two bytes. Only
    // the exception type is checked here, not the cause or what the arrays hold afterwards.
    for (const char* hex : {"ff ff ff ff ff ff", "ff ff 00 00 01 00 00 00", "03 00 00 00"}) {
        CStringArray strings;
        CObArray objects;
        EXPECT_THROW(Load(Hex(hex), [&](CArchive& ar) { strings.Serialize(ar); }), CArchiveException) << hex;
        EXPECT_THROW(Load(Hex(hex), [&](CArchive& ar) { objects.Serialize(ar); }), CArchiveException) << hex;
    }
}

}  // namespace
