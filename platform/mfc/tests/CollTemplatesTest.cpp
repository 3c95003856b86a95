// Collection templates: CMap with a caller's key type and its customisation
// points, CArray and CList with their element forms, and the typed-pointer
// wrappers.
#include "CollTemplates.h"
#include "CollTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using colltest::Bytes;
using colltest::Hex;
using colltest::Load;
using colltest::Store;

// A two-part identifier keyed the way the catalog's identifiers are.
struct ZelCollTestId {
    DWORD time = 0;
    DWORD serial = 0;
    // The stock key comparison uses ==, so both whole fields decide whether two keys are the same,
    // although the hash below looks at their low bytes only.
    bool operator==(const ZelCollTestId&) const = default;
};

// The template argument has to equal the map's ARG_KEY, here a const reference, because the map
// asks for HashKey<ARG_KEY>. A specialisation for the plain struct would not be chosen. It must
// also stand above the first use that would instantiate the general template.
template <>
inline UINT AFXAPI HashKey<const ZelCollTestId&>(const ZelCollTestId& key) {
    // {0x301, 0x202} gives 0x010002, the same as {1, 2}. Such keys share a bucket but stay
    // distinct, because equality compares the full fields.
    return ((key.time & 0xFF) << 16) + (key.serial & 0xFF);
}

// Each key takes 4 + 4 bytes, time first, and is read back in that order. The two branches must
// stay in step, or loaded values would land in the wrong fields. A count of zero touches neither
// the archive nor pElements.
template <>
inline void AFXAPI SerializeElements<ZelCollTestId>(CArchive& ar, ZelCollTestId* pElements, INT_PTR nCount) {
    for (INT_PTR i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            ar << pElements[i].time << pElements[i].serial;
        else
            ar >> pElements[i].time >> pElements[i].serial;
    }
}

// A key whose equality ignores its label (CompareElements overload).
struct ZelCollLabeledKey {
    int id = 0;
    const char* label = "";
};
// An ordinary function wins over the general CompareElements template when both fit equally well,
// so no specialisation is needed here.
inline BOOL AFXAPI CompareElements(const ZelCollLabeledKey* p1, const ZelCollLabeledKey* p2) {
    return p1->id == p2->id;
}
// Keys that compare equal must hash alike, otherwise they could land in different buckets and not
// be compared with each other. That is why the label stays out of the hash. The key comes by value
// because the map below uses the plain struct as its ARG_KEY.
template <>
inline UINT AFXAPI HashKey<ZelCollLabeledKey>(ZelCollLabeledKey key) {
    return static_cast<UINT>(key.id);
}

namespace {

using IdMap = CMap<ZelCollTestId, const ZelCollTestId&, WORD, WORD>;

// Lists the time field of each key in the map's own walking order, which makes the bucket layout
// visible to the tests. GetNextAssoc fills key and value and moves pos on; pos is null after the
// last entry, and from the start for an empty map.
std::vector<DWORD> TimesInOrder(const IdMap& map) {
    std::vector<DWORD> times;
    ZelCollTestId key;
    WORD value = 0;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, key, value);
        times.push_back(key.time);
    }
    return times;
}

// 65536 leaves remainder 1 modulo 17, so the bucket is just the sum of the two low bytes modulo
// 17. For {5, 0x77} that is 5 + 119 = 124, which leaves 5.
TEST(CollCMapTest, CallerHashDecidesTheBucketOrder) {
    IdMap map;
    // Buckets of ((time & 0xFF) << 16) + (serial & 0xFF), modulo 17:
    // (0x12345601, 0x10) 0; (0x22, 3) 3; (0x100, 1) 1; (5, 0x77) 5; (0x301, 0x202) 3.
    map.SetAt({0x12345601, 0x10}, 1);
    map.SetAt({0x22, 3}, 2);
    map.SetAt({0x100, 1}, 3);
    map.SetAt({5, 0x77}, 4);
    map.SetAt({0x301, 0x202}, 5);
    // Buckets are walked upwards, and within one bucket the newest entry comes first: 0x301 and
    // 0x22 share bucket 3, and 0x301 went in later.
    EXPECT_EQ(TimesInOrder(map), (std::vector<DWORD>{0x12345601, 0x100, 0x301, 0x22, 5}));

    WORD value = 0;
    EXPECT_TRUE(map.Lookup({0x22, 3}, value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(map.Lookup({0x22, 4}, value));
    // The key is already present, so operator[] answers its existing value and the count stays at
    // 5.
    map[{0x22, 3}] = 7;
    EXPECT_EQ(map.GetCount(), 5);
    // This entry is the first of the two in bucket 3; taking it out must leave 0x22 reachable
    // behind it.
    EXPECT_TRUE(map.RemoveKey({0x301, 0x202}));
    EXPECT_EQ(TimesInOrder(map), (std::vector<DWORD>{0x12345601, 0x100, 0x22, 5}));
}

TEST(CollCMapTest, SerializeWritesKeyThenValueInIterationOrder) {
    IdMap map;
    map.SetAt({0x22, 3}, 0x0B);
    map.SetAt({0x100, 1}, 0x0A);
    Bytes bytes = Store([&](CArchive& ar) { map.Serialize(ar); });
    // A 16-bit count comes first, then 4 + 4 + 2 bytes per entry. The key {0x100, 1} is in bucket
    // 1 and {0x22, 3} in bucket 3, so the one inserted second is written first.
    EXPECT_EQ(bytes, Hex("02 00  00 01 00 00 01 00 00 00 0a 00  22 00 00 00 03 00 00 00 0b 00"));

    IdMap back;
    // Zero bytes left over shows that loading consumes exactly what storing wrote.
    EXPECT_EQ(Load(bytes, [&](CArchive& ar) { back.Serialize(ar); }), 0u);
    EXPECT_EQ(TimesInOrder(back), TimesInOrder(map));
    WORD value = 0;
    EXPECT_TRUE(back.Lookup({0x100, 1}, value));
    EXPECT_EQ(value, 0x0A);

    // A repeated key keeps the last value.
    IdMap repeated;
    // The stored count is 2, but both entries have the key {1, 2}, so the loaded map holds fewer
    // entries than the count announced.
    Load(Hex("02 00  01 00 00 00 02 00 00 00 05 00  01 00 00 00 02 00 00 00 06 00"),
         [&](CArchive& ar) { repeated.Serialize(ar); });
    EXPECT_EQ(repeated.GetCount(), 1);
    EXPECT_TRUE(repeated.Lookup({1, 2}, value));
    EXPECT_EQ(value, 6);

    EXPECT_EQ(Store([](CArchive& ar) { IdMap().Serialize(ar); }), Hex("00 00"));
}

TEST(CollCMapTest, CompareElementsOverloadDecidesKeyEquality) {
    CMap<ZelCollLabeledKey, ZelCollLabeledKey, int, int> map;
    // Both keys hash to 1 and compare equal by id, so the second SetAt replaces the value 10 with
    // 11 instead of adding an entry.
    map.SetAt({1, "first"}, 10);
    map.SetAt({1, "second"}, 11);
    EXPECT_EQ(map.GetCount(), 1);
    int value = 0;
    EXPECT_TRUE(map.Lookup({1, "other"}, value));
    EXPECT_EQ(value, 11);
}

TEST(CollCMapTest, DefaultHashesMatchTheNonTemplateMaps) {
    EXPECT_EQ(HashKey<int>(0x1230), 0x123u);
    EXPECT_EQ(HashKey<WORD>(0xFFF0), 0xFFFu);
    // The address is cut to 32 bits before the shift by 4: 0x1000000A0 becomes 0xA0, then 0xA.
    // Shifting first would leave 0x1000000A.
    EXPECT_EQ(HashKey<void*>(reinterpret_cast<void*>(UINT_PTR{0x1000000A0})), 0xAu);
    // Text hashes by its characters and not by its address, and both argument forms agree, so a
    // key finds the same bucket either way.
    EXPECT_EQ(HashKey<LPCTSTR>("Beta"), ZelHashString("Beta"));
    EXPECT_EQ(HashKey<const CString&>(CString("Beta")), ZelHashString("Beta"));

    // The same keys give the same order in CMap and in CMapStringToString.
    CMap<CString, LPCTSTR, int, int> templ;
    CMapStringToString plain;
    for (const char* k : {"Alpha", "Beta", "Gamma", "Eta", "Theta", "Iota"}) {
        templ.SetAt(k, 0);
        plain.SetAt(k, "");
    }
    std::string a, b;
    CString key, s;
    int n = 0;
    for (POSITION pos = templ.GetStartPosition(); pos != nullptr;) {
        templ.GetNextAssoc(pos, key, n);
        a += key.GetString();
    }
    for (POSITION pos = plain.GetStartPosition(); pos != nullptr;) {
        plain.GetNextAssoc(pos, key, s);
        b += key.GetString();
    }
    EXPECT_EQ(a, b);
    // Comparing the two maps alone would still pass if both orders changed together. The literal
    // pins the order itself, which also decides the order of entries in serialized maps.
    EXPECT_EQ(a, "IotaGammaThetaAlphaEtaBeta");
}

// Two WORDs without padding and without a SerializeElements of its own, so the general template
// writes its 4 bytes as they lie in memory.
struct ZelCollPair {
    WORD a;
    WORD b;
};

TEST(CollCArrayTest, ElementFormsAndGrowth) {
    CArray<CString> strings;
    for (int i = 0; i < 50; ++i) strings.Add(CString('x', i));
    // The argument refers to an element of this same array, while the insertion moves the elements
    // and may reallocate them. The new first element must still get the 49 characters.
    strings.InsertAt(0, strings[49]);
    // The lengths are now 49, 0, 1, ... 49. Removing 48 elements from index 1 drops lengths 0 to
    // 47 and leaves 49, 48, 49.
    strings.RemoveAt(1, 48);
    ASSERT_EQ(strings.GetSize(), 3);
    EXPECT_EQ(strings[0].GetLength(), 49);
    EXPECT_EQ(strings[1].GetLength(), 48);
    EXPECT_EQ(strings[2].GetLength(), 49);
    strings.SetSize(2);
    strings[1] = "ab";
    // A 2-byte count, then one length byte before each text: 49 characters and 2 characters, 55
    // bytes in all.
    EXPECT_EQ(Store([&](CArchive& ar) { strings.Serialize(ar); }).size(), 2u + 1 + 49 + 1 + 2);

    CArray<ZelCollPair, const ZelCollPair&> pairs;
    pairs.Add({1, 2});
    pairs.Add({0x0304, 5});
    Bytes bytes = Store([&](CArchive& ar) { pairs.Serialize(ar); });
    EXPECT_EQ(bytes, Hex("02 00 01 00 02 00 04 03 05 00"));
    CArray<ZelCollPair, const ZelCollPair&> back;
    // Loading must replace this element, not append to it, so the size below is 2 and not 3.
    back.Add({9, 9});
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back[1].a, 0x0304);
    EXPECT_EQ(back[1].b, 5);
}

TEST(CollCListTest, ElementFormsAndOrder) {
    CList<int, int> ints;
    ints.AddTail(1);
    ints.AddHead(-1);
    // The head is -1 at this point, so the new number goes between -1 and 1.
    ints.InsertAfter(ints.GetHeadPosition(), 0x01020304);
    Bytes bytes = Store([&](CArchive& ar) { ints.Serialize(ar); });
    EXPECT_EQ(bytes, Hex("03 00 ff ff ff ff 04 03 02 01 01 00 00 00"));
    CList<int, int> back;
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetCount(), 3);
    EXPECT_EQ(back.GetHead(), -1);
    EXPECT_EQ(back.GetTail(), 1);
    // Find answers a position, not an index, so it is compared with the position of index 1.
    EXPECT_EQ(back.Find(0x01020304), back.FindIndex(1));

    CList<CString> strings;
    strings.AddTail("ab");
    // Strings go through their own element form, a length byte and the characters, not the raw
    // bytes of the CString object.
    EXPECT_EQ(Store([&](CArchive& ar) { strings.Serialize(ar); }), Hex("01 00 02 'ab'"));
}

// FF FF introduces a longer count, so the first text claims a huge number with no elements behind
// it. The second claims 3 elements with 2 bytes left, too few even for three empty strings of one
// length byte each.
TEST(CollTemplateSerializeTest, HostileCountsFailBeforeAllocating) {
    for (const char* hex : {"ff ff ff ff ff ff", "03 00 00 00"}) {
        CArray<int> ints;
        CList<CString> strings;
        IdMap ids;
        EXPECT_THROW(Load(Hex(hex), [&](CArchive& ar) { ints.Serialize(ar); }), CArchiveException) << hex;
        EXPECT_THROW(Load(Hex(hex), [&](CArchive& ar) { strings.Serialize(ar); }), CArchiveException) << hex;
        EXPECT_THROW(Load(Hex(hex), [&](CArchive& ar) { ids.Serialize(ar); }), CArchiveException) << hex;
        // Two empty strings could have been read from the second text; the list is empty because
        // the count is refused before an element is added.
        EXPECT_TRUE(strings.IsEmpty());
        EXPECT_TRUE(ids.IsEmpty());
    }
}

// ---- typed pointers ----

TEST(CollTypedPtrTest, ListConvertsAndWritesThrough) {
    ZelCollTestItem a(1), b(2), c(3);
    CTypedPtrList<CObList, ZelCollTestItem*> list;
    list.AddTail(&a);
    list.AddTail(&b);
    // GetNext answers the element at pos and then advances, so pos stands on the second node when
    // the assignment below replaces &b.
    POSITION pos = list.GetHeadPosition();
    EXPECT_EQ(list.GetNext(pos)->m_n, 1u);
    list.GetAt(pos) = &c;  // the proxy writes into the list
    // Naming the pointer type converts the proxy into a plain pointer; auto would keep the proxy.
    ZelCollTestItem* tail = list.GetTail();
    EXPECT_EQ(tail, &c);
    EXPECT_EQ(list.Find(&c), pos);
    ZelCollTestItem* head = list.RemoveHead();
    EXPECT_EQ(head, &a);
    list.AddTail(nullptr);
    EXPECT_EQ(static_cast<ZelCollTestItem*>(list.GetTail()), nullptr);
    list.RemoveTail();

    // The wrapper stores what CObList stores, so it reads back typed.
    Bytes bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
    CTypedPtrList<CObList, ZelCollTestItem*> back;
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.GetHead()->m_n, 3u);
    // The archive created this object on the heap and the list does not own its elements, so the
    // caller deletes it. The objects a, b and c live on the stack and must not be deleted.
    delete back.RemoveHead();
}

TEST(CollTypedPtrTest, ArrayConvertsAndWritesThrough) {
    ZelCollTestItem a(1), b(2);
    CTypedPtrArray<CObArray, ZelCollTestItem*> array;
    array.Add(&a);
    // Growing from size 1 to 3 leaves slot 1 unset, and it must read as null.
    array.SetAtGrow(2, &b);
    EXPECT_EQ(array[0]->m_n, 1u);
    EXPECT_EQ(static_cast<ZelCollTestItem*>(array[1]), nullptr);
    // The pointer has to be copied into slot 1 itself, not just into the temporary that stands for
    // it.
    array[1] = array[2];
    EXPECT_EQ(array.GetAt(1), &b);
    array.ElementAt(0) = &b;
    EXPECT_EQ(array.GetAt(0), &b);

    int x = 4;
    CTypedPtrArray<CPtrArray, int*> ints;
    ints.Add(&x);
    EXPECT_EQ(*ints.GetAt(0), 4);
}

TEST(CollTypedPtrTest, MapConvertsKeysAndValues) {
    ZelCollTestItem a(1), b(2);
    CTypedPtrMap<CMapStringToOb, CString, ZelCollTestItem*> map;
    map.SetAt("a", &a);
    // The key is new, so operator[] first creates the entry and the assignment then fills in its
    // value.
    map["b"] = &b;
    ZelCollTestItem* found = nullptr;
    EXPECT_TRUE(map.Lookup("b", found));
    EXPECT_EQ(found, &b);
    std::string keys;
    CString key;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, key, found);
        keys += key.GetString();
        keys += std::to_string(found->m_n);
    }
    EXPECT_EQ(keys, "a1b2");
    EXPECT_TRUE(map.RemoveKey("a"));

    CTypedPtrMap<CMapPtrToPtr, ZelCollTestItem*, ZelCollTestItem*> links;
    links.SetAt(&a, &b);
    EXPECT_TRUE(links.Lookup(&a, found));
    EXPECT_EQ(found, &b);
    // &b is present as a value only, and lookups go by key.
    EXPECT_FALSE(links.Lookup(&b, found));

    // A wider key type over 16-bit stored keys (command ids).
    CTypedPtrMap<CMapWordToPtr, UINT, ZelCollTestItem*> byId;
    // Keys must fit in 16 bits because a WORD is what the map keeps; 0x1230 does, so it comes back
    // whole as a UINT.
    byId.SetAt(0x1230u, &a);
    UINT id = 0;
    POSITION pos = byId.GetStartPosition();
    byId.GetNextAssoc(pos, id, found);
    EXPECT_EQ(id, 0x1230u);
    EXPECT_EQ(found, &a);
    EXPECT_TRUE(byId.RemoveKey(0x1230u));
}

}  // namespace
