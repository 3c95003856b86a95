// The column sources of the expression editor: descriptions shared between
// copies, and the edited query's entry following the dialog's changes.
#include <gtest/gtest.h>

#include "NQColumnSource.h"
#include "QueryTestSupport.h"

using namespace qtest;

namespace {

// The report's queries as the dialog lists them: the edited meta query
// (columns 1 "Region", 2 "Amount") and another query with two columns.
struct Sources {
    AtPowerQuery other;
    NQColumnSourceList list;
    Sources() {
        NQColumnSource edited;
        edited.name = "Edited";
        edited.columns.SetEditedQuery(TRUE);
        edited.columns.Add(NQColumnInfo::ForMetaColumn("Region", 1));
        edited.columns.Add(NQColumnInfo::ForMetaColumn("Amount", 2));
        list.Add(edited);
        NQColumnSource plain;
        plain.name = "Other";
        for (AtQCol* c : {AddPlainColumn(other, "Region"), AddPlainColumn(other, "Total")})
            plain.columns.Add(NQColumnInfo::ForQueryColumn(c->GetName(), c));
        list.Add(plain);
    }
    std::vector<CString> Names(size_t nEntry) const {
        std::vector<CString> names;
        for (const NQColumnInfo& info : list.GetEntries()[nEntry].columns.GetItems()) names.push_back(info.GetName());
        return names;
    }
};

TEST(ColumnSources, RenamingAColumnRenewsOnlyTheEditedEntry) {
    Sources s;
    NQColumnChanges changes;
    changes.changed.push_back({1, "Area"});
    s.list.ApplyColumnChanges(changes);
    EXPECT_EQ(s.Names(0), (std::vector<CString>{"Area", "Amount"}));
    EXPECT_EQ(s.Names(1), (std::vector<CString>{"Region", "Total"}));
    EXPECT_EQ(s.list.GetEntries()[1].columns.GetItems()[0].GetQueryColumn(), s.other.GetColumnAt(1));
    EXPECT_EQ(s.list.GetEntries()[1].columns.GetItems()[0].GetMetaColumnId(), -1);
}

TEST(ColumnSources, RemovalsAdditionsAndTheirOrder) {
    Sources s;
    NQColumnChanges changes;
    changes.removed.push_back({9, "Unknown"});  // no description: nothing happens
    changes.added.push_back({3, "Cost"});
    s.list.ApplyColumnChanges(changes);
    EXPECT_EQ(s.Names(0), (std::vector<CString>{"Region", "Amount", "Cost"}));

    // Added and removed in one record: the addition comes first.
    NQColumnChanges both;
    both.added.push_back({4, "Tax"});
    both.removed.push_back({4, "Tax"});
    s.list.ApplyColumnChanges(both);
    EXPECT_EQ(s.Names(0), (std::vector<CString>{"Region", "Amount", "Cost"}));
}

TEST(ColumnSources, ACopyOutlivesItsSource) {
    auto pSource = std::make_unique<Sources>();
    NQColumnSourceList copy = pSource->list;
    const NQColumnInfoImpl* pShared = copy.GetEntries()[0].columns.GetItems()[0].GetBody();
    EXPECT_EQ(pShared, pSource->list.GetEntries()[0].columns.GetItems()[0].GetBody());  // shared body
    NQColumnChanges changes;
    changes.changed.push_back({2, "Value"});
    pSource->list.ApplyColumnChanges(changes);
    pSource.reset();
    ASSERT_EQ(copy.GetEntries().size(), 2u);
    EXPECT_EQ(copy.GetEntries()[0].columns.GetItems()[0].GetName(), "Region");
    EXPECT_EQ(copy.GetEntries()[0].columns.GetItems()[1].GetName(), "Amount");  // the copy kept its own
    EXPECT_TRUE(copy.GetEntries()[0].columns.IsEditedQuery());
}

}  // namespace
