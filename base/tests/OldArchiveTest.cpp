// The 32-bit tags of the oldest catalogs.
#include <gtest/gtest.h>

#include <memory>

#include "ArchiveTestSupport.h"

namespace {

TEST(OldArchiveTest, TagIndexArithmetic) {
    // The high word counts blocks of 16254 and the low word is added: 1 * 16254 + 2 = 16256.
    EXPECT_EQ(OldMFCArchive::OldTagIndex(0x00010002u), 16256u);
    // The top bit marks a class and is no part of the index, so 1 remains.
    EXPECT_EQ(OldMFCArchive::OldTagIndex(0x80000001u), 1u);
    EXPECT_EQ(OldMFCArchive::OldTagIndex(0x0000FFFFu), 0xFFFFu);
    EXPECT_EQ(OldMFCArchive::OldTagIndex(0x7FFF0000u), 0x7FFFu * 16254u);
}

TEST(OldArchiveTest, ClassRecordsReferencesAndNull) {
    // 0xFFFFFFFF + class TLeaf (index 1) and its object (2); 0x80000001 a new
    // object of class 1 (3); 0x00000002 a reference to object 2; 0 null;
    // then 16253 mapped objects so that 0x00010002 reaches index 16256.
    const Bytes bytes =
        Cat({DWord(0xFFFFFFFFu), Word(1), Word(5), Text("TLeaf"), DWord(10), DWord(0x80000001u), DWord(11),
             DWord(2), DWord(0), DWord(0x00010002u), DWord(0x80000001u), DWord(12)});
    // Indexes 1 to 3 are taken by the class and the first two objects. These 16253 leaves take 4
    // to 16256, so the last one is what 0x00010002 names.
    std::vector<TLeaf> mapped(16256 - 3);
    LoadBytes<OldMFCArchive>(bytes, [&](MFCArchive& ar) {
        std::unique_ptr<CObject> first(ar.ReadObject(RUNTIME_CLASS(TLeaf)));
        std::unique_ptr<CObject> second(ar.ReadObject(RUNTIME_CLASS(TLeaf)));
        EXPECT_EQ(static_cast<TLeaf*>(first.get())->m_n, 10);
        EXPECT_EQ(static_cast<TLeaf*>(second.get())->m_n, 11);
        // A reference returns the object already read, which first owns; taking it into another
        // owner would delete it twice.
        EXPECT_EQ(ar.ReadObject(nullptr), first.get());
        EXPECT_EQ(ar.ReadObject(nullptr), nullptr);
        for (TLeaf& m : mapped) ar.MapObject(&m);
        EXPECT_EQ(ar.ReadObject(nullptr), &mapped.back());
        // Class 1 must still be found by its index after thousands of objects were mapped.
        std::unique_ptr<CObject> third(ar.ReadObject(nullptr));
        EXPECT_EQ(static_cast<TLeaf*>(third.get())->m_n, 12);
    });
}

TEST(OldArchiveTest, BadOldTagsFailWithTheFileName) {
    // In turn: a reference to object 5 in an empty archive, class index 0, a class index 2 that
    // was never read, a reference to index 16256, and two bytes where a tag needs four.
    const Bytes cases[] = {DWord(0x00000005u), DWord(0x80000000u), DWord(0x80000002u), DWord(0x00010002u),
                           Bytes{0xFF, 0xFF}};
    for (const Bytes& b : cases) {
        LoadBytes<OldMFCArchive>(b, [](MFCArchive& ar) {
            try {
                delete ar.ReadObject(nullptr);
                FAIL() << "no exception";
            } catch (CArchiveException& e) {
                EXPECT_TRUE(e.m_cause == CArchiveException::badIndex ||
                            e.m_cause == CArchiveException::endOfFile);
                EXPECT_STREQ(e.m_strFileName, kTestFileName);
            }
        });
    }
}

// Only the object tags are wider in the old format. A word still takes two bytes, and a short
// string one length byte, here 3, before its characters.
TEST(OldArchiveTest, ValuesReadAsInTheCurrentFormat) {
    LoadBytes<OldMFCArchive>(Cat({Word(7), {0x03, 'a', 'b', 'c'}}), [](MFCArchive& ar) {
        EXPECT_EQ(ar.ReadWord(), 7);
        EXPECT_EQ(ar.ReadString(), "abc");
    });
}

}  // namespace
