// Every SQL text that the request nodes' own table tests expect (the
// string literals those tests compare node texts with) translates without
// error for both engines. A node text is a statement or a piece of one; it
// is tried whole, then in the places of a statement where such a piece
// stands (select list, condition, FROM list, clause, sort keys, ordering).
// The walk reads the node tests' sources, so a new node test is walked too.
#include "BrnTranslate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The node tests whose expected texts are SQL.
const char* const kNodeTests[] = {"AggregateNodesTest.cpp", "ConditionNodesTest.cpp", "ExprNodeBaseTest.cpp",
                                  "FromListNodesTest.cpp", "LiteralNodesTest.cpp", "SelectStatementTest.cpp",
                                  "ValueNodesTest.cpp"};

// Texts that are no SQL a node writes into a statement, with why.
const std::pair<const char*, const char*> kNotSql[] = {
    {"", "a grand total writes no grouping text"},
    {"vSOME (SELECT T2.\"K\" AS c9 FROM \"B\" T2)", "a quantified node with no comparison writes no operator"},
};

struct Literal {
    size_t begin, end;   // the literal's quotes in the source
    std::string value;
};

std::vector<Literal> Literals(const std::string& src) {
    std::vector<Literal> out;
    for (size_t i = 0; i < src.size(); ++i) {
        if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        if (src[i] == '\'' && i + 2 < src.size()) {   // a character constant
            i += src[i + 1] == '\\' ? 3 : 2;
            continue;
        }
        if (src[i] != '"') continue;
        Literal l;
        l.begin = i;
        for (++i; i < src.size() && src[i] != '"'; ++i) {
            if (src[i] != '\\') {
                l.value += src[i];
                continue;
            }
            const char e = src[++i];
            l.value += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        }
        l.end = i;
        out.push_back(std::move(l));
    }
    return out;
}

size_t SkipBlanks(const std::string& s, size_t i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

// The expected texts: the literal second argument of EXPECT_EQ (not a
// piece cut out of a text), and the text that closes a table entry after
// its builder ("{[] {...}, "text"}") or after its input ("{"in", "text"}").
std::vector<std::string> ExpectedTexts(const std::string& src) {
    std::vector<std::string> texts;
    const std::vector<Literal> lits = Literals(src);
    auto joined = [&](size_t k, size_t& next) {
        std::string text = lits[k].value;
        next = k + 1;
        while (next < lits.size() && SkipBlanks(src, lits[next - 1].end + 1) == lits[next].begin)
            text += lits[next++].value;
        return text;
    };
    for (size_t k = 0; k < lits.size();) {
        size_t next = k + 1;
        const size_t before = lits[k].begin;
        size_t p = before;
        while (p > 0 && std::isspace(static_cast<unsigned char>(src[p - 1]))) --p;
        const char prev = p > 0 ? src[p - 1] : '\0';
        std::string text = joined(k, next);
        const size_t after = SkipBlanks(src, lits[next - 1].end + 1);
        const char following = after < src.size() ? src[after] : '\0';
        if (prev == ',') {
            // EXPECT_EQ(first, "text")
            size_t call = src.rfind("EXPECT_EQ(", p);
            const bool inExpect = call != std::string::npos && following == ')' &&
                                  src.find(';', call) > p && src.substr(call, p - call).find("substr") == std::string::npos;
            // {..., "text"} closing a table entry after a builder or an input
            size_t q = p - 1;
            while (q > 0 && std::isspace(static_cast<unsigned char>(src[q - 1]))) --q;
            bool pairEntry = false;
            if (q > 0 && src[q - 1] == '"' && k > 0) {
                // {"in", "text"}: the entry opens right before its input.
                size_t b = lits[k - 1].begin;
                while (b > 0 && std::isspace(static_cast<unsigned char>(src[b - 1]))) --b;
                pairEntry = b > 0 && src[b - 1] == '{' && lits[k - 1].end + 1 <= q;
            }
            const bool afterEntry = following == '}' && q > 0 && (src[q - 1] == '}' || pairEntry);
            if (inExpect || afterEntry) texts.push_back(text);
        }
        k = next;
    }
    return texts;
}

bool Translates(const std::string& sql, std::string& why) {
    for (const char* code : {"SL", "PG"}) {
        BrnTranslation out;
        std::string err;
        if (!BrnTranslateSql(*BrnFindDialect(code), sql, out, err)) {
            why = std::string(code) + ": " + err;
            return false;
        }
    }
    return true;
}

// The statement that holds a piece in a place where it stands, or empty.
std::string Statement(const std::string& piece, std::string& why) {
    const std::string from = " FROM \"SALES\" T1";
    const std::vector<std::string> forms = {
        piece,
        "SELECT " + piece + from,
        "SELECT 1" + from + " WHERE " + piece,
        "SELECT 1" + from + " WHERE x IN " + piece,
        "SELECT 1 FROM " + piece,
        "SELECT 1" + from + "\n" + piece,
        "SELECT 1" + from + " ORDER BY " + piece,
        "SELECT 1" + from + " GROUP BY " + piece,
        "SELECT RSUM(x)" + piece + " AS c1" + from,
    };
    for (const std::string& sql : forms) {
        std::string err;
        if (Translates(sql, err)) return sql;
        if (why.empty()) why = err;
    }
    return {};
}

TEST(BrnNodeWalk, EveryNodeTextOfTheNodeTestsTranslates) {
    const std::filesystem::path dir = std::filesystem::path(ZEL_TEST_SOURCE_DIR) / "sqlgen" / "tests";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no node tests at " << dir;
    size_t walked = 0;
    for (const char* name : kNodeTests) {
        std::ifstream in(dir / name);
        if (!in) continue;
        std::stringstream ss;
        ss << in.rdbuf();
        for (const std::string& text : ExpectedTexts(ss.str())) {
            bool skipped = false;
            for (const auto& [notSql, why] : kNotSql) skipped = skipped || text == notSql;
            if (skipped) continue;
            std::string why;
            EXPECT_FALSE(Statement(text, why).empty()) << name << ": " << text << "\n" << why;
            ++walked;
        }
    }
    EXPECT_GT(walked, 100u);
    std::printf("node texts walked: %zu\n", walked);
}

}  // namespace
