// Runs the fuzz target's body over many pseudo-random inputs, so that the
// ordinary test build catches crashes and sanitizer reports too.
#include "../fuzz/ExprFuzzInput.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(ExprFuzzSmoke, RandomTokenListsAndStreams) {
    std::mt19937 random(12345);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes(1 + random() % 64);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        RunExprFuzzInput(bytes.data(), bytes.size());
    }
    // Long and deep inputs.
    std::vector<uint8_t> deep(20001, 112);
    deep[0] = 4;
    RunExprFuzzInput(deep.data(), deep.size());
    std::vector<uint8_t> functions(20001);
    for (size_t i = 1; i < functions.size(); ++i) functions[i] = (i % 2) ? 80 : 112;
    functions[0] = 4;
    RunExprFuzzInput(functions.data(), functions.size());
    SUCCEED();
}
