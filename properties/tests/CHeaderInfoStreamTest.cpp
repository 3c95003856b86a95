/*
 * Tests the typed accessors that summary classes inherit from CHeaderInfoStream. A subclass makes
 * the protected members public and keeps one section, and the tests set values through the
 * accessors and read them back, or look at the bytes in the section itself. They fix what a reader
 * gets for missing, mistyped or damaged values, how names and string lists are stored, and how a
 * section reaches a file given by path. The path test uses real files in a temporary folder, the
 * others stay in memory.
 */
#include "CHeaderInfoStream.h"
#include "CProperty.h"
#include "CPropertySection.h"
#include "CPropertySet.h"
#include "Storage.h"
#include "ZelTestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

const GUID kFmtid = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

// Opens the protected accessors to the tests.
class Accessors : public CHeaderInfoStream {
public:
    // The base class is built first, so its property set already exists when the section is added.
    // The pointer comes from that set and is not deleted here.
    Accessors() : CHeaderInfoStream(kFmtid) { section = GetPropertySet()->AddSection(kFmtid); }
    using CHeaderInfoStream::GetBlob;
    using CHeaderInfoStream::GetBool;
    using CHeaderInfoStream::GetDWord;
    using CHeaderInfoStream::GetFileTime;
    using CHeaderInfoStream::GetPropertySet;
    using CHeaderInfoStream::GetString;
    using CHeaderInfoStream::GetStringList;
    using CHeaderInfoStream::GetWord;
    using CHeaderInfoStream::ReadFromStorage;
    using CHeaderInfoStream::WriteToStorage;
    using CHeaderInfoStream::SetBlob;
    using CHeaderInfoStream::SetBool;
    using CHeaderInfoStream::SetDWord;
    using CHeaderInfoStream::SetFileTime;
    using CHeaderInfoStream::SetName;
    using CHeaderInfoStream::SetString;
    using CHeaderInfoStream::SetStringList;
    using CHeaderInfoStream::SetWord;
    CPropertySection* section;
};

}  // namespace

// Missing and mistyped values give the same result, null or 0, so a caller can't tell a stored 0
// from no value by GetWord or GetDWord alone.
TEST(CHeaderInfoStream, TypedValuesRoundTripAndMissingOnesReadEmpty) {
    Accessors a;
    EXPECT_EQ(a.GetPropertySet()->GetClassID(), kFmtid);
    EXPECT_EQ(a.GetString(2, nullptr, a.section), nullptr);
    EXPECT_EQ(a.GetWord(2, nullptr, a.section), 0);
    EXPECT_EQ(a.GetDWord(2, nullptr, a.section), 0u);
    EXPECT_EQ(a.GetFileTime(2, nullptr, a.section), nullptr);

    EXPECT_TRUE(a.SetString(2, "text", nullptr, a.section));
    EXPECT_TRUE(a.SetWord(3, 0xBEEF, nullptr, a.section));
    EXPECT_TRUE(a.SetDWord(4, 0xDEADBEEF, nullptr, a.section));
    FILETIME t{7, 8};
    EXPECT_TRUE(a.SetFileTime(5, &t, nullptr, a.section));
    DWORD size = 0;
    EXPECT_STREQ(a.GetString(2, &size, a.section), "text");
    // The size counts the terminating NUL: four letters and one byte more.
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(a.GetWord(3, nullptr, a.section), 0xBEEF);
    EXPECT_EQ(a.GetDWord(4, nullptr, a.section), 0xDEADBEEFu);
    // FILETIME holds its low half first, so {7, 8} has 8 in the high part.
    EXPECT_EQ(a.GetFileTime(5, nullptr, a.section)->dwHighDateTime, 8u);

    // A value of another type reads as missing rather than as stray bytes.
    EXPECT_EQ(a.GetDWord(3, nullptr, a.section), 0u);
    EXPECT_EQ(a.GetFileTime(2, nullptr, a.section), nullptr);
    EXPECT_EQ(a.GetString(4, nullptr, a.section), nullptr);
}

// The value is cut to a WORD before it is stored, and reading turns any nonzero WORD into 1. So 5
// is kept as 5 but reads as 1, while 0x10000 has no low bits set and reads as false.
TEST(CHeaderInfoStream, BooleansKeepTheLowSixteenBits) {
    Accessors a;
    a.SetBool(2, 5, nullptr, a.section);
    EXPECT_EQ(*static_cast<WORD*>(a.section->Get(2)), 5);
    EXPECT_EQ(a.GetBool(2, nullptr, a.section), 1);
    a.SetBool(2, 0x10000, nullptr, a.section);
    EXPECT_EQ(*static_cast<WORD*>(a.section->Get(2)), 0);
    EXPECT_EQ(a.GetBool(2, nullptr, a.section), 0);
    a.SetBool(2, TRUE, nullptr, a.section);
    EXPECT_EQ(*static_cast<WORD*>(a.section->Get(2)), 1);
}

// Names are compared without case and the first id keeps the name. Storing "two" under id 3 with a
// name already taken still succeeds; only the name is not moved, so the lookup gives 2.
TEST(CHeaderInfoStream, NamesAreRecordedOnceAndValuesStoredAnyway) {
    Accessors a;
    EXPECT_TRUE(a.SetString(2, "one", "Shared", a.section));
    EXPECT_TRUE(a.SetString(3, "two", "shared", a.section));
    DWORD id = 0;
    EXPECT_TRUE(a.section->GetID("SHARED", &id));
    EXPECT_EQ(id, 2u);
    EXPECT_STREQ(a.GetString(3, nullptr, a.section), "two");
    // A name already in use is no error at this level, unlike CPropertySection::SetName, which
    // returns FALSE for it.
    EXPECT_TRUE(a.SetName(9, "shared", a.section));
}

TEST(CHeaderInfoStream, StringListsUseTheCountedBlobForm) {
    Accessors a;
    CStringList list;
    list.AddTail(CString("a"));
    list.AddTail(CString("bc"));
    ASSERT_TRUE(a.SetStringList(2, list, "List", a.section));
    DWORD size = 0;
    const auto* blob = static_cast<const std::uint8_t*>(a.GetBlob(2, &size, a.section));
    ASSERT_NE(blob, nullptr);
    // The number of strings comes first, then for each string its length with the NUL and its
    // text. "bc" therefore has length 3 and takes 4 + 3 bytes.
    const std::vector<std::uint8_t> expected = {2, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 3, 0, 0, 0, 'b', 'c', 0};
    EXPECT_EQ(std::vector<std::uint8_t>(blob, blob + size), expected);

    CStringList out;
    // Reading appends to the list and does not clear it: one entry here plus two read makes three.
    // A missing id adds nothing and returns 0.
    out.AddTail(CString("first"));
    EXPECT_EQ(a.GetStringList(2, out, a.section), 2u);
    ASSERT_EQ(out.GetCount(), 3);
    EXPECT_EQ(out.GetTail(), CString("bc"));
    EXPECT_EQ(a.GetStringList(9, out, a.section), 0u);
    EXPECT_EQ(out.GetCount(), 3);

    CStringList empty;
    // An empty list counts as success but stores no property, so it later reads like a missing
    // one.
    EXPECT_TRUE(a.SetStringList(3, empty, nullptr, a.section));
    EXPECT_EQ(a.section->GetProperty(3), nullptr);
}

// Strings that were complete before the damage are kept, and the return value matches the number
// added to the list. Neither the count nor a length inside the blob is believed beyond the bytes
// that are there.
TEST(CHeaderInfoStream, DamagedStringListsStopAtTheDamage) {
    Accessors a;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> blob;
        DWORD strings;
    };
    // The first three cases hold one good string "a", followed by a count, a length or a length
    // field that the blob can't satisfy. The last has its two bytes complete and lacks only the
    // NUL, so it still counts as a string.
    const Case cases[] = {
        {"count beyond the entries", {100, 0, 0, 0, 2, 0, 0, 0, 'a', 0}, 1},
        {"length beyond the blob", {2, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 0xFF, 0xFF, 0xFF, 0xFF, 'b'}, 1},
        {"length field cut off", {2, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 1, 0}, 1},
        {"no count", {1, 0}, 0},
        {"text without its NUL", {1, 0, 0, 0, 2, 0, 0, 0, 'x', 'y'}, 1},
    };
    // Each turn overwrites id 2, so after the loop it holds the last case. The check for "xy"
    // below depends on that case staying last.
    for (const Case& c : cases) {
        a.SetBlob(2, const_cast<std::uint8_t*>(c.blob.data()), static_cast<DWORD>(c.blob.size()), nullptr,
                  a.section);
        CStringList out;
        EXPECT_EQ(a.GetStringList(2, out, a.section), c.strings) << c.what;
        EXPECT_EQ(static_cast<DWORD>(out.GetCount()), c.strings) << c.what;
    }
    CStringList out;
    a.GetStringList(2, out, a.section);
    EXPECT_EQ(out.GetHead(), CString("xy"));
}

TEST(CHeaderInfoStream, WritesAndReadsASectionOfAFileNamedByPath) {
    zeltest::TempFolder folder{"metafold"};
    ASSERT_TRUE(folder.Ok());
    const std::string path = folder.File("file.rep");
    Accessors a;
    // Writing by path opens an existing storage and does not create one, so the file is made with
    // StgCreateDocfile first.
    EXPECT_FALSE(a.WriteToStorage(path.c_str(), a.section, FALSE)) << "the file must exist";
    {
        // The inner block releases the storage before the write below. It is opened for exclusive
        // use, and keeping it open would make that write fail.
        ZelComPtr<IStorage> storage;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                   storage.Put()),
                  S_OK);
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }
    a.SetString(2, "by path", nullptr, a.section);
    ASSERT_TRUE(a.WriteToStorage(path.c_str(), a.section, FALSE));

    // A second object starts with an empty section, so the text can only have come from the file.
    Accessors b;
    ASSERT_TRUE(b.ReadFromStorage(path.c_str(), b.section, FALSE));
    EXPECT_STREQ(b.GetString(2, nullptr, b.section), "by path");

    // While another open holds the file exclusively, writing is refused.
    ZelComPtr<IStorage> holder;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, holder.Put()),
              S_OK);
    EXPECT_FALSE(a.WriteToStorage(path.c_str(), a.section, FALSE));
}
