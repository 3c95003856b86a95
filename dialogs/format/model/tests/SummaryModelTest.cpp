// The summary dialog without windows: the kinds the values' data types
// allow, the names, and the expressions OK builds.
#include "dialogs/format/model/SummaryModel.h"

#include "AtExpr.h"
#include "AtExprAggregateTokens.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace fmtdlg;

namespace {

// A query value of a name and a data type (2 number, 3 character, 7
// interval, 8 large object).
struct Values {
    AtValue* Add(const char* lpszName, int nType) {
        auto pValue = std::make_unique<AtExpr>();
        pValue->SetName(lpszName);
        pValue->SetDataType(nType);
        owned.push_back(std::move(pValue));
        list.push_back(owned.back().get());
        return list.back();
    }
    std::vector<std::unique_ptr<AtExpr>> owned;
    std::vector<AtValue*> list;
};

std::string Enabled(const SummaryModel& model) {
    std::string text;
    const char* const kLetters = "SmMacP";  // sum, min, max, avg, count, percentage
    for (int i = 0; i < kSummaryKindCount; ++i)
        text += model.IsKindEnabled(static_cast<SummaryKind>(i)) ? kLetters[i] : '-';
    return text;
}

TEST(SummaryModelTest, TheKindsFollowTheValuesDataTypes) {
    const struct {
        std::vector<int> types;
        const char* lpszEnabled;
    } cases[] = {
        {{3}, "-mM-c-"},        // one character column: minimum, maximum, count
        {{7, 7}, "SmMac-"},     // intervals only: no percentage
        {{2}, "SmMacP"},
        {{8}, "----c-"},        // a large object: count only
        {{7, 3}, "SmMacP"},     // an interval and a value that is none
    };
    for (const auto& c : cases) {
        Values values;
        for (int nType : c.types) values.Add("v", nType);
        SummaryModel model(values.list);
        EXPECT_EQ(Enabled(model), c.lpszEnabled) << c.types.size() << " values, first " << c.types.front();
    }
}

TEST(SummaryModelTest, OkBeforeAKindIsChosenKeepsTheDialogOpen) {
    Values values;
    values.Add("Revenue", 2);
    SummaryModel model(values.list);
    EXPECT_FALSE(model.Build());
    EXPECT_TRUE(model.TakeResults().empty());
    EXPECT_EQ(model.LastSummaryToken(), nullptr);
}

TEST(SummaryModelTest, OneValueTakesTheNameAsTheUserLeftIt) {
    Values values;
    values.Add("Revenue", 2);
    SummaryModel model(values.list);
    EXPECT_EQ(model.name, "Revenue");
    CString caption;
    AfxFormatString1(caption, IDS_SUMMARY_CAPTION, "Revenue");
    EXPECT_EQ(model.Caption(), caption);
    model.Choose(SummaryKind::Avg);
    EXPECT_EQ(model.name, SummaryName(SummaryKind::Avg, "Revenue"));
    model.name = "Mean revenue";
    ASSERT_TRUE(model.Build());
    auto results = model.TakeResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_STREQ(results[0]->GetNameText(), "Mean revenue");
    ASSERT_NE(model.LastSummaryToken(), nullptr);
    EXPECT_TRUE(model.LastSummaryToken()->IsKindOf(RUNTIME_CLASS(AtExprAggrAvg)));
}

TEST(SummaryModelTest, SeveralValuesOfMixedTypesSumOnlyTheNumbersAndIntervals) {
    Values values;
    values.Add("Revenue", 2);
    values.Add("Region", 3);
    values.Add("Lead Time", 7);
    values.Add("Picture", 8);
    SummaryModel model(values.list);
    EXPECT_EQ(model.Caption(), ZelGetString(IDS_SUMMARY_TITLE));
    model.Choose(SummaryKind::Sum);
    ASSERT_TRUE(model.Build());
    auto results = model.TakeResults();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(CString(results[0]->GetNameText()), SummaryName(SummaryKind::Sum, "Revenue"));
    EXPECT_EQ(CString(results[1]->GetNameText()), SummaryName(SummaryKind::Sum, "Lead Time"));
    // The inputs stay the caller's: each expression holds a copy.
    EXPECT_EQ(values.list.size(), 4u);
}

}  // namespace
