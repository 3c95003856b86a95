// The tokens of drill filter texts and the two texts a drill-through path
// writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prompts/drill/DrillFilterText.h"
#include "prompts/drill/DrillFilterToken.h"

namespace {

// The tokens of a text as "code:text" strings, up to the end or a token
// that is not consumed.
std::vector<std::string> Tokens(std::string_view text) {
    std::vector<std::string> out;
    size_t position = 0;
    DrillFilterToken token;
    while (NextDrillFilterToken(text, position, token)) {
        out.push_back(std::to_string(token.GetCode()) + ":" + std::string(token.GetText()));
        if (token.GetCode() == DrillFilterToken::other || token.GetCode() == DrillFilterToken::unterminatedString) break;
    }
    return out;
}

}  // namespace

TEST(DrillTextTest, TokensFollowTheTableInItsOrder) {
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        V tokens;
    };
    const Case cases[] = {
        {"", {}},
        {" \t\r\n\v\f", {}},
        {"[ ] ( ) , =", {"3:", "4:", "5:", "6:", "7:", "8:"}},
        {"\"Country\"=\"Fr\"", {"9:Country", "8:", "9:Fr"}},
        {"\"say \"\"hi\"\"\"", {"9:say \"hi\""}},
        {"\"\"", {"2:"}},
        {"\"\" x", {"2:", "0:"}},
        // A quote opening the value: the doubled quote is kept, not an
        // empty string.
        {"\"\"\"a\"", {"9:\"a"}},
        {"\"\"\"\"", {"9:\""}},
        {"\"open", {"1:open"}},
        {"\"\"\"", {"1:\""}},
        {"NB NULL TRIM", {"10:", "11:", "12:"}},
        {"NBX", {"10:", "0:"}},
        {"nb", {"0:"}},
        {"NULLS", {"11:", "0:"}},
        {"\xC3\xA4", {"0:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Tokens(c.text), c.tokens);
    }
}

TEST(DrillTextTest, TheReaderStopsAtTheTextsLength) {
    // A text handed over with its length: the bytes behind it are not read.
    const char buffer[] = "\"abc\"\"def\"";
    size_t position = 0;
    DrillFilterToken token;
    ASSERT_TRUE(NextDrillFilterToken(std::string_view(buffer, 5), position, token));
    EXPECT_EQ(token.GetCode(), DrillFilterToken::string);
    EXPECT_EQ(token.GetText(), CString("abc"));
    EXPECT_FALSE(NextDrillFilterToken(std::string_view(buffer, 5), position, token));
    EXPECT_EQ(position, 5u);
    position = 0;
    ASSERT_TRUE(NextDrillFilterToken(std::string_view(buffer, 7), position, token));
    EXPECT_EQ(token.GetCode(), DrillFilterToken::unterminatedString);
    EXPECT_EQ(token.GetText(), CString("abc\"d"));
}

TEST(DrillTextTest, FilterTextsOfARow) {
    const std::vector<DrillTextItem> items = {{"Qty", "7", false}, {"Region", "", true}};
    EXPECT_EQ(WriteDrillFilterText(items), CString("[\"Qty\" = \"7\",\"Region\" = NULL]"));
    EXPECT_EQ(WriteDrillFilterText({}), CString("[]"));
    EXPECT_EQ(WriteDrillFilterText({{"A\"B", "x\"y", false}}), CString("[\"A\"\"B\" = \"x\"\"y\"]"));

    EXPECT_EQ(WriteDrillConditionText(items, " AND "), CString("((\"Qty\" = '7') AND (\"Region\" = NULL))"));
    EXPECT_EQ(WriteDrillConditionText({{"N\"m", "O'Brien \\ co", false}}, " AND "),
              CString("((\"N\"\"m\" = 'O''Brien \\\\ co'))"));
}

TEST(DrillTextTest, WrittenFilterTextsReadBack) {
    // Every value the writer may meet reads back as the same string.
    for (const char* value : {"plain", "\"lead", "trail\"", "\"", "in\"\"side", "[=],()", "NULL"}) {
        SCOPED_TRACE(value);
        const CString text = WriteDrillFilterText({{"Item", value, false}});
        size_t position = 0;
        DrillFilterToken token;
        std::vector<DrillFilterToken> tokens;
        while (NextDrillFilterToken(text.View(), position, token) && token.GetCode() != DrillFilterToken::other)
            tokens.push_back(token);
        ASSERT_EQ(tokens.size(), 5u);
        EXPECT_EQ(tokens[3].GetCode(), DrillFilterToken::string);
        EXPECT_EQ(tokens[3].GetText(), CString(value));
    }
}
