// The command line every program reads: operands and options in any order,
// "--" ending the options, and the refusals that end a program with status 2.
#include "ZelCommandLine.h"

#include "ZelProduct.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
    int status = -1;
    std::vector<std::string> operands;
    std::string mode;
    bool bFlag = false;
    std::string err;
};

Parsed ParseLine(std::vector<std::string> args, bool bRefuseDash = false) {
    args.insert(args.begin(), "prog");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    Parsed parsed;
    ZelCommandLine line("prog", "prog [--mode N] [--flag] FILE...");
    line.AddValueOption("--mode", &parsed.mode);
    line.AddFlag("--flag", &parsed.bFlag);
    if (bRefuseDash) line.RefuseDashOperands();
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    parsed.status = line.Parse(static_cast<int>(argv.size()), argv.data());
    (void)testing::internal::GetCapturedStdout();
    parsed.err = testing::internal::GetCapturedStderr();
    parsed.operands = line.Operands();
    return parsed;
}

TEST(CommandLineTest, OptionsAndOperandsInAnyOrder) {
    const Parsed p = ParseLine({"a", "--mode", "3", "b", "--flag", "--", "--not-an-option", "-"});
    EXPECT_EQ(p.status, -1);
    EXPECT_EQ(p.mode, "3");
    EXPECT_TRUE(p.bFlag);
    EXPECT_EQ(p.operands, (std::vector<std::string>{"a", "b", "--not-an-option", "-"}));
    EXPECT_EQ(ParseLine({"--mode=7"}).mode, "7");
    // Single-dash arguments are operands (the application's own switches)
    // unless the program refuses them.
    EXPECT_EQ(ParseLine({"-Embedding", "/m"}).operands, (std::vector<std::string>{"-Embedding", "/m"}));
    EXPECT_EQ(ParseLine({"-x"}, true).status, 2);
}

TEST(CommandLineTest, RefusalsEndWithStatusTwoAndTheUsageLine) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--unknown"}, {"--mode"}, {"--flag=1"}, {"--help=x"}, {"a", "--modes", "1"}}) {
        SCOPED_TRACE(args.front());
        const Parsed p = ParseLine(args);
        EXPECT_EQ(p.status, 2);
        EXPECT_NE(p.err.find("usage: prog [--mode N]"), std::string::npos) << p.err;
        EXPECT_EQ(p.err.rfind("prog: ", 0), 0u) << p.err;
    }
}

TEST(CommandLineTest, HelpAndVersionEndWithStatusZero) {
    std::vector<const char*> help{"prog", "x", "--help", "--unknown"};
    ZelCommandLine line("prog", "prog FILE", "More about it.");
    testing::internal::CaptureStdout();
    EXPECT_EQ(line.Parse(static_cast<int>(help.size()), help.data()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "usage: prog FILE\nMore about it.\n");

    std::vector<const char*> version{"prog", "--version"};
    testing::internal::CaptureStdout();
    EXPECT_EQ(line.Parse(static_cast<int>(version.size()), version.data()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("prog (Zelvorant) ") + ZelGetVersionText() + "\n");
}

TEST(CommandLineTest, NumbersOutsideTheirRangeAreRefused) {
    ZelCommandLine line("prog", "prog N");
    long n = -1;
    EXPECT_TRUE(line.Number("3", 0, 3, "N", n));
    EXPECT_EQ(n, 3);
    testing::internal::CaptureStderr();
    for (const char* bad : {"4", "-1", "", "3x", " 3", "+3", "99999999999999999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(line.Number(bad, 0, 3, "N", n));
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("prog: N must be a number from 0 to 3"), std::string::npos) << err;
    EXPECT_EQ(n, 3);
}

}  // namespace
