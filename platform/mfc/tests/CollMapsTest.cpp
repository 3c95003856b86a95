// Maps: hashing, the bucket order of iteration (which decides stored bytes),
// lookups and removal, and the archive forms of the serializable maps.
#include "CollMaps.h"
#include "CollTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using colltest::Bytes;
using colltest::Hex;
using colltest::Load;
using colltest::Store;

namespace {

// GetNextAssoc fills in key and value and moves pos on, to null after the last entry. The map
// makes no promise of insertion order; what comes out here is also the order in which the map is
// stored.
std::vector<std::string> KeysInOrder(const CMapStringToString& map) {
    std::vector<std::string> keys;
    CString key, value;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, key, value);
        keys.push_back(key.GetString());
    }
    return keys;
}

// Inserts in the given order, which matters because entries that share a bucket are iterated
// newest first.
void Fill(CMapStringToString& map, const std::vector<const char*>& keys) {
    for (const char* k : keys) map.SetAt(k, CString(k) + "!");
}

const std::vector<const char*> kGreek = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon",
                                         "Zeta",  "Eta",  "Theta", "Iota",  "Kappa"};

// The hash decides the bucket and so the stored byte order, which is why exact values are pinned
// down. A null pointer hashes to 0, the same as an empty string.
TEST(CollMapHashTest, StringHashIsTimes33PlusSignedCharacters) {
    EXPECT_EQ(ZelHashString(""), 0u);
    EXPECT_EQ(ZelHashString("a"), 97u);
    EXPECT_EQ(ZelHashString("Beta"), 2485756u);  // ((66*33+101)*33+116)*33+97
    // "é" is C3 A9: (-61)*33 + (-87), modulo 2^32
    EXPECT_EQ(ZelHashString("\xC3\xA9"), 0xFFFFF7CCu);
    EXPECT_EQ(ZelHashString(nullptr), 0u);
}

TEST(CollMapHashTest, PointerAndWordHashesUseTheLow32BitsShifted) {
    // The low four bits are dropped: 0x1234 becomes 0x123. For the pointer the upper half goes
    // first, leaving 0x345678A0, which is then shifted the same way.
    EXPECT_EQ(ZelHashWord(0x1234), 0x123u);
    EXPECT_EQ(ZelHashPointer(reinterpret_cast<void*>(UINT_PTR{0x7F12345678A0})), 0x0345678Au);
}

TEST(CollMapOrderTest, StringKeysIterateBucketByBucketNewestFirstInABucket) {
    CMapStringToString map;
    EXPECT_EQ(map.GetHashTableSize(), 17u);
    Fill(map, kGreek);
    // Buckets (hash % 17): Alpha 11, Beta 16, Gamma 3, Delta 5, Epsilon 2,
    // Zeta 9, Eta 16, Theta 11, Iota 2, Kappa 7.
    std::vector<std::string> expected = {"Iota", "Epsilon", "Gamma", "Delta", "Kappa",
                                         "Zeta", "Theta",   "Alpha", "Eta",   "Beta"};
    // Reading the buckets upward gives 2, 3, 5, 7, 9, 11, 16. Three of them hold two keys, and the
    // later one comes first: Iota before Epsilon, Theta before Alpha, Eta before Beta.
    EXPECT_EQ(KeysInOrder(map), expected);

    // Assigning to a present key keeps its place; removing one leaves the rest.
    map.SetAt("Epsilon", "changed");
    map["Alpha"] = "changed";
    EXPECT_EQ(KeysInOrder(map), expected);
    EXPECT_TRUE(map.RemoveKey("Theta"));
    EXPECT_TRUE(map.RemoveKey("Iota"));
    // Removing an absent key is not an error; it returns false and leaves the map alone.
    EXPECT_FALSE(map.RemoveKey("Iota"));
    EXPECT_EQ(KeysInOrder(map),
              (std::vector<std::string>{"Epsilon", "Gamma", "Delta", "Kappa", "Zeta", "Alpha", "Eta", "Beta"}));
    // A key removed and added again goes to the head of its bucket.
    map.RemoveKey("Beta");
    // Beta was the older key in bucket 16 and came after Eta; now it is the newer one and comes
    // before it. Iota returns to the front of bucket 2 in the same way.
    map.SetAt("Beta", "");
    map.SetAt("Iota", "");
    EXPECT_EQ(KeysInOrder(map), (std::vector<std::string>{"Iota", "Epsilon", "Gamma", "Delta", "Kappa", "Zeta",
                                                          "Alpha", "Beta", "Eta"}));
}

TEST(CollMapOrderTest, NonAsciiKeysUseTheSignedCharacterBuckets) {
    CMapStringToString map;
    // r shares bucket 12 with a, and s shares 13 with b, so each later letter comes out ahead of
    // the earlier one.
    Fill(map, {"a", "b", "r", "s", "\xC3\xA9"});
    // a 12, b 13, r 12, s 13; "é" 9 (it would be 8 with unsigned bytes).
    EXPECT_EQ(KeysInOrder(map), (std::vector<std::string>{"\xC3\xA9", "r", "a", "s", "b"}));
}

// The order depends on the number of buckets as well as on the hashes, so the same ten keys come
// out differently here: Beta hashes to 2485756, a multiple of 7, and so leads from bucket 0.
TEST(CollMapOrderTest, InitHashTableSetsTheBucketCount) {
    CMapStringToString map;
    map.InitHashTable(7);
    EXPECT_EQ(map.GetHashTableSize(), 7u);
    Fill(map, kGreek);
    std::vector<std::string> expected = {"Beta", "Eta",  "Alpha", "Kappa", "Epsilon",
                                         "Delta", "Gamma", "Theta", "Zeta", "Iota"};
    EXPECT_EQ(KeysInOrder(map), expected);

    // Changing the size of a filled map redistributes it, each new bucket
    // holding its keys in their old iteration order: as if they had been
    // inserted into 17 buckets from the last to the first.
    CMapStringToString direct;
    // Inserting in reverse makes newest-first equal to the old order. Alpha and Theta show it:
    // both land in bucket 11, and Alpha, ahead in the 7-bucket order, stays ahead, whereas plain
    // insertion had put Theta first.
    for (auto it = expected.rbegin(); it != expected.rend(); ++it) direct.SetAt(it->c_str(), "");
    map.InitHashTable(17);
    EXPECT_EQ(KeysInOrder(map), KeysInOrder(direct));
    EXPECT_EQ(map.GetCount(), 10);
    // The bucket is a remainder by the table size, so a size of 0 can not work and is refused.
    EXPECT_THROW(map.InitHashTable(0), CInvalidArgException);

    // RemoveAll frees the table but keeps its size.
    map.RemoveAll();
    EXPECT_EQ(map.GetHashTableSize(), 17u);
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(CollMapOrderTest, WordKeysIterateByShiftedValue) {
    CMapWordToPtr map;
    // The keys end in a zero hex digit, the part the shift throws away, so each distinct key here
    // has its own hash and sharing comes only from the remainder by 17.
    const WORD keys[] = {0x0010, 0x0110, 0x0120, 0x1230, 0x0000, 0x0220, 0xFFF0, 0x0350};
    for (WORD k : keys) map.SetAt(k, nullptr);
    // (key >> 4) % 17: 0x10 1, 0x110 0, 0x120 1, 0x1230 2, 0 0, 0x220 0, 0xFFF0 15, 0x350 2.
    std::vector<WORD> order;
    WORD key = 0;
    void* value = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, key, value);
        order.push_back(key);
    }
    // Bucket 0 got 0x0110, 0x0000 and 0x0220 in that order and gives them back reversed.
    EXPECT_EQ(order, (std::vector<WORD>{0x0220, 0x0000, 0x0110, 0x0120, 0x0010, 0x0350, 0x1230, 0xFFF0}));
}

TEST(CollMapOrderTest, PointerKeysIterateByShiftedAddress) {
    CMapPtrToWord map;
    // The addresses are made up from numbers and serve only as keys; nothing reads through them.
    // Two are wider than 32 bits, so the test needs 64-bit pointers.
    auto p = [](UINT_PTR v) { return reinterpret_cast<void*>(v); };
    // (low 32 bits >> 4) % 17: 0x1_00000010 -> 1, 0x110 -> 0, 0x2_00000120 -> 1.
    map.SetAt(p(0x100000010), 1);
    map.SetAt(p(0x110), 2);
    map.SetAt(p(0x200000120), 3);
    std::vector<WORD> values;
    void* key = nullptr;
    WORD value = 0;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, key, value);
        values.push_back(value);
    }
    EXPECT_EQ(values, (std::vector<WORD>{2, 3, 1}));
    WORD found = 0;
    EXPECT_TRUE(map.Lookup(p(0x200000120), found));
    EXPECT_EQ(found, 3);
    // The hash ignores the upper half of the address, so Lookup must compare the whole key and not
    // stop at an equal hash.
    EXPECT_FALSE(map.Lookup(p(0x120), found));  // same bucket and hash, other key
}

TEST(CollMapTest, LookupsInsertionAndRemoval) {
    CMapStringToPtr map;
    int x = 0;
    void* value = &x;
    EXPECT_FALSE(map.Lookup("a", value));
    EXPECT_EQ(value, &x);  // untouched when absent
    EXPECT_TRUE(map.IsEmpty());
    // Reading with operator[] changes the map, as the count of 1 confirms. Lookup is the call that
    // tests for a key without adding it.
    EXPECT_EQ(map["a"], nullptr);  // operator[] inserts a null value
    EXPECT_EQ(map.GetCount(), 1);
    map["b"] = &x;
    EXPECT_TRUE(map.Lookup(CString("b"), value));
    EXPECT_EQ(value, &x);
    LPCTSTR stored = nullptr;
    // LookupKey returns the key as stored in the map, not the value, so the text is compared while
    // the entry still exists.
    EXPECT_TRUE(map.LookupKey("b", stored));
    EXPECT_STREQ(stored, "b");
    EXPECT_FALSE(map.Lookup("B", value));  // keys are case-sensitive
    map.RemoveAll();
    EXPECT_EQ(map.GetSize(), 0);
    EXPECT_FALSE(map.Lookup("b", value));

    POSITION none = nullptr;
    CString k;
    // A null position marks the end of a walk, and stepping on from it is refused instead of
    // starting over.
    EXPECT_THROW(map.GetNextAssoc(none, k, value), CInvalidArgException);
}

TEST(CollMapTest, RemovingTheEntryJustVisitedKeepsTheWalkGoing) {
    CMapStringToOb map;
    std::vector<ZelCollTestItem*> owned;
    for (const char* k : kGreek) {
        owned.push_back(new ZelCollTestItem);
        map.SetAt(k, owned.back());
    }
    int visited = 0;
    CString key;
    CObject* value = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr; ++visited) {
        map.GetNextAssoc(pos, key, value);
        // GetNextAssoc has already moved pos to the following entry, so removing the current one
        // does not pull the node from under the loop. Removing any other entry could.
        map.RemoveKey(key);
        // The map holds only pointers and RemoveKey deletes nothing, so the object is freed here,
        // after its entry is gone.
        delete value;
    }
    EXPECT_EQ(visited, 10);
    EXPECT_TRUE(map.IsEmpty());
}

TEST(CollMapTest, PairAccessWalksInIterationOrder) {
    CMapStringToString map;
    Fill(map, {"a", "b", "r"});
    std::string walked;
    for (auto* p = map.PGetFirstAssoc(); p != nullptr; p = map.PGetNextAssoc(p)) walked += p->key.GetString();
    EXPECT_EQ(walked, "rab");
    auto* pair = map.PLookup("b");
    ASSERT_NE(pair, nullptr);
    // The pair is the map's own entry and not a copy, so assigning its value is seen by the next
    // Lookup.
    pair->value = "x";
    CString v;
    map.Lookup("b", v);
    EXPECT_EQ(v, CString("x"));
    EXPECT_EQ(map.PLookup("zz"), nullptr);
}

// ---- archive forms ----

TEST(CollMapSerializeTest, StringToStringWritesIterationOrder) {
    CMapStringToString map;
    map.SetAt("b", "2");
    map.SetAt("a", "1");
    map.SetAt("r", "");
    Bytes bytes = Store([&](CArchive& ar) { map.Serialize(ar); });
    // a and r share bucket 12 (r newer, first); b is in 13.
    EXPECT_EQ(bytes, Hex("03 00 01 'r' 00 01 'a' 01 '1' 01 'b' 01 '2'"));

    CMapStringToString back;
    EXPECT_EQ(Load(bytes, [&](CArchive& ar) { back.Serialize(ar); }), 0u);
    // Loading inserts in stored order r, a, b. Within bucket 12, a is now the newer key and comes
    // first, so storing this map again would write different bytes for the same contents.
    EXPECT_EQ(KeysInOrder(back), (std::vector<std::string>{"a", "r", "b"}));  // re-inserted, so r is older now
    CString v;
    EXPECT_TRUE(back.Lookup("a", v));
    EXPECT_EQ(v, CString("1"));

    // An empty map writes its count and nothing else.
    EXPECT_EQ(Store([](CArchive& ar) { CMapStringToString().Serialize(ar); }), Hex("00 00"));
}

// Entries are added by key, so the second k overwrites the first. The count in the data is 2 but
// the map ends with 1 entry.
TEST(CollMapSerializeTest, RepeatedStoredKeyKeepsTheLastValue) {
    CMapStringToString map;
    Load(Hex("02 00 01 'k' 01 '1' 01 'k' 01 '2'"), [&](CArchive& ar) { map.Serialize(ar); });
    ASSERT_EQ(map.GetCount(), 1);
    CString v;
    map.Lookup("k", v);
    EXPECT_EQ(v, CString("2"));
}

TEST(CollMapSerializeTest, StringToObKeepsSharedObjects) {
    ZelCollTestItem item(9);
    CMapStringToOb map;
    map.SetAt("a", &item);
    map.SetAt("b", &item);
    map.SetAt("c", nullptr);
    Bytes bytes = Store([&](CArchive& ar) { map.Serialize(ar); });
    // Buckets: a 12, b 13, c 14.
    EXPECT_EQ(bytes, Hex("03 00 01 'a' ff ff 00 00 0f 00 'ZelCollTestItem' 09 00 00 00 01 'b' 02 00 01 'c' 00 00"));

    CMapStringToOb back;
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    CObject* a = nullptr;
    CObject* b = nullptr;
    // Starts out non-null, so the null seen below can only have come from Lookup.
    CObject* c = &item;
    ASSERT_TRUE(back.Lookup("a", a));
    ASSERT_TRUE(back.Lookup("b", b));
    ASSERT_TRUE(back.Lookup("c", c));
    EXPECT_EQ(a, b);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(static_cast<ZelCollTestItem*>(a)->m_n, 9u);
    // a and b are the same object and the map frees nothing, so one delete is right.
    delete a;
}

TEST(CollMapSerializeTest, WordToObWritesWordKeys) {
    ZelCollTestItem item(1);
    CMapWordToOb map;
    map.SetAt(0x0110, nullptr);  // bucket 0
    map.SetAt(0x0010, &item);    // bucket 1
    Bytes bytes = Store([&](CArchive& ar) { map.Serialize(ar); });
    // Keys are two bytes, low byte first, with no length in front: 0x0110 is 10 01. It precedes
    // 0x0010 because 0x11 is 17, which falls into bucket 0.
    EXPECT_EQ(bytes, Hex("02 00 10 01 00 00 10 00 ff ff 00 00 0f 00 'ZelCollTestItem' 01 00 00 00"));
    CMapWordToOb back;
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    CObject* pOb = nullptr;
    ASSERT_TRUE(back.Lookup(0x0010, pOb));
    ASSERT_NE(pOb, nullptr);
    delete pOb;
    // Counting does not look at the values, so it still works after the object has been deleted.
    EXPECT_EQ(back.GetCount(), 2);
}

TEST(CollMapSerializeTest, HostileOrTruncatedCountsFailCleanly) {
    // The third input holds one whole string entry for a count of 2, and the last ends inside the
    // count. The three maps read the same bytes differently, so only the exception type is
    // compared.
    for (const char* hex : {"ff ff ff ff ff ff", "05 00 01 'k' 01 'v'", "02 00 01 'k' 01 'v'", "01"}) {
        CMapStringToString strings;
        CMapStringToOb objects;
        CMapWordToOb words;
        EXPECT_THROW(Load(Hex(hex), [&](CArchive& ar) { strings.Serialize(ar); }), CArchiveException) << hex;
        EXPECT_THROW(Load(Hex(hex), [&](CArchive& ar) { objects.Serialize(ar); }), CArchiveException) << hex;
        EXPECT_THROW(Load(Hex(hex), [&](CArchive& ar) { words.Serialize(ar); }), CArchiveException) << hex;
    }
    // A count the bytes can not hold fails before any entry is added.
    CMapStringToString map;
    try {
        // Five entries need at least two length bytes each, ten in all, and only four bytes follow
        // the count. The first entry, k with v, is complete, so the empty map below shows that
        // nothing was added before the refusal.
        Load(Hex("05 00 01 'k' 01 'v'"), [&](CArchive& ar) { map.Serialize(ar); });
        ADD_FAILURE();
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    EXPECT_TRUE(map.IsEmpty());
}

}  // namespace
