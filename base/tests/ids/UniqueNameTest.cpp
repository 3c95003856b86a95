// Unique names: the numbered suffix of UniqueString, names made unique in a
// list of strings, and 8.3 file names numbered until no file exists.
#include "CollLists.h"
#include "UniqueString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <set>
#include <string>
#include <vector>
#include "ZelTestFolder.h"

namespace {

// The suffix text is a resource text; the cases below spell it "_".
const char* const kSuffix = "_";

class NameList : public UniqueString {
public:
    NameList(std::vector<std::string> names, std::set<int> excluded = {}, bool bEnabled = true)
        : m_names(std::move(names)), m_excluded(std::move(excluded)), m_bEnabled(bEnabled) {}
    int GetCount() const override { return static_cast<int>(m_names.size()); }
    BOOL IsExcluded(int nIndex) const override { return m_excluded.count(nIndex) != 0; }
    void GetItemName(CString& rName, int nIndex) const override { rName = m_names[static_cast<size_t>(nIndex)].c_str(); }
    BOOL IsEnabled() const override { return m_bEnabled; }

private:
    std::vector<std::string> m_names;
    std::set<int> m_excluded;
    bool m_bEnabled;
};

TEST(UniqueStringTest, SuffixTextIsTheResourceText) { EXPECT_STREQ(UniqueString::GetSuffixText(), kSuffix); }

TEST(UniqueStringTest, SplitNumberedSuffix) {
    struct Case {
        const char* name;
        const char* base;
        int nNumber;
    } cases[] = {
        {"Total_3", "Total", 3},
        {"  Total_12  ", "Total", 12},
        {"Total", "Total", 0},
        {"Total_", "Total_", 0},          // the suffix with nothing after it
        {"Total_x", "Total", 0},          // no digits after the suffix
        {"A_B_7", "A_B", 7},              // the rightmost suffix counts
        {"Net_2b", "Net", 2},             // leading digits only
        {"_5", "", 5},
        {"_", "_", 0},                    // not longer than the suffix
        {"", "", 0},
        {"Big_99999999999999", "Big", 2147483647},  // clamped, never overflows
    };
    for (const Case& c : cases) {
        int nNumber = -1;
        EXPECT_STREQ(UniqueString::SplitNumberedSuffix(c.name, nNumber), c.base) << c.name;
        EXPECT_EQ(nNumber, c.nNumber) << c.name;
    }
}

TEST(UniqueStringTest, MakeUniqueCases) {
    struct Case {
        std::vector<std::string> items;
        const char* name;
        const char* expected;
    } cases[] = {
        {{"Total", "Total_2"}, "Total", "Total_3"},
        {{"Total"}, "Total", "Total_2"},
        {{"Total", "Total_1"}, "Total", "Total_2"},
        {{"Total_2", "Total_3"}, "Total_3", "Total_4"},
        {{"Total", "Total_3"}, "Total", "Total_2"},     // the smallest free number
        {{"Sales"}, "Total", "Total"},                 // no clash: unchanged
        {{"total"}, "Total", "Total"},                 // case-sensitive
        {{" Total"}, " Total", "Total_2"},             // the base is trimmed
        {{"Total "}, "Total", "Total"},                // names compare untrimmed
        {{"Total_x", "Total"}, "Total_x", "Total_2"},  // "_x" numbers as 0
        {{}, "Total", "Total"},
        {{"Käse", "Käse_2"}, "Käse", "Käse_3"},
    };
    for (const Case& c : cases) {
        NameList list(c.items);
        EXPECT_STREQ(list.MakeUnique(c.name), c.expected) << c.name;
    }
}

TEST(UniqueStringTest, ExcludedItemsAndDisabledLists) {
    NameList excluded({"Total", "Total_2"}, {0});
    EXPECT_STREQ(excluded.MakeUnique("Total"), "Total");  // the only holder is left out
    EXPECT_STREQ(excluded.MakeUnique("Total_2"), "Total_3");
    NameList excludedNumber({"Total", "Total_2"}, {1});
    EXPECT_STREQ(excludedNumber.MakeUnique("Total"), "Total_2");  // 2 is free again

    NameList disabled({"Total"}, {}, false);
    EXPECT_STREQ(disabled.MakeUnique("Total"), "Total");
}

TEST(UniqueStringTest, ItemBeingNamedDoesNotCount) {
    NameList list({"Total", "Sales", "Sales"}, {0});
    EXPECT_STREQ(list.MakeItemNameUnique(0), "Total");  // its own name, nobody else has it
    EXPECT_STREQ(list.MakeItemNameUnique(1), "Sales_2");
    // While naming, only the item itself is passed over (not the excluded
    // ones); afterwards the exclusions count again.
    EXPECT_FALSE(list.IsSkipped(1));
    EXPECT_TRUE(list.IsSkipped(0));
    NameList other({"Total", "Total"}, {1});
    EXPECT_STREQ(other.MakeItemNameUnique(0), "Total_2");
}

TEST(MakeNameUniqueInListTest, Cases) {
    struct Case {
        std::vector<const char*> list;
        const char* name;
        int nMax;
        BOOL bCaseSensitive;
        BOOL bResult;
        const char* expected;
    } cases[] = {
        {{"Amount", "Amount1"}, "Amount", 6, TRUE, TRUE, "Amoun2"},
        {{"Amount"}, "Amount", 0, TRUE, TRUE, "Amount1"},
        {{"Amount", "Amount1", "Amount2"}, "Amount", 0, TRUE, TRUE, "Amount3"},
        {{"AMOUNT"}, "Amount", 0, TRUE, TRUE, "Amount"},
        {{"AMOUNT"}, "Amount", 0, FALSE, TRUE, "Amount1"},
        {{"Other"}, "Amounts", 6, TRUE, TRUE, "Amount"},  // cut to the limit
        {{"AB", "A1"}, "AB", 2, TRUE, TRUE, "A2"},
        {{"A"}, "A", 1, TRUE, FALSE, "A"},               // nothing left to give up
        {{}, "Käse", 2, TRUE, TRUE, "K"},               // never cuts inside a character
        {{"Käse"}, "Käsex", 5, TRUE, TRUE, "Käs2"},
        {{"Kä"}, "Kä", 3, TRUE, TRUE, "K2"},
    };
    for (const Case& c : cases) {
        CStringList list;
        for (const char* s : c.list) list.AddTail(CString(s));
        CString name(c.name);
        EXPECT_EQ(MakeNameUniqueInList(name, list, c.nMax, c.bCaseSensitive), c.bResult) << c.name;
        EXPECT_STREQ(name, c.expected) << c.name;
    }
}

std::set<std::string>& ExistingFiles() {
    static std::set<std::string> files;
    return files;
}
BOOL FakeExists(const char* lpszPath) { return ExistingFiles().count(lpszPath) != 0; }

TEST(MakeUniqueShortFileNameTest, Cases) {
    struct Case {
        std::vector<std::string> existing;
        const char* path;
        const char* expected;
    } cases[] = {
        {{"C:\\R\\REPORT12.ZMR"}, "C:\\R\\REPORT12.ZMR", "C:\\R\\REPORT1.ZMR"},
        {{"C:\\R\\REPORT12.ZMR", "C:\\R\\REPORT1.ZMR"}, "C:\\R\\REPORT12.ZMR", "C:\\R\\REPORT2.ZMR"},
        {{}, "C:\\R\\ABSENT.ZMR", "C:\\R\\ABSENT.ZMR"},
        {{"C:\\R\\LONGNAMES.TXT"}, "C:\\R\\LONGNAMES.TXT", "C:\\R\\LONGNAM1.TXT"},
        {{"C:\\R\\ABCDEFGH.TXT", "C:\\R\\ABCDEFG1.TXT", "C:\\R\\ABCDEFG2.TXT", "C:\\R\\ABCDEFG3.TXT",
          "C:\\R\\ABCDEFG4.TXT", "C:\\R\\ABCDEFG5.TXT", "C:\\R\\ABCDEFG6.TXT", "C:\\R\\ABCDEFG7.TXT",
          "C:\\R\\ABCDEFG8.TXT", "C:\\R\\ABCDEFG9.TXT"},
         "C:\\R\\ABCDEFGH.TXT", "C:\\R\\ABCDEF10.TXT"},  // the name gives way to the counter
        {{"\\\\srv\\share\\d.x.dat"}, "\\\\srv\\share\\d.x.dat", "\\\\srv\\share\\d.x1.dat"},
        {{"NOEXT"}, "NOEXT", "NOEXT1"},
        {{"123"}, "123", "1"},
    };
    for (const Case& c : cases) {
        ExistingFiles() = std::set<std::string>(c.existing.begin(), c.existing.end());
        EXPECT_STREQ(MakeUniqueShortFileName(c.path, &FakeExists), c.expected) << c.path;
    }
    ExistingFiles().clear();
}

// The default asks the file system.
TEST(MakeUniqueShortFileNameTest, RealFiles) {
    const zeltest::TempFolder folder("zel-uniquename");
    ASSERT_TRUE(folder.Ok());
    const std::string base = folder.Path() + "/";
    for (const char* name : {"REPORT12.ZMR", "REPORT1.ZMR"}) folder.Write(name);
    EXPECT_STREQ(MakeUniqueShortFileName(CString((base + "REPORT12.ZMR").c_str())), (base + "REPORT2.ZMR").c_str());
    EXPECT_STREQ(MakeUniqueShortFileName(CString((base + "NEW.ZMR").c_str())), (base + "NEW.ZMR").c_str());
}

}  // namespace
