// Reading one function's section of a definition file: every error bit,
// the type words, letters and argument groups.
#include "ExprStrings.h"
#include "FunctionDefinitionFile.h"
#include "FunctionTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace FnDefError;

// Writes small definition files, reads function f back from them and compares the error bits and
// the parsed fields. Most of the work goes through ReadSection, which puts the given lines under
// [f] and lets ReadDefinitionEntry fill an entry and its codes. A null section leaves f listed
// without a section of its own. The remaining tests call the type-word parser, the group
// extraction, the error trace and the file reader directly.
struct EntryCase {
    const char* what;
    const char* section;  // the lines of [f]
    WORD errors;
};

// A sound section; each case below breaks one thing of it.
constexpr const char* kGood =
    "Returns=number\nArguments=1\n1=number:x\nHelp1=the x\nDefinition=^1 + 1\nHelp=adds one\n";

// The bits are compared as a whole, so a case must raise nothing beyond what it names. That
// explains some pairs: number,string@ab loses only the word with the bad marker and keeps number,
// while number@ab has no type left and raises ArgumentType too. A result of dbtype12 is recognised
// but sets no type bit, so it counts as not single rather than missing.
const EntryCase kCases[] = {
    {"sound", kGood, 0},
    {"no section of its own", nullptr, ResultMissing | CountMissing | DefinitionMissing | HelpMissing},
    {"no result", "Arguments=1\n1=number\nHelp1=h\nDefinition=^1\nHelp=h\n", ResultMissing},
    {"no type word in the result", "Returns=numbers\nArguments=1\n1=number\nHelp1=h\nDefinition=^1\nHelp=h\n",
     ResultMissing},
    {"two result types", "Returns=number,string\nArguments=1\n1=number\nHelp1=h\nDefinition=^1\nHelp=h\n",
     ResultNotSingle},
    {"a database type number only", "Returns=dbtype12\nArguments=1\n1=number\nHelp1=h\nDefinition=^1\nHelp=h\n",
     ResultNotSingle},
    {"argument missing", "Returns=number\nArguments=1\nHelp1=h\nDefinition=1\nHelp=h\n", ArgumentMissing},
    {"argument set to the missing marker",
     "Returns=number\nArguments=1\n1=<<missing>>\nHelp1=h\nDefinition=1\nHelp=h\n", ArgumentMissing},
    {"count missing", "Returns=number\n1=number\nHelp1=h\nDefinition=1\nHelp=h\n", CountMissing},
    {"argument begins with the name separator", "Returns=number\nArguments=1\n1=:x\nHelp1=h\nDefinition=1\nHelp=h\n",
     ArgumentUnnamedTypes},
    {"argument without a type word", "Returns=number\nArguments=1\n1=numeric:x\nHelp1=h\nDefinition=1\nHelp=h\n",
     ArgumentType},
    {"argument help missing", "Returns=number\nArguments=2\n1=number\n2=number\nHelp2=h\nDefinition=1\nHelp=h\n",
     ArgumentHelpMissing},
    {"definition missing", "Returns=number\nArguments=1\n1=number\nHelp1=h\nHelp=h\n", DefinitionMissing},
    {"help missing", "Returns=number\nArguments=1\n1=number\nHelp1=h\nDefinition=^1\n", HelpMissing},
    {"letter marker without one letter",
     "Type=D\nReturns=a\nArguments=1\n1=number,string@ab\nHelp1=h\nDefinition=^1\nHelp=h\n", LetterMarker},
    {"letter marker spoiling the only type word",
     "Type=D\nReturns=a\nArguments=1\n1=number@ab\nHelp1=h\nDefinition=^1\nHelp=h\n", LetterMarker | ArgumentType},
    {"group not closed", "Type=R\nReturns=number\nArguments=2\n1=number\nHelp1=h\n2=number\nHelp2=h\n"
                         "Definition=f ( ^1 [ , ^2 )\nHelp=h\n",
     GroupNotClosed},
    {"two repeating groups", "Type=R\nReturns=number\nArguments=3\n1=number\nHelp1=h\n2=number\nHelp2=h\n"
                             "3=number\nHelp3=h\nDefinition=f ( ^1 [ , ^2 ]* [ , ^3 ]* )\nHelp=h\n",
     TwoRepeatingGroups},
    {"two optional groups", "Type=R\nReturns=number\nArguments=3\n1=number\nHelp1=h\n2=number\nHelp2=h\n"
                            "3=number\nHelp3=h\nDefinition=f ( ^1 [ , ^2 ] [ , ^3 ] )\nHelp=h\n",
     TwoOptionalGroups},
    {"lower-case type letters", "Type=d\nReturns=number\nArguments=1\n1=number\nHelp1=h\nDefinition=^1\nHelp=h\n",
     KindLetter},
};

WORD ReadSection(const functest::ProgramFolder& folder, const char* section, FunctionDefinitionEntry& entry,
                 FunctionDefinitionCodes& codes) {
    // The name is listed in every case, even when it gets no section.
    std::string text = "[Built In Functions]\nf=\n";
    if (section) text += std::string("[f]\n") + section;
    // Each call writes defs.ini again in the same folder, so only the latest section is there to
    // be read.
    const FunctionDefinitionFile file(CString(folder.Write("defs.ini", text)));
    return ReadDefinitionEntry(file, entry, codes, TypeNameTable());
}

}  // namespace

TEST(FunctionDefinitionFile, EachErrorBit) {
    const functest::ProgramFolder folder;
    for (const EntryCase& c : kCases) {
        // Entry and codes are new for each case, so nothing read from one section can hide an
        // error in the next.
        FunctionDefinitionEntry entry("f");
        FunctionDefinitionCodes codes;
        EXPECT_EQ(ReadSection(folder, c.section, entry, codes), c.errors) << c.what;
    }
}

TEST(FunctionDefinitionFile, EveryErrorBitIsTraced) {
    functest::TraceRecorder trace;
    ZelAppScope app(&trace);
    // 0x3FFF has its 14 lowest bits set, one for each error, hence the 14 lines expected below. A
    // new error bit changes both numbers.
    ReportDefinitionEntryErrors("f", 0x3FFF);
    EXPECT_EQ(trace.lines.size(), 14u);
    EXPECT_TRUE(trace.Has("f: Return type missing"));
    EXPECT_TRUE(trace.Has("f: type= arguments must be D or R"));
}

TEST(FunctionDefinitionFile, SoundEntryHoldsWhatTheSectionSays) {
    const functest::ProgramFolder folder;
    FunctionDefinitionEntry entry("f");
    FunctionDefinitionCodes codes;
    ASSERT_EQ(ReadSection(folder,
                          "Returns=string\nArguments=2\n1=string,number:the text\nHelp1=one\\ntwo\n"
                          "2=number\nHelp2=h\nDefinition=substring ( ^1 , 1 , ^2 )\nHelp=first\\nsecond\n"
                          "DisplayName=shown\n",
                          entry, codes),
              0);
    EXPECT_EQ(entry.resultMask, 8);
    ASSERT_EQ(entry.argumentMasks.GetSize(), 2);
    EXPECT_EQ(entry.argumentMasks[0], 12u);  // type words in any order make one mask
    EXPECT_EQ(entry.argumentNames[0], "the text");
    EXPECT_EQ(entry.argumentNames[1], "");    // no separator: no name
    // The file holds a backslash followed by n, since a value cannot span lines; reading turns the
    // pair into a carriage return and a line feed.
    EXPECT_EQ(entry.argumentHelpTexts[0], "one\r\ntwo");
    EXPECT_EQ(entry.helpText, "first\r\nsecond");
    EXPECT_EQ(entry.displayName, "shown");
    EXPECT_EQ(entry.definitionText, "substring ( ^1 , 1 , ^2 )");

    FunctionDefinitionEntry plain("f");
    ASSERT_EQ(ReadSection(folder, kGood, plain, codes), 0);
    EXPECT_EQ(plain.displayName, "f");  // without a display name, the name
}

TEST(FunctionDefinitionFile, TypeWords) {
    const TypeNameTable types;
    int number = 0;
    WORD mask = 0;
    EXPECT_TRUE(types.ParseTypeList("date,nonsense,datetime", number, mask));
    EXPECT_EQ(mask, 16 | 64);  // unknown words are ignored beside known ones
    // A database type number is accepted with no type bit at all. The mask still held 80 from the
    // call before, so the 0 shows that each call sets it afresh.
    EXPECT_TRUE(types.ParseTypeList("dbtype42", number, mask));
    EXPECT_EQ(mask, 0);
    EXPECT_EQ(number, 42);
    // With no known word in the list the parse fails, unlike the first call, where two known words
    // carried the unknown one.
    EXPECT_FALSE(types.ParseTypeList("Number", number, mask));  // words compare exactly
    EXPECT_TRUE(types.ParseTypeList("boolean,other", number, mask));
    EXPECT_EQ(mask, 2 | 256);
}

TEST(FunctionDefinitionFile, SameTypeLetters) {
    const functest::ProgramFolder folder;
    FunctionDefinitionEntry entry("f");
    FunctionDefinitionCodes codes;
    // The first argument has all its parts: type words, the letter after @ and the name after the
    // colon. They must come apart as mask 12 (4 + 8), letter a and name x.
    ASSERT_EQ(ReadSection(folder,
                          "Type=D\nReturns=a\nArguments=3\n1=number,string@a:x\nHelp1=h\n2=number\nHelp2=h\n"
                          "3=string@a\nHelp3=h\nDefinition=^1\nHelp=h\n",
                          entry, codes),
              0);
    // A one-letter result of a same-type function is a letter, not a type.
    EXPECT_EQ(codes.resultLetter, 'a');
    EXPECT_EQ(entry.resultMask, 0);
    ASSERT_EQ(codes.letters.GetSize(), 3);
    EXPECT_EQ(codes.letters[0], 'a');
    EXPECT_EQ(codes.letters[1], 0);  // no marker: no group
    EXPECT_EQ(codes.letters[2], 'a');
    EXPECT_EQ(entry.argumentMasks[0], 12u);
    EXPECT_EQ(entry.argumentNames[0], "x");
}

TEST(FunctionDefinitionFile, ArgumentGroups) {
    // The counts are numbers of arguments inside a group, not of groups: plain for one closed by
    // ], marked for one closed by ]*. In the first case ^2 and ^3 give marked 2 and ^4 gives plain
    // 1. Only the brackets and the star are taken out, so the blanks around them stay and pile up
    // in the result.
    struct Case {
        const char* text;
        const char* result;
        int plain;
        int marked;
        WORD errors;
    } cases[] = {
        {"f ( ^1 [ , ^2 , ^3 ]* [ , ^4 ] )", "f ( ^1  , ^2 , ^3   , ^4  )", 1, 2, 0},
        {"f ( ^1 [ , ^2 ] )", "f ( ^1  , ^2  )", 1, 0, 0},
        {"[f] ( ^1 )", "[f] ( ^1 )", 0, 0, 0},  // an opener at the first character opens nothing
        {"f ( ^1 )", "f ( ^1 )", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The text is rewritten in place, so the call works on a copy and c.text can still label a
        // failure.
        CString text = c.text;
        FunctionDefinitionCodes codes;
        EXPECT_EQ(ExtractArgumentGroups(text, codes), c.errors) << c.text;
        EXPECT_EQ(text, c.result) << c.text;
        EXPECT_EQ(codes.plainCount, c.plain) << c.text;
        EXPECT_EQ(codes.markedCount, c.marked) << c.text;
    }
}

TEST(FunctionDefinitionFile, LongValuesAreCutAtTheBuffer) {
    const functest::ProgramFolder folder;
    const std::string help(1500, 'h');
    const FunctionDefinitionFile file(CString(folder.Write("defs.ini", "[f]\nHelp=" + help + "\n")));
    // Of 1500 characters 1023 come back, which leaves room for a terminating null in 1024. The
    // next read names no buffer size and gets all 1500.
    EXPECT_EQ(file.ReadString("f", "Help", "", FunctionDefinitionFile::kHelpBuffer).GetLength(), 1023);
    EXPECT_EQ(file.ReadString("F", "HELP", "").GetLength(), 1500);  // names compare without case
    // A reader may be built on a file that is not there; Exists is how to find out.
    EXPECT_FALSE(FunctionDefinitionFile(CString(folder.File("none.ini"))).Exists());
}
