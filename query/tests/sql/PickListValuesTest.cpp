// The values of a column-value pick list on SQLite and PostgreSQL: the
// value-fetch source over a copy of the column's query (display texts in the
// preferences' default format of the type, values as SQL literals), several
// lists made from one query, and the worker thread delivering a column's
// distinct values in batches while this thread keeps taking them. Expected
// values come from the sample data (hand-written texts, or plain SQL).
#include "EngineQueryFixture.h"

#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "AtQRef.h"
#include "DetailSpec.h"
#include "query/xtab/AtXtabQuery.h"
#include "ZelPreferences.h"
#include "ZelTextIds.h"
#include "prompts/valuefetch/QueryValueFetchSource.h"
#include "prompts/valuefetch/ValueFetcher.h"
#include "layout/format/BuiltinFormats.h"
#include "layout/format/FormatLocale.h"
#include "layout/format/FormatValueText.h"

using namespace sqlq;

namespace {

using ValuePairs = std::set<std::pair<std::string, std::string>>;

// The notices the worker posts, in order.
class NoticeWindow : public IValueFetchWindow {
public:
    void PostValueNotice(int nCode) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notices.push_back(nCode);
    }
    std::vector<int> Notices() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notices;
    }
    bool HasEnded() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return !m_notices.empty() && m_notices.back() != ValueFetchNotice::kBatch;
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_notices;
};

class PickListValues : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        SetFormatLocale(AtFormatLocale());
        InitBuiltinFormats();
        LoadDateNameLists();
        ASSERT_TRUE(PrefWriteNumbered(IDS_SECTION_DATA_FORMATS, IDS_KEY_DATA_FORMAT_KIND2, "yyyy/mm/dd"));
        ASSERT_TRUE(PrefWriteNumbered(IDS_SECTION_DATA_FORMATS, IDS_KEY_DATA_FORMAT_KIND0, "#,##0.00"));
    }
    void TearDown() override {
        PrefWriteNumbered(IDS_SECTION_DATA_FORMATS, IDS_KEY_DATA_FORMAT_KIND2, "General");
        PrefWriteNumbered(IDS_SECTION_DATA_FORMATS, IDS_KEY_DATA_FORMAT_KIND0, "General");
        PrefWriteNumbered(IDS_SECTION_OPTIONS, IDS_KEY_MAX_PICKLIST_VALUES, "");
        FreeDateNameLists();
        FreeBuiltinFormats();
        EngineQueryTest::TearDown();
    }

    // Every {display, SQL literal} pair of a pick list of the value, read
    // through its source on this thread.
    static ValuePairs ValueList(const AtValue& value) {
        ValuePairs pairs;
        std::unique_ptr<IValueFetchSource> pSource = MakeQueryValueFetchSource(value);
        const BOOL bRun = pSource->Run();
        EXPECT_TRUE(bRun) << ::testing::PrintToString(ErrorCodesOf(pSource->GetErrorList())) << " "
                          << ErrorTextsOf(pSource->GetErrorList()) << pSource->GetFailureReason().Str();
        DWORD dwRow = 0;
        for (BOOL bRow = bRun && pSource->FetchFirstRow(); bRow; bRow = pSource->FetchNextRow(dwRow++)) {
            if (pSource->IsNull(dwRow)) continue;
            CString display, literal;
            pSource->GetTexts(dwRow, display, literal);
            pairs.emplace(std::string(display), std::string(literal));
        }
        EXPECT_TRUE(pSource->GetErrorList().IsEmpty()) << ::testing::PrintToString(ErrorCodesOf(pSource->GetErrorList()));
        pSource->Release();
        return pairs;
    }
    // The orders' customer ids in a query that retrieves its rows.
    AtQCol* AddCustomerIds(AtPowerQuery& query) {
        query.SetOptionB(1);
        return AddColumn(query, "Orders", "Customer Id");
    }
    // Runs the worker over a list of the column to its end, on its own
    // thread, taking the values as they arrive (at most 1000); answers the
    // notices it posted.
    static std::vector<int> RunWorker(AtQCol& column, std::vector<ValuePair>& pairs) {
        EXPECT_TRUE(PrefWriteNumbered(IDS_SECTION_OPTIONS, IDS_KEY_MAX_PICKLIST_VALUES, "1000"));
        NoticeWindow window;
        ValueFetcher fetcher;
        EXPECT_TRUE(fetcher.Start(window, MakeQueryValueFetchSource(AtQRef(&column))));
        return FinishWorker(fetcher, window, pairs);
    }
    // Takes the values of a started worker as they arrive until it ends;
    // answers the notices it posted.
    static std::vector<int> FinishWorker(ValueFetcher& fetcher, NoticeWindow& window, std::vector<ValuePair>& pairs) {
        for (int i = 0; i < 30000 && !window.HasEnded(); ++i) {
            fetcher.TakeValues(pairs);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(window.HasEnded());
        fetcher.TakeValues(pairs);
        fetcher.Stop();
        return window.Notices();
    }
    // The messages of the errors, for a failure's report.
    static std::string ErrorTextsOf(CObList& errors) {
        std::string texts;
        for (POSITION pos = errors.GetHeadPosition(); pos != nullptr;) {
            const auto* pError = dynamic_cast<const QueryExeError*>(errors.GetNext(pos));
            if (pError != nullptr) texts += std::string(pError->MessageText().Str()) + "; ";
        }
        return texts;
    }
    static std::vector<int> ErrorCodesOf(CObList& errors) {
        std::vector<int> codes;
        for (POSITION pos = errors.GetHeadPosition(); pos != nullptr;) {
            const auto* pError = dynamic_cast<const QueryExeError*>(errors.GetNext(pos));
            codes.push_back(pError != nullptr ? pError->GetCodeValue() : -1);
        }
        return codes;
    }
};

// Two lists of one query, one after the other and again: each runs its own
// copy of the query, and each copy reads its own column.
TEST_P(PickListValues, EveryListOfAQueryShowsTheDefaultFormatAndKeepsLiterals) {
    AtPowerQuery query;
    query.SetOptionB(1);
    AtQCol* pDate = AddColumn(query, "Orders", "Order Date");
    AtQCol* pCustomer = AddColumn(query, "Orders", "Customer Id");
    ASSERT_TRUE(pDate && pCustomer);
    const AtQRef dateReference(pDate);
    const AtQRef customerReference(pCustomer);

    for (int nRound = 0; nRound < 2; ++nRound) {
        SCOPED_TRACE("round " + std::to_string(nRound + 1));
        const ValuePairs dates = ValueList(dateReference);
        EXPECT_EQ(dates.size(), 24u);  // 24 orders, each on its own day
        EXPECT_EQ(dates.count({"2019/02/23", "2019-02-23"}), 1u);
        EXPECT_EQ(dates.count({"2022/02/08", "2022-02-08"}), 1u);
        const ValuePairs customers = ValueList(customerReference);
        EXPECT_EQ(customers.size(), 12u);  // every customer has ordered
        EXPECT_EQ(customers.count({"1.00", "1"}), 1u);
        EXPECT_EQ(customers.count({"12.00", "12"}), 1u);
    }
    // The lists leave the query as it was.
    EXPECT_EQ(query.GetColumnCount(), 2);
    EXPECT_FALSE(query.IsDistinct());
}

// A query that does not retrieve its rows on a run (option word B 0) still
// gives its pick lists their values: the list exists to fetch them.
TEST_P(PickListValues, AListOfAQueryThatDoesNotRetrieveStillFetchesItsValues) {
    AtPowerQuery query;
    query.SetOptionB(0);
    AtQCol* pCustomer = AddColumn(query, "Orders", "Customer Id");
    ASSERT_NE(pCustomer, nullptr);
    EXPECT_EQ(ValueList(AtQRef(pCustomer)).size(), 12u);
}

// A catalog item has no query: its list is a new query of the item alone.
TEST_P(PickListValues, AListOfACatalogItemHoldsItsDistinctValues) {
    AtExpr* pCity = Item("Customers", "City");
    ASSERT_NE(pCity, nullptr);
    std::set<std::string> shown;
    for (const auto& [display, literal] : ValueList(*pCity)) shown.insert(display);
    std::set<std::string> expected;
    for (const auto& row : m_oracle.Rows("SELECT DISTINCT city FROM customers WHERE city IS NOT NULL"))
        expected.insert(row.at(0));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(shown, expected);
}

// A column of a crosstab's own (its row edge) lists the values of the
// inner query's column it was made from.
TEST_P(PickListValues, AListOfACrosstabsRowEdgeHoldsTheValuesOfItsInnerColumn) {
    const TemporaryFilesFolder pivotFiles("zel-picklist-xtab");
    // Credit limits summed by region and city: the cities on the rows, the
    // regions across.
    auto* pList = new AtPowerQuery;
    pList->SetOptionB(1);
    AtQCol* pRegion = AddColumn(*pList, "Customers", "Region Code");
    Group(*pList, pRegion);
    AtQCol* pCity = AddColumn(*pList, "Customers", "City");
    Group(*pList, pCity);
    AddAggregate(*pList, Tok(TokId::Sum), AddColumn(*pList, "Customers", "Credit Limit"), {pRegion, pCity});
    CObList none, cellColumns, columnItems, rowItems;
    ASSERT_TRUE(pList->SplitForCrosstab(none, none, cellColumns, columnItems, rowItems));
    ASSERT_EQ(rowItems.GetCount(), 1);
    ASSERT_EQ(rowItems.GetHead(), pCity);
    CObList cells;
    for (POSITION pos = cellColumns.GetHeadPosition(); pos != nullptr;)
        cells.AddTail(new DetailSpec(static_cast<AtQCol*>(cellColumns.GetNext(pos)), {1, 1}, 0, XtabAggregate::Sum,
                                     TRUE, FALSE, nullptr, 0));
    const CrosstabMakeResult made = AtXtabQuery::MakeCrosstab(pList, rowItems, columnItems, cells);
    std::unique_ptr<AtQuery> pCrosstab(made.pQuery);
    ASSERT_TRUE(made.bMade) << ::testing::PrintToString(Codes(*pCrosstab));
    ASSERT_TRUE(pCrosstab->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pCrosstab));
    AtQCol* pRowEdge = pCrosstab->GetColumnAt(1);
    ASSERT_NE(pRowEdge, nullptr);
    EXPECT_EQ(static_cast<AtXtabQuery*>(pCrosstab.get())->GetInnerQuery()->GetColumnIndex(pRowEdge), 0);

    std::set<std::string> shown;
    for (const auto& [display, literal] : ValueList(AtQRef(pRowEdge))) shown.insert(display);
    std::set<std::string> expected;
    for (const auto& row : m_oracle.Rows("SELECT DISTINCT city FROM customers WHERE city IS NOT NULL"))
        expected.insert(row.at(0));
    EXPECT_EQ(shown, expected);
}

// The worker on its own thread: the distinct values of a column in batches,
// taken while they arrive, equal to what plain SQL selects, then "all
// fetched".
TEST_P(PickListValues, TheWorkerDeliversTheDistinctValuesOfAColumnInBatches) {
    AtPowerQuery query;
    AtQCol* pCustomer = AddCustomerIds(query);
    ASSERT_NE(pCustomer, nullptr);
    std::vector<ValuePair> pairs;
    EXPECT_EQ(RunWorker(*pCustomer, pairs), (std::vector<int>{ValueFetchNotice::kBatch, ValueFetchNotice::kAllFetched}));

    std::set<std::string> literals;
    for (const ValuePair& pair : pairs) literals.insert(std::string(pair.sqlLiteral));
    std::set<std::string> expected;
    for (const auto& row : m_oracle.Rows("SELECT DISTINCT customer_id FROM orders")) expected.insert(row.at(0));
    EXPECT_EQ(pairs.size(), expected.size());
    EXPECT_EQ(literals, expected);
}

// The worker fetches one list while this thread reads another of a second
// query through the same environment: neither shares run state with the
// other (ThreadSanitizer reports any state both reach unguarded), and each
// holds what plain SQL selects.
TEST_P(PickListValues, AListReadOnThisThreadWhileTheWorkerFetchesAnotherHoldsItsOwnValues) {
    // A server environment holds one connection, and two statements open on
    // it at once from two threads fail there (the worker ends "failed"):
    // until the worker has a connection of its own, only SQLite runs both.
    if (std::string(GetParam()) != "SQLite") GTEST_SKIP() << "one server connection runs one statement at a time";
    EXPECT_TRUE(PrefWriteNumbered(IDS_SECTION_OPTIONS, IDS_KEY_MAX_PICKLIST_VALUES, "1000"));
    AtPowerQuery workerQuery;
    AtQCol* pCustomer = AddCustomerIds(workerQuery);
    ASSERT_NE(pCustomer, nullptr);
    AtPowerQuery localQuery;
    localQuery.SetOptionB(1);
    AtQCol* pOrder = AddColumn(localQuery, "Orders", "Order Id");
    ASSERT_NE(pOrder, nullptr);

    NoticeWindow window;
    ValueFetcher fetcher;
    ASSERT_TRUE(fetcher.Start(window, MakeQueryValueFetchSource(AtQRef(pCustomer))));
    const ValuePairs local = ValueList(AtQRef(pOrder));
    std::vector<ValuePair> pairs;
    EXPECT_EQ(FinishWorker(fetcher, window, pairs), (std::vector<int>{ValueFetchNotice::kBatch, ValueFetchNotice::kAllFetched}));

    std::set<std::string> literals;
    for (const ValuePair& pair : pairs) literals.insert(std::string(pair.sqlLiteral));
    std::set<std::string> customers;
    for (const auto& row : m_oracle.Rows("SELECT DISTINCT customer_id FROM orders")) customers.insert(row.at(0));
    EXPECT_EQ(literals, customers);
    EXPECT_EQ(local.size(), m_oracle.Rows("SELECT DISTINCT order_id FROM orders").size());
}

// The user class's row cap ends the list: the values up to it, then the
// end notice of error 501.
TEST_P(PickListValues, TheRowCapOfTheUserClassEndsTheWorkerWithError501) {
    Governor().SetMaxRowsRetrieved(5);
    AtPowerQuery query;
    AtQCol* pCustomer = AddCustomerIds(query);
    ASSERT_NE(pCustomer, nullptr);
    std::vector<ValuePair> pairs;
    EXPECT_EQ(RunWorker(*pCustomer, pairs), (std::vector<int>{ValueFetchNotice::kBatch, ValueFetchNotice::kError501}));
    EXPECT_EQ(pairs.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Engines, PickListValues, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
