#include "Vexil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<BYTE> Translate(DWORD seed, int direction, std::vector<BYTE> bytes) {
    VexilContext context;
    EXPECT_EQ(deInitialize(seed, &context), VEXIL_OK);
    EXPECT_EQ(deTranslate(&context, direction, bytes.data(), static_cast<DWORD>(bytes.size())), VEXIL_OK);
    return bytes;
}

TEST(Vexil, RestoreGivesBackWhatWasScrambledAndKeepsTheLength) {
    for (const std::string& text : {std::string(), std::string("A"), std::string("NAMESPACE_SALES"),
                                   std::string("\0\xFF\x80 mixed\0bytes", 16), std::string(5000, 'x')}) {
        const std::vector<BYTE> plain(text.begin(), text.end());
        for (DWORD seed : {0u, 1u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
            const std::vector<BYTE> scrambled = Translate(seed, VEXIL_SCRAMBLE, plain);
            ASSERT_EQ(scrambled.size(), plain.size());
            if (plain.size() > 3) {
                EXPECT_NE(scrambled, plain) << seed;
            }
            EXPECT_EQ(Translate(seed, VEXIL_RESTORE, scrambled), plain) << seed;
        }
    }
}

TEST(Vexil, TheSeedSelectsTheTransformation) {
    const std::vector<BYTE> plain(32, 'a');
    const std::vector<BYTE> one = Translate(1, VEXIL_SCRAMBLE, plain);
    const std::vector<BYTE> two = Translate(2, VEXIL_SCRAMBLE, plain);
    EXPECT_NE(one, two);
    EXPECT_NE(Translate(2, VEXIL_RESTORE, one), plain);
    // Equal plain bytes do not come out as a run of equal bytes.
    int equalNeighbours = 0;
    for (size_t i = 1; i < one.size(); ++i) equalNeighbours += one[i] == one[i - 1];
    EXPECT_LT(equalNeighbours, 8);
}

TEST(Vexil, RefusesBadArgumentsWithoutTouchingTheBuffer) {
    VexilContext context;
    EXPECT_EQ(deInitialize(7, nullptr), VEXIL_BAD_ARGUMENT);
    ASSERT_EQ(deInitialize(7, &context), VEXIL_OK);
    BYTE buffer[4] = {1, 2, 3, 4};
    EXPECT_EQ(deTranslate(&context, 3, buffer, 4), VEXIL_BAD_DIRECTION);
    EXPECT_EQ(deTranslate(&context, 0, buffer, 4), VEXIL_BAD_DIRECTION);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[3], 4);
    EXPECT_EQ(deTranslate(nullptr, VEXIL_SCRAMBLE, buffer, 4), VEXIL_BAD_ARGUMENT);
    EXPECT_EQ(deTranslate(&context, VEXIL_SCRAMBLE, nullptr, 4), VEXIL_BAD_ARGUMENT);
    EXPECT_EQ(deTranslate(&context, VEXIL_SCRAMBLE, nullptr, 0), VEXIL_OK);
}

}  // namespace
