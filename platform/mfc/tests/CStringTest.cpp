// CString and the multi-byte rules of the UTF-8 code page.
#include "CString.h"
#include "Exceptions.h"
#include "Mbcs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// Reduces a comparison result to -1, 0 or 1, so the table tests the order and not the size of the
// returned number.
int SignOf(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

TEST(CStringCompare, CaseInsensitiveCompareFoldsAsciiAndUtf8Letters) {
    // Some literals are split, as in "\xC3" "A", because a hex escape takes in every hex digit
    // that follows; unsplit, the letter would become part of the escape.
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"abc", "ABC", 0},
        {"\xC3\x84rger", "\xC3\xA4RGER", 0},               // Ärger / äRGER
        {"\xCE\x91\xCE\x92\xCE\x93", "\xCE\xB1\xCE\xB2\xCE\xB3", 0},  // ΑΒΓ / αβγ
        {"\xD0\x96", "\xD0\xB6", 0},                        // Ж / ж
        {"a", "B", -1},
        {"B", "a", 1},
        {"abc", "ab", 1},
        {"", "", 0},
        {"\xC3", "\xC3", 0},                    // a broken lead byte equals itself
        {"\xC3" "A", "\xC3" "a", 0},            // and does not swallow the letter after it
        {"\xC3", "\xC3\xA4", -1},
        {"stra\xC3\x9F" "e", "STRASSE", 1},     // no expansion of ß
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SignOf(CString(c.a).CompareNoCase(c.b)), c.sign) << c.a << " / " << c.b;
        // The method and the free function must agree on every pair, including those with broken
        // bytes.
        EXPECT_EQ(SignOf(_mbsicmp(c.a, c.b)), c.sign) << c.a << " / " << c.b;
    }
    // The limit counts bytes, not characters: 3 covers the two-byte letter and b, while 4 adds c
    // against X.
    EXPECT_EQ(_mbsnbicmp("\xC3\x84" "bc", "\xC3\xA4" "BX", 3), 0);
    EXPECT_NE(_mbsnbicmp("\xC3\x84" "bc", "\xC3\xA4" "BX", 4), 0);
}

TEST(CStringCompare, OperatorsAreByteWise) {
    CString a("abc"), b("abd"), u("\xC3\xA4");
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(a == "abc");
    EXPECT_TRUE("abc" == a);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(b > "abc");
    // Holds only if bytes compare as unsigned: 0xC3 is above 'z' (0x7A), but as a signed char it
    // would be negative and sort first.
    EXPECT_TRUE(u > "z");  // high bytes sort after ASCII
    EXPECT_EQ(a.Compare("ABC"), 1);
    // A null pointer compares like an empty string.
    EXPECT_EQ(CString().Compare(nullptr), 0);
    // The map depends on operator< for its order, so the entry for "abc" comes first although it
    // was inserted second.
    std::map<CString, int> m{{b, 2}, {a, 1}};
    EXPECT_EQ(m.begin()->second, 1);
}

TEST(CStringSearch, FindNeverMatchesInsideACharacter) {
    // Byte offsets: ä at 0 and 1, b at 2, c at 3, ä at 4 and 5, b at 6. Results and start
    // positions are byte offsets, even though matches count only at character starts.
    CString s("\xC3\xA4" "bc\xC3\xA4" "b");  // äbcäb
    EXPECT_EQ(s.Find('b'), 2);
    EXPECT_EQ(s.Find('b', 3), 6);
    EXPECT_EQ(s.Find('\xA4'), -1);          // trail byte of ä
    EXPECT_EQ(s.Find("\xC3\xA4"), 0);
    // The start position 1 lies inside the first ä; the search goes on to the next whole match at
    // 4.
    EXPECT_EQ(s.Find("\xC3\xA4", 1), 4);
    EXPECT_EQ(s.Find("zz"), -1);
    EXPECT_EQ(s.Find(""), 0);
    EXPECT_EQ(s.Find('b', 100), -1);
    EXPECT_EQ(s.ReverseFind('b'), 6);
    // A lead byte alone is no character either, although it occurs at 0 and 4.
    EXPECT_EQ(s.ReverseFind('\xC3'), -1);
    EXPECT_EQ(s.FindOneOf("c\xC3\xA4"), 0);
    EXPECT_EQ(s.FindOneOf("\xA4"), -1);
    EXPECT_EQ(s.FindOneOf("xc"), 3);
}

TEST(CStringExtract, MidLeftRightClampLikeTheFramework) {
    CString s("hello");
    EXPECT_EQ(s.Mid(1, 3), "ell");
    EXPECT_EQ(s.Mid(3), "lo");
    // A negative start becomes 0 and the count stays 2, giving "he"; the count is not reduced by
    // the part before the string.
    EXPECT_EQ(s.Mid(-2, 2), "he");
    EXPECT_EQ(s.Mid(4, 10), "o");
    EXPECT_EQ(s.Mid(10), "");
    EXPECT_EQ(s.Mid(1, -1), "");
    EXPECT_EQ(s.Left(2), "he");
    EXPECT_EQ(s.Left(99), "hello");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Right(3), "llo");
    EXPECT_EQ(s.Right(99), "hello");
    CString u("\xC3\xA4\xC3\xB6x");
    EXPECT_EQ(u.SpanIncluding("\xC3\xA4\xC3\xB6"), "\xC3\xA4\xC3\xB6");
    // ä and ö share the lead byte 0xC3. A byte-wise span would accept that byte and return half a
    // character.
    EXPECT_EQ(u.SpanIncluding("\xC3\xB6"), "");
    EXPECT_EQ(u.SpanExcluding("x"), "\xC3\xA4\xC3\xB6");
    EXPECT_EQ(u.SpanExcluding("\xB6"), u);  // a trail byte alone is no character of u
}

TEST(CStringChange, TrimRemovesWhitespaceAndCharacters) {
    struct Case {
        const char* in;
        const char* left;
        const char* right;
    } cases[] = {
        {"  a b \t\r\n", "a b \t\r\n", "  a b"},
        {"", "", ""},
        {" \t ", "", ""},
        {"x", "x", "x"},
    };
    for (const auto& c : cases) {
        CString l(c.in), r(c.in);
        l.TrimLeft();
        r.TrimRight();
        EXPECT_EQ(l, c.left) << c.in;
        EXPECT_EQ(r, c.right) << c.in;
    }
    // The ä in front of x shows that trimming from the right stops at the first character outside
    // the set.
    CString s("\xC3\xA4\xC3\xA4x\xC3\xA4");
    s.TrimRight("\xC3\xA4");
    EXPECT_EQ(s, "\xC3\xA4\xC3\xA4x");
    s.TrimLeft("\xC3\xA4");
    EXPECT_EQ(s, "x");
    CString t("x\xC3\xA4");
    t.TrimRight('\xA4');  // the trail byte of ä is not a character
    EXPECT_EQ(t, "x\xC3\xA4");
    CString z("--a--");
    z.TrimLeft('-');
    z.TrimRight('-');
    EXPECT_EQ(z, "a");
}

TEST(CStringChange, CaseAndReverseWorkOnCharacters) {
    // ß has no single uppercase letter here and stays as it is in both directions, so lowering the
    // uppercased text gives back the original.
    CString s("abc \xC3\xA4\xC3\xB6\xC3\xBC \xCE\xB1 stra\xC3\x9F" "e");
    s.MakeUpper();
    EXPECT_EQ(s, "ABC \xC3\x84\xC3\x96\xC3\x9C \xCE\x91 STRA\xC3\x9F" "E");
    s.MakeLower();
    EXPECT_EQ(s, "abc \xC3\xA4\xC3\xB6\xC3\xBC \xCE\xB1 stra\xC3\x9F" "e");
    // The lone lead byte is kept, and the b behind it is still treated as a letter of its own.
    CString broken("a\xC3" "b");
    broken.MakeUpper();
    EXPECT_EQ(broken, "A\xC3" "B");
    // Whole characters change places while the bytes within each keep their order; reversing bytes
    // would leave invalid UTF-8.
    CString r("a\xC3\xA4" "b\xE2\x82\xAC");
    r.MakeReverse();
    EXPECT_EQ(r, "\xE2\x82\xAC" "b\xC3\xA4" "a");
}

TEST(CStringChange, ReplaceRemoveInsertDelete) {
    CString s("a.b.c");
    EXPECT_EQ(s.Replace('.', '/'), 2);
    EXPECT_EQ(s, "a/b/c");
    EXPECT_EQ(s.Replace("/", "--"), 2);
    EXPECT_EQ(s, "a--b--c");
    EXPECT_EQ(s.Replace("--", ""), 2);
    EXPECT_EQ(s, "abc");
    // An empty search text matches nothing and returns 0, so there is no endless replacement.
    EXPECT_EQ(s.Replace("", "x"), 0);
    CString aaa("aaa");
    EXPECT_EQ(aaa.Replace("aa", "b"), 1);  // non-overlapping, left to right
    EXPECT_EQ(aaa, "ba");
    CString u("\xC3\xA4\xC3\xA4");
    // The bytes A4 C3 do occur at offset 1, but they are the end of one ä and the start of the
    // next.
    EXPECT_EQ(u.Replace("\xA4\xC3", "X"), 0);  // never across characters
    EXPECT_EQ(u.Remove('\xA4'), 0);
    CString r("a-b-c");
    EXPECT_EQ(r.Remove('-'), 2);
    EXPECT_EQ(r, "abc");
    // Insert and Delete return the new length. An index past the end appends on Insert and does
    // nothing on Delete; a count that is too large is cut to what is there.
    EXPECT_EQ(r.Insert(1, "XY"), 5);
    EXPECT_EQ(r, "aXYbc");
    EXPECT_EQ(r.Insert(99, '!'), 6);
    EXPECT_EQ(r, "aXYbc!");
    EXPECT_EQ(r.Delete(1, 2), 4);
    EXPECT_EQ(r, "abc!");
    EXPECT_EQ(r.Delete(3, 10), 3);
    EXPECT_EQ(r.Delete(10, 1), 3);
    EXPECT_EQ(r, "abc");
}

TEST(CStringFormat, PrintfSemanticsAndLongResults) {
    CString s;
    s.Format("%s-%d-%05.1f-%c-%x", "x", 42, 3.14159, 'Q', 255u);
    EXPECT_EQ(s, "x-42-003.1-Q-ff");
    CString arg("\xC3\xA4");
    // The cast passes a plain char pointer, which is what %s expects from a variable argument
    // list.
    s.Format("[%s]", static_cast<LPCTSTR>(arg));
    EXPECT_EQ(s, "[\xC3\xA4]");
    std::string big(5000, 'z');
    s.Format("%s!", big.c_str());
    EXPECT_EQ(s.GetLength(), 5001);
}

namespace {
// Stands in for a resource table with two texts. For other ids it returns FALSE and leaves out
// untouched.
BOOL TestLoader(UINT id, CString& out) {
    if (id == 100) {
        out = "Cannot open %1 (%2).";
        return TRUE;
    }
    if (id == 101) {
        out = "Value %d";
        return TRUE;
    }
    return FALSE;
}

// The string loader is global state shared by all tests. The destructor puts the previous one
// back, also when a failed ASSERT leaves the test early. old is initialised before the constructor
// body sets the new loader, so it holds the right value.
struct LoaderScope {
    explicit LoaderScope(ZelStringLoader l) : old(AfxGetStringLoader()) { AfxSetStringLoader(l); }
    ~LoaderScope() { AfxSetStringLoader(old); }
    ZelStringLoader old;
};
}  // namespace

TEST(CStringFormat, InsertsAndLoadedTexts) {
    CString s;
    const char* args[] = {"one", nullptr, "three"};
    // A null argument inserts nothing, and %4 lies beyond the three arguments and becomes a
    // question mark. %% and %0 are not inserts and stay as written.
    AfxFormatStrings(s, "%1|%2|%3|%4|%%|%0", args, 3);
    EXPECT_EQ(s, "one||three|?|%%|%0");
    {
        // Without a loader, LoadString fails and the string keeps its old text. The block ends
        // before the test loader is set, so the two scopes nest properly.
        LoaderScope none(nullptr);
        CString t("keep");
        EXPECT_FALSE(t.LoadString(100));
        EXPECT_EQ(t, "keep");
    }
    LoaderScope scope(TestLoader);
    AfxFormatString2(s, 100, "a.zrp", "locked");
    EXPECT_EQ(s, "Cannot open a.zrp (locked).");
    // Just one argument for a text with two inserts, so %2 turns into a question mark.
    AfxFormatString1(s, 100, "b");
    EXPECT_EQ(s, "Cannot open b (?).");
    CString t;
    EXPECT_TRUE(t.LoadString(100));
    EXPECT_FALSE(t.LoadString(999));
    EXPECT_EQ(t, "Cannot open %1 (%2).");
    // The unsigned argument selects the overload that loads the format text by id, here "Value
    // %d", and then formats it.
    t.Format(101u, 7);
    EXPECT_EQ(t, "Value 7");
}

TEST(CStringBuffer, GetBufferAndReleaseBuffer) {
    CString s("abc");
    char* p = s.GetBuffer(10);
    std::strcpy(p, "hello");
    // Without an argument the length is found from the terminating zero, so the text written
    // through the pointer must be terminated.
    s.ReleaseBuffer();
    EXPECT_EQ(s, "hello");
    EXPECT_EQ(s.GetLength(), 5);
    p = s.GetBufferSetLength(3);
    p[0] = 'J';
    // An explicit length cuts the text: "hel" became "Jel", and 2 leaves "Je".
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, "Je");
    // The length given here counts; the embedded zero does not end the string.
    CString withNul("a\0b", 3);
    EXPECT_EQ(withNul.GetLength(), 3);
    // Index 2 equals the length of "Je" and is already out of range; the terminator can not be
    // read through GetAt.
    EXPECT_THROW(s.GetAt(2), CInvalidArgException);
    EXPECT_THROW(s.SetAt(-1, 'x'), CInvalidArgException);
    EXPECT_EQ(s[1], 'e');
    CString c('x', 3);
    EXPECT_EQ(c, "xxx");
    EXPECT_EQ(CString(static_cast<const char*>(nullptr)), "");
    CString cat = CString("a") + "b" + 'c' + CString("d");
    EXPECT_EQ(cat, "abcd");
    EXPECT_EQ("x" + CString("y"), "xy");
}

TEST(Mbcs, CharacterSteppingTreatsBrokenBytesAsCharacters) {
    struct Case {
        const char* text;
        size_t chars;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"a\xC3\xA4\xE2\x82\xAC\xF0\x9D\x84\x9E", 4},  // a ä € 𝄞
        {"\xE2\x82", 2},                                  // cut sequence
        {"\xC0\x80", 2},                                  // overlong form
        {"\xED\xA0\x80", 3},                              // surrogate
        {"\xF4\x90\x80\x80", 4},                          // beyond U+10FFFF
        {"\x80\xBF", 2},                                  // lone trail bytes
    };
    // A sequence that is not valid UTF-8 counts one character per byte, so stepping through it
    // always moves on by at least one.
    for (const auto& c : cases) EXPECT_EQ(_mbslen(c.text), c.chars) << c.text;

    // Character starts are at 0, 1, 3 and 6; the steps forward and back below must land on exactly
    // these.
    const char* s = "a\xC3\xA4\xE2\x82\xAC" "b";
    const char* p = _mbsinc(s);
    EXPECT_EQ(p - s, 1);
    p = _mbsinc(p);
    EXPECT_EQ(p - s, 3);
    EXPECT_EQ(_mbclen(p), 3u);
    EXPECT_EQ(_mbsdec(s, p) - s, 1);
    EXPECT_EQ(_mbsdec(s, s + 6) - s, 3);
    // There is no character before the start, which is reported as null and not as the start
    // itself.
    EXPECT_EQ(_mbsdec(s, s), nullptr);
    const char* broken = "a\x82";
    EXPECT_EQ(_mbsdec(broken, broken + 2) - broken, 1);
    EXPECT_EQ(_mbclen(""), 1u);
    EXPECT_TRUE(_ismbblead(0xC3));
    EXPECT_TRUE(_ismbblead(0xF0));
    EXPECT_FALSE(_ismbblead('a'));
    EXPECT_FALSE(_ismbblead(0xA4));
    // 0xC0 could begin nothing but overlong forms, so it does not count as a lead byte.
    EXPECT_FALSE(_ismbblead(0xC0));
    EXPECT_EQ(_mbscmp("a", "b"), -1);
    const unsigned char* us = reinterpret_cast<const unsigned char*>("x\xC3\xA4y");
    EXPECT_EQ(_mbschr(us, 0xA4), nullptr);
    EXPECT_EQ(_mbschr(us, 'y'), us + 3);
    // Packed with the lead byte in the high half, so 0xC3A4 stands for the bytes C3 A4.
    EXPECT_EQ(_mbschr(us, 0xC3A4), us + 1);  // a multi-byte character by its packed bytes
    EXPECT_EQ(_mbsrchr(us, 0xC3A4), us + 1);
}

TEST(CStringFormat, ExtractSubString) {
    CString part;
    EXPECT_TRUE(AfxExtractSubString(part, "a\nbb\n\nd", 1));
    EXPECT_EQ(part, "bb");
    // Fields count from 0. Two separators in a row enclose an empty field, which exists and
    // returns TRUE; an index past the last field returns FALSE.
    EXPECT_TRUE(AfxExtractSubString(part, "a\nbb\n\nd", 2));
    EXPECT_EQ(part, "");
    EXPECT_TRUE(AfxExtractSubString(part, "a;b", 1, ';'));
    EXPECT_EQ(part, "b");
    EXPECT_FALSE(AfxExtractSubString(part, "a;b", 2, ';'));
}

// Texts made valid UTF-8 for the libraries that take nothing else: a byte
// that starts no character becomes U+FFFD, a whole text's broken last
// character too, and only a length that cuts a character leaves it out.
TEST(Mbcs, ValidUtf8ReplacesBrokenBytesAndDropsOnlyACutCharacter) {
    // A length of -1 takes the whole text, so a broken end there becomes U+FFFD (EF BF BD). With
    // length 3, "Gr" plus half of the ü is cut mid-character, and the half is dropped without a
    // replacement.
    const struct {
        const char* text;
        int nLength;
        const char* expected;
    } cases[] = {
        {"Gr\xC3\xBC\xC3\x9F" "e", -1, "Gr\xC3\xBC\xC3\x9F" "e"},
        {"caf\xE9 au lait", -1, "caf\xEF\xBF\xBD au lait"},
        {"caf\xE9", -1, "caf\xEF\xBF\xBD"},
        {"Gr\xC3\xBC" "e", 3, "Gr"},
        {"a\xFF" "b", 3, "a\xEF\xBF\xBD" "b"},
        {"", -1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ZelValidUtf8(c.text, c.nLength), c.expected) << c.text;
    EXPECT_EQ(ZelValidUtf8(nullptr), "");
}
