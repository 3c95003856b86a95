/*
 * Runs the INI functions on a zel.ini that is written afresh from kSample before each test, inside
 * the fixture's temporary config folder. The tests call the Windows-shaped functions, which fill a
 * caller's buffer, and the ZelProfile functions, which return C++ values, and compare the results
 * with the sample. Tests that write go on to compare the file's exact bytes, so a change in
 * spacing, line endings or comments shows as a failure. Other files are added where a test needs
 * different line endings, damaged text or a path of its own.
 */
#include "ConfigTestSupport.h"

#include "ZelAtomicFile.h"
#include "ZelConfigPaths.h"
#include "ZelProfile.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// [Paths] and [paths] are the same section to a lookup that ignores case: the first answers, and
// the second is reached once the first is deleted. Tests compare whole files with this text, so an
// edit here changes their expected strings too.
const char* kSample =
    "; product settings\r\n"
    "[Paths]\r\n"
    "Catalogs = C:\\Cat\r\n"
    "Quoted=\"  padded  \"\r\n"
    "\r\n"
    "# keep me\r\n"
    "[NLS INFO]\r\n"
    "MULTIBYTE=on\r\n"
    "CHARACTER SET=128\r\n"
    "[paths]\r\n"
    "Catalogs=second section loses\r\n";

class ProfileTest : public TempConfigTest {
protected:
    // The base SetUp has to come first: Folder() follows XDG_CONFIG_HOME, and before the switch
    // the sample would be written into the real config folder.
    void SetUp() override {
        TempConfigTest::SetUp();
        WriteFile(Folder() + "/zel.ini", kSample);
    }
};

TEST_F(ProfileTest, LookupIgnoresCaseAndFallsBackToDefault) {
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        const char* want;
    } cases[] = {
        {"paths", "CATALOGS", "x", "C:\\Cat"},     // trimmed, first section wins
        {"PATHS", "quoted", "x", "  padded  "},    // one pair of quotes stripped
        {"nls info", "character set", "", "128"},
        {"Paths", "Missing", "dflt  ", "dflt"},    // trailing blanks of the default go
        {"NoSuch", "Key", nullptr, ""},
    };
    for (const Case& c : cases) {
        char buf[64];
        // The result counts the characters copied without the closing NUL. A null default behaves
        // like an empty one: the last case gives "" and 0.
        DWORD n = ZelGetPrivateProfileString(c.section, c.key, c.def, buf, sizeof buf, "zel.ini");
        EXPECT_STREQ(buf, c.want) << c.section << "/" << c.key;
        EXPECT_EQ(n, std::strlen(c.want));
    }
    // The C++ form keeps "missing" apart from "empty" by returning no value, where the call above
    // fills in a default.
    EXPECT_EQ(ZelProfileRead("zel.ini", "Paths", "Missing"), std::nullopt);
}

TEST_F(ProfileTest, BufferLimitsTruncateLikeWindows) {
    char buf[5];
    // C:\Cat has six characters; a 5-byte buffer takes four and the NUL, and the result is size -
    // 1 = 4.
    EXPECT_EQ(ZelGetPrivateProfileString("Paths", "Catalogs", "", buf, sizeof buf, "zel.ini"), 4u);
    EXPECT_STREQ(buf, "C:\\C");
    // Section names: "Paths\0NLS INFO\0\0"; a 9-byte buffer holds size - 2.
    char list[64];
    // "Paths" and "NLS INFO" with a NUL each make 6 + 9 = 15; the second closing NUL is written
    // but not counted, which is why n + 1 bytes are compared. The duplicate [paths] isn't listed
    // again.
    DWORD n = ZelGetPrivateProfileSectionNames(list, sizeof list, "zel.ini");
    ASSERT_EQ(n, 15u);
    EXPECT_EQ(std::string(list, n + 1), std::string("Paths\0NLS INFO\0", 15) + '\0');
    char small[9];
    // A null section asks for the section names. Of the 9 bytes, 7 hold "Paths", a NUL and "N",
    // and the last two are the NULs that end the list.
    EXPECT_EQ(ZelGetPrivateProfileString(nullptr, nullptr, "", small, sizeof small, "zel.ini"), 7u);
    EXPECT_EQ(std::string(small, 9), std::string("Paths\0N\0\0", 9));
    // A null key lists the section's keys, again NUL after each: 9 + 7 = 16 bytes.
    n = ZelGetPrivateProfileString("Paths", nullptr, "", list, sizeof list, "zel.ini");
    EXPECT_EQ(std::string(list, n), std::string("Catalogs\0Quoted\0", 16));
    n = ZelGetPrivateProfileSection("NLS INFO", list, sizeof list, "zel.ini");
    EXPECT_EQ(std::string(list, n), std::string("MULTIBYTE=on\0CHARACTER SET=128\0", 31));
}

TEST_F(ProfileTest, IntegersFollowProfileIntRules) {
    struct Case {
        const char* text;
        int want;
    } cases[] = {{"42", 42}, {"-1", -1}, {"12abc", 12}, {"abc", 0}, {"0x1F", 31}, {"", 0}};
    // Digits count up to the first character that doesn't fit, so "12abc" gives 12; a 0x prefix
    // switches to base 16, and text without a leading number gives 0.
    for (const Case& c : cases) EXPECT_EQ(ZelParseProfileInt(c.text), c.want) << c.text;
    EXPECT_EQ(static_cast<int>(ZelGetPrivateProfileInt("NLS INFO", "character set", 7, "zel.ini")), 128);
    EXPECT_EQ(static_cast<int>(ZelGetPrivateProfileInt("NLS INFO", "absent", -1, "zel.ini")), -1);
}

TEST_F(ProfileTest, WriteBackKeepsEveryOtherLine) {
    // The key is found without regard to case and keeps the spelling it has in the file; the line
    // is rewritten without the blanks round its equals sign.
    ASSERT_TRUE(ZelWritePrivateProfileString("PATHS", "catalogs", "D:\\New", "zel.ini"));
    // A new key goes after the section's last entry, ahead of the blank line that closes the
    // section.
    ASSERT_TRUE(ZelWritePrivateProfileString("paths", "Added", "1", "zel.ini"));
    // A new section goes to the end of the file with a blank line before it, and takes the CRLF
    // endings of the rest.
    ASSERT_TRUE(ZelWritePrivateProfileString("Fresh", "K", "v", "zel.ini"));
    EXPECT_EQ(ReadFile(Folder() + "/zel.ini"),
              "; product settings\r\n"
              "[Paths]\r\n"
              "Catalogs=D:\\New\r\n"
              "Quoted=\"  padded  \"\r\n"
              "Added=1\r\n"
              "\r\n"
              "# keep me\r\n"
              "[NLS INFO]\r\n"
              "MULTIBYTE=on\r\n"
              "CHARACTER SET=128\r\n"
              "[paths]\r\n"
              "Catalogs=second section loses\r\n"
              "\r\n"
              "[Fresh]\r\n"
              "K=v\r\n");
}

TEST_F(ProfileTest, NullValueDeletesKeyAndNullKeyDeletesSection) {
    ASSERT_TRUE(ZelWritePrivateProfileString("nls info", "multibyte", nullptr, "zel.ini"));
    EXPECT_EQ(ZelProfileKeyNames("zel.ini", "NLS INFO"), std::vector<std::string>{"CHARACTER SET"});
    ASSERT_TRUE(ZelWritePrivateProfileString("Paths", nullptr, nullptr, "zel.ini"));
    // Only the first [Paths] goes; the later duplicate now answers.
    EXPECT_EQ(ZelProfileReadString("zel.ini", "Paths", "Catalogs"), "second section loses");
    std::string text = ReadFile(Folder() + "/zel.ini");
    EXPECT_EQ(text.find("# keep me"), std::string::npos);  // comments inside the section go with it
    // rfind at position 0 is a starts-with test: the comment above the first heading belongs to no
    // section, so it stays.
    EXPECT_EQ(text.rfind("; product settings\r\n", 0), 0u);
    // Deleting what is absent succeeds and changes nothing.
    EXPECT_TRUE(ZelWritePrivateProfileString("Nope", "x", nullptr, "zel.ini"));
    EXPECT_EQ(ReadFile(Folder() + "/zel.ini"), text);
}

TEST_F(ProfileTest, WriteSectionReplacesItsEntries) {
    // The entries are NUL-ended strings closed by an empty one; the literal's own terminator
    // supplies that last NUL. CHARACTER SET isn't in the list, so it goes.
    ASSERT_TRUE(ZelWritePrivateProfileSection("nls info", "MULTIBYTE=off\0NEW=1\0", "zel.ini"));
    EXPECT_EQ(ZelProfileSection("zel.ini", "NLS INFO"),
              (std::vector<std::pair<std::string, std::string>>{{"MULTIBYTE", "off"}, {"NEW", "1"}}));
    EXPECT_EQ(ZelProfileReadString("zel.ini", "Paths", "Catalogs"), "C:\\Cat");  // other sections untouched
    ASSERT_TRUE(ZelWritePrivateProfileSection("NLS INFO", nullptr, "zel.ini"));
    EXPECT_FALSE(ZelProfileRead("zel.ini", "NLS INFO", "NEW").has_value());
}

TEST_F(ProfileTest, ValuesCannotInjectLines) {
    // A line break kept in a value would start a real [Other] section at the next read. The breaks
    // are stored as blanks, so the text stays one line.
    ASSERT_TRUE(ZelProfileWrite("zel.ini", "Paths", "Evil", std::string("a\n[Other]\nk=v")));
    EXPECT_FALSE(ZelProfileRead("zel.ini", "Other", "k").has_value());
    EXPECT_EQ(ZelProfileReadString("zel.ini", "Paths", "Evil"), "a [Other] k=v");
}

TEST_F(ProfileTest, FailedWriteLeavesTheOldFile) {
    for (const char* step : {"create", "write", "sync", "rename"}) {
        // A lambda without captures can read this name because it is static. The hook answers
        // false at the step that is to fail and true at the others.
        static std::string failing;
        failing = step;
        ZelSetAtomicWriteFaultHook([](const char* s) { return failing != s; });
        EXPECT_FALSE(ZelWritePrivateProfileString("Paths", "Catalogs", "lost", "zel.ini")) << step;
        // Cleared straight after the write, so the fault can't reach a later write in this or
        // another test.
        ZelSetAtomicWriteFaultHook(nullptr);
        EXPECT_EQ(ReadFile(Folder() + "/zel.ini"), kSample) << step;
    }
    // No temporary file is left behind.
    int files = 0;
    // Adds 1 for a plain file and 0 for anything else; zel.ini alone makes 1.
    for (auto& e : std::filesystem::directory_iterator(Folder())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(ProfileTest, NewFileGoesToConfigFolderAbsolutePathStays) {
    ASSERT_TRUE(ZelWritePrivateProfileString("S", "k", "v", "new.ini"));
    // A file that didn't exist has no endings to follow and is written with LF.
    EXPECT_EQ(ReadFile(Root() + "/zelvorant/new.ini"), "[S]\nk=v\n");
    std::string abs = Root() + "/elsewhere.ini";
    ASSERT_TRUE(ZelWritePrivateProfileString("S", "k", "w", abs.c_str()));
    EXPECT_EQ(ReadFile(abs), "[S]\nk=w\n");
    EXPECT_EQ(ZelResolveIniPath(abs.c_str()), abs);
}

// Carriage returns at a line's end that are not its line break (a value
// ending in several, or a file whose lines end in different ways) are the
// line's own: every write of another key leaves them as they were, so the
// file settles instead of losing one at each round.
TEST_F(ProfileTest, LinesKeepTheirOwnEndingsAcrossWrites) {
    const std::string before =
        "; first line ends in LF\n"
        "[Preferences]\r\n"
        "CatalogDirectory=/data/cat\r\r\r\n"
        "MaxRows=5000\n"
        "Last=\r";
    for (const char* endings : {"mixed", "crlf"}) {
        const std::string original =
            std::string(endings) == "mixed" ? before : "[Paths]\r\nDir=/x\r\r\r\r\n";
        WriteFile(Folder() + "/ends.ini", original);
        for (int round = 0; round < 3; ++round) {
            // The first round adds [Other] with a blank line before it and removes the section
            // again. Later rounds find that blank line in place and add no more, so three rounds
            // leave just one.
            ASSERT_TRUE(ZelWritePrivateProfileString("Other", "k", "v", "ends.ini")) << endings;
            ASSERT_TRUE(ZelWritePrivateProfileString("Other", nullptr, nullptr, "ends.ini")) << endings;
        }
        std::string after = ReadFile(Folder() + "/ends.ini");
        // The last line gains its line break; the section added and taken
        // away again leaves the blank line put before it.
        const std::string expected = std::string(endings) == "mixed"
                                         ? before + "\n\n"
                                         : original + "\r\n";
        EXPECT_EQ(after, expected) << endings;
    }
    // A key the program changes keeps its line's ending; its value's own
    // carriage returns are blanks of the value (trimmed when read).
    WriteFile(Folder() + "/ends.ini", before);
    EXPECT_EQ(ZelProfileReadString("ends.ini", "Preferences", "CatalogDirectory"), "/data/cat");
    ASSERT_TRUE(ZelWritePrivateProfileString("Preferences", "MaxRows", "10", "ends.ini"));
    EXPECT_EQ(ReadFile(Folder() + "/ends.ini"),
              "; first line ends in LF\n[Preferences]\r\nCatalogDirectory=/data/cat\r\r\r\nMaxRows=10\nLast=\r\n");
}

TEST_F(ProfileTest, DamagedFileIsReadAsFarAsItGoes) {
    using namespace std::string_literals;
    // The s suffix keeps the two NUL bytes inside the string; a plain literal would end at the
    // first of them.
    std::string junk = "[Good]\nA=1\n\xff\xfe\0\0garbage\n[Broken\nB=2\n=novalue\nnoequals\n"s;
    WriteFile(Folder() + "/bad.ini", junk);
    EXPECT_EQ(ZelProfileReadString("bad.ini", "Good", "A"), "1");
    // A heading without its closing bracket still opens the section. Below it, "=novalue" has no
    // key name and "noequals" has no equals sign, so neither becomes a key.
    EXPECT_EQ(ZelProfileReadString("bad.ini", "Broken", "B"), "2");
    EXPECT_EQ(ZelProfileKeyNames("bad.ini", "Broken"), std::vector<std::string>{"B"});
    // A folder where a file is expected is "absent", not a crash.
    std::filesystem::create_directories(Folder() + "/dir.ini");
    EXPECT_EQ(ZelProfileReadString("dir.ini", "S", "k", "d"), "d");
    EXPECT_FALSE(ZelWritePrivateProfileString("S", "k", "v", "dir.ini"));
}

}  // namespace
