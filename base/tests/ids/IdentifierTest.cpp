// Object and metadata identifiers: stored bytes under the build gates,
// generation, and the text forms.
#include "ArchiveMode.h"
#include "IdentifierFormat.h"
#include "IdsTestSupport.h"
#include "MetaListID.h"
#include "ObjectID.h"

#include <gtest/gtest.h>

#include <map>
#include <unordered_set>

namespace {

// Shared by FixedRandom and GeneratorSources: a plain function pointer carries no state, so the
// number to return has to sit at namespace scope.
int g_nRandom = 0;
int FixedRandom() { return g_nRandom; }
CTime FixedClock() { return CTime(static_cast<time_t>(1200000000)); }

// Replaces both inputs of ObjectID::Generate for one scope. Each setter hands back the source it
// displaced, which is kept and put back by the destructor, so later tests in the same process get
// the earlier sources again even when a test returns early.
class GeneratorSources {
public:
    explicit GeneratorSources(int nRandom)
        : m_pfnRandom(ObjectID::SetRandomSource(&FixedRandom)), m_pfnClock(ObjectID::SetClockSource(&FixedClock)) {
        // Set after both sources are installed, so it must come before the first Generate call and
        // not before the constructor.
        g_nRandom = nRandom;
    }
    ~GeneratorSources() {
        ObjectID::SetRandomSource(m_pfnRandom);
        ObjectID::SetClockSource(m_pfnClock);
    }

private:
    ObjectID::RandomSource m_pfnRandom;
    ObjectID::ClockSource m_pfnClock;
};

TEST(ObjectIDTest, StoredFormIsTimeOwnerRandom) {
    // The constructor takes owner, time, random, while the stored order is time, owner, random.
    // Three different values make any swap visible in the byte comparison.
    const ObjectID id(0x11223344, CTime(static_cast<time_t>(0x55667788)), 0x99AABBCC);
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { id.Write(ar); });
    EXPECT_EQ(bytes, Cat({DWord(0x55667788), DWord(0x11223344), DWord(0x99AABBCC)}));

    ObjectID back;
    EXPECT_EQ(LoadBytes(bytes, [&](MFCArchive& ar) { back.Read(ar); }), 12u);
    EXPECT_EQ(back, id);
}

// Reports older than build 15133 hold no random part; the gate applies to
// the report file only, never to an in-memory copy made while it loads.
TEST(ObjectIDTest, RandomPartGateOfOlderReports) {
    // Time 1000, owner 7, then the random part. A read that stops at the gate consumes 8 of the 12
    // bytes and leaves 0xDEADBEEF unread, so the random part must come out as 0.
    const Bytes fixture = Cat({DWord(1000), DWord(7), DWord(0xDEADBEEF)});
    struct Case {
        const char* what;
        WORD nBuild;  // 0: no report is loading
        int nMode;
        ULONGLONG nConsumed;
        DWORD dwRandom;
    } cases[] = {
        {"report of build 15132", 15132, ZEL_ARCHIVE_FILE, 8, 0},
        {"report of build 15133", 15133, ZEL_ARCHIVE_FILE, 12, 0xDEADBEEF},
        {"no report loading", 0, ZEL_ARCHIVE_FILE, 12, 0xDEADBEEF},
        {"copy while an old report loads", 15000, ZEL_ARCHIVE_DEEP_COPY, 12, 0xDEADBEEF},
        {"undo while an old report loads", 15000, ZEL_ARCHIVE_UNDO, 12, 0xDEADBEEF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeReport report(c.nBuild);
        // Declared after the report and so destroyed before it; the installed pointer never
        // outlives the object it points to. Build 0 installs a null pointer, which must read all
        // three fields.
        zeltest::ReportBeingRead loading(c.nBuild != 0 ? &report : nullptr);
        ArchiveModeScope mode(c.nMode);
        ObjectID id;
        EXPECT_EQ(LoadBytes(fixture, [&](MFCArchive& ar) { id.Read(ar); }), c.nConsumed);
        EXPECT_EQ(id.GetCreationTime().GetTime(), 1000);
        EXPECT_EQ(id.GetOwner(), 7u);
        EXPECT_EQ(id.GetRandomPart(), c.dwRandom);
    }
}

TEST(ObjectIDTest, TimesAfter2038StayUnsigned) {
    // 0xF0000000 is 4026531840, above the signed 32-bit maximum of 2147483647. Widened through a
    // signed type it would become a negative time, so the value has to pass to time_t as unsigned,
    // and writing it again must give the same bytes.
    const Bytes bytes = Cat({DWord(0xF0000000u), DWord(1), DWord(2)});
    ObjectID id;
    LoadBytes(bytes, [&](MFCArchive& ar) { id.Read(ar); });
    EXPECT_EQ(id.GetCreationTime().GetTime(), static_cast<time_t>(0xF0000000u));
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { id.Write(ar); }), bytes);
}

TEST(ObjectIDTest, GenerateSpreadsTheRandomNumber) {
    struct Case {
        int nRandom;
        // The values agree with n * 0xFFFFFFFF / 32767, multiplied in 64 bits first and then
        // truncated. For 16384 that is 2147549185.5, cut to 2147549185; dividing first would give
        // 16384 * 131076 = 2147549184, one too low.
        DWORD dwExpected;
    } cases[] = {{0, 0}, {32767, 0xFFFFFFFFu}, {1, 131076}, {16384, 2147549185u}};
    for (const Case& c : cases) {
        GeneratorSources sources(c.nRandom);
        ObjectID id;
        id.Generate(5);
        EXPECT_EQ(id.GetRandomPart(), c.dwExpected) << c.nRandom;
        EXPECT_EQ(id.GetCreationTime().GetTime(), 1200000000);
        EXPECT_EQ(id.GetOwner(), 5u);
    }
}

TEST(ObjectIDTest, SameSecondSameRandomDifferentOwners) {
    GeneratorSources sources(42);
    ObjectID a, b;
    // Both objects are alive at once, so their addresses differ. With clock and random number
    // fixed, the owner is the only part left that can keep the two identifiers apart.
    a.Generate(ObjectID::OwnerFromAddress(&a));
    b.Generate(ObjectID::OwnerFromAddress(&b));
    EXPECT_EQ(a.GetCreationTime(), b.GetCreationTime());
    EXPECT_EQ(a.GetRandomPart(), b.GetRandomPart());
    EXPECT_NE(a, b);
}

TEST(ObjectIDTest, GenerateKeepsAnExistingIdentity) {
    GeneratorSources sources(100);
    // A time without a random part already counts as an identity: Generate replaces the owner and
    // keeps the rest. The fixed sources would supply time 1200000000 and a nonzero random part, so
    // an overwrite would show.
    ObjectID id(1, CTime(static_cast<time_t>(500)), 0);
    id.Generate(2);
    EXPECT_EQ(id, ObjectID(2, CTime(static_cast<time_t>(500)), 0));

    // The reverse case: a random part alone, with time 0, is enough to stop Generate from filling
    // in a new time.
    ObjectID onlyRandom(1, CTime(), 77);
    onlyRandom.Generate(3);
    EXPECT_EQ(onlyRandom, ObjectID(3, CTime(), 77));
}

TEST(ObjectIDTest, ResetAndNull) {
    ObjectID id(9, CTime(static_cast<time_t>(10)), 11);
    // One argument feeds two fields: 20 becomes both the time and the random part, while owner 9
    // stays. Without an argument both go to 0.
    id.Reset(20);
    EXPECT_EQ(id, ObjectID(9, CTime(static_cast<time_t>(20)), 20));
    id.Reset();
    EXPECT_EQ(id, ObjectID(9, CTime(), 0));
    // Reset never clears the owner, so a reset identifier with owner 9 is still not null; here
    // only the default-constructed one is.
    EXPECT_FALSE(id.IsNull());
    EXPECT_TRUE(ObjectID().IsNull());
    EXPECT_EQ(ObjectID::GetNull(), ObjectID());
    EXPECT_TRUE(ObjectID(1, CTime(), 0) != ObjectID(2, CTime(), 0));
}

TEST(MetaListIDTest, StoredFormAndKeys) {
    const MetaListID id(0x01020304, 0x0A0B0C0D);
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { id.Write(ar); });
    EXPECT_EQ(bytes, Cat({DWord(0x01020304), DWord(0x0A0B0C0D)}));
    MetaListID back;
    EXPECT_EQ(LoadBytes(bytes, [&](MFCArchive& ar) { back.Read(ar); }), 8u);
    EXPECT_EQ(back, id);

    // Ordering compares the first number and then the second: (1,0) comes before (1,5), and both
    // before (2,0).
    std::map<MetaListID, int> ordered{{MetaListID(2, 0), 1}, {MetaListID(1, 5), 2}, {MetaListID(1, 0), 3}};
    EXPECT_EQ(ordered.begin()->first, MetaListID(1, 0));
    // Equal pairs must hash alike for the repeated (1,2) to collapse, which leaves two entries.
    // The swapped pair (2,1) stays separate.
    std::unordered_set<MetaListID> hashed{MetaListID(1, 2), MetaListID(2, 1), MetaListID(1, 2)};
    EXPECT_EQ(hashed.size(), 2u);
    EXPECT_TRUE(MetaListID::GetNull().IsNull());
    EXPECT_NE(MetaListID(1, 2), MetaListID(2, 1));
}

TEST(MetaListIDTest, TextFormsHoldTheNumbersInFull) {
    CString text;
    MetaListID(0x12, 0x3).Format(text);
    EXPECT_STREQ(text, "00000012,00000003");
    // The mask drops the ninth hex digit, so 0x123456789 becomes 0x23456789 and the text keeps
    // eight digits per number.
    MetaListID(0xFFFFFFFFu, 0x123456789u & 0xFFFFFFFFu).Format(text);
    EXPECT_STREQ(text, "FFFFFFFF,23456789");
    // The leading number is printed in decimal, and 4000000000 exceeds the signed 32-bit range, so
    // it must be formatted as unsigned.
    MetaListID(0xA, 0xB).Format(text, 4000000000u);
    EXPECT_STREQ(text, "4000000000:0000000A,0000000B");
}

// Both numbers are read as hexadecimal with or without a 0x prefix, so "12" means 0x12. Leading
// blanks and trailing text are accepted, but the comma is required. "100000000" is 2 to the power
// 32, one more than a DWORD holds.
TEST(MetaListIDTest, ParseReadsBothNumbersOrNothing) {
    struct Case {
        const char* text;
        BOOL bRead;
        DWORD dwTable, dwSerial;
    } cases[] = {
        {"00000012,00000003", TRUE, 0x12, 0x3},
        {"ffffffff,0", TRUE, 0xFFFFFFFFu, 0},
        {"  1a, 2b", TRUE, 0x1A, 0x2B},
        {"0x10,0x20", TRUE, 0x10, 0x20},
        {"5,6 and more", TRUE, 5, 6},
        {"12", FALSE, 7, 8},
        {"12;13", FALSE, 7, 8},
        {"", FALSE, 7, 8},
        {"100000000,1", FALSE, 7, 8},  // does not fit 32 bits
        {",1", FALSE, 7, 8},
    };
    for (const Case& c : cases) {
        // Starting from (7, 8) shows that a failed Parse leaves the object untouched, even where
        // one number was readable, as in "12;13".
        MetaListID id(7, 8);
        EXPECT_EQ(id.Parse(c.text), c.bRead) << c.text;
        EXPECT_EQ(id, MetaListID(c.dwTable, c.dwSerial)) << c.text;
    }
    MetaListID id(7, 8);
    EXPECT_FALSE(id.Parse(nullptr));

    // The formatted text reads back.
    CString text;
    MetaListID(0xCAFE, 0xBEEF).Format(text);
    EXPECT_TRUE(id.Parse(text));
    EXPECT_EQ(id, MetaListID(0xCAFE, 0xBEEF));
}

// Format texts are data: only integer conversions are taken, and the count
// must match; anything else is refused rather than handed to printf.
TEST(IdentifierFormatTest, FormatTextsAreChecked) {
    // 0xFFFFFFFF tells the conversions apart: %u prints 4294967295 and %d prints -1 for the same
    // bits.
    const DWORD values[2] = {0xFFFFFFFFu, 7};
    struct Case {
        const char* format;
        BOOL bUsable;
        const char* expected;
    } cases[] = {
        {"%08X,%08X", TRUE, "FFFFFFFF,00000007"},
        {"%u-%u", TRUE, "4294967295-7"},
        {"%d/%d", TRUE, "-1/7"},
        {"100%% %x %o", TRUE, "100% ffffffff 7"},
        {"%s,%x", FALSE, ""},
        {"%x", FALSE, ""},
        {"%x %x %x", FALSE, ""},
        {"%n%x", FALSE, ""},
        {"%lx,%x", FALSE, ""},
        {"%x,%", FALSE, ""},
    };
    for (const Case& c : cases) {
        // The old text must be gone after a refusal: the expected result is empty, not "stale", so
        // a caller that ignores the return value can't show a leftover.
        CString text("stale");
        EXPECT_EQ(ZelFormatNumbers(text, c.format, values, 2), c.bUsable) << c.format;
        EXPECT_STREQ(text, c.expected) << c.format;
    }
    // Preset values show that a refused format writes nothing: read[0] keeps its 1.
    DWORD read[2] = {1, 2};
    EXPECT_FALSE(ZelScanNumbers("3,4", "%s,%x", read, 2));
    EXPECT_EQ(read[0], 1u);
    // %% matches a literal percent sign and takes no slot in the array. The signed -3 is stored as
    // its 32-bit pattern, 0xFFFFFFFD.
    EXPECT_TRUE(ZelScanNumbers("-3 % 4", "%d %% %u", read, 2));
    EXPECT_EQ(read[0], 0xFFFFFFFDu);
    EXPECT_EQ(read[1], 4u);
    // %i takes the base from the prefix: 010 is octal 8 and 0x10 is hexadecimal 16.
    EXPECT_TRUE(ZelScanNumbers("010,0x10", "%i,%i", read, 2));
    EXPECT_EQ(read[0], 8u);
    EXPECT_EQ(read[1], 16u);
}

}  // namespace
