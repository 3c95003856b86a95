// The drill filter grammar: shapes of nested lists and every error code.
#include <gtest/gtest.h>

#include <string>

#include "prompts/drill/DrillFilterParser.h"

namespace {

using E = DrillFilterElement;

// The kind is not set here, so a pair relies on the default kind of a new element.
E Pair(const char* name, const char* value, bool trim = false) {
    E e;
    e.name = name;
    e.value = value;
    e.trim = trim;
    return e;
}
// The start of a range goes into the value field and the end into its own, so a range is a pair
// with another kind and one more field.
E Range(const char* name, const char* start, const char* end) {
    E e = Pair(name, start);
    e.kind = E::range;
    e.end = end;
    return e;
}
// For the kinds that have no value, nb and null; the value stays empty, as the parser must leave
// it for the comparison to hold.
E Word(E::Kind kind, const char* name) {
    E e;
    e.kind = kind;
    e.name = name;
    return e;
}
E List(std::vector<E> elements) {
    E e;
    e.kind = E::list;
    e.elements = std::move(elements);
    return e;
}

// Returns the elements even when an error is expected, so a test can check what was read before
// it. The code must be the same from the return value and from GetErrorCode.
std::vector<E> Parse(const char* text, int expectedError = 0) {
    DrillFilterParser parser;
    std::vector<E> elements;
    EXPECT_EQ(parser.Parse(text, elements), expectedError) << text;
    EXPECT_EQ(parser.GetErrorCode(), expectedError);
    return elements;
}

}  // namespace

TEST(DrillParserTest, ListsAndValuesTakeTheirShapes) {
    struct Case {
        const char* text;
        std::vector<E> expected;
    };
    // Commas between items are optional and extra ones are skipped. Levels alternate between AND
    // and OR, so a second-level list that holds nothing but one third-level list offers no choice,
    // and its items move up to the top. In the case with X, the inner items [A] and B therefore
    // land beside X, and [A] stays a list.
    const Case cases[] = {
        {"", {}},
        {"  \n ", {}},
        {"[]", {}},
        {" [ ] \r\n", {}},
        // An item on Country and a nested OR of two items on Year.
        {"[\"Country\" = \"France\" [\"Year\"=\"1998\", \"Year\"=\"1999\"]]",
         {Pair("Country", "France"), List({Pair("Year", "1998"), Pair("Year", "1999")})}},
        {"[\"Q\" = (\"1\",\"9\"), \"R\"=NB \"S\"=NULL]", {Range("Q", "1", "9"), Word(E::nb, "R"), Word(E::null, "S")}},
        {"[\"Say\" = \"a \"\"b\"\"\"]", {Pair("Say", "a \"b\"")}},
        {"[TRIM ( \"Code\" ) = \"A1\"]", {Pair("Code", "A1", true)}},
        {"[TRIM(\"Code\")=NB]", {Word(E::nb, "Code")}},  // only pairs carry the trim flag
        {"[,,\"A\"=\"1\",,]", {Pair("A", "1")}},
        // A single nested list of two items stays one element (an OR).
        {"[[\"A\"=\"1\",\"B\"=\"2\"]]", {List({Pair("A", "1"), Pair("B", "2")})}},
        // Three brackets around two items: both go into the top list (AND).
        {"[[[\"A\"=\"1\",\"B\"=\"2\"]]]", {Pair("A", "1"), Pair("B", "2")}},
        {"[\"X\"=\"0\" [[[\"A\"=\"1\"] \"B\"=\"2\"]]]",
         {Pair("X", "0"), List({Pair("A", "1")}), Pair("B", "2")}},
        {"[[]]", {List({})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parse(c.text), c.expected);
    }
}

TEST(DrillParserTest, EveryErrorHasItsCode) {
    struct Case {
        const char* text;
        int error;
    };
    // The codes follow the place where reading stops: 1 before the first bracket, 2 after the
    // last, 3 at an item's start or name, 4 at a missing closing bracket, 5 at the equals sign, 6
    // at the value, 7 to 10 through the parts of a range, 11 to 13 through TRIM. An open list thus
    // gives 5 after a name alone but 4 after a whole pair.
    const Case cases[] = {
        {"\"A\"=\"1\"", 1},
        {"x[]", 1},
        {"[] x", 2},
        {"[] []", 2},
        {"[\"A\"=\"1\"]]", 2},
        {"[=]", 3},
        {"[\"\"=\"1\"]", 3},
        {"[\"open]", 3},
        {"[x]", 3},
        {"[\"A\"=NBX]", 3},  // NB followed by letters: NB, then x inside the list
        {"[", 4},
        {"[\"A\"=\"1\"", 4},
        {"[[\"A\"=\"1\"]", 4},
        {"[\"A\" \"1\"]", 5},
        {"[\"A\"", 5},
        {"[\"A\"=]", 6},
        {"[\"A\"=\"\"]", 6},
        {"[\"A\"=word]", 6},
        {"[\"A\"=", 6},
        {"[\"A\"=(]", 7},
        {"[\"A\"=(\"\",\"2\")]", 7},
        {"[\"A\"=(\"1\" \"2\")]", 8},
        {"[\"A\"=(\"1\",)]", 9},
        {"[\"A\"=(\"1\",\"2\"]", 10},
        {"[TRIM \"A\"=\"1\"]", 11},
        {"[TRIM(\"\")=\"1\"]", 12},
        {"[TRIM(=\"1\"]", 12},
        {"[TRIM(\"A\"=\"1\"]", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Parse(c.text, c.error);
    }
}

TEST(DrillParserTest, ValuesBeforeAnErrorStay) {
    // The nested list is never closed, yet it is kept with B, the item finished before the error;
    // C has no value and is left out.
    EXPECT_EQ(Parse("[\"A\"=\"1\" [\"B\"=\"2\" \"C\"= ]", 6), (std::vector<E>{Pair("A", "1"), List({Pair("B", "2")})}));
    // A range that fails part-way is dropped.
    EXPECT_EQ(Parse("[\"A\"=\"1\" \"Q\"=(\"1\",\"2\" ]", 10), (std::vector<E>{Pair("A", "1")}));
}

TEST(DrillParserTest, DeepNestingIsRefusedNotRecursedInto) {
    // A parser calling itself for each bracket without a limit could use up the stack here. The
    // answer is 3 and not the 4 of an unclosed list, which shows that reading stopped at the limit
    // and not at the end of the text.
    std::string deep(100000, '[');
    Parse(deep.c_str(), 3);
    // The top list does not count towards the limit, so kMaxDepth + 1 brackets still pass and one
    // more pair fails.
    std::string allowed = std::string(DrillFilterParser::kMaxDepth + 1, '[') + "\"A\"=\"1\"" +
                          std::string(DrillFilterParser::kMaxDepth + 1, ']');
    Parse(allowed.c_str(), 0);
    std::string tooDeep = "[" + allowed + "]";
    Parse(tooDeep.c_str(), 3);
}
