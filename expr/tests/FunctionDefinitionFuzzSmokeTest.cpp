// Runs the function-definition fuzz target's body over pseudo-random and
// mutated inputs, so that the ordinary test build catches crashes and
// sanitizer reports too.
#include "../fuzz/FunctionDefinitionFuzzInput.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Builds each input as one mode byte followed by the text and runs the fuzz body on it. Nothing is
// compared, so a round fails only through a crash, an escaping exception or a sanitizer report.
void Feed(uint8_t mode, const std::string& text) {
    std::vector<uint8_t> bytes{mode};
    bytes.insert(bytes.end(), text.begin(), text.end());
    RunFunctionDefinitionFuzzInput(bytes.data(), bytes.size());
}

}  // namespace

TEST(FunctionDefinitionFuzzSmoke, TextsFilesAndCaches) {
    const std::string file =
        "[Built In Functions]\nf=\ng=\n[f]\nType=DR\nReturns=a\nArguments=2\n1=number@a\nHelp1=h\n2=number@a\n"
        "Help2=h\nDefinition=[x] ( ^1 [ , ^2 ]* )\nHelp=h\n[g]\nReturns=number\nArguments=1\n1=number\nHelp1=h\n"
        "Definition=f ( ^1 , 2 )\nHelp=h\n[Common Database Functions]\nf=\n[Database Functions]\nf=\n";
    // The fixed seed repeats the same inputs on every run, so a failing round can be reproduced.
    std::mt19937 random(4711);
    for (int round = 0; round < 300; ++round) {
        std::string mutated = file;
        // Four overwritten bytes at most leave the file mostly intact, so the reader gets past the
        // section names.
        for (int k = 0; k < 4; ++k) mutated[random() % mutated.size()] = static_cast<char>(random());
        Feed(1, mutated);
        Feed(0, mutated.substr(random() % mutated.size()));
        std::string bytes(1 + random() % 200, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        Feed(2, bytes);
        Feed(0, bytes);
    }
    // Deep nesting tries the parser's recursion.
    Feed(0, std::string(5000, '(') + "1");
    Feed(0, "[a] + ?b? - 'c\\'d' * 2020-01-01;10:00:00.000 / --> -1-2 ;;");
    SUCCEED();
}
