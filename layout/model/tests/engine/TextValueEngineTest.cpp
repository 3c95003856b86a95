// Text frames over a real query on SQLite and PostgreSQL: column values
// through display formats, and the hidden summary columns that report-value
// texts share, kept apart per query.
#include "EngineQueryFixture.h"

#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextRPT.h"
#include "layout/model/RPTProxy.h"
#include "layout/model/tests/TextFrameTestSupport.h"

#include "ArchiveMode.h"
#include "Cloning.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace sqlq;

namespace {

// "#,##0.00" by hand: two decimals, a comma every three digits.
std::string GroupedTwoDecimals(const std::string& plain) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::strtod(plain.c_str(), nullptr));
    std::string text = buffer;
    const size_t nPoint = text.find('.');
    const size_t nStart = text[0] == '-' ? 1 : 0;
    for (size_t n = nPoint; n > nStart + 3; n -= 3) text.insert(n - 3, ",");
    return text;
}

class TextValues : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_pQuery = std::make_unique<AtPowerQuery>();
        m_pQuery->SetOptionB(1);
        m_pName = AddColumn(*m_pQuery, "Customers", "Company Name");
        m_pLimit = AddColumn(*m_pQuery, "Customers", "Credit Limit");
        m_pQuery->SetColumnSort(m_pName, 1, 1);
    }
    // The query goes while its statement's environment is still there.
    void TearDown() override {
        m_pQuery.reset();
        EngineQueryTest::TearDown();
    }

    laytest::FakeTextServices m_text;
    std::unique_ptr<AtPowerQuery> m_pQuery;
    AtQCol* m_pName = nullptr;
    AtQCol* m_pLimit = nullptr;
};

TEST_P(TextValues, ColumnValuesThroughTheirDisplayFormats) {
    ASSERT_TRUE(m_pQuery->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*m_pQuery));
    const EngineRows want =
        m_oracle.Rows("SELECT company_name, credit_limit FROM customers ORDER BY company_name");
    ASSERT_FALSE(want.empty());
    ASSERT_TRUE(SameRows(FetchedRows(*m_pQuery), want));

    AtTextFr limit(SIZE{100, 20}, ReportQColMediator(m_pLimit), FALSE);
    EXPECT_EQ(limit.GetTextFlags() & TEXT_ALIGN_MASK, 2u);  // numbers align right
    EXPECT_EQ(limit.GetValueType(), 0);
    limit.SetText("#,##0.00");
    AtTextFr name(SIZE{100, 20}, CString("Customer: "));
    name.AddSegment(new AtTextVal(ReportQColMediator(m_pName)));
    for (DWORD r = 0; r < want.size(); ++r) {
        SCOPED_TRACE(r);
        CString text;
        limit.BuildText(text, r, nullptr);
        EXPECT_EQ(std::string(text.GetString()), want[r][1] == "NULL" ? "" : GroupedTwoDecimals(want[r][1]));
        name.BuildText(text, r, nullptr);
        EXPECT_EQ(std::string(text.GetString()), "Customer: " + want[r][0]);
    }
}

TEST_P(TextValues, ReportValueSegmentsShareOneHiddenColumnPerQuery) {
    const int nExtra = static_cast<int>(m_pQuery->GetExtraColumns().GetCount());
    auto pFirst = std::make_unique<AtTextRPT>(ReportQColMediator(m_pLimit));
    ASSERT_NE(pFirst->GetProxy(), nullptr);
    EXPECT_EQ(pFirst->GetProxy()->GetUseCount(), 1);
    EXPECT_EQ(m_pQuery->GetExtraColumns().GetCount(), nExtra + 1);
    EXPECT_FALSE(pFirst->GetReportColumnId().IsNull());
    EXPECT_NE(m_pQuery->FindColumnById(pFirst->GetReportColumnId()), nullptr);

    // A copy (as the layout copies objects) binds to the same hidden column
    // when it is first formatted.
    std::unique_ptr<AtTextRPT> pCopy(CloneAs(pFirst.get(), ZEL_ARCHIVE_REPORT_OBJECT_COPY));
    ASSERT_NE(pCopy, nullptr);
    CString text;
    BOOL bEditable = TRUE;
    pCopy->GetValueText(text, bEditable, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(text, CString("0"));  // the report frame has not said the values are ready
    EXPECT_FALSE(bEditable);
    EXPECT_EQ(pCopy->GetProxy(), pFirst->GetProxy());
    EXPECT_EQ(pFirst->GetProxy()->GetUseCount(), 2);
    EXPECT_EQ(m_pQuery->GetExtraColumns().GetCount(), nExtra + 1);

    // A second segment made fresh for the column has a column of its own.
    AtTextRPT fresh{ReportQColMediator(m_pLimit)};
    EXPECT_NE(fresh.GetProxy(), pFirst->GetProxy());
    EXPECT_EQ(m_pQuery->GetExtraColumns().GetCount(), nExtra + 2);

    // Another query holding the same column ids (a second open copy of the
    // report) keeps its own proxies.
    std::unique_ptr<AtPowerQuery> pOther(dynamic_cast<AtPowerQuery*>(Clone(m_pQuery.get(), ZEL_ARCHIVE_DEEP_COPY)));
    ASSERT_NE(pOther, nullptr);
    AtQCol* pOtherLimit = pOther->FindColumnById(m_pLimit->GetObjectID());
    ASSERT_NE(pOtherLimit, nullptr);
    ASSERT_NE(pOther->FindColumnById(pFirst->GetReportColumnId()), nullptr);
    {
        std::unique_ptr<AtTextRPT> pInOther(CloneAs(pFirst.get(), ZEL_ARCHIVE_REPORT_OBJECT_COPY));
        pInOther->GetColumnMediator().SetQCol(pOtherLimit);
        pInOther->GetValueText(text, bEditable, 0, nullptr, nullptr, nullptr);
        ASSERT_NE(pInOther->GetProxy(), nullptr);
        EXPECT_NE(pInOther->GetProxy(), pFirst->GetProxy());
        EXPECT_EQ(pInOther->GetProxy()->GetUseCount(), 1);
        EXPECT_EQ(pFirst->GetProxy()->GetUseCount(), 2);
        EXPECT_EQ(pInOther->GetReportColumn().GetQCol()->GetQuery(), pOther.get());
    }
    // Its last segment gone, the other query's hidden column went; ours stay.
    EXPECT_EQ(pOther->FindColumnById(pFirst->GetReportColumnId()), nullptr);
    EXPECT_NE(m_pQuery->FindColumnById(pFirst->GetReportColumnId()), nullptr);

    const ObjectID id = pFirst->GetReportColumnId();
    pCopy.reset();
    EXPECT_NE(m_pQuery->FindColumnById(id), nullptr);
    EXPECT_EQ(pFirst->GetProxy()->GetUseCount(), 1);
    pFirst.reset();
    EXPECT_EQ(m_pQuery->FindColumnById(id), nullptr);
    EXPECT_EQ(m_pQuery->GetExtraColumns().GetCount(), nExtra + 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, TextValues, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
