// Text goldens of the instance tests: compared exactly with the file of
// the name in the goldens folder (ZEL_GOLDEN_DIR); a differing text is
// written next to it as <name>.actual.txt. A missing golden is made once
// with ZEL_WRITE_GOLDENS=1, looked at and committed; a test never
// rewrites a golden that exists.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace insttest {

inline void ExpectMatchesTextGolden(const std::string& actual, const std::string& name) {
    const std::string golden = std::string(ZEL_GOLDEN_DIR) + "/" + name + ".txt";
    if (!std::filesystem::exists(golden)) {
        const char* write = std::getenv("ZEL_WRITE_GOLDENS");
        if (write != nullptr && std::string(write) == "1") {
            std::ofstream(golden) << actual;
            FAIL() << "wrote the new golden " << golden << ": look at it and commit it";
        }
        FAIL() << "no golden " << golden << " (make it once with ZEL_WRITE_GOLDENS=1)";
    }
    std::ifstream in(golden);
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() != actual) {
        std::ofstream(std::string(ZEL_GOLDEN_DIR) + "/" + name + ".actual.txt") << actual;
        ADD_FAILURE() << "the text differs from " << golden << ":\n" << actual;
    }
}

}  // namespace insttest
