// Drill filters: what the builder makes of a value list on a target's
// columns and filters (conditions, applied and dropped lines), rebuilds
// after a filter change, the answers given to prompts, the stored form and
// the refusal of damaged streams; and the conditions filtering the sample
// database on both engines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AtExpr.h"
#include "AtExprAggregateTokens.h"
#include "AtExprOperatorTokens.h"
#include "AtExprPromptToken.h"
#include "AtExprReferenceTokens.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "AtTypeInPrompt.h"
#include "CExprStructural.h"
#include "PromptLayer.h"
#include "PromptValueExpr.h"
#include "ZelArchiveTestSupport.h"
#include "prompts/drill/DrillFilter.h"
#include "prompts/drill/DrillFilterBuilder.h"
#include "prompts/drill/DrillFilterParser.h"
#include "prompts/drill/DrillFilterWarnings.h"
#include "prompts/drill/DrillLayer.h"
#include "prompts/drill/DrillValueList.h"
#include "sqlgen/tests/EngineTestSupport.h"

namespace {

using zeltest::Bytes;

// A query column whose SQL is a fixed column text; with an expression, that
// expression's kind (an aggregate makes it a summary column).
class TestColumn : public AtQCol {
public:
    TestColumn(int sqlType, const char* name, const char* sql) : AtQCol(sqlType, name, 0), m_sql(sql) {}
    TestColumn(AtExpr* pExpr, const char* sql) : AtQCol(pExpr), m_sql(sql) {}
    CExpr* BuildSqlExpression() override {
        auto* pColumn = new CExprDbCol;
        pColumn->InitText(m_sql);
        return pColumn;
    }

private:
    CString m_sql;
};

// sum ( column ), named.
AtExpr* SumOf(AtQCol* pColumn, const char* name) {
    auto* pExpr = new AtExpr(new AtExprAggrSum, pColumn, nullptr);
    pExpr->SetName(name);
    pExpr->Parse();
    return pExpr;
}

// column = prompt, as a filter.
AtExpr* PromptFilter(AtQCol* pColumn, const AtPromptHolder& prompt) {
    auto* pExpr = new AtExpr(AtExpr::KindFilter);
    pExpr->AddToken(new AtExprAtValue(new AtQRef(pColumn)));
    pExpr->AddToken(new AtExprOperatorEqual);
    pExpr->AddToken(new AtExprPromptToken(prompt));
    pExpr->Parse();
    return pExpr;
}

CString SqlOf(const CExpr* pNode) {
    if (pNode == nullptr) return "<null>";
    CString text;
    const_cast<CExpr*>(pNode)->GenerateSql(text);
    return text;
}

std::unique_ptr<CObList, void (*)(CObList*)> Parsed(const char* text) {
    DrillFilterParser parser;
    std::vector<DrillFilterElement> elements;
    EXPECT_EQ(parser.Parse(text, elements), 0) << text;
    return {MakeDrillValueList(elements), &DeleteDrillValueList};
}

std::vector<std::string> Strings(const CStringList& lines) {
    std::vector<std::string> out;
    for (POSITION pos = lines.GetHeadPosition(); pos != nullptr;) out.emplace_back(lines.GetNext(pos));
    return out;
}

std::vector<std::string> Applied(const DrillFilter& filter) {
    CStringList lines;
    filter.GetAppliedLines(lines);
    return Strings(lines);
}

std::vector<std::string> Dropped(const CObList* pList) {
    CStringList lines;
    if (pList != nullptr) DrillFilter::GetLines(lines, *pList, FALSE);
    return Strings(lines);
}

const std::string AND = " AND ";
const std::string OR = " OR ";

// The target query: detail columns Country (text), Year and Quantity
// (numbers), and the summary column Total = sum ( Quantity ).
class DrillFilterTest : public ::testing::Test {
protected:
    DrillFilterTest() {
        InstallPromptLayer();
        for (AtQCol* pColumn : {country, year, quantity, total}) {
            query.AddColumn(pColumn, -1, FALSE, FALSE);
            columns.AddTail(pColumn);
        }
    }

    std::unique_ptr<DrillFilter> Build(const char* text, AtExpr* pDetail = nullptr, AtExpr* pSummary = nullptr) {
        auto values = Parsed(text);
        DrillFilterBuilder builder;
        std::unique_ptr<DrillFilter> filter(builder.Build(*values, pDetail, pSummary, columns));
        EXPECT_EQ(builder.GetFilter(), filter.get());
        return filter;
    }

    // The query's columns and then the filter, as a file holds them.
    Bytes StoreWithQuery(const DrillFilter* pFilter) {
        return zeltest::StoreBytes([&](MFCArchive& ar) {
            ar.WriteObject(&query);
            ar.WriteObject(pFilter);
        });
    }
    // Reads what StoreWithQuery wrote; the filter is null when its read
    // threw (the error is kept), the query is then gone as well.
    std::unique_ptr<DrillFilter> LoadWithQuery(const Bytes& bytes, std::string* pError = nullptr) {
        std::unique_ptr<AtQuery> loaded;
        std::unique_ptr<DrillFilter> filter;
        try {
            zeltest::LoadBytes(bytes, [&](MFCArchive& ar) {
                loaded.reset(static_cast<AtQuery*>(ar.ReadOwnedObject(RUNTIME_CLASS(AtQuery))));
                filter.reset(static_cast<DrillFilter*>(ar.ReadOwnedObject(RUNTIME_CLASS(DrillFilter))));
            });
        } catch (CException& e) {
            if (pError != nullptr) *pError = e.GetErrorMessageText().GetString();
            filter.reset();
            return nullptr;
        }
        loadedQuery = std::move(loaded);
        return filter;
    }

    AtPowerQuery query;
    TestColumn* country = new TestColumn(1, "Country", "C.\"country\"");
    TestColumn* year = new TestColumn(5, "Year", "O.\"year\"");
    TestColumn* quantity = new TestColumn(5, "Quantity", "L.\"quantity\"");
    TestColumn* total = new TestColumn(SumOf(quantity, "Total"), "SUM(L.\"quantity\")");
    CObList columns;
    std::unique_ptr<AtQuery> loadedQuery;
};

TEST_F(DrillFilterTest, AValueAndAnOrGroupBecomeConditionsAndLines) {
    auto filter = Build("[\"Country\"=\"France\" [\"Year\"=\"1998\" \"Year\"=\"1999\"]]");
    EXPECT_EQ(Applied(*filter),
              (std::vector<std::string>{"Country = France", AND, "(", "Year = 1998", OR, "Year = 1999", ")"}));
    EXPECT_EQ(SqlOf(filter->GetNewDetailFilter()),
              "('France' = C.\"country\") and ((1998 = O.\"year\") or (1999 = O.\"year\"))");
    EXPECT_EQ(filter->GetNewSummaryFilter(), nullptr);
    EXPECT_TRUE(filter->HasConditions());
    EXPECT_FALSE(filter->HasDroppedValues());
    EXPECT_TRUE(filter->IsColumnFiltered(*year));
    EXPECT_FALSE(filter->IsColumnFiltered(*quantity));
    // The values kept are a copy of the caller's.
    ASSERT_NE(filter->GetValues(), nullptr);
    EXPECT_EQ(filter->GetValues()->GetCount(), 2);
}

TEST_F(DrillFilterTest, ValuesOfOneNameShareTheirConditionWithTheirOwnLiterals) {
    // On the AND level both literals stand; an OR group of one value is
    // that value; a range gives both ends; a summary column takes its value
    // on the summary side.
    auto filter = Build("[\"Year\"=\"1998\" \"Year\"=\"1999\" [\"Quantity\"=(\"2\",\"5\")] \"Total\"=\"10\"]");
    EXPECT_EQ(SqlOf(filter->GetNewDetailFilter()),
              "((1998 = O.\"year\") and (1999 = O.\"year\")) and ((2 <= L.\"quantity\") and (L.\"quantity\" <= 5))");
    EXPECT_EQ(SqlOf(filter->GetNewSummaryFilter()), "10 = SUM(L.\"quantity\")");
    EXPECT_EQ(Applied(*filter), (std::vector<std::string>{"Year = 1998", AND, "Year = 1999", AND,
                                                          "Quantity = ( 2, 5 )", AND, "Total = 10"}));
    EXPECT_TRUE(filter->IsColumnFiltered(*total));
}

TEST_F(DrillFilterTest, AValueWithoutAColumnIsDroppedOnBothSidesAndOnceAfterARebuild) {
    auto filter = Build("[\"Country\"=\"Spain\" \"Colour\"=\"Red\" [\"Size\"=NB \"Year\"=\"2001\"]]");
    EXPECT_TRUE(filter->HasDroppedValues());
    EXPECT_EQ(Dropped(filter->GetDroppedDetail()), (std::vector<std::string>{"Colour = Red", "Size is NB"}));
    EXPECT_EQ(Dropped(filter->GetDroppedSummary()),
              (std::vector<std::string>{"Colour = Red", "Size is NB"}));
    // Values applied on the detail side are not dropped on the summary side.
    EXPECT_EQ(Applied(*filter), (std::vector<std::string>{"Country = Spain", AND, "(", "Year = 2001", ")"}));
    // What the warning dialogs show: both sides' dropped lines.
    DrillFilterSummary summary;
    SummarizeDrillFilter(*filter, summary);
    EXPECT_TRUE(summary.hasConditions);
    EXPECT_TRUE(summary.hasDropped);
    EXPECT_EQ(Strings(summary.dropped),
              (std::vector<std::string>{"Colour = Red", "Size is NB", "Colour = Red", "Size is NB"}));
    EXPECT_EQ(JoinDrillFilterLines(summary.applied), "Country = Spain AND (Year = 2001)");

    AtPromptHolder prompt(new AtTypeInPrompt);
    prompt->SetName("Min");
    prompt->SetDataType(2);
    std::unique_ptr<AtExpr> detail(PromptFilter(quantity, prompt));
    DrillFilterBuilder builder;
    std::unique_ptr<DrillFilter> rebuilt(builder.RebuildForDetailFilter(*filter, detail.get(), columns));
    EXPECT_EQ(Dropped(rebuilt->GetDroppedDetail()), (std::vector<std::string>{"Colour = Red", "Size is NB"}));
    EXPECT_TRUE(Dropped(rebuilt->GetDroppedSummary()).empty());
    EXPECT_EQ(rebuilt->GetDetailFilter(), detail.get());
    EXPECT_EQ(rebuilt->GetSummaryFilter(), nullptr);
    // The unanswered prompt's conjunct waits for the run's answer.
    EXPECT_EQ(SqlOf(rebuilt->GetNewDetailFilter()), SqlOf(filter->GetNewDetailFilter()));
}

TEST_F(DrillFilterTest, APairNamedLikeAFilterPromptAnswersItInTheCondition) {
    AtPromptHolder prompt(new AtTypeInPrompt);
    prompt->SetName("Min");
    prompt->SetDataType(2);
    std::unique_ptr<AtExpr> detail(PromptFilter(quantity, prompt));
    auto filter = Build("[\"Min\"=\"4\" \"Country\"=\"Peru\"]", detail.get());
    // No column is named Min: the pair gives its literal to the prompt's
    // place and is applied.
    EXPECT_EQ(SqlOf(filter->GetNewDetailFilter()), "((L.\"quantity\") = 4) and ('Peru' = C.\"country\")");
    EXPECT_EQ(Applied(*filter), (std::vector<std::string>{"Min = 4", AND, "Country = Peru"}));
    EXPECT_FALSE(filter->HasDroppedValues());
    EXPECT_TRUE(prompt->IsAnsweredByFilter());
    EXPECT_FALSE(prompt->IsValueMarkerMode());
    EXPECT_TRUE(HoldsDrillPrompt(*detail));

    // A query's prompts take the values of the first pairs of their names.
    AtPowerQuery query;
    query.SetDetailFilter(PromptFilter(quantity, prompt), TRUE);
    DrillFilterBuilder::ApplyValuesToPrompts(*Parsed("[[\"Min\"=\"7\" \"Min\"=\"8\"]]"), query);
    EXPECT_EQ(prompt->GetValueText(), "7");
    DrillFilterBuilder::ApplyValuesToPrompts(*Parsed("[\"Other\"=\"9\"]"), query);
    EXPECT_EQ(prompt->GetValueText(), "7");
}

TEST_F(DrillFilterTest, QueriesReachTheirDrillFilterThroughTheLayer) {
    InstallDrillLayer();
    AtPromptHolder prompt(new AtTypeInPrompt);
    prompt->SetName("Min");
    prompt->SetDataType(2);
    prompt->SetValueText("3");
    AtPowerQuery query;
    query.SetDetailFilter(PromptFilter(quantity, prompt), TRUE);
    auto filter = Build("[\"Country\"=\"Chile\"]", query.GetDetailFilter());
    IQueryPromptServices& services = GetQueryPromptServices();
    // A run merges the answered filter into the drill condition.
    CObList tables;
    std::unique_ptr<CExpr> condition(services.BuildDrillCondition(query, filter.get(), FALSE, tables));
    EXPECT_EQ(SqlOf(condition.get()), "((L.\"quantity\") = 3) and ('Chile' = C.\"country\")");
    EXPECT_EQ(services.BuildDrillCondition(query, filter.get(), TRUE, tables), nullptr);
    EXPECT_EQ(services.BuildDrillCondition(query, nullptr, FALSE, tables), nullptr);
    EXPECT_EQ(services.RebuildDrillFilter(query, nullptr, nullptr, FALSE), nullptr);
}

TEST_F(DrillFilterTest, AutomationTextsGiveValuesOrTheirError) {
    CObList* pValues = nullptr;
    EXPECT_EQ(ReadDrillValueList("[\"A\"=\"1\" \"B\"=]", pValues), 24672);  // error 6: no value
    EXPECT_EQ(pValues, nullptr);
    EXPECT_EQ(ReadDrillValueList("\"A\"=\"1\"", pValues), 24667);
    ASSERT_EQ(ReadDrillValueList(" [\"A\"=\"1\" [\"B\"=NB \"B\"=NULL]] ", pValues), 0);
    std::unique_ptr<CObList, void (*)(CObList*)> keep(pValues, &DeleteDrillValueList);
    ASSERT_EQ(pValues->GetCount(), 2);
    EXPECT_NE(AsDrillValueList(pValues->GetTail()), nullptr);
}

TEST_F(DrillFilterTest, TheStoredFormRoundTrips) {
    auto filter = Build("[\"Country\"=\"Fr\"\"ance\" \"Colour\"=NULL [\"Year\"=\"1998\" [\"Year\"=\"1999\" "
                        "TRIM(\"Country\")=\"UK\"]] \"Total\"=(\"1\",\"9\")]");
    const Bytes bytes = StoreWithQuery(filter.get());
    std::string error;
    std::unique_ptr<DrillFilter> back = LoadWithQuery(bytes, &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(Applied(*back), Applied(*filter));
    EXPECT_EQ(Dropped(back->GetDroppedDetail()), Dropped(filter->GetDroppedDetail()));
    EXPECT_EQ(Dropped(back->GetDroppedSummary()), Dropped(filter->GetDroppedSummary()));
    EXPECT_EQ(SqlOf(back->GetNewDetailFilter()), SqlOf(filter->GetNewDetailFilter()));
    EXPECT_EQ(SqlOf(back->GetNewSummaryFilter()), SqlOf(filter->GetNewSummaryFilter()));
    std::vector<DrillFilterElement> values, original;
    AppendDrillFilterElements(*back->GetValues(), values);
    AppendDrillFilterElements(*filter->GetValues(), original);
    EXPECT_EQ(values, original);
    EXPECT_EQ(back->GetDetailFilter(), nullptr);
    // The values are bound to the columns read with them.
    ASSERT_NE(loadedQuery, nullptr);
    AtQCol* pLoadedYear = static_cast<AtQCol*>(loadedQuery->GetColumnList().GetAt(loadedQuery->GetColumnList().FindIndex(1)));
    EXPECT_TRUE(back->IsColumnFiltered(*pLoadedYear));
    EXPECT_FALSE(back->IsColumnFiltered(*year));

    // An empty filter stores its null lists and conditions.
    DrillFilter empty;
    std::unique_ptr<DrillFilter> emptyBack = LoadWithQuery(StoreWithQuery(&empty), &error);
    ASSERT_NE(emptyBack, nullptr) << error;
    EXPECT_EQ(emptyBack->GetValues(), nullptr);
    EXPECT_FALSE(emptyBack->HasConditions());
}

TEST_F(DrillFilterTest, DamagedStreamsAreRefusedWithoutLeaks) {
    auto filter = Build("[\"Country\"=\"France\" \"Colour\"=\"Red\" [\"Year\"=\"1998\" [\"Year\"=(\"1\",\"9\") "
                        "\"Total\"=NB]]]");
    const Bytes bytes = StoreWithQuery(filter.get());
    const size_t start = StoreWithQuery(nullptr).size() - 2;  // where the filter's record begins
    // Every cut and every changed byte of the filter's part either reads a
    // filter or throws an archive (or user) exception; the sanitizers see
    // any over-read, leak or double free.
    for (size_t cut = start; cut < bytes.size(); ++cut)
        EXPECT_EQ(LoadWithQuery(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut))), nullptr)
            << cut;
    for (size_t at = start; at < bytes.size(); ++at) {
        for (BYTE flip : {0x01, 0x80, 0xff}) {
            Bytes changed = bytes;
            changed[at] ^= flip;
            LoadWithQuery(changed);
        }
    }
}

TEST_F(DrillFilterTest, ListsHoldingForeignObjectsOrOneListTwiceAreRefused) {
    std::string error;
    // A line list holding a condition node in place of a value.
    DrillFilter::Parts parts;
    parts.pAppliedDetail = new CObList;
    auto* pNode = new CExprDbCol;
    pNode->InitText("x");
    parts.pAppliedDetail->AddTail(pNode);
    {
        // The filter frees what its lists hold whatever it is.
        DrillFilter odd(parts);
        EXPECT_EQ(LoadWithQuery(StoreWithQuery(&odd), &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    // One nested list standing in two line lists.
    DrillFilter::Parts shared;
    auto* pGroup = new CObList;
    pGroup->AddTail(new PromptValuePair("A", "1", FALSE, nullptr));
    shared.pAppliedDetail = new CObList;
    shared.pAppliedDetail->AddTail(static_cast<CObject*>(pGroup));
    shared.pAppliedSummary = new CObList;
    shared.pAppliedSummary->AddTail(static_cast<CObject*>(pGroup));
    DrillFilter twice(shared);
    error.clear();
    EXPECT_EQ(LoadWithQuery(StoreWithQuery(&twice), &error), nullptr);
    EXPECT_FALSE(error.empty());
}

// The values of a grouped row of the sample query (a customer's orders
// taken by one member of staff) filter the detail query to that row's
// orders.
class DrillFilterEngineTest : public DrillFilterTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The order numbers that the filter built from the text leaves.
    EngineRows FilteredOrders(const CObList& target, const std::string& text) {
        auto values = Parsed(text.c_str());
        DrillFilterBuilder builder;
        std::unique_ptr<DrillFilter> filter(builder.Build(*values, nullptr, nullptr, target));
        EXPECT_FALSE(filter->HasDroppedValues()) << text;
        if (filter->GetNewDetailFilter() == nullptr) return {};
        return engine.Rows(std::string("SELECT O.\"order_id\" FROM \"orders\" O WHERE ") +
                           static_cast<const char*>(SqlOf(filter->GetNewDetailFilter())) + " ORDER BY 1");
    }

    SampleEngine engine;
};

TEST_P(DrillFilterEngineTest, ARowsValuesFilterTheDetailQueryToItsOrders) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    TestColumn customer{5, "Customer", "O.\"customer_id\""};
    TestColumn staff{5, "Staff", "O.\"staff_id\""};
    CObList target;
    target.AddTail(&customer);
    target.AddTail(&staff);
    const EngineRows groups = engine.Rows(
        "SELECT customer_id, staff_id, COUNT(*) FROM orders WHERE staff_id IS NOT NULL "
        "GROUP BY customer_id, staff_id ORDER BY 3 DESC, 1, 2");
    ASSERT_FALSE(groups.empty());
    const std::vector<std::string>& row = groups.front();
    const EngineRows expected = engine.Rows("SELECT order_id FROM orders WHERE customer_id = " + row[0] +
                                            " AND staff_id = " + row[1] + " ORDER BY 1");
    ASSERT_EQ(std::to_string(expected.size()), row[2]);
    EXPECT_EQ(FilteredOrders(target, "[\"Customer\"=\"" + row[0] + "\" \"Staff\"=\"" + row[1] + "\"]"),
              expected);

    // The customer's orders of either of two members of staff.
    const EngineRows staffs = engine.Rows("SELECT DISTINCT staff_id FROM orders WHERE staff_id IS NOT NULL ORDER BY 1");
    ASSERT_GE(staffs.size(), 2u);
    const std::string first = staffs[0][0], second = staffs[1][0];
    EXPECT_EQ(FilteredOrders(target, "[\"Customer\"=\"" + row[0] + "\" [\"Staff\"=\"" + first +
                                         "\" \"Staff\"=\"" + second + "\"]]"),
              engine.Rows("SELECT order_id FROM orders WHERE customer_id = " + row[0] + " AND staff_id IN (" +
                          first + ", " + second + ") ORDER BY 1"));
    // A value that is no number of its column becomes no condition: it is
    // dropped, which keeps the application from opening the target.
    auto injected = Parsed("[\"Customer\"=\"1 or 1=1\"]");
    DrillFilterBuilder builder;
    std::unique_ptr<DrillFilter> refused(builder.Build(*injected, nullptr, nullptr, target));
    EXPECT_EQ(refused->GetNewDetailFilter(), nullptr);
    EXPECT_EQ(Dropped(refused->GetDroppedDetail()), (std::vector<std::string>{"Customer = 1 or 1=1"}));
    EXPECT_FALSE(refused->HasConditions() && !refused->GetAppliedDetail()->IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, DrillFilterEngineTest, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
